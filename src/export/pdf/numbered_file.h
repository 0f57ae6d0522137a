#pragma once

#include "report_store/store_result.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class NewFile;
}

// The numbered names of the exports: folder + base + five digits + extension ("report00001.pdf").
namespace numbered_file {

inline constexpr int kLastNumber = 99999;

// The decimal text of n, with "0"s put in front up to five characters; longer texts stay as they are.
QString zeroPad5(int n);

// folder (given its trailing separator unless empty) + base + zeroPad5(number) + extension.
QString numberedName(const QString& folder, const QString& base, int number, const QString& extension);

// The first name with a number from 1 to 99999 that no file, folder or link has; empty when all are taken.
// Creates nothing: the name is what the user is shown while the document is built.
std::optional<QString> makeUniqueFileName(const QString& folder, const QString& base, const QString& extension);

// Writes the bytes under the first free numbered name, created exclusively at this moment through a
// temporary name; a name taken between the look and the write is passed over, never replaced. Returns
// the path written; an error, with nothing left behind, when every number is taken or the write failed.
report_store::StoreResult<QString> writeNumberedFile(const QString& folder, const QString& base,
                                                     const QString& extension, QByteArrayView bytes);

// Creates the first free numbered name for writing piece by piece: the file stays under a temporary
// name until its commit() places it, never replacing a file that took the name meanwhile; dropped
// without commit() it leaves nothing. An error when every number is taken or the folder cannot be
// written.
report_store::StoreResult<std::unique_ptr<platform::NewFile>>
createNumberedFile(const QString& folder, const QString& base, const QString& extension);

} // namespace numbered_file
