/*
 * Tests HtmlCreator, which produces an index.html gallery of written picture files in rows of ten
 * cells, with each description as the picture's title. buildPage returns the page text, while DoIt
 * writes it into the output folder, reporting progress through a ProgressSink and failures through
 * the log sink. The fixture holds the entries, string table, recording progress sink and memory
 * log that every creator is built from. The tests cover layout, escaping of evidence texts,
 * relative links that survive copying the folder, stored reference pages and the pacing of the
 * wait card.
 */
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "export/htmlCreator.h"
#include "export/picture_field.h"
#include "support/extract_fixtures.h"
#include "support/index_page_links.h"
#include "support/stepping_clock.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Keeps each showProgress call in order and answers clockMs from a SteppingClock, so a test
// decides how long each picture seems to take and can count how often the card moves.
class RecordingProgress final : public ProgressSink {
public:
    void showProgress(const QString& card, qint64 current, qint64 total) override
    {
        calls.push_back({card, current, total});
    }
    qint64 clockMs() const override { return clock.read(); }
    struct Call {
        QString card;
        qint64 current;
        qint64 total;
    };
    std::vector<Call> calls;
    SteppingClock clock;
};

class HtmlPageTest : public ::testing::Test {
protected:
    // Each call builds a fresh creator over the fixture's current entries, so fill or assignments
    // to entries must come first; the source path appears in the page's "File:" heading.
    HtmlCreator creator(const QString& folder)
    {
        return HtmlCreator({entries, strings, progress, log, QStringLiteral("/opt/pellucid/")},
                           QStringLiteral("/cases/thumbcache_idx.db"), folder);
    }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString page() { return QString::fromUtf8(creator(folder()).buildPage()); }

    // Replaces the entries with n pictures named 0_thmb.jpg, 1_thmb.jpg and so on in the given
    // folder, described as "picture 0", "picture 1" and onward.
    void fill(int n, const QString& in = QStringLiteral("/out/"))
    {
        entries.clear();
        for (int i = 0; i < n; ++i)
            entries.push_back({in + QStringLiteral("%1_thmb.jpg").arg(i), QStringLiteral("picture %1").arg(i)});
    }

    QTemporaryDir dir;
    std::vector<WrittenFile> entries;
    StringTable strings;
    RecordingProgress progress;
    MemoryLogSink log;
};

} // namespace

// Cells come ten to a row and the last row is padded. For example, 23 entries give 3 rows and 30
// cells, of which 23 hold pictures and 7 are blanks, and 0 entries still give one row of 10
// blanks.
TEST_F(HtmlPageTest, RowsOfTenCellsPaddedWithBlanks)
{
    struct Case {
        int entries, rows, pictures, blanks;
    };
    for (const Case& c :
         {Case{0, 1, 0, 10}, Case{1, 1, 1, 9}, Case{10, 1, 10, 0}, Case{11, 2, 11, 9}, Case{23, 3, 23, 7}}) {
        fill(c.entries);
        const QString html = page();
        EXPECT_EQ(html.count(QStringLiteral("<TR>")), c.rows) << c.entries;
        EXPECT_EQ(html.count(QStringLiteral("<TD>")), c.rows * 10) << c.entries;
        EXPECT_EQ(html.count(QStringLiteral("<IMG SRC=")), c.pictures) << c.entries;
        EXPECT_EQ(html.count(QStringLiteral("<TD>&nbsp;</TD>")), c.blanks) << c.entries;
        EXPECT_TRUE(html.contains(QStringLiteral("<CENTER><H3>Thumbnails: %1. Extracted to ").arg(c.entries)));
    }
}

// The page is a single line with no line feed or carriage return; one entry fills the first cell,
// linked by its bare name, and the other nine are "&nbsp;" cells.
TEST_F(HtmlPageTest, ExactFrameAndCell)
{
    entries = {{folder() + QStringLiteral("a_thmb.jpg"), QStringLiteral("a.jpg. Modified: 1.2.2020")}};
    const QString html = page();
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<!DOCTYPE html><HTML><HEAD><meta charset=\"utf-8\" />"
                                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Thumbnails Extraction Report</TITLE><STYLE type=text/css>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<CENTER><H3>File: /cases/thumbcache_idx.db</H3></CENTER>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TR><TD><a href=\"a_thmb.jpg\" target=\"_BLANK\" >"
                                             "<IMG SRC='a_thmb.jpg' class=\"center-block img-thumbnail\""
                                             " TITLE='a.jpg. Modified: 1.2.2020'></a></TD><TD>&nbsp;</TD>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</table></center><HR ALIGN='CENTER' WIDTH='80%'></div></body></html>")));
    EXPECT_FALSE(html.contains(QLatin1Char('\n')));
    EXPECT_FALSE(html.contains(QLatin1Char('\r')));
}

// Angle brackets in a description become entities and both quote characters become underscores,
// while the file path is percent-encoded.
TEST_F(HtmlPageTest, TextsFromEvidenceCannotInjectMarkup)
{
    entries = {{QStringLiteral("/o/x'><script>alert(1)</script>.jpg"),
                QStringLiteral("<img src=x onerror=alert(1)> \"quoted\" it's")},
               {}};
    HtmlCreator page1({entries, strings, progress, log, {}}, QStringLiteral("<b>evil</b>.db"), QStringLiteral("/o/"));
    const QString html = QString::fromUtf8(page1.buildPage());
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<img src=x")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>evil")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt; _quoted_ it_s")));
    // The file name's quote is percent-encoded, so the attribute cannot end early.
    EXPECT_TRUE(html.contains(QStringLiteral("x%27%3E%3Cscript%3E")));
    // An entry without path or description keeps its markup with an empty link and title.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<a href=\"\" target=\"_BLANK\" ><IMG SRC='' class=\"center-block img-thumbnail\" TITLE=''></a>")));
}

// The page is handed over with its folder: copied elsewhere, the original gone, it still finds every
// picture, whatever characters the names hold. A browser reads entities in an attribute before it
// follows the link, and takes "c:" for a scheme and "?" or "#" for the end of the path; each name must
// lead back to the very file.
TEST_F(HtmlPageTest, ThePageFindsEveryPictureFromACopyOfItsFolder)
{
    // Each name probes one way a link could go astray: entity-like text, a percent sign, "#" and
    // "?", a drive-like "c:", a backslash, non-ASCII letters, and a subfolder whose name holds
    // "|".
    const QStringList names = {"0a1b2c3d4e5f60718293a4b5c6d7e8f9_thmb.jpg",
                               "a&amp;b.jpg",
                               "a&x;b.jpg",
                               "50%&26 more.jpg",
                               "it's #1?.jpg",
                               "&lt;script&gt;.jpg",
                               "c:x.png",
                               "back\\slash.bmp",
                               "Größe фото.jpg",
                               "case|12/a_thmb.jpg"};
    QTemporaryDir root;
    const QString original = root.filePath(QStringLiteral("evidence out")) + QLatin1Char('/');
    // The last name lives in a subfolder, which has to exist in both the original and the copy
    // before its file is written.
    ASSERT_TRUE(QDir().mkpath(original + QStringLiteral("case|12")));
    entries.clear();
    for (const QString& name : names) {
        ASSERT_TRUE(fixtures::writeFile(original + name, ("bytes of " + name).toUtf8()));
        entries.push_back({original + name, name});
    }
    HtmlCreator writer({entries, strings, progress, log, {}}, QStringLiteral("/cases/Thumbs.db"), original);
    const QString page = writer.DoIt();
    ASSERT_TRUE(writer.written());
    ASSERT_EQ(page, original + QStringLiteral("index.html"));

    // Handed over: the folder copied, the original moved away.
    const QString copy = root.filePath(QStringLiteral("handed over/copy")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("case|12")));
    for (const QString& name : names + QStringList{QStringLiteral("index.html")})
        ASSERT_TRUE(QFile::copy(original + name, copy + name)) << name.toStdString();
    // With the original folder renamed away, an absolute link would lead nowhere, so only relative
    // links can find the copied files.
    ASSERT_TRUE(QDir().rename(original, root.filePath(QStringLiteral("moved away"))));

    const QString copiedPage = copy + QStringLiteral("index.html");
    const QStringList links = indexPageTargets(QString::fromUtf8(fixtures::readWholeFile(copiedPage)));
    // Each picture is linked twice, once by href and once by IMG SRC, so link i belongs to name i
    // / 2.
    ASSERT_EQ(links.size(), 2 * names.size()) << links.join(QLatin1Char(' ')).toStdString();
    const QStringList found = linkedFiles(copiedPage);
    ASSERT_EQ(found.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QString& name = names.at(i / 2);
        SCOPED_TRACE(name.toStdString() + " <- " + links.at(i).toStdString());
        const QUrl link = QUrl::fromEncoded(links.at(i).toLatin1(), QUrl::StrictMode);
        ASSERT_TRUE(link.isValid());
        EXPECT_TRUE(link.isRelative()) << "no absolute path of the examining machine";
        EXPECT_TRUE(link.query().isEmpty() && link.fragment().isEmpty());
        EXPECT_EQ(found.at(i), copy + name);
        EXPECT_EQ(fixtures::readWholeFile(found.at(i)), ("bytes of " + name).toUtf8());
    }
}

// The .img-thumbnail rule must set a six-digit lower-case hex background equal to kPictureField.
// That grey is kept below lightness 230 so white artwork stands out from the white page.
TEST_F(HtmlPageTest, PicturesStandOnTheGreyOfThePdfs)
{
    fill(1, folder());
    const QString html = page();
    // The class every picture carries gives it the background, behind its transparent parts too.
    EXPECT_TRUE(html.contains(QStringLiteral("class=\"center-block img-thumbnail\"")));
    const QRegularExpression rule(QStringLiteral("\\.img-thumbnail\\{[^}]*background-color:(#[0-9a-f]{6})"));
    const QRegularExpressionMatch match = rule.match(html);
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    EXPECT_EQ(QColor(match.captured(1)), kPictureField);
    // A white drawing on it is told apart from the page's white.
    EXPECT_LT(kPictureField.lightness(), 230);
}

// A "|" is percent-encoded as %7C in the link but kept as it is in the title, because only the
// link is read as a URL.
TEST_F(HtmlPageTest, PathAndDescriptionStayWholeWhateverTheyHold)
{
    entries = {{folder() + QStringLiteral("a|b_thmb.jpg"), QStringLiteral("b|c")}};
    const QString html = page();
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"a%7Cb_thmb.jpg\"")));
    EXPECT_TRUE(html.contains(QStringLiteral(" TITLE='b|c'>")));
}

// An existing index.html is overwritten, and the new file starts directly with "<!DOCTYPE html>",
// with no byte order mark. A successful write leaves the log empty.
TEST_F(HtmlPageTest, WritesUtf8WithoutMarkAndReplacesAnOlderPage)
{
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(fixtures::writeFile(folder + QStringLiteral("index.html"), "old page"));
    entries = {{folder + QStringLiteral("Größe_thmb.jpg"), QStringLiteral("Größe ß")}};
    auto writer = creator(folder);
    const QString path = writer.DoIt();
    EXPECT_EQ(path, folder + QStringLiteral("index.html"));
    EXPECT_TRUE(writer.written());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("TITLE='Größe ß'")));
    EXPECT_EQ(writer.count(), 1);
    EXPECT_TRUE(log.entries().empty());
    // The wait card starts, moves per cell and ends on the gallery.
    ASSERT_FALSE(progress.calls.empty());
    EXPECT_EQ(progress.calls.front().current, 0);
    EXPECT_EQ(progress.calls.back().card, QStringLiteral("galleryCard"));
    EXPECT_EQ(progress.calls.back().current, 1);
    EXPECT_EQ(progress.calls.back().total, 1);
}

// With the output folder absent, DoIt still returns the path it tried and reports written() as
// false. It leaves no file, logs exactly one exception line, and still ends the card on the
// gallery.
TEST_F(HtmlPageTest, FailedWriteIsReportedAndLeavesNoPage)
{
    fill(3);
    const QString folder = dir.path() + QStringLiteral("/missing/");
    auto writer = creator(folder);
    const QString path = writer.DoIt();
    EXPECT_EQ(path, folder + QStringLiteral("index.html"));
    EXPECT_FALSE(writer.written());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, QStringLiteral("Exception: #!# line: 41 file: htmlCreator f: DoIt"));
    EXPECT_EQ(progress.calls.back().card, QStringLiteral("galleryCard"));
}

namespace {

// Reads the stored reference page for the given entry count, index_<count>.html in the export test
// data folder.
QByteArray expectedPage(int entries)
{
    return fixtures::readWholeFile(QStringLiteral(PELLUCID_TEST_FIXTURES "/export/index_%1.html").arg(entries));
}

} // namespace

// Pages are built with the "/out/" folder that fill uses by default, so their links match the
// stored copies byte for byte; an empty read stops the case before comparing.
TEST_F(HtmlPageTest, WholePagesMatchTheirStoredCopies)
{
    for (const int n : {0, 1, 10, 23}) {
        SCOPED_TRACE(n);
        fill(n);
        const QByteArray built = HtmlCreator({entries, strings, progress, log, QStringLiteral("/opt/pellucid/")},
                                             QStringLiteral("/cases/thumbcache_idx.db"), QStringLiteral("/out/"))
                                     .buildPage();
        const QByteArray expected = expectedPage(n);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(built, expected);
    }
}

// Covers empty, small and large galleries at several simulated read times, plus an absent folder.
// In each, the first call opens the card at 0 and the last ends it on "galleryCard" at the total.
TEST_F(HtmlPageTest, TheWaitCardMovesAtAHumanRateAndEndsOnTheGalleryOnce)
{
    struct Case {
        int entries;
        qint64 msPerRead; // how long each picture seems to take
        bool folderExists; // a missing folder fails the write before the page is built
    };
    const Case cases[] = {
        {0, 0, true},    {3, 0, true},     {250, 0, true},   {250, 7, true},
        {250, 40, true}, {250, 250, true}, {250, 40, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.msPerRead << " ms, folder "
                                        << c.folderExists);
        fill(c.entries);
        progress.calls.clear();
        // Resetting the clock with this case's per-read time makes each picture appear to take
        // that long.
        progress.clock = {c.msPerRead};
        const QString folder = dir.path() + (c.folderExists ? QStringLiteral("/") : QStringLiteral("/missing/"));
        creator(folder).DoIt();

        // Opened at 0, ended once on the gallery with the last report equal to the total.
        ASSERT_GE(progress.calls.size(), 2u);
        EXPECT_TRUE(progress.calls.front().card.isEmpty());
        EXPECT_EQ(progress.calls.front().current, 0);
        EXPECT_EQ(progress.calls.front().total, c.entries);
        EXPECT_EQ(progress.calls.back().card, QStringLiteral("galleryCard"));
        EXPECT_EQ(progress.calls.back().current, c.entries);
        EXPECT_EQ(progress.calls.back().total, c.entries);

        // Steps between only go forward, stay inside the card, and come at most once an interval.
        std::vector<qint64> steps;
        // Only calls between the first and the last are steps. Each must be strictly above the one
        // before, and above 0 for the first, and below the total, because the total belongs to the
        // final gallery call.
        for (size_t i = 1; i + 1 < progress.calls.size(); ++i) {
            const auto& call = progress.calls[i];
            EXPECT_TRUE(call.card.isEmpty());
            EXPECT_EQ(call.total, c.entries);
            EXPECT_GT(call.current, steps.empty() ? 0 : steps.back());
            EXPECT_LT(call.current, c.entries);
            steps.push_back(call.current);
        }
        EXPECT_LE(qint64(steps.size()), progress.clock.stepCeiling());
        // Three regimes are checked. No time or no folder gives no steps, reads at least an
        // interval long give one step for every picture but one, and anything in between must give
        // some step.
        if (c.msPerRead == 0 || !c.folderExists) {
            EXPECT_TRUE(steps.empty()) << "a quick or unwritten page moves the card no further than its ends";
        } else if (c.msPerRead >= kProgressIntervalMs) {
            EXPECT_EQ(qint64(steps.size()), c.entries - 1) << "a slow page moves it at every picture after the first";
        } else {
            EXPECT_FALSE(steps.empty()) << "a page that takes time moves the card while it is built";
        }
    }
}
