// The words a shred failure is shown in: the string table's, whatever the step said for the log.
#include "base/string_table.h"
#include "disk/shred_reason_text.h"

#include <QSet>

#include <gtest/gtest.h>

using platform::ShredFailure;
using platform::ShredReason;

namespace {

TEST(ShredReasonText, EachReasonIsShownInTheTablesWordsAndTheSystemsOwnAsTheyAre)
{
    const StringTable texts;
    const struct {
        ShredReason reason;
        const char* shown;
    } cases[] = {
        {ShredReason::symbolicLink, "a symbolic link"},
        {ShredReason::notRegularFile, "not a regular file"},
        {ShredReason::linkOrFolder, "a link or folder"},
        {ShredReason::otherNames, "the file has other names"},
        {ShredReason::overwriteIncomplete, "the overwrite did not complete"},
        {ShredReason::nameRemains, "overwritten, but its name could not be deleted"},
        {ShredReason::outsideFolder, "outside the program's temporary folder"},
    };
    QSet<QString> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The detail is the step as the log keeps it: never what the user reads.
        const QString shown = shredReasonText(texts, ShredFailure{c.reason, QStringLiteral("write failed in pass 1")});
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(cases))) << "no two reasons read alike";

    EXPECT_EQ(shredReasonText(texts, {ShredReason::systemRefused, QStringLiteral("Permission denied")}),
              QStringLiteral("Permission denied"));
    EXPECT_EQ(shredReasonText(texts, {}), QString());
}

} // namespace
