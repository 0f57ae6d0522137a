#pragma once

#include <QByteArrayView>
#include <QString>

class LogSink;

namespace report_store {
struct ContentRow;
class ThumbsContainer;
}

// Writing a report's stored thumbnail to a file of its own: the bytes exactly as the container holds
// them, named "_<md5>_thmb" with the extension their first bytes call for. No widgets: the report
// window adds the folder dialog and the messages.
namespace report_extraction {

// The MD5 text a file name may carry: the row's own when it is up to 32 hexadecimal digits (the empty
// text included), else the MD5 of the bytes. A store file is evidence too, and a separator or ".." in
// it must not lead the file out of the chosen folder.
QString nameHash(const QString& storedHash, QByteArrayView bytes);

// Writes the row's thumbnail into `folder` (ending in its separator) under the first free name
// of "_<hash>_thmb<ext>", "_<hash>_thmb0<ext>" ... "_<hash>_thmb9999<ext>". The file is created
// exclusively and appears only once it is whole. Returns its path, or an empty text when the row is
// refused (no valid range, no container, data of no known picture kind), every name is taken or the
// write fails; the reason then goes to `log` with `logCode`, and no file is left.
QString writeStoredThumbnail(const report_store::ContentRow& row, report_store::ThumbsContainer* container,
                             const QString& folder, LogSink& log, int logCode);

} // namespace report_extraction
