#include "pdf_maker_harness.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QDir>
#include <QLineF>

#include <gtest/gtest.h>

namespace {

using fixtures::readWholeFile;
using fixtures::writeFile;

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(PdfFrame, FittedImageIsShrunkByItsLongerSideAndCentred)
{
    struct Fit {
        QSize picture;
        int box;
        QRect drawn; // for a box at (30, 100)
    };
    const Fit table[] = {
        {{100, 300}, 256, {115, 100, 85, 256}}, {{256, 256}, 256, {30, 100, 256, 256}},
        {{512, 256}, 256, {30, 100, 256, 128}}, {{300, 100}, 256, {30, 100, 256, 85}},
        {{10, 10}, 256, {153, 100, 10, 10}},    {{600, 800}, 512, {94, 100, 384, 512}},
        {{96, 96}, 96, {30, 100, 96, 96}},
    };
    PdfMakerHarness harness;
    harness.begin();
    for (const Fit& fit : table) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 in %3")
                         .arg(fit.picture.width())
                         .arg(fit.picture.height())
                         .arg(fit.box)
                         .toStdString());
        const QImage picture = filledPicture(fit.picture.width(), fit.picture.height());
        int right = 0;
        int top = 0;
        const int image = harness.maker.page().addJpegImage(picture);
        const int bottom = harness.maker.drawFittedImage(picture, image, 30, 100, fit.box, fit.box, &right, &top);
        EXPECT_EQ(bottom, fit.drawn.y() + fit.drawn.height());
        EXPECT_EQ(right, fit.drawn.x() + fit.drawn.width());
        EXPECT_EQ(top, 100);
        const PdfOp drawn = harness.recording().of(PdfOp::Image).back();
        EXPECT_EQ(drawn.image, image);
        EXPECT_EQ(QRectF(QPointF(drawn.x, drawn.y), QPointF(drawn.x2, drawn.y2)), QRectF(fit.drawn));
    }
}

TEST(PdfFrame, EnsureRoomKeepsABlockEndingOnTheLimit)
{
    PdfMakerHarness harness;
    harness.begin();
    EXPECT_EQ(harness.maker.ensureRoom(752, 50), 752); // 752 + 50 = 842 - 40
    EXPECT_EQ(harness.maker.page().pageCount(), 1);
    EXPECT_EQ(harness.maker.ensureRoom(753, 50), 30);
    EXPECT_EQ(harness.maker.page().pageCount(), 2);
    // A block taller than a whole page still starts at the top of a new one.
    EXPECT_EQ(harness.maker.ensureRoom(30, 900), 30);
    EXPECT_EQ(harness.maker.page().pageCount(), 3);
}

TEST(PdfFrame, SeparatorIsABlackTwoPointLineToTheRightMargin)
{
    PdfMakerHarness harness;
    harness.begin();
    harness.maker.page().setStrokeColor(Qt::red);
    harness.maker.drawSeparator(30, 200, 30);
    const PdfOp line = harness.recording().of(PdfOp::Line).at(0);
    EXPECT_EQ(QLineF(line.x, line.y, line.x2, line.y2), QLineF(30, 200, 565, 200));
    EXPECT_EQ(line.color, QColor(Qt::black));
    EXPECT_EQ(line.lineWidth, 2);
}

// Forwards to a scripted fake and notes what the success message's file held at that moment.
class WitnessDialogs final : public platform::Dialogs {
public:
    explicit WitnessDialogs(const StringTable& strings) : strings_(strings) {}
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }
    platform::Button message(platform::MessageKind kind, const QString& title, const QString& text,
                             const std::vector<platform::Button>& buttons) override
    {
        const QString success = strings_.S(135) + QStringLiteral(":\n");
        if (text.startsWith(success))
            fileAtSuccess = readWholeFile(text.mid(success.size()));
        return scripted.message(kind, title, text, buttons);
    }

    platform::ScriptedDialogs scripted;
    QByteArray fileAtSuccess;

private:
    const StringTable& strings_;
};

TEST(PdfFrame, SuccessIsToldOnlyOfAWholeFileThenTheRunQuestionOpensIt)
{
    for (const platform::Button answer : {platform::Button::Yes, platform::Button::No}) {
        SCOPED_TRACE(answer == platform::Button::Yes ? "Yes" : "No");
        StringTable strings;
        WitnessDialogs dialogs(strings);
        platform::RecordingShell shell;
        MemoryLogSink log;
        RecordingPdfFactory factory;
        QTemporaryDir folder;
        PdfMaker maker({strings, dialogs, shell, log, factory.maker()});
        PdfSetup setup;
        setup.author = QStringLiteral("Автор");
        setup.title = QStringLiteral("Title");
        setup.subject = QStringLiteral("Subject");
        setup.keywords = QStringLiteral("k1 k2");
        ASSERT_TRUE(maker.setUp(folder.path(), setup));
        const QString expected = folder.filePath(QStringLiteral("report00001.pdf"));
        EXPECT_EQ(maker.fileName(), expected);
        EXPECT_TRUE(filesIn(folder.path()).isEmpty()) << "setUp creates nothing";

        maker.beginDocument();
        dialogs.scripted.answers = {platform::Button::Ok, answer};
        EXPECT_EQ(maker.endDocument(true), expected);

        EXPECT_EQ(dialogs.fileAtSuccess, recordedPdfBytes());
        EXPECT_EQ(readWholeFile(expected), recordedPdfBytes());
        EXPECT_EQ(filesIn(folder.path()), QStringList({"report00001.pdf"}));
        EXPECT_EQ(dialogs.scripted.messageTexts(),
                  QStringList({"File Successfully Created:\n" + expected, "Run PDF File"}));
        EXPECT_EQ(factory.last().information.author, setup.author);
        EXPECT_EQ(factory.last().information.keywords, setup.keywords);
        // A document of one page is closed with a second page of 1 x 1 points.
        const auto shrink = factory.last().of(PdfOp::Shrink);
        ASSERT_EQ(shrink.size(), 1u);
        EXPECT_EQ(shrink[0].page, 2);
        if (answer == platform::Button::Yes) {
            ASSERT_EQ(shell.calls.size(), 1u);
            EXPECT_EQ(shell.calls[0].verb, QStringLiteral("open"));
            EXPECT_EQ(shell.calls[0].path, expected);
        } else {
            EXPECT_TRUE(shell.calls.empty());
        }
    }
}

TEST(PdfFrame, DocumentOfTwoPagesGetsNoClosingPage)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.begin().addPage();
    EXPECT_FALSE(harness.maker.endDocument(true).isEmpty());
    EXPECT_TRUE(harness.recording().of(PdfOp::Shrink).empty());
    EXPECT_EQ(harness.recording().pages, 2);
}

TEST(PdfFrame, FailedDocumentLeavesNoFileOpensNothingAndSaysSo)
{
    enum Failure { SaveFails, FolderGone, BodyIncomplete };
    for (const Failure failure : {SaveFails, FolderGone, BodyIncomplete}) {
        SCOPED_TRACE(static_cast<int>(failure));
        PdfMakerHarness harness;
        harness.factory.failSave = failure == SaveFails;
        const QString folder = harness.folder.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(harness.maker.setUp(folder, {}));
        const QString name = harness.maker.fileName();
        harness.maker.beginDocument();
        if (failure == FolderGone) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        EXPECT_TRUE(harness.maker.endDocument(failure != BodyIncomplete).isEmpty());

        EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"Unable to Create: " + name}));
        EXPECT_EQ(harness.dialogs.calls.at(0).messageKind, platform::MessageKind::Error);
        EXPECT_TRUE(harness.shell.calls.empty());
        EXPECT_TRUE(filesIn(folder).isEmpty());
        EXPECT_TRUE(harness.log.contains(name));
        EXPECT_FALSE(harness.maker.documentOpen());
    }
}

TEST(PdfFrame, NumberedNameSkipsTakenNumbersAndReplacesNothing)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    const QString folder = harness.folder.path();
    ASSERT_TRUE(writeFile(folder + "/report00001.pdf", "one"));
    ASSERT_TRUE(QDir().mkdir(folder + "/report00002.pdf"));
    ASSERT_TRUE(harness.maker.setUp(folder + "/", {}));
    EXPECT_EQ(harness.maker.fileName(), folder + "/report00003.pdf") << "no second separator";

    // Someone takes the shown name before the document is written: the next number serves.
    harness.maker.beginDocument();
    ASSERT_TRUE(writeFile(folder + "/report00003.pdf", "three"));
    EXPECT_EQ(harness.maker.endDocument(true), folder + "/report00004.pdf");
    EXPECT_EQ(readWholeFile(folder + "/report00001.pdf"), "one");
    EXPECT_EQ(readWholeFile(folder + "/report00003.pdf"), "three");
    EXPECT_EQ(readWholeFile(folder + "/report00004.pdf"), recordedPdfBytes());
    EXPECT_EQ(harness.dialogs.messageTexts().at(0), "File Successfully Created:\n" + folder + "/report00004.pdf");
}

TEST(PdfFrame, DocumentTopMarginHoldsForOneDocumentOnly)
{
    PdfMakerHarness harness;
    harness.dialogs.answers = {platform::Button::Ok, platform::Button::No};
    harness.begin();
    harness.maker.setDocumentTopMargin(40);
    EXPECT_EQ(harness.maker.ensureRoom(800, 10), 40);
    harness.maker.endDocument(true);
    EXPECT_EQ(harness.maker.topMargin, 30);
    // A failed document restores it too.
    harness.maker.beginDocument();
    harness.maker.setDocumentTopMargin(40);
    harness.maker.endDocument(false);
    EXPECT_EQ(harness.maker.topMargin, 30);
}

} // namespace
