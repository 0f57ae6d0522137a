#pragma once

#include <QByteArray>
#include <QFile>

#include <optional>

// What this thread has read so far, as the system counts it: read calls and bytes. The thread's own
// count, not the process's, so that a read by any other thread of the test cannot enter it. None where
// the system does not count a thread's reads.
struct ReadCount {
    qint64 calls = 0;
    qint64 bytes = 0;
};

inline std::optional<ReadCount> readCount()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    ReadCount count;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("syscr: "))
            count.calls = line.mid(7).toLongLong();
        else if (line.startsWith("rchar: "))
            count.bytes = line.mid(7).toLongLong();
    }
    return count;
}
