#include "ui/gallery/list_item_details.h"

#include "base/records.h"
#include "base/string_table.h"
#include "base/text_ids.h"
#include "thumbcache/size_tables.h"

namespace {

QString labelOf(const StringTable& t, int number)
{
    return t.S(number) + QStringLiteral(": ");
}

QString dimensionText(const StringTable& t, int height, int width)
{
    return labelOf(t, Text::ImageDimension) + QString::number(height) + QStringLiteral(" x ") + QString::number(width);
}

// A header filled by the drawing: text 0 is its title, the rest its rows, without labels.
template <size_t N>
DetailGroup headerGroup(const std::array<QString, N>& texts)
{
    DetailGroup group{texts[0], {}};
    for (size_t i = 1; i < N; ++i)
        group.rows.push_back({{}, texts[i]});
    return group;
}

void addXpGroups(std::vector<DetailGroup>& groups, const StringTable& t, const TaList& record, const TthumbInfo& info)
{
    groups.push_back(headerGroup(info.streamHeaderTexts));
    groups.push_back({t.S(Text::ThumbnailInfo),
                      {{labelOf(t, Text::Number), record.caption()},
                       {labelOf(t, Text::OriginalName), record.name()},
                       {labelOf(t, Text::Modified), record.dateText()},
                       {labelOf(t, Text::ThumbnailImageExtension), record.extensionText()},
                       // The size the engine drew, before the stored rotation turned it.
                       {{}, dimensionText(t, record.pictureHeight(), record.pictureWidth())}}});
}

void addEntryGroups(std::vector<DetailGroup>& groups, const StringTable& t, const ThumbDetails& details)
{
    const TaList& record = *details.record;
    const TthumbInfo& info = *details.info;
    const QSize shown = details.shownPicture;
    if (isIndex(details.generation)) {
        // Text 0 is the error note, text 1 the title, texts 2 to 20 the entry's rows.
        DetailGroup index{record.headerTexts[1], {{{}, record.headerTexts[0]}}};
        for (size_t i = 2; i < record.headerTexts.size(); ++i)
            index.rows.push_back({{}, record.headerTexts[i]});
        groups.push_back(std::move(index));
    }

    // The cache-entry groups of the three layouts; the last one shown names the entry.
    const DetailGroup* entry = nullptr;
    for (DetailGroup group :
         {headerGroup(info.vistaHeaderTexts), headerGroup(info.win7HeaderTexts), headerGroup(info.win8HeaderTexts)}) {
        if (group.title.isEmpty())
            continue;
        groups.push_back(std::move(group));
        entry = &groups.back();
    }
    // Copied before the next push_back may move the groups.
    const std::vector<DetailRow> entryRows = entry ? entry->rows : std::vector<DetailRow>{};

    DetailGroup about{t.S(Text::ThumbnailInfo), {}};
    if (info.itemCaption != QLatin1String("-1"))
        about.rows.push_back({labelOf(t, Text::Number), info.itemCaption});
    about.rows.push_back({labelOf(t, Text::MaximumSizesAvailable), sizesText(record, t.S(Text::NoImage))});
    about.rows.push_back({labelOf(t, Text::Modified), record.dateText()});
    about.rows.push_back({labelOf(t, Text::ThumbnailImageExtension), info.imageType});
    about.rows.push_back({labelOf(t, Text::Size), QString::number(info.dataSize)});
    about.rows.push_back({labelOf(t, Text::MD5), info.md5Text});
    about.rows.push_back({{}, dimensionText(t, shown.height(), shown.width())});
    if (entryRows.size() > 2) {
        // The identifier is the last row of the entry's header, the hash its third. The header shows the
        // identifier's bytes; here it reads as the report, the CSV and the PDFs give it, its bytes beside.
        const QString& identifierBytes = entryRows.back().value;
        about.rows.push_back({labelOf(t, Text::ExternalFileReference),
                              details.entryIdentifier.isEmpty() ? identifierBytes
                                                                : details.entryIdentifier + QStringLiteral(" (")
                                      + identifierBytes + QLatin1Char(')')});
        about.rows.push_back({labelOf(t, Text::InternalFileKey), entryRows[2].value});
    }
    groups.push_back(std::move(about));
}

} // namespace

std::vector<DetailGroup> listItemDetailGroups(const StringTable& strings, const ThumbDetails& details)
{
    std::vector<DetailGroup> groups;
    if (!details.record || !details.info)
        return groups;
    if (roleOf(details.generation) == FileRole::database)
        addXpGroups(groups, strings, *details.record, *details.info);
    else
        addEntryGroups(groups, strings, details);
    return groups;
}
