#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// Lower-case hexadecimal MD5 of the bytes.
QString md5Hex(QByteArrayView bytes);

} // namespace platform
