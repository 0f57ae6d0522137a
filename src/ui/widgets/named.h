#pragma once

#include <QString>

// Gives a new widget or action the object name that the windows and their tests find it by, in the
// expression that makes it.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
