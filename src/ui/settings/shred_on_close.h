#pragma once

#include "platform/shred.h"

#include <QString>
#include <QStringList>

class LogSink;
class StringTable;

namespace platform {
class Dialogs;
class PrivateTempFolder;
}

struct ShredOnCloseResult {
    bool asked = false; // the user was asked
    bool agreed = false; // and said yes
    QStringList notShredded; // files left on the disk, in the order they were treated
};

// Thumbnails written for other programs to open are overwritten and deleted when the main window
// closes, once the user agrees. `tempFiles` are the files the program listed while it ran; then every
// further file whose name holds the thumbnail suffix in `folder` (this run's private temporary folder)
// and in the private folders this user's earlier runs left, each removed once emptied. Only regular
// files directly inside those folders are ever touched: a listed file elsewhere, a link or a file that
// could not be overwritten whole stays and is reported. Without a folder of this run nothing is
// searched and nothing shredded. Nothing is asked when nothing was listed.
// Whatever the answer, the run's folder outlives it with what the shredding left: on any answer but
// Yes every file stays where it is; after a Yes only an emptied folder goes.
ShredOnCloseResult shredTempFilesOnClose(const QStringList& tempFiles, platform::PrivateTempFolder& folder,
                                         platform::Dialogs& dialogs, const StringTable& texts, LogSink& log,
                                         const platform::ShredTargetOpener& open = platform::openShredTarget);
