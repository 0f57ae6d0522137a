#pragma once

#include "platform/byte_source.h"
#include "platform/file_identity.h"
#include "platform/file_io_steps.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// A file under examination: opened read-only, never created, never locked against other readers, and
// read so that its last access stays as it was where the system allows it.
class ReadOnlyFile final : public ByteSource {
public:
    // Empty when the file does not exist or cannot be opened; `error` then says why.
    static std::unique_ptr<ReadOnlyFile> open(const QString& path, QString* error = nullptr);
    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    qint64 size() const override;
    qint64 readAt(qint64 position, std::span<std::byte> out) const override;

    // The file as its handle shows it now: which file it is, even after its name went to another.
    std::optional<OpenFileStatus> status() const;
    // The length of the hole that starts at `position` (a sparse file's unwritten run, which reads as
    // zeros); 0 when data lie there or the system cannot tell.
    qint64 holeAt(qint64 position) const;

    const QString& path() const { return path_; }

private:
    explicit ReadOnlyFile(QString path);

    QString path_;
#ifdef Q_OS_UNIX
    // Read with pread alone: a cache file is opened once per thumbnail, and a QFile over the descriptor
    // would add as many calls again as the open and the reads take.
    int descriptor_ = -1;
#else
    mutable QFile file_;
#endif
    // Taken once at the open: evidence is read as it was opened, and every read asks for the size, so
    // asking the system each time would cost a call per read. A file cut short meanwhile only makes a
    // read come back short, which every reader already treats as a failure.
    qint64 size_ = 0;
};

// What NewFile::create does when the target name is already taken, by a file or by a link.
enum class Existing {
    keep, // refuse: nothing is overwritten that nobody asked to overwrite
    replace, // the user asked for this name (a page that is rewritten): the finished file is renamed
             // over it, which replaces a link there itself and never the file the link points to
};

// Every file the program writes goes through this class (or writeNewFile), so that no output is ever
// written through a symbolic link and nothing is left half written:
// - the bytes go to a temporary file beside the target ("<name>.part<N>"), created exclusively, so it
//   is always a new file in the chosen folder; a temporary name already taken is skipped, never reused;
// - commit() flushes, closes and renames it to the target name (with Existing::keep only when the
//   name is still free); success is reported only once the file is whole under its name;
// - dropped without commit(), or after a failed step, the temporary file is removed. Only a file this
//   object created is ever removed: never a taken temporary name, never the target.
class NewFile {
public:
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Empty, with `error` saying why, when the temporary file cannot be created or, with
    // Existing::keep, something (even a dangling link) already holds `path`.
    static std::unique_ptr<NewFile> create(const QString& path, QString* error = nullptr,
                                           Existing existing = Existing::keep);
    // The same with Existing::keep, the file and its name on the disk before commit() tells success: for a
    // copy that must outlive a crash right after it (a damaged file kept before it is made again).
    static std::unique_ptr<NewFile> createDurable(const QString& path, QString* error = nullptr);

    bool write(QByteArrayView bytes);
    // Leaves `count` zero bytes as a hole (the file stays sparse where a copied source was).
    bool skip(qint64 count);
    // Permissions of the finished file (a launcher must be executable), set before it gets its name.
    bool setPermissions(QFileDevice::Permissions permissions);
    // Flushes, closes and moves the file to its name; false (and nothing left) when any step failed.
    bool commit(QString* error = nullptr);

    const QString& path() const { return path_; }
    const QString& temporaryPath() const { return temporaryPath_; }

private:
    friend class ReplacementFile;

    // What a file gets beyond what every file gets.
    struct Manner {
        const char* suffix = ".part"; // of the temporary names
        bool durable = false; // on the disk, and its name in the folder, before success is told
        WriteSteps steps = systemWriteSteps();
    };
    // Why a step failed: the reason alone, for each front to say in its own words.
    struct Failure {
        enum class Step { exists, create, noName, write, place } step;
        QString reason;
        QString name = {}; // the temporary name that could not be created
    };

    NewFile(QString path, QString temporaryPath, Existing existing, Manner manner);
    static std::unique_ptr<NewFile> createIn(const QString& path, QString* error, Existing existing, Manner manner);
    static std::unique_ptr<NewFile> make(const QString& path, Existing existing, Manner manner, Failure& failure);
    bool finish(Failure& failure);
    void discard();

    QString path_;
    QString temporaryPath_;
    Existing existing_;
    Manner manner_;
    QFile file_;
    bool created_ = false; // the temporary file is ours: only then may discard() remove it
    quint64 device_ = 0; // its identity, so that a file put in its place meanwhile is left alone
    quint64 inode_ = 0;
    bool failed_ = false;
    bool committed_ = false;
};

// Writes `bytes` to `path` in one go through NewFile.
bool writeNewFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                  Existing existing = Existing::keep);

} // namespace platform
