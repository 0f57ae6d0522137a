#include "thumbcache/entry_header_rows.h"

#include "base/panel_rows.h"
#include "base/records.h"
#include "base/string_table.h"
#include "platform/byte_source.h"
#include "thumbcache/cache_entry_header.h"
#include "thumbcache/entry_display_site.h"

#include <QByteArray>

#include <algorithm>

namespace {

enum class RowForm { signature, value, run, extension };

struct HeaderRow {
    RowForm form;
    qint64 offset;
    qint64 length; // byte runs only
};

constexpr HeaderRow kVistaRows[] = {
    {RowForm::signature, 0, 4}, {RowForm::value, 4, 4},  {RowForm::run, 8, 8},    {RowForm::extension, 16, 8},
    {RowForm::value, 24, 4},    {RowForm::value, 28, 4}, {RowForm::value, 32, 4}, {RowForm::value, 36, 4},
    {RowForm::value, 40, 4},    {RowForm::value, 44, 4}, {RowForm::value, 48, 4}, {RowForm::value, 52, 4},
    {RowForm::run, 56, 32},
};
constexpr HeaderRow kWin7Rows[] = {
    {RowForm::signature, 0, 4}, {RowForm::value, 4, 4},  {RowForm::run, 8, 8},    {RowForm::value, 16, 4},
    {RowForm::value, 20, 4},    {RowForm::value, 24, 4}, {RowForm::value, 28, 4}, {RowForm::value, 32, 4},
    {RowForm::value, 36, 4},    {RowForm::value, 40, 4}, {RowForm::value, 44, 4}, {RowForm::run, 48, 32},
};
constexpr HeaderRow kWin8Rows[] = {
    {RowForm::signature, 0, 4}, {RowForm::value, 4, 4},  {RowForm::run, 8, 8},    {RowForm::value, 16, 4},
    {RowForm::value, 20, 4},    {RowForm::value, 24, 4}, {RowForm::value, 28, 4}, {RowForm::value, 32, 4},
    {RowForm::value, 36, 4},    {RowForm::run, 40, 8},   {RowForm::run, 48, 8},   {RowForm::run, 56, 32},
};

std::span<const HeaderRow> rowsOf(CacheLayout layout)
{
    switch (layout) {
    case CacheLayout::Vista:
        return kVistaRows;
    case CacheLayout::Win7:
        return kWin7Rows;
    case CacheLayout::Win8:
        return kWin8Rows;
    }
    return {};
}

std::span<QString> groupOf(CacheLayout layout, TthumbInfo& view)
{
    switch (layout) {
    case CacheLayout::Vista:
        return view.vistaHeaderTexts;
    case CacheLayout::Win7:
        return view.win7HeaderTexts;
    case CacheLayout::Win8:
        return view.win8HeaderTexts;
    }
    return {};
}

QString extensionRow(ByteSpan extensionBytes, const QString& given, ByteSpan block)
{
    QString text = given;
    if (text.isEmpty())
        if (const auto header = decodeCacheEntryHeader(block, 0, CacheLayout::Vista))
            text = header->extension;
    return text + QStringLiteral(" (") + byteRun(extensionBytes) + QLatin1Char(')');
}

} // namespace

qint64 headerBlockLength(CacheLayout layout)
{
    return cacheEntryHeaderLength(layout) + kIdentifierBytesInBlock;
}

std::optional<QByteArray> readHeaderBlock(const platform::ByteSource& source, qint64 at, CacheLayout layout)
{
    QByteArray block(headerBlockLength(layout), '\0');
    if (at < 0)
        return std::nullopt;
    const qint64 got = source.readAt(at, std::as_writable_bytes(std::span(block.data(), block.size())));
    if (got < cacheEntryHeaderLength(layout))
        return std::nullopt;
    return block;
}

void fillEntryHeader(CacheLayout layout, TthumbInfo& view, ByteSpan block, const QString& extension,
                     const QString& dataFile, const StringTable& strings)
{
    QByteArray whole(headerBlockLength(layout), '\0');
    std::copy_n(reinterpret_cast<const char*>(block.data()),
                std::min<qint64>(whole.size(), static_cast<qint64>(block.size())), whole.data());
    const ByteSpan bytes = asBytes(whole.constData(), whole.size());
    const LittleEndianReader reader(bytes);

    const std::span<QString> group = groupOf(layout, view);
    group[0] = dataFile.isEmpty()
        ? strings.S(Text::EntryHeader)
        : strings.S(Text::EntryHeader) + QStringLiteral(" (") + fileNamePart(dataFile) + QLatin1Char(')');
    size_t text = 1;
    for (const HeaderRow& row : rowsOf(layout)) {
        const ByteSpan field = *reader.bytes(row.offset, row.length);
        switch (row.form) {
        case RowForm::signature:
            group[text] = signatureRow(field);
            break;
        case RowForm::value:
            group[text] = valueRow(reader.u32At(row.offset));
            break;
        case RowForm::run:
            group[text] = byteRun(field);
            break;
        case RowForm::extension:
            group[text] = extensionRow(field, extension, bytes);
            break;
        }
        ++text;
    }
}

void fillVistaEntryHeader(TthumbInfo& view, ByteSpan block, const QString& extension, const QString& dataFile,
                          const StringTable& strings)
{
    fillEntryHeader(CacheLayout::Vista, view, block, extension, dataFile, strings);
}

void fillWin7EntryHeader(TthumbInfo& view, ByteSpan block, const QString& dataFile, const StringTable& strings)
{
    fillEntryHeader(CacheLayout::Win7, view, block, {}, dataFile, strings);
}

void fillWin8EntryHeader(TthumbInfo& view, ByteSpan block, const QString& dataFile, const StringTable& strings)
{
    fillEntryHeader(CacheLayout::Win8, view, block, {}, dataFile, strings);
}
