#include "thumbcache/index_version.h"

std::optional<IndexVersion> indexVersionFor(int fileTypeCode, quint8 versionByte)
{
    switch (fileTypeCode) {
    case 3:
        return IndexVersion::Vista;
    case 4:
        return IndexVersion::Win7;
    case 8:
        return versionByte == 31 ? IndexVersion::Win81 : IndexVersion::Win8;
    case 10:
        return IndexVersion::Win10;
    default:
        return std::nullopt;
    }
}

QString indexTypeName(IndexVersion version)
{
    switch (version) {
    case IndexVersion::Vista:
        return QStringLiteral("winVidx");
    case IndexVersion::Win7:
        return QStringLiteral("win7idx");
    case IndexVersion::Win8:
    case IndexVersion::Win81:
        return QStringLiteral("win8idx");
    case IndexVersion::Win10:
        return QStringLiteral("win10idx");
    }
    return {};
}
