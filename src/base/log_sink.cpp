/*
 * Keeps log entries in a bounded queue, echoes each one to debug output when an environment
 * variable is set, and searches the kept messages.
 */
#include "base/log_sink.h"

#include <QDebug>

void MemoryLogSink::writeLog(int code, const QString& fileName, const QString& message)
{
    // At the cap the oldest entry goes first, so the deque never holds more than kMaxEntries.
    if (entries_.size() >= kMaxEntries)
        entries_.pop_front();
    entries_.push_back({code, fileName, message});
    if (qEnvironmentVariableIsSet("PELLUCID_LOG"))
        qDebug().noquote() << code << fileName << message;
}

bool MemoryLogSink::contains(const QString& fragment) const
{
    for (const auto& entry : entries_)
        if (entry.message.contains(fragment))
            return true;
    return false;
}

void logError(LogSink& sink, const QString& message, int code, const QString& fileName)
{
    sink.writeLog(code, fileName, message);
}
