#pragma once

#include <QString>

namespace platform {

// The value of a freedesktop key-file entry, with "\", line ends, tabs and a leading blank escaped.
QString desktopEntryValue(const QString& text);

// One argument of a desktop entry's Exec line: quoted when it holds a reserved character, with
// "%" doubled so that no part of a path reads as a field code.
QString desktopExecArgument(const QString& argument);

// An application entry: a launcher on the desktop, or the handler of a file type.
struct DesktopEntry {
    QString name;
    QString program; // the program file
    QString fileArgument; // a field code such as "%f", or empty
    QString workingFolder; // empty for none
    QString mimeType; // the type it handles, or empty
    bool hidden = false; // kept out of the application menus
};

QString desktopEntryText(const DesktopEntry& entry);

// `text` with key=value set in [group]: the first line of that key in the group is replaced, the
// group is added at the end when missing, every other line stays as it was.
QString setKeyFileValue(const QString& text, const QString& group, const QString& key, const QString& value);
// The value of key in [group], or an empty text.
QString keyFileValue(const QString& text, const QString& group, const QString& key);

// Replaces the file at `path` whole (written beside it, then renamed over it), or leaves it as it was.
bool replaceTextFile(const QString& path, const QString& text, bool executable, QString* error = nullptr);

} // namespace platform
