#pragma once

#include <QString>

#include <deque>

// Where every handler sends what it caught. The program's windows never show this log;
// tests read it to see that a failure was noticed.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void writeLog(int code, const QString& fileName, const QString& message) = 0;
};

// Log codes.
namespace LogCode {
constexpr int caught = 100; // a failure caught in a handler
constexpr int carvingNote = 101; // what a carving run passed over: a fact for the examiner, no failure
constexpr int unknownKind = 660; // an opened file of no known kind
constexpr int locator = 300; // the file locator's handlers
}

// Keeps what it is given; the main window's sink and the tests' sink.
class MemoryLogSink final : public LogSink {
public:
    struct Entry {
        int code;
        QString fileName;
        QString message;
    };

    // A damaged disk must not grow the log without end: past this many entries the oldest go.
    static constexpr size_t kMaxEntries = 10000;

    void writeLog(int code, const QString& fileName, const QString& message) override;

    const std::deque<Entry>& entries() const { return entries_; }
    // How many entries were ever written, the dropped ones included: a caller that notes it before some
    // work finds that work's entries at the end of entries(), however many the cap dropped meanwhile.
    quint64 writtenCount() const { return written_; }
    void clear() { entries_.clear(); }
    bool contains(const QString& fragment) const;

private:
    std::deque<Entry> entries_;
    quint64 written_ = 0;
};

// Hands the three values to the sink as writeLog(code, fileName, message).
void logError(LogSink& sink, const QString& message, int code, const QString& fileName);
