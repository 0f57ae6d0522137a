#pragma once

#include "base/bytes.h"

#include <QByteArray>

// The bytes of a fixture as the decoders take them; the array must outlive the view.
inline ByteSpan spanOf(const QByteArray& bytes)
{
    return asBytes(bytes.constData(), bytes.size());
}
