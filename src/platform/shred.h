#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

constexpr qint64 kShredBlockSize = 4096;
// Every file is overwritten with zeros, then with the 7-byte pattern.
constexpr int kShredPasses = 2;
// The clean-up treats at most this many names found in the temporary folder.
constexpr qsizetype kShredListCap = 100001;

// The block written over and over in one pass: pass 0 zeros, pass 1 the 7-byte run
// 55 AA 92 49 24 6D B6 (byte i = run byte i mod 7, restarting with every block), pass 2 its
// complement, later passes 0xFF.
QByteArray shredPattern(int pass);

// Blocks written per pass over a file of `size` bytes: one more than the whole blocks it holds,
// so a partial last block is covered and even an empty file gets one.
qint64 shredBlockCount(qint64 size);

// An open file that is being overwritten; tests put a counting stand-in in its place.
class ShredTarget {
public:
    virtual ~ShredTarget() = default;
    virtual qint64 size() const = 0;
    virtual bool rewind() = 0;
    // Writes the whole block or reports false.
    virtual bool write(QByteArrayView block) = 0;
    // Puts what was written on the disk.
    virtual bool sync() = 0;
};

// Why a file was left as it was. The windows say it in the words of their string table; `detail` keeps
// the step in plain words, or the system's own, for the log.
enum class ShredReason {
    none,
    systemRefused, // the system's own words are the detail, and the user is shown them
    symbolicLink,
    notRegularFile,
    linkOrFolder,
    otherNames, // a hard link: overwriting would reach a name the program never wrote
    overwriteIncomplete, // a pass could not return to the start, write or reach the disk
    nameRemains, // overwritten, but the name could not be deleted
    outsideFolder, // not directly inside the folder it was to be shredded from: never touched
};

struct ShredFailure {
    ShredReason reason = ShredReason::none;
    QString detail;
};

// Opens a regular file for overwriting, with 64-bit size. Refuses a symbolic link (it is never
// followed), a folder or device, and a file with a second name elsewhere (a hard link), since
// overwriting would reach beyond the name the program wrote.
std::unique_ptr<ShredTarget> openShredTarget(const QString& path, ShredFailure* failure = nullptr);

using ShredTargetOpener = std::function<std::unique_ptr<ShredTarget>(const QString& path, ShredFailure* failure)>;

// Runs every pass over the whole target, each one synced to the disk before the next; false at
// the first step that failed, with `failure` saying which.
bool overwritePasses(ShredTarget& target, int passes, ShredFailure* failure = nullptr);

enum class ShredStatus {
    shredded, // overwritten by every pass, then deleted
    absent, // nothing at that path: nothing to do
    openFailed, // not opened for overwriting (read-only, a link, not a regular file): left alone
    overwriteFailed, // a pass did not complete: the file stays, so nobody takes it for shredded
    deleteFailed, // overwritten, but the name remains
};

struct ShredResult {
    ShredStatus status = ShredStatus::shredded;
    ShredFailure why;

    bool ok() const { return status == ShredStatus::shredded || status == ShredStatus::absent; }
};

// Overwrites a file `passes` times and deletes it. With `passes` 0 or less nothing is
// overwritten and the file is only deleted.
ShredResult shredFile(const QString& path, int passes, const ShredTargetOpener& open = openShredTarget);

// The regular files directly inside `folder` whose names hold `fragment` (any letter case), as
// full paths; links, folders and anything below are left out. At most `cap` names.
QStringList collectFilesByPattern(const QString& folder, const QString& fragment, qsizetype cap = kShredListCap);

// Whether `path` names an entry directly inside `folder`, both taken at their real places.
bool isDirectlyInside(const QString& path, const QString& folder);

} // namespace platform
