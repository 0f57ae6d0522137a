/*
 * Checks how decoded pictures are laid onto images. zubDrawImage fills a work image from an
 * ImageDecoder and reports in a DrawOutcome how many frames the picture has, how many were drawn
 * and whether it is animated. drawEntryBytes applies a DrawRule to raw entry bytes, returns the
 * frame count, sets or clears the target and logs refusals. With no frame chosen (-1), a
 * multi-frame picture has its first two frames drawn side by side and aligned at the top; a chosen
 * frame is drawn alone. The tests pin the exclusive minimum side, the log text built from the
 * rule, and how oversized or endless pictures are bounded.
 */
#include "base/log_sink.h"
#include "base/string_table.h"
#include "platform/image_decoder.h"
#include "support/display_images.h"
#include "support/hostile_images.h"
#include "support/image_fixtures.h"
#include "thumbcache/entry_display_draw.h"

#include <gtest/gtest.h>

namespace {

// Returns the ARGB value, so tests read grey with qGray and transparency with qAlpha.
QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace

// Pages of 40x30 and 60x50 give 40+60 = 100 wide and max(30,50) = 50 high; the third 5x5 page
// counts in frameCount but is not drawn, since only two frames are laid out.
TEST(ZubDrawImage, TwoTiffPagesStandSideBySideAlignedAtTheTop)
{
    const platform::ImageDecoder tiff(fixtures::greyTiffPages({{40, 30}, {60, 50}, {5, 5}}, {0x20, 0xC0, 0xFF}));
    QImage work;
    const DrawOutcome outcome = zubDrawImage(tiff, -1, work);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_EQ(outcome.frameCount, 3);
    EXPECT_EQ(outcome.framesDrawn, 2);
    EXPECT_FALSE(outcome.animated);
    ASSERT_EQ(work.size(), QSize(100, 50));
    // Corners of each page: x 0..39 belongs to the first page, x 40..99 to the second.
    EXPECT_EQ(qGray(rgbAt(work, 0, 0)), 0x20);
    EXPECT_EQ(qGray(rgbAt(work, 39, 29)), 0x20);
    EXPECT_EQ(qGray(rgbAt(work, 40, 0)), 0xC0);
    EXPECT_EQ(qGray(rgbAt(work, 99, 49)), 0xC0);
    EXPECT_EQ(qAlpha(rgbAt(work, 10, 40)), 0) << "the strip below the shorter page is not painted";
}

// Frame index 1 picks the 60x50 page, so the work image takes that page's size rather than the
// combined width.
TEST(ZubDrawImage, ChosenTiffPageIsDrawnAloneAtItsOwnSize)
{
    const platform::ImageDecoder tiff(fixtures::greyTiffPages({{40, 30}, {60, 50}}, {0x20, 0xC0}));
    QImage work;
    const DrawOutcome outcome = zubDrawImage(tiff, 1, work);
    EXPECT_TRUE(outcome.drawn);
    EXPECT_EQ(outcome.framesDrawn, 1);
    ASSERT_EQ(work.size(), QSize(60, 50));
    EXPECT_EQ(qGray(rgbAt(work, 30, 30)), 0xC0);
}

// Each case pairs a GIF frame count with a chosen frame; any count above one makes the outcome
// animated even when only one frame is drawn.
TEST(ZubDrawImage, GifFrames)
{
    struct Case {
        const char* name;
        int frames;
        int frame;
        QSize size;
        int framesDrawn;
        bool animated;
        std::vector<QRgb> pixels; // left to right
    };
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // The fixture's first frame is black and its second white; a chosen index past the last frame
    // (3 of 1, 7 of 2) still draws one frame, the first, rather than failing.
    const Case cases[] = {
        {"five frames, all", 5, -1, {2, 1}, 2, true, {black, white}},
        {"three frames, frame 1 chosen", 3, 1, {1, 1}, 1, true, {white}},
        {"one frame", 1, -1, {1, 1}, 1, false, {black}},
        {"one frame, frame 3 asked for", 1, 3, {1, 1}, 1, false, {black}},
        {"two frames, missing frame 7 chosen", 2, 7, {1, 1}, 1, true, {black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ImageDecoder gif(fixtures::colouredGif(c.frames));
        QImage work;
        const DrawOutcome outcome = zubDrawImage(gif, c.frame, work);
        EXPECT_TRUE(outcome.drawn);
        EXPECT_EQ(outcome.frameCount, c.frames);
        EXPECT_EQ(outcome.framesDrawn, c.framesDrawn);
        EXPECT_EQ(outcome.animated, c.animated);
        ASSERT_EQ(work.size(), c.size);
        // ORing in full alpha compares colour only, whatever alpha the drawn pixel carries.
        for (int x = 0; x < static_cast<int>(c.pixels.size()); ++x)
            EXPECT_EQ(work.pixel(x, 0) | 0xFF000000u, c.pixels[x]) << "x " << x;
    }
}

// Bytes no decoder accepts report zero frames and leave the earlier 3x3 work image as it was, so
// callers must test drawn before using work.
TEST(ZubDrawImage, NoFramesDrawNothingAndLeaveTheWorkImage)
{
    const platform::ImageDecoder garbage(QByteArray("not a picture at all"));
    QImage work = fixtures::solidImage(3, 3, Qt::red);
    const DrawOutcome outcome = zubDrawImage(garbage, -1, work);
    EXPECT_FALSE(outcome.drawn);
    EXPECT_EQ(outcome.frameCount, 0);
    EXPECT_EQ(outcome.framesDrawn, 0);
    EXPECT_EQ(work.size(), QSize(3, 3));
}

class DrawEntryBytesTest : public ::testing::Test {
protected:
    int draw(const QByteArray& bytes, int minSide, int frame = -1)
    {
        const DrawRule rule{minSide, ErrorTag::badData, QStringLiteral("ShowVistaStream"), 2001};
        return drawEntryBytes(site, bytes, frame, rule, target, work, animated);
    }

    StringTable strings;
    MemoryLogSink log;
    DisplaySite site{strings, log, QStringLiteral("/evidence/thumbcache_idx.db")};
    // Starts non-null so each test can see whether a failed draw clears it.
    QImage target = fixtures::solidImage(7, 7, Qt::blue);
    QImage work;
    bool animated = false;
};

// A picture is drawn only when its side is strictly greater than minSide: 10 against 10 is
// refused, 11 against 10 is drawn, and with minSide 0 even a 1-pixel PNG is drawn.
TEST_F(DrawEntryBytesTest, MinimumSideIsExclusive)
{
    struct Case {
        const char* format;
        int side;
        int minSide;
        bool drawn;
    };
    const Case cases[] = {
        {"jpg", 10, 10, false}, {"jpg", 11, 10, true},  {"bmp", 10, 10, false},
        {"png", 1, 0, true},    {"jpg", 11, 11, false}, {"png", 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.side) + " min " + std::to_string(c.minSide));
        // Reset for each case because a refusal leaves the target null.
        target = fixtures::solidImage(7, 7, Qt::blue);
        const int frames = draw(fixtures::solidPicture(c.side, c.side, Qt::green, c.format), c.minSide);
        EXPECT_EQ(frames, c.drawn ? 1 : 0);
        EXPECT_EQ(target.isNull(), !c.drawn);
        if (c.drawn) {
            EXPECT_EQ(target.size(), QSize(c.side, c.side));
        }
    }
    // Refusals for size are silent: nothing is logged for any of them.
    EXPECT_TRUE(log.entries().empty());
}

// The return is the full frame count, 5, while only the first two 1x1 frames are drawn, giving a
// 2x1 target and work image.
TEST_F(DrawEntryBytesTest, AnimatedGifReportsAllFramesAndDrawsTwo)
{
    EXPECT_EQ(draw(fixtures::colouredGif(5), 0), 5);
    EXPECT_TRUE(animated);
    EXPECT_EQ(target.size(), QSize(2, 1));
    EXPECT_EQ(work.size(), QSize(2, 1));
}

TEST_F(DrawEntryBytesTest, BytesThatAreNoPictureClearTheTargetAndAreLogged)
{
    EXPECT_EQ(draw(QByteArray("CMMM this is an entry header, not a picture"), 0), 0);
    EXPECT_TRUE(target.isNull());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.entries()[0].message.startsWith(
        QStringLiteral("Exception: #?# line: 2001 file: thumbCache f: ShowVistaStream")));
    EXPECT_EQ(log.entries()[0].fileName, site.openedFile);
}

// Entries built to hold the window: each draws what the bound allows or is refused and logged, without
// decoding what it claims.
TEST_F(DrawEntryBytesTest, HostilePicturesDrawWithinTheBoundOrAreRefused)
{
    struct Case {
        QString name;
        QByteArray bytes;
        int frames; // what the draw returns; 0 refused
        QSize drawn; // the target's size when drawn
        const char* why; // in the logged reason when refused
    };
    std::vector<Case> cases{
        {QStringLiteral("looping mng"), fixtures::loopingMng(1000), 0, {}, "no picture"},
        {QStringLiteral("gif of 10,000 frames"), fixtures::animatedGif(10000), 10000, {2, 1}, ""},
        {QStringLiteral("tiff of 5,000 pages"), fixtures::multiPageTiff(5000), 5000, {2, 1}, ""},
    };
    // Every format is paired with three oversized canvas claims, adding fifteen cases that must
    // all be refused.
    for (const char* kind : {"png", "gif", "jpeg", "bmp", "tiff"}) {
        for (const QSize claim : {QSize(30000, 30000), QSize(3621, 3621), QSize(65000, 300)}) {
            // The BMP reader refuses a header whose byte count overflows its own arithmetic itself.
            const bool readerRefuses = QByteArray(kind) == "bmp" && claim.width() == 30000;
            // Only the BMP claim of 30000 x 30000 is refused by the reader itself, so its logged
            // reason differs from the one the bound gives.
            cases.push_back(
                {QStringLiteral("%1 claiming %2 x %3").arg(QLatin1String(kind)).arg(claim.width()).arg(claim.height()),
                 fixtures::hugeCanvasClaim(kind, claim.width(), claim.height()),
                 0,
                 {},
                 readerRefuses ? "no picture that can be decoded" : "more than are drawn at once"});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        log.clear();
        target = fixtures::solidImage(7, 7, Qt::blue);
        // Each case starts with a 7x7 target and an empty log, so a refusal must both null the
        // target and log exactly one reason.
        EXPECT_EQ(draw(c.bytes, 0), c.frames);
        // The drawn cases, the long GIF and TIFF, return every frame yet stay 2x1, because only
        // two frames are drawn.
        if (c.frames > 0) {
            EXPECT_EQ(target.size(), c.drawn);
            EXPECT_TRUE(log.entries().empty());
        } else {
            EXPECT_TRUE(target.isNull());
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_TRUE(log.entries()[0].message.contains(QLatin1String(c.why)))
                << log.entries()[0].message.toStdString();
        }
    }
}
