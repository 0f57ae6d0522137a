#include "ui/options/length_limited_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

// Which keys a limit of 5 lets through, by what they would do to the text.
TEST(LengthLimit, OnlyKeysThatLengthenTheTextAreWeighed)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    struct KeyCase {
        const char* what;
        QKeyEvent key;
        qsizetype length;
        qsizetype selected;
        bool refused;
    };
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
        return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
    };
    const KeyCase cases[] = {
        {"a letter below the limit", press(Qt::Key_A, {}, QStringLiteral("a")), 4, 0, false},
        {"a letter at the limit", press(Qt::Key_A, {}, QStringLiteral("a")), 5, 0, true},
        {"a letter over the limit", press(Qt::Key_A, {}, QStringLiteral("a")), 9, 0, true},
        {"a letter replacing one selected at the limit", press(Qt::Key_A, {}, QStringLiteral("a")), 5, 1, false},
        {"a letter replacing two selected over the limit", press(Qt::Key_A, {}, QStringLiteral("a")), 9, 2, false},
        {"Backspace over the limit", press(Qt::Key_Backspace, {}, QStringLiteral("\b")), 9, 0, false},
        {"Delete over the limit", press(Qt::Key_Delete, {}, QStringLiteral("\x7f")), 9, 0, false},
        {"an arrow over the limit", press(Qt::Key_Left), 9, 0, false},
        {"copy over the limit", press(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")), 9, 0, false},
        {"cut over the limit", press(Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18")), 9, 3, false},
        {"AltGr typing at the limit", press(Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")), 5,
         0, true},
        {"Return in a memo at the limit", press(Qt::Key_Return, {}, QStringLiteral("\r")), 5, 0, true},
        {"pasting three that fit", press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")), 2, 0, false},
        {"pasting three that do not fit", press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")), 3, 0, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keyRefusedByLimit(c.key, c.length, c.selected, 5), c.refused);
        EXPECT_FALSE(keyRefusedByLimit(c.key, c.length, c.selected, 0)) << "0 is no limit";
    }
}
