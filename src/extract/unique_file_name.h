#pragma once

#include <QString>

#include <optional>

namespace extract {

// The highest number the program puts into a taken name.
inline constexpr int kLastUniqueNumber = 9999;

// Where the file-name part of a path begins: after its last backslash, slash or drive colon; 0 when none.
qsizetype fileNameStart(const QString& path);

// True when a file, folder or link (even a dangling one) already has this path: the name is not free.
bool fileNameTaken(const QString& path);

// The first free name stem + n + extension for n = 0, 1, ... 9999 (decimal, no leading zeros). The
// extension is the file-name part's text from its last "." (empty when it has none), so x_thmb.jpg
// gives x_thmb0.jpg and a name without extension gets the number at its end. Empty when all ten
// thousand are taken: the caller must fail rather than write over a file. Creates nothing.
std::optional<QString> makeUniqueFileName(const QString& path);

// `path` itself when it is free, else makeUniqueFileName(path).
std::optional<QString> freeFileName(const QString& path);

} // namespace extract
