#include "platform/md5.h"

#include <QCryptographicHash>

namespace platform {

QString md5Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace platform
