#include "base/file_kind.h"

#include <array>

namespace {

bool startsWith(ByteSpan bytes, qint64 offset, ByteSpan signature)
{
    const LittleEndianReader reader(bytes);
    const auto run = reader.bytes(offset, static_cast<qint64>(signature.size()));
    return run && compareBytes(*run, signature) == 0;
}

FileKind cacheFileKind(quint8 version)
{
    switch (version) {
    case 21: return {FileTypeCode::win7Cache, TypeName::win7};
    case 26: return {FileTypeCode::win8Cache, TypeName::win80};
    case 28: return {FileTypeCode::win8Cache, TypeName::win8v2};
    case 30: return {FileTypeCode::win8Cache, TypeName::win8};
    case 31: return {FileTypeCode::win8Cache, TypeName::win81};
    case 32: return {FileTypeCode::win8Cache, TypeName::win10};
    default: return {FileTypeCode::vistaCache, TypeName::winV};
    }
}


} // namespace

bool TypeName::isIndex(const QString& typeName)
{
    return typeName == winVidx || typeName == win7idx || typeName == win8idx || typeName == win10idx;
}

bool TypeName::isCacheFile(const QString& typeName)
{
    return typeName == winV || typeName == win7 || typeName == win8 || typeName == win80 || typeName == win8v2
        || typeName == win81 || typeName == win10;
}

FileKind classifyFileHeader(ByteSpan head)
{
    const LittleEndianReader reader(head);
    if (reader.size() < Signature::kMinClassifiedSize)
        return {FileTypeCode::unknown, {}, true};

    if (startsWith(head, 0, Signature::compoundFile))
        return {FileTypeCode::xpDatabase, TypeName::winXP};
    if (startsWith(head, 0, Signature::cacheFile))
        return cacheFileKind(*reader.u8(4));
    if (startsWith(head, 0, Signature::indexFile)) {
        const quint8 version = *reader.u8(4);
        if (version == 21)
            return {FileTypeCode::win7Index, TypeName::win7idx, false, version};
        return {FileTypeCode::vistaIndex, TypeName::winVidx, false, version};
    }
    if (!startsWith(head, 4, Signature::indexFile))
        return {FileTypeCode::unknown, {}};

    // A Windows 8 to 10 index: the version follows the signature at offset 8, and the whole field
    // must be there, as the field is read whole.
    if (!reader.has(8, 4))
        return {FileTypeCode::unknown, {}, true};
    const quint8 version = *reader.u8(8);
    switch (version) {
    case 30:
    case 31: return {FileTypeCode::win8Index, TypeName::win8idx, false, version};
    case 32: return {FileTypeCode::win10Index, TypeName::win10idx, false, version};
    default: return {FileTypeCode::win7Cache, {}, false, version};
    }
}
