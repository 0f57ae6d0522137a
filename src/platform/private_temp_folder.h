#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;
class QTemporaryDir;

namespace platform {

// One run's own temporary folder, "pellucid-XXXXXX" in the system's temporary folder: the program writes
// the files it hands to other programs there and nowhere else. It is made on first use and goes with
// its files when the run ends, unless it is kept (a file another program still reads stays for it).
// While the run lasts the folder holds a lock file, so that no other run takes it for an earlier one's.
class PrivateTempFolder {
public:
    // `base`: where the folder is made; the system's temporary folder in the program.
    explicit PrivateTempFolder(QString base);
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The folder in the system's separators, ending in one; made on first use. Empty when it cannot be made.
    QString path();
    // The folder when it has been made; empty before.
    QString madePath() const;
    // From now on the folder and what is in it outlive the run.
    void keep();
    // Takes the folder away when nothing but its lock is left in it; true when it is gone (or was never
    // made). A folder that still holds a file stays, kept, for the file to be seen.
    bool removeIfEmpty();

    // The folders of this user's earlier runs beside this one: named as the program names them, a folder
    // and no link, owned by this user and held by no run still going (a run that has ended leaves no lock,
    // or one whose program is gone). Each ends in the separator.
    QStringList earlierFolders() const;

private:
    QString base_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QLockFile> lock_; // destroyed before the folder: its file goes first
};

} // namespace platform
