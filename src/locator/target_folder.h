#pragma once

#include <QString>

#include <optional>

namespace locator {

// A folder path made into one folder name: ":\" first, then every separator and every character a
// name may not hold, blanks and tabs included, become "_". "C:\Users\u\" gives "C_Users_u_".
QString flattenPathForFolder(const QString& folder);

// The MD5 of the path's UTF-8 bytes as 32 upper-case hexadecimal digits.
QString pathDigest(const QString& path);

// Where copies of files from `sourceFolder` go under `destination`: the destination, the flattened
// source folder and a closing separator. A name longer than the system takes (255 bytes; a whole path
// of 4096 bytes or more) keeps its start and ends with the digest of the whole unshortened path, so
// two long folders never share one target.
QString targetFolderPath(const QString& destination, const QString& sourceFolder);

} // namespace locator

namespace locator {

// Why a folder could not be made: the first path on its way that could not be, and the errno. EEXIST
// means something that is no folder (a file, or a link to none) already holds that name.
struct FolderRefusal {
    QString path;
    int error = 0;
};

// Makes the folder and every missing parent. None when the folder stands.
std::optional<FolderRefusal> makeFolderPath(const QString& folder);

} // namespace locator
