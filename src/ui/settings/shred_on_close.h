#pragma once

#include "platform/shred.h"

#include <QString>
#include <QStringList>

class LogSink;
class StringTable;

namespace platform {
class Dialogs;
}

struct ShredOnCloseResult {
    bool asked = false; // the user was asked
    bool agreed = false; // and said yes
    QStringList notShredded; // files left on the disk, in the order they were treated
};

// Thumbnails written for other programs to open are overwritten and deleted when the main window
// closes, once the user agrees. `tempFiles` are the files the program listed while it ran; then
// every further file in `tempDir` whose name holds the thumbnail suffix. Only regular files directly
// inside `tempDir` (the program's private temporary folder) are ever touched: a listed file
// elsewhere, a link or a file that could not be overwritten whole stays and is reported. Without a
// known `tempDir` nothing is searched and nothing shredded. Nothing is asked when nothing was listed.
// After a Yes the emptied `tempDir` is removed; on any other answer every file stays where it is.
ShredOnCloseResult shredTempFilesOnClose(const QStringList& tempFiles, const QString& tempDir,
                                         platform::Dialogs& dialogs, const StringTable& texts, LogSink& log,
                                         const platform::ShredTargetOpener& open = platform::openShredTarget);
