#pragma once

#include <QString>

namespace platform {

// The folder separator the program appends; folders are handed around ending in it.
QChar folderSeparator();

// The text with the folder separator appended, unless it is empty or already ends with one.
QString includeTrailingBackslash(const QString& text);

} // namespace platform
