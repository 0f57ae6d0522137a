#include "thumbcache/index_header.h"

#include <algorithm>

qint64 indexHeaderLength(IndexVersion version)
{
    switch (version) {
    case IndexVersion::Vista:
    case IndexVersion::Win7:
        return 24;
    case IndexVersion::Win8:
    case IndexVersion::Win81:
        return 48;
    case IndexVersion::Win10:
        return 72;
    }
    return 24;
}

qint64 indexSignatureOffset(IndexVersion version)
{
    return generationRow(indexGeneration(version)).mark == HeaderMark::indexAt4 ? 4 : 0;
}

IndexHeader decodeIndexHeader(ByteSpan bytes, IndexVersion version)
{
    const LittleEndianReader reader(bytes);
    const qint64 signatureAt = indexSignatureOffset(version);
    IndexHeader header;
    for (qint64 i = 0; i < IndexHeaderField::signatureLength; ++i)
        header.signature[static_cast<size_t>(i)] = std::byte{reader.u8(signatureAt + i).value_or(0)};
    for (qint64 i = 0; i < IndexHeaderField::valueCount; ++i) {
        const qint64 at = signatureAt + IndexHeaderField::signatureLength + 4 * i;
        // A value cut off by the end of the file keeps the bytes that are there, the rest zero.
        quint32 value = 0;
        for (qint64 b = 0; b < 4; ++b)
            value |= static_cast<quint32>(reader.u8(at + b).value_or(0)) << (8 * b);
        header.values[static_cast<size_t>(i)] = value;
    }
    return header;
}
