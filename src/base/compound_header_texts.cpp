#include "base/compound_header_texts.h"

#include "base/panel_rows.h"
#include "base/records.h"
#include "base/string_table.h"

#include <array>

namespace {

enum class Form { bytes, u16, u32 };

struct HeaderRow {
    int text;
    qint64 offset;
    qint64 length;
    Form form;
};

// One row per text. Texts 14 and 19 to 22 do not follow the field order: the panel has always shown
// the reserved bytes together with the directory sector count, and the mini FAT fields swapped.
constexpr std::array<HeaderRow, 16> kRows = {{
    {7, 0, 8, Form::bytes}, // header signature
    {8, 8, 16, Form::bytes}, // header CLSID
    {9, 24, 2, Form::u16}, // minor version
    {10, 26, 2, Form::u16}, // major version
    {11, 28, 2, Form::u16}, // byte order
    {12, 30, 2, Form::u16}, // sector shift
    {13, 32, 2, Form::u16}, // mini sector shift
    {14, 34, 10, Form::bytes}, // reserved, then the number of directory sectors
    {15, 44, 4, Form::u32}, // number of FAT sectors
    {16, 48, 4, Form::u32}, // first directory sector
    {17, 52, 4, Form::u32}, // transaction signature
    {18, 56, 4, Form::u32}, // mini stream cutoff size
    {19, 64, 4, Form::u32}, // number of mini FAT sectors
    {20, 60, 4, Form::u32}, // first mini FAT sector
    {21, 72, 4, Form::u32}, // number of DIFAT sectors
    {22, 68, 4, Form::u32}, // first DIFAT sector
}};

} // namespace

void fillXpFileHeader(TfileInfo& info, const StringTable& strings, ByteSpan header)
{
    const LittleEndianReader reader(header);
    info.text(InfoSlot::xpHeaderTitle) = strings.S(Text::FileHeader);
    for (const HeaderRow& row : kRows) {
        if (!reader.has(row.offset, row.length))
            continue;
        switch (row.form) {
        case Form::bytes:
            info.text(row.text) = byteRun(*reader.bytes(row.offset, row.length));
            break;
        case Form::u16:
            info.text(row.text) = u16Row(reader.u16At(row.offset));
            break;
        case Form::u32:
            info.text(row.text) = valueRow(reader.u32At(row.offset));
            break;
        }
    }
}
