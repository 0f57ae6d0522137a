#include "ui/options/length_limited_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// How many characters the key would put in place of the selection.
qsizetype insertedLength(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text().size() : 0;
    }
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return 1;
    const QString text = key.text();
    // Control with a letter is a command; Control with Alt is AltGr on Windows keyboards, which types.
    const bool command = (key.modifiers() & Qt::ControlModifier) && !(key.modifiers() & Qt::AltModifier);
    if (text.isEmpty() || command)
        return 0;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return 0; // Backspace, Delete, Escape and their like
    return text.size();
}

} // namespace

bool keyRefusedByLimit(const QKeyEvent& key, qsizetype length, qsizetype selected, int maxLength)
{
    if (maxLength <= 0)
        return false;
    const qsizetype inserted = insertedLength(key);
    const qsizetype newLength = length - selected + inserted;
    if (inserted == 0 || newLength <= length)
        return false;
    return length > maxLength || newLength > maxLength;
}
