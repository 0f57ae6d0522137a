/*
 * Writes and edits desktop entries and similar key files as plain text. desktopEntryText builds an
 * entry, escaping values with desktopEntryValue and the program with desktopExecArgument.
 * setKeyFileValue and keyFileValue change or read one key in one group, line by line.
 * replaceTextFile puts text on disk through NewFile, replacing the target whole.
 */
#include "platform/freedesktop_entry.h"

#include "platform/file_io.h"

#include <QStringList>

namespace platform {

// A space is escaped only as the first character; for example " a\b" becomes "\sa\\b".
QString desktopEntryValue(const QString& text)
{
    QString value;
    value.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            value += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            value += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            value += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            value += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            value += QStringLiteral("\\s");
        else
            value += c;
    }
    return value;
}

QString desktopExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is always quoted, so it stays one argument as "" instead of vanishing.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);

    QString result;
    for (const QChar c : argument) {
        if (c == QLatin1Char('%'))
            result += QStringLiteral("%%");
        else if (quote
                 && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            result += QLatin1Char('\\') + QString(c);
        else
            result += c;
    }
    return quote ? QLatin1Char('"') + result + QLatin1Char('"') : result;
}

QString desktopEntryText(const DesktopEntry& entry)
{
    QString exec = desktopExecArgument(entry.program);
    if (!entry.fileArgument.isEmpty())
        exec += QLatin1Char(' ') + entry.fileArgument;

    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.5\n");
    text += QStringLiteral("Name=") + desktopEntryValue(entry.name) + QLatin1Char('\n');
    // The whole Exec line is escaped again as a value, so a backslash added by desktopExecArgument
    // is written as two.
    text += QStringLiteral("Exec=") + desktopEntryValue(exec) + QLatin1Char('\n');
    if (!entry.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + desktopEntryValue(entry.workingFolder) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    if (!entry.mimeType.isEmpty())
        text += QStringLiteral("MimeType=") + desktopEntryValue(entry.mimeType) + QStringLiteral(";\n");
    if (entry.hidden)
        text += QStringLiteral("NoDisplay=true\n");
    return text;
}

namespace {

bool isGroupHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool isKeyLine(const QString& line, const QString& key)
{
    // equals > 0 rules out lines with no '=' and lines that start with it; the key is trimmed, so
    // "Exec = x" matches Exec.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals > 0 && line.left(equals).trimmed() == key;
}

} // namespace

QString setKeyFileValue(const QString& text, const QString& group, const QString& key, const QString& value)
{
    // A trailing newline leaves an empty last line. It is dropped so that the join plus one
    // newline keeps a single final newline.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    const QString entry = key + QLatin1Char('=') + value;

    qsizetype groupAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == header) {
            groupAt = i;
            break;
        }
    }
    if (groupAt < 0) {
        // A missing group goes at the end, after one blank line unless the text is empty or
        // already ends in a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(header);
        lines.append(entry);
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    qsizetype insertAt = groupAt + 1;
    // The scan stops at the next header. The first matching key is overwritten in place; otherwise
    // the entry goes after the group's last non-blank line. Example: [A], x=1, "", [B] puts y=2 at
    // index 2, before the blank line.
    for (qsizetype i = groupAt + 1; i < lines.size() && !isGroupHeader(lines[i]); ++i) {
        if (isKeyLine(lines[i], key)) {
            lines[i] = entry;
            return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, entry);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString keyFileValue(const QString& text, const QString& group, const QString& key)
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    // The first matching key in any group with that header wins, trimmed; an absent key and an
    // empty value both give an empty string.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (isGroupHeader(line))
            inGroup = line.trimmed() == header;
        else if (inGroup && isKeyLine(line, key))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return {};
}

bool replaceTextFile(const QString& path, const QString& text, bool executable, QString* error)
{
    const auto file = NewFile::create(path, error, Existing::replace);
    if (!file)
        return false;
    bool ok = file->write(text.toUtf8());
    if (ok && executable) {
        // Set on the temporary file before commit, so the file never has its name without the
        // execute bits (rwxr-xr-x).
        ok = file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("write failed: %1").arg(path);
        return false;
    }
    return file->commit(error);
}

} // namespace platform
