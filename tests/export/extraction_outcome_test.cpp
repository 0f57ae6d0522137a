/*
 * Checks listItemErrorLine, which turns a listed record, its description and its extraction
 * outcome into the line saying why nothing was written. It returns an empty line once the outcome
 * holds a written path. Records come from one helper with a fixed number and hash, and outcomes
 * from two helpers for the no-image and failed cases, so each case differs only in kind, extra
 * fields, description and outcome.
 */
#include "export/extraction_outcome.h"

#include "base/generation.h"
#include "base/records.h"
#include "base/string_table.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A listed record of the given kind, number 12 and hash 0x4FC8827DC6F126C6.
TaList record(int entryKind, const std::function<void(TaList&)>& more = {})
{
    // Every record shares number 12 and this hash, which the lines print in lower case as "# 12
    // (4fc8827dc6f126c6)"; more, when given, adds the fields a case needs.
    TaList made;
    made.setNumber(12);
    made.entryKind = entryKind;
    made.hash = 0x4FC8827DC6F126C6ULL;
    if (more)
        more(made);
    return made;
}

ExtractionOutcome noImage()
{
    ExtractionOutcome outcome;
    outcome.noImage = true;
    return outcome;
}

// Only the reason is set, so the line ends in "Fatal Error: " followed by that reason.
ExtractionOutcome failed(const QString& reason)
{
    ExtractionOutcome outcome;
    outcome.reason = reason;
    return outcome;
}

// Each line names its entry (by its name, or by number and key) and says why nothing was written; an
// entry without picture data ends in "No Image", never in "Fatal Error".
TEST(ListItemErrorLine, NamesTheEntryAndSaysWhyInPlainWords)
{
    StringTable strings;
    const int index = indexEntryKind(IndexVersion::Win10);
    const int cacheEntry = cacheEntryKind(CacheLayout::Win8);
    // With sizes the index entry names cache entries. Without them, as in the second case, it
    // points into no cache file; the description "No Image" is then not printed, and the line
    // equals the first case's.
    const auto withSizes = [](TaList& r) { r.setSizeOffset(3, 0x400); };
    const auto named = [](TaList& r) { r.setName(QStringLiteral("holiday.jpg")); };
    // A carved record has no name, so its line places it by its data position, "at offset 81920",
    // instead of by hash.
    const auto carved = [](TaList& r) { r.dataPosition = 81920; };
    struct Case {
        const char* what;
        TaList item;
        QString description;
        ExtractionOutcome outcome;
        QString line;
    };
    const Case cases[] = {
        {"index entry whose cache entries hold no data", record(index, withSizes), QString(), noImage(),
         "Thumbnail # 12 (4fc8827dc6f126c6), no data in any cache file - No Image."},
        {"index entry that points into no cache file", record(index), QStringLiteral("No Image"), ExtractionOutcome{},
         "Thumbnail # 12 (4fc8827dc6f126c6), no data in any cache file - No Image."},
        {"index entry with a date", record(index, withSizes), QStringLiteral(". Modified: 01.02.2020 10:00:00"),
         noImage(),
         "Thumbnail # 12 (4fc8827dc6f126c6). Modified: 01.02.2020 10:00:00, no data in any cache file - No Image."},
        {"index entry whose cache file cannot be read", record(index, withSizes), QString(),
         failed(QStringLiteral("#!# cannot open thumbcache_96.db")),
         "Thumbnail # 12 (4fc8827dc6f126c6) - Fatal Error: #!# cannot open thumbcache_96.db."},
        {"cache-file entry without data", record(cacheEntry, named), QStringLiteral("holiday.jpg"), noImage(),
         "holiday.jpg, no data in the entry - No Image."},
        {"named item that failed", record(xpEntryKind(), named), QStringLiteral("holiday.jpg"), ExtractionOutcome{},
         "holiday.jpg - Fatal Error."},
        {"carved image", record(carvedEntryKind(), carved), QString(), failed(QStringLiteral("disk full")),
         "Thumbnail # 12 (at offset 81920) - Fatal Error: disk full."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listItemErrorLine(c.item, c.description, c.outcome, strings), c.line) << c.what;

    // An outcome with a path means the picture was written, so there is nothing to list.
    ExtractionOutcome written;
    written.path = QStringLiteral("/out/a_thmb.jpg");
    EXPECT_TRUE(listItemErrorLine(record(index), QString(), written, strings).isEmpty());
}

} // namespace
