#include "base/file_kind.h"

#include <array>

namespace {

bool startsWith(ByteSpan bytes, qint64 offset, ByteSpan signature)
{
    const LittleEndianReader reader(bytes);
    const auto run = reader.bytes(offset, static_cast<qint64>(signature.size()));
    return run && compareBytes(*run, signature) == 0;
}

} // namespace

FileKind classifyFileHeader(ByteSpan head)
{
    const LittleEndianReader reader(head);
    if (reader.size() < Signature::kMinClassifiedSize)
        return {FileGeneration::unknown, true};

    if (startsWith(head, 0, Signature::compoundFile))
        return {FileGeneration::xpDatabase};
    // A cache file's version byte is not kept: only an index's tells what its entries are.
    if (startsWith(head, 0, Signature::cacheFile))
        return {generationOfHeader(HeaderMark::cacheFile, *reader.u8(4))};
    if (startsWith(head, 0, Signature::indexFile)) {
        const quint8 version = *reader.u8(4);
        return {generationOfHeader(HeaderMark::indexAt0, version), false, version};
    }
    if (!startsWith(head, 4, Signature::indexFile))
        return {FileGeneration::unknown};

    // A Windows 8 to 10 index: the version follows the signature at offset 8, and the whole field
    // must be there, as the field is read whole.
    if (!reader.has(8, 4))
        return {FileGeneration::unknown, true};
    const quint8 version = *reader.u8(8);
    return {generationOfHeader(HeaderMark::indexAt4, version), false, version};
}
