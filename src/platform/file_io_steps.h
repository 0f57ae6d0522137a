#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>

namespace platform {

// The steps by which a file the program writes reaches the disk and its name: the system's own, unless
// a test hands in one that fails, to see that a failed step leaves the target as it was and nothing
// else behind.
struct WriteSteps {
    // Writes some of `bytes` at the file's position: how many, or -1.
    std::function<qint64(QFile& file, QByteArrayView bytes)> write;
    // Puts what was written on the disk itself, past every cache.
    std::function<bool(QFile& file)> sync;
    // Renames `from` over `to`, replacing the entry there (a link itself, never what it points to):
    // empty on success, otherwise why not.
    std::function<QString(const QString& from, const QString& to)> replace;
};

WriteSteps systemWriteSteps();

} // namespace platform
