// A file that lists nothing says why: the errors card shows what stopped the listing.
#include "ui/window_harness.h"

#include "support/jpeg_variants.h"
#include "support/temp_files.h"
#include "ui/main/errors_card.h"
#include "ui/main/listing_failures.h"
#include "ui/main/tree_outline.h"

namespace {

struct EmptyListing : ::testing::Test {
    void SetUp() override { harness.seedSettings(); }

    // Opens `path` and answers the lines under the card's "Errors List: Open" node (none: the node is absent).
    QStringList errorLinesShownFor(const QString& path)
    {
        // Reuses the running window once one exists, so each case opens its file in the same
        // window.
        TForm1& w = harness.window ? *harness.window : harness.startAndActivate();
        w.openCacheFile(path, false);
        EXPECT_EQ(w.itemCount(), 0);
        EXPECT_TRUE(w.isCardActive(MainCard::errors));
        const QStringList outline = treeOutline(w.errorsCard().FileDetailsTreeView());
        // The "+" prefix marks the node in the outline. Every outline line after it is taken as an
        // error line, with its indentation trimmed.
        const qsizetype root = outline.indexOf(QStringLiteral("+Errors List: Open"));
        if (root < 0)
            return {};
        EXPECT_TRUE(w.errorsCard().errTreePanel().isVisibleTo(&w));
        QStringList lines;
        for (const QString& line : outline.mid(root + 1))
            lines.append(line.trimmed());
        return lines;
    }

    WindowHarness harness;
};

TEST_F(EmptyListing, TheErrorsCardSaysWhyNothingWasListed)
{
    const QString real = fixtures::realFixturesDir();
    SKIP_WITHOUT_REAL_FIXTURES();
    // The first 512 bytes of this real XP file make up the third case: a compound file cut off
    // after its header.
    QFile xp(real + QStringLiteral("/xp_thumbs_db/v7_oldcode_1_entry_Thumbs.db"));
    ASSERT_TRUE(xp.open(QIODevice::ReadOnly));
    struct Case {
        const char* name;
        QString path;
        const char* fragment; // a piece of the one line the card must show
    };
    const Case cases[] = {
        {"compound file without a Catalog", real + QStringLiteral("/vista_thumbs_db/nocatalog_5_png_w3c_img_Thumbs.db"),
         "Catalog"},
        {"a JPEG opened through All Files",
         harness.makeFile("files", QStringLiteral("photo.jpg"), jpegOfShape(JpegShape::Baseline)),
         "unrecognized header"},
        {"a compound file cut after its header", harness.makeFile("files", QStringLiteral("Thumbs.db"), xp.read(512)),
         "FindFirst14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = errorLinesShownFor(c.path);
        // An empty list would mean the card showed nothing at all, or showed no "Errors List:
        // Open" node.
        ASSERT_FALSE(lines.isEmpty()) << "an empty result with no reason";
        EXPECT_TRUE(lines.join(u'\n').contains(QLatin1String(c.fragment))) << lines.join(u'\n').toStdString();
    }
}

// Only what this listing logged counts, even after the log dropped its oldest entries meanwhile.
TEST(ListingFailureLines, TakeOnlyTheEntriesOfThisListing)
{
    MemoryLogSink log;
    StringTable strings;
    log.writeLog(LogCode::caught, QStringLiteral("/earlier.db"), QStringLiteral("earlier failure"));
    // Taken after the earlier failure, so that entry falls before the starting count and must not
    // be reported.
    const quint64 since = log.writtenCount();
    // kMaxEntries writes make the sink drop its oldest entries, the earlier failure among them, so
    // the start count no longer matches a position in the stored entries.
    for (size_t i = 0; i < MemoryLogSink::kMaxEntries; ++i)
        log.writeLog(LogCode::caught, QStringLiteral("/x.db"), QStringLiteral("walk ended"));
    // Both this entry for another file and the next one with an empty message appear in the
    // expected list: the other file's entry as "path: message", the empty-message entry as
    // "unrecognized header".
    log.writeLog(LogCode::caught, QStringLiteral("/x_256.db"), QStringLiteral("bad entry"));
    log.writeLog(LogCode::unknownKind, QStringLiteral("/x.db"), QString());
    // Although "walk ended" was written kMaxEntries times, the expectation holds it only once.
    EXPECT_EQ(listingFailureLines(log, since, QStringLiteral("/x.db"), strings),
              (QStringList{QStringLiteral("walk ended"), QStringLiteral("/x_256.db: bad entry"),
                           QStringLiteral("unrecognized header")}));
    // Starting at the current written count leaves no entries to report.
    EXPECT_TRUE(listingFailureLines(log, log.writtenCount(), QStringLiteral("/x.db"), strings).isEmpty());
}

} // namespace
