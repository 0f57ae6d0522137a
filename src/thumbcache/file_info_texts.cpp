#include "thumbcache/file_info_texts.h"

#include "base/panel_rows.h"

#include "base/records.h"
#include "base/string_table.h"
#include "base/text_format.h"
#include "thumbcache/cache_file_header.h"
#include "thumbcache/index_header.h"
#include "thumbcache/size_tables.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kHeaderTitleText = InfoSlot::headerTitle;
constexpr int kSignatureText = InfoSlot::signatureRow;
constexpr int kSizeTitleText = InfoSlot::sizeTitle;
constexpr int kHeaderTitleString = Text::FileHeader;
constexpr int kSizeTitleString = Text::SizeInfo;

// The header bytes a filler reads, zero where the caller's bytes end.
template <size_t N>
std::array<std::byte, N> paddedCopy(ByteSpan bytes)
{
    std::array<std::byte, N> copy{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), copy.begin());
    return copy;
}

// The signature, then five u32 values into the given texts.
void fillHeaderGroup(TfileInfo& info, const StringTable& strings, ByteSpan signature,
                     std::span<const quint32, 5> values, const std::array<int, 5>& valueTexts)
{
    info.text(kHeaderTitleText) = strings.S(kHeaderTitleString);
    info.text(kSignatureText) = signatureRow(signature.first(std::min<size_t>(signature.size(), 4)));
    for (size_t i = 0; i < valueTexts.size(); ++i)
        info.text(valueTexts[i]) = valueRow(values[i]);
}

void fillCacheHeaderGroup(TfileInfo& info, const StringTable& strings, ByteSpan bytes,
                          const std::array<int, 5>& valueTexts)
{
    const auto header = paddedCopy<CacheFileHeaderField::length>(bytes);
    const LittleEndianReader reader(header);
    std::array<quint32, 5> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = reader.u32At(CacheFileHeaderField::formatVersion + 4 * static_cast<qint64>(i));
    fillHeaderGroup(info, strings, *reader.bytes(CacheFileHeaderField::signature, 4), values, valueTexts);
}

void fillIndexHeaderGroup(TfileInfo& info, const StringTable& strings, ByteSpan bytes, IndexVersion version)
{
    const IndexHeader header = decodeIndexHeader(bytes, version);
    fillHeaderGroup(info, strings, header.signature, header.values, {26, 27, 28, 30, 31});
}

QString countLabel(int text)
{
    switch (text) {
    case 33:
        return QStringLiteral("16 x 16: ");
    case 34:
        return QStringLiteral("32 x 32: ");
    case 35:
        return QStringLiteral("48 x 48: ");
    case 36:
        return QStringLiteral("96 x 96: ");
    case 37:
        return QStringLiteral("256 x 256: ");
    case 38:
        return QStringLiteral("768 x 768: ");
    case 39:
        return QStringLiteral("1024 x 1024: ");
    case 40:
        return QStringLiteral("1280 x 1280: ");
    case 41:
        return QStringLiteral("1920 x 1920: ");
    case 42:
        return QStringLiteral("2560 x 2560: ");
    case 43:
        return QStringLiteral("SR: ");
    case 44:
        return QStringLiteral("WIDE: ");
    case 45:
        return QStringLiteral("EXIF: ");
    case 46:
        return QStringLiteral("WIDE ALT: ");
    case 47:
        return QStringLiteral("C_STREAM: ");
    case 48:
        return QStringLiteral("1600 x 1600: ");
    default:
        return {};
    }
}

} // namespace

void fillVistaFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    fillCacheHeaderGroup(info, strings, header, {26, 27, 28, 29, 30});
}

void fillWin8FileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    fillCacheHeaderGroup(info, strings, header, {25, 26, 27, 28, 29});
}

void fillVistaIdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    fillIndexHeaderGroup(info, strings, header, IndexVersion::Vista);
}

void fillWin8IdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    fillIndexHeaderGroup(info, strings, header, IndexVersion::Win8);
}

void fillWin10IdxFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    fillIndexHeaderGroup(info, strings, header, IndexVersion::Win10);
}

void fillIdxSizeInfo(IndexVersion version, TfileInfo& info, const StringTable& strings, std::span<const int> counts)
{
    info.text(kSizeTitleText) = strings.S(kSizeTitleString);
    const auto table = sizeTable(version);
    for (size_t i = 0; i < table.size(); ++i) {
        const int count = i < counts.size() ? counts[i] : 0;
        info.text(table[i].countText) = countLabel(table[i].countText) + QString::number(count);
    }
}

void fillVistaSizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts)
{
    fillIdxSizeInfo(IndexVersion::Vista, info, strings, counts);
}

void fillWin8SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts)
{
    fillIdxSizeInfo(IndexVersion::Win8, info, strings, counts);
}

void fillWin81SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts)
{
    fillIdxSizeInfo(IndexVersion::Win81, info, strings, counts);
}

void fillWin10SizeInfo(TfileInfo& info, const StringTable& strings, std::span<const int> counts)
{
    fillIdxSizeInfo(IndexVersion::Win10, info, strings, counts);
}
