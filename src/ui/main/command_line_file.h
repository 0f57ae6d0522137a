#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file named on the command line arrives as the file system's bytes. Qt names files by text, so a
// name whose bytes are not UTF-8 cannot be handed to any of its file functions: it would be read with
// U+FFFD in place of those bytes and name another file, or none.

// The name as text; empty when its bytes are not UTF-8 and so name no file that can be opened.
std::optional<QString> openableFileName(const QByteArray& name);

// The name for a message: what is UTF-8 as text, every other byte as \xHH, so that the user can tell
// which file was meant.
QString shownFileName(const QByteArray& name);
