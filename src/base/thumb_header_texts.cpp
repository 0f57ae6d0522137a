/*
 * Fills the single-thumbnail window's stream-header rows: row 0 takes the header title, each row n
 * after it the 32-bit value at byte 4(n-1); the XP form shows three rows, fillEhThumbHeader six.
 */
#include "base/thumb_header_texts.h"

#include "base/panel_rows.h"
#include "base/records.h"
#include "base/string_table.h"

namespace {

// rowCount may be at most 6, since streamHeaderTexts holds 7 entries and entry 0 is the title.
void fillStreamHeaderRows(TthumbInfo& info, const StringTable& strings, ByteSpan header, int rowCount)
{
    const LittleEndianReader reader(header);
    info.streamHeaderTexts[0] = strings.S(Text::ThumbnailHeader);
    for (int row = 1; row <= rowCount; ++row) {
        // A row for which the reader yields no value keeps its earlier text.
        if (const auto value = reader.u32(4 * (row - 1)))
            info.streamHeaderTexts[static_cast<size_t>(row)] = valueRow(*value);
    }
}

} // namespace

void fillXpStreamHeader(TthumbInfo& info, const StringTable& strings, ByteSpan header)
{
    fillStreamHeaderRows(info, strings, header, 3);
}

void fillEhThumbHeader(TthumbInfo& info, const StringTable& strings, ByteSpan header)
{
    fillStreamHeaderRows(info, strings, header, 6);
}
