// Captions are shown whole or visibly elided, never cut at their edges.
#include "ui/widgets/caption_label.h"

#include "support/shown_tooltip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QChar kEllipsis(0x2026);

// The first and last columns of `image` that hold a pixel other than the background colour `ground`.
std::pair<int, int> inkedColumns(const QImage& image, QRgb ground)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != ground) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

QFont boldFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

} // namespace

TEST(FitCaption, KeepsTheStartAndTheEndOfEveryCaption)
{
    const QFont font = boldFont();
    const QFontMetrics metrics(font);
    const QString tiger = QStringLiteral("Makari_the_Tiger.jpg");
    const QString longName = QStringLiteral("Holiday_photos_from_the_summer_of_2019_at_the_lake_house_DSC04711.jpeg");
    const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog again and again and again");
    struct Case {
        const char* what;
        QString text;
        int width;
        int maxLines;
        bool elided;
    };
    const Case cases[] = {
        {"fits one line", QStringLiteral("a.jpg"), 200, 2, false},
        {"a name without break points wraps inside the word", tiger, metrics.horizontalAdvance(tiger) * 2 / 3, 2,
         false},
        {"too long for two lines loses its middle", longName, metrics.horizontalAdvance(longName) / 4, 2, true},
        {"words too long for two lines", words, metrics.horizontalAdvance(words) / 4, 2, true},
        {"one line loses its middle", tiger, metrics.horizontalAdvance(tiger) / 2, 1, true},
        {"three lines that fit", words, metrics.horizontalAdvance(words) / 3 + 40, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedCaption fitted = fitCaption(c.text, font, c.width, c.maxLines);
        ASSERT_FALSE(fitted.lines.isEmpty());
        EXPECT_LE(fitted.lines.size(), c.maxLines);
        EXPECT_EQ(fitted.elided, c.elided);
        for (const QString& line : fitted.lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
        const QString joined = fitted.lines.join(QString());
        EXPECT_TRUE(joined.startsWith(c.text.left(2))) << joined.toStdString();
        EXPECT_TRUE(joined.endsWith(c.text.right(2))) << joined.toStdString();
        if (c.elided) {
            EXPECT_TRUE(joined.contains(kEllipsis));
        } else {
            // Nothing is left out: the lines hold every character but the blanks they were broken at.
            QString bare = c.text;
            bare.remove(QLatin1Char(' '));
            EXPECT_EQ(fitted.lines.join(QString()).remove(QLatin1Char(' ')), bare);
        }
    }
    EXPECT_TRUE(fitCaption(QString(), font, 100, 2).lines.isEmpty());
}

// A status line whose long word is a path: its last line shows as much of the path's end as fits, not
// only the short words behind it.
TEST(FitCaption, TheEndOfACutLongWordIsKeptAsFarAsItFits)
{
    const QFont font = boldFont();
    const QFontMetrics metrics(font);
    QString target = QStringLiteral("/cases");
    for (int i = 0; i < 10; ++i)
        target += QStringLiteral("/a_long_destination_folder_%1").arg(i);
    const QString status = QStringLiteral("Root: /tmp/found. Found: 2. Time: 7 sec. Copy Selected File to ") + target
        + QStringLiteral("/thumbcache_idx.db - Operation Complete.");
    const int width = metrics.horizontalAdvance(target) / 3;
    const FittedCaption fitted = fitCaption(status, font, width, 2);
    ASSERT_EQ(fitted.lines.size(), 2);
    EXPECT_TRUE(fitted.elided);
    EXPECT_TRUE(fitted.lines.back().endsWith(QStringLiteral("_9/thumbcache_idx.db - Operation Complete.")))
        << fitted.lines.back().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(fitted.lines.back()), width);
}

// The sizes an index entry has, as its caption lists them: however narrow the room, no line ends inside
// a number, which would read as two ("96x9" over "6"). Where a size is wider than a line, the caption takes
// a smaller font; only below two thirds of the size is a number elided, and then marked by "…".
TEST(FitCaption, NeverSplitsANumber)
{
    const QFont font = boldFont();
    const QFontMetrics metrics(font);
    const QString sizes = QStringLiteral(" 16x16 32x32 96x96 256x256 1024x1024");
    const QStringList numbers = sizes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The widest, as the end of a caption cut short shows it.
    const int widest = metrics.horizontalAdvance(kEllipsis + QStringLiteral("1024x1024"));
    const struct {
        const char* what;
        int width;
        bool smallerFont;
    } cases[] = {
        {"every size fits a line", widest + 8, false},
        {"the widest size fits only in a smaller font", widest * 9 / 10, true},
        {"no size but the smallest fits", metrics.horizontalAdvance(QStringLiteral("32x32")) + 4, true},
        {"not even a smaller font makes room", widest / 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedCaption fitted = fitCaption(sizes, font, c.width, 2);
        ASSERT_FALSE(fitted.lines.isEmpty());
        EXPECT_LE(fitted.lines.size(), 2);
        EXPECT_EQ(fitted.font.pointSizeF() < font.pointSizeF(), c.smallerFont);
        EXPECT_GE(fitted.font.pointSizeF(), font.pointSizeF() * 2 / 3);
        const QFontMetrics shown(fitted.font);
        for (const QString& line : fitted.lines) {
            EXPECT_LE(shown.horizontalAdvance(line), c.width) << line.toStdString();
            for (QString token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const bool cutHere = token.startsWith(kEllipsis) || token.endsWith(kEllipsis);
                token.remove(kEllipsis);
                if (token.isEmpty())
                    continue;
                if (cutHere)
                    EXPECT_TRUE(fitted.elided) << "a cut is marked: " << line.toStdString();
                else
                    EXPECT_TRUE(numbers.contains(token)) << "a whole size: " << line.toStdString();
            }
        }
    }
    // A number inside a name is kept whole too.
    const QString photo = QStringLiteral("DSC04711_holiday.jpeg");
    const FittedCaption name = fitCaption(photo, font, metrics.horizontalAdvance(QStringLiteral("DSC0471")), 2);
    ASSERT_EQ(name.lines.size(), 2);
    EXPECT_FALSE(name.lines[0].back().isDigit() && name.lines[1].front().isDigit())
        << name.lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(name.lines.join(QString()).startsWith(QStringLiteral("DSC")));
}

// A path on one line gives way in the middle of its folders: its start and its file name stay in sight.
// A name too wide for that loses its own middle, and a text without folders is cut in its middle.
TEST(FitCaption, APathCutInItsFoldersKeepsItsFileName)
{
    const QFont font = boldFont();
    const QFontMetrics metrics(font);
    const QString folders = QStringLiteral("/cases/2019-117/evidence_collected_from_workstation_4/Users/kim/AppData");
    const QString longName = QStringLiteral("thumbcache_idx copied from the second workstation.db");
    const struct {
        const char* what;
        QString text;
        int width;
        QString end; // the end the line keeps whole
        bool elided;
    } cases[] = {
        {"a path that fits", QStringLiteral("/cases/thumbcache_idx.db"), 400, QStringLiteral("/thumbcache_idx.db"),
         false},
        {"a short name", folders + QStringLiteral("/thumbcache_idx.db"), 300, QStringLiteral("/thumbcache_idx.db"),
         true},
        {"a name wider than half the room", folders + QLatin1Char('/') + longName,
         metrics.horizontalAdvance(longName) * 5 / 4, QLatin1Char('/') + longName, true},
        {"a Windows path", QStringLiteral("C:\\Users\\kim\\AppData\\Local\\Microsoft\\Windows\\Explorer\\") + longName,
         metrics.horizontalAdvance(longName) * 5 / 4, QLatin1Char('\\') + longName, true},
        {"a name wider than the room", folders + QLatin1Char('/') + longName, metrics.horizontalAdvance(longName) / 2,
         QStringLiteral(".db"), true},
        {"no folders", longName, metrics.horizontalAdvance(longName) / 2, QStringLiteral(".db"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedCaption fitted = fitCaption(c.text, font, c.width, 1, CaptionCut::folders);
        ASSERT_EQ(fitted.lines.size(), 1);
        const QString& line = fitted.lines.front();
        EXPECT_EQ(fitted.elided, c.elided);
        EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
        EXPECT_TRUE(line.endsWith(c.end)) << line.toStdString();
        if (!c.elided)
            continue;
        const qsizetype cut = line.indexOf(kEllipsis);
        ASSERT_GT(cut, 0) << "the start stays: " << line.toStdString();
        EXPECT_TRUE(c.text.startsWith(line.left(cut))) << line.toStdString();
    }
}

TEST(CaptionLabel, DrawsALongNameInsideItsEdgesAndShowsItWholeAsToolTip)
{
    CaptionLabel label;
    label.setFont(boldFont());
    label.setMaxLines(2);
    label.setAlignment(Qt::AlignCenter);
    label.setAutoFillBackground(true);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    const QString name = QStringLiteral("Holiday_photos_from_the_summer_of_2019_at_the_lake_house_DSC04711.jpeg");
    label.setText(name);
    label.setToolTip(QStringLiteral("12. ") + QStringLiteral("2024-01-01"));
    label.resize(120, 2 * QFontMetrics(label.font()).lineSpacing() + 4);

    // A plain label centres an unbreakable text wider than itself and cuts it on both sides; this one
    // leaves room at both edges.
    const QImage drawn = label.grab().toImage();
    const auto [first, last] = inkedColumns(drawn, qRgb(255, 255, 255));
    ASSERT_GE(first, 0) << "the caption is drawn";
    EXPECT_GT(first, 0);
    EXPECT_LT(last, drawn.width() - 1);
    EXPECT_EQ(label.text(), name) << "the label keeps the whole caption";
    const FittedCaption shown = label.shown();
    EXPECT_TRUE(shown.elided);
    EXPECT_TRUE(shown.lines.front().startsWith(QStringLiteral("Holi")));
    EXPECT_TRUE(shown.lines.back().endsWith(QStringLiteral(".jpeg")));

    // Its tool tip names the whole caption besides the hint.
    label.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &help);
    EXPECT_TRUE(QToolTip::text().contains(name)) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("12. 2024-01-01")));
    QToolTip::hideText();
}

TEST(CaptionLabel, ACutNameThatLooksLikeMarkupIsShownAsItIsInItsToolTip)
{
    CaptionLabel label;
    const QString name = QStringLiteral("xp & <i>'q'</i> holiday photos from the summer at the lake house.jpeg");
    label.setText(name);
    label.resize(80, QFontMetrics(label.font()).lineSpacing() + 4);
    ASSERT_TRUE(label.shown().elided);
    label.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &help);
    EXPECT_EQ(shownToolTip(QToolTip::text()), name);
    QToolTip::hideText();
}
