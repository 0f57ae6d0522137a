#pragma once

#include <QLabel>
#include <QString>

// Gives a new widget or action the object name that the windows and their tests find it by, in the
// expression that makes it.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A new label (a QLabel or one derived from it) in the bold of its parent's font, named as named() does.
// It shows its text as it is: what such labels show (paths, counts) is never markup.
template <typename Label = QLabel>
Label* boldLabel(QWidget* parent, const char* name)
{
    Label* label = named(new Label(parent), name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
