#pragma once

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

// Whether `label` draws its text as the characters it holds, markup and all: as it draws it when told
// to show plain text. A label that guesses draws "<b>x</b>" as a bold "x" and "a<br>b" on two lines.
inline ::testing::AssertionResult drawnAsItIs(QLabel& label)
{
    const QImage shown = label.grab().toImage();
    const Qt::TextFormat format = label.textFormat();
    label.setTextFormat(Qt::PlainText);
    const QImage plain = label.grab().toImage();
    label.setTextFormat(format);
    if (shown == plain)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << label.text().toStdString() << "\" is not drawn as it is";
}
