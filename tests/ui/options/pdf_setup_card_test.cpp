#include "ui/options/pdf_setup_card.h"

#include "ui/options/length_limited_edit.h"
#include "ui/options/options_window_fixture.h"
#include "ui/options/radio_group.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The card's values as one line, so that a difference shows where it lies.
QString describe(const PdfSetup& s)
{
    const platform::PdfPermissions& p = s.permissions;
    return QStringLiteral("kind %1, %2 per row, author [%3], title [%4], keywords [%5], subject [%6], encrypt %7, "
                          "user [%8], owner [%9], allow %10%11%12%13%14%15%16%17")
        .arg(s.kind)
        .arg(s.perRow)
        .arg(s.author, s.title, s.keywords, s.subject)
        .arg(s.encrypt)
        .arg(s.userPassword, s.ownerPassword)
        .arg(p.print ? "P" : "-", p.printFaithfully ? "F" : "-", p.modify ? "M" : "-", p.copy ? "C" : "-",
             p.annotate ? "A" : "-", p.fillForms ? "L" : "-", p.extractForAccessibility ? "X" : "-",
             p.assemble ? "S" : "-");
}

// The card shown in its window, its beeps recorded.
struct PdfCardHarness : OptionsWindowHarness {
    explicit PdfCardHarness(bool databaseMode = true)
    {
        window->showPdfSetup(databaseMode);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    PdfSetupCard& card() const { return window->pdfSetUpCard(); }

    void clickEncryption() const
    {
        QTest::mouseClick(&card().enableEncCheckBox(), Qt::LeftButton, {},
                          QPoint(8, card().enableEncCheckBox().height() / 2));
    }
    void chooseKind(int index) const
    {
        QRadioButton* button = card().pdfFileRadioGroup().button(index);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    static void type(QWidget* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    int& beeps = beeper.count;
};

} // namespace

TEST(PdfSetupCard, AShowingPresetsTheDocumentAndTheCallerReadsItBack)
{
    PdfCardHarness h;
    PdfSetupCard& c = h.card();
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("PDF File Setup"));
    EXPECT_EQ(h.window->activeCardName(), QStringLiteral("pdfSetUpCard"));
    EXPECT_EQ(c.pdfFileRadioGroup().items(),
              (QStringList{QStringLiteral("Thumbnails with Info"), QStringLiteral("Thumbnails with Info in Comment"),
                           QStringLiteral("Thumbnails only")}));
    EXPECT_EQ(c.inRowRadioGroup().items().first(), QStringLiteral("2 thumbnails in row"));
    EXPECT_EQ(c.inRowRadioGroup().items().last(), QStringLiteral("5 thumbnails in row"));
    EXPECT_EQ(c.printing12CheckBox().text(), QStringLiteral("Allow Degraded Printing"));
    EXPECT_FALSE(c.userPwdGroupBox().isVisible()) << "passwords appear with encryption";
    EXPECT_FALSE(c.copyCheckBox().isEnabled());
    EXPECT_TRUE(c.OKButton().isEnabled());

    PdfSetup expected;
    expected.author = h.authorPreset;
    EXPECT_EQ(describe(h.window->pdfSetup()), describe(expected))
        << "kind 1, four per row, no encryption, all permissions";
    EXPECT_TRUE(h.window->pdfDatabaseMode());
    h.grabForReview(QStringLiteral("19-pdf-setup"));

    h.window->setPdfDocumentTexts(QStringLiteral("Case 17"), QStringLiteral("Seized laptop\nsecond line"));
    h.chooseKind(2);
    QTest::mouseClick(c.inRowRadioGroup().button(3), Qt::LeftButton, {},
                      QPoint(8, c.inRowRadioGroup().button(3)->height() / 2));
    h.clickEncryption();
    EXPECT_TRUE(c.userPwdGroupBox().isVisible());
    PdfCardHarness::type(&c.userPwdEdit1(), QStringLiteral("open"));
    PdfCardHarness::type(&c.userPwdEdit2(), QStringLiteral("open"));
    PdfCardHarness::type(&c.ownerPwdEdit1(), QStringLiteral("Own3r!"));
    PdfCardHarness::type(&c.ownerPwdEdit2(), QStringLiteral("Own3r!"));
    QTest::mouseClick(&c.copyCheckBox(), Qt::LeftButton, {}, QPoint(8, c.copyCheckBox().height() / 2));
    PdfCardHarness::type(&c.keywordsEdit(), QStringLiteral("thumbs"));
    h.grabForReview(QStringLiteral("19-pdf-setup-encrypted"));

    expected.kind = 2;
    expected.perRow = 5;
    expected.title = QStringLiteral("Case 17");
    expected.subject = QStringLiteral("Seized laptop\nsecond line");
    expected.keywords = QStringLiteral("thumbs");
    expected.encrypt = true;
    expected.userPassword = QStringLiteral("open");
    expected.ownerPassword = QStringLiteral("Own3r!");
    expected.permissions.copy = false;
    EXPECT_EQ(describe(h.window->pdfSetup()), describe(expected));
    EXPECT_EQ(h.runModal([&c] { QTest::mouseClick(&c.OKButton(), Qt::LeftButton); }), QDialog::Accepted);

    // The next showing resets all but the permission ticks, which stay as the user left them.
    h.window->showPdfSetup(false);
    PdfSetup next;
    next.author = h.authorPreset;
    next.permissions.copy = false;
    EXPECT_EQ(describe(h.window->pdfSetup()), describe(next));
    EXPECT_FALSE(h.window->pdfDatabaseMode());
    EXPECT_FALSE(c.copyCheckBox().isChecked());
    EXPECT_FALSE(c.copyCheckBox().isEnabled()) << "greyed while encryption is off";
    EXPECT_EQ(h.runModal([&c] { QTest::mouseClick(&c.pdfBtnCancel(), Qt::LeftButton); }), QDialog::Rejected);
}

// OK needs matching pairs, compared with case, and passwords the document's encryption can carry.
TEST(PdfSetupCard, OkIsRefusedUntilThePasswordPairsMatch)
{
    PdfCardHarness h;
    PdfSetupCard& c = h.card();
    struct OkCase {
        bool encrypt;
        const char* user1;
        const char* user2;
        const char* owner1;
        const char* owner2;
        bool ok;
    };
    const OkCase cases[] = {
        {false, "a", "b", "c", "d", true},
        {true, "", "", "", "", true},
        {true, "user", "user", "owner", "owner", true},
        {true, "same", "same", "same", "same", true},
        {true, " !~", " !~", "", "", true},
        {true, "user", "user", "owner", "Owner", false},
        {true, "User", "user", "", "", false},
        {true, "user", "", "", "", false},
        {true, "", "", "", "owner", false},
        {true, "caf\xc3\xa9", "caf\xc3\xa9", "", "", false},
        {true, "", "", "\xc3\xa9", "\xc3\xa9", false},
        {true, "tab\there", "tab\there", "", "", false},
    };
    for (const OkCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.encrypt << " [" << k.user1 << "|" << k.user2 << "] [" << k.owner1 << "|"
                                        << k.owner2 << "]");
        if (c.enableEncCheckBox().isChecked() != k.encrypt)
            h.clickEncryption();
        c.userPwdEdit1().setText(QString::fromUtf8(k.user1));
        c.userPwdEdit2().setText(QString::fromUtf8(k.user2));
        c.ownerPwdEdit1().setText(QString::fromUtf8(k.owner1));
        c.ownerPwdEdit2().setText(QString::fromUtf8(k.owner2));
        EXPECT_EQ(c.OKButton().isEnabled(), k.ok);
    }

    // Typed one key at a time; the encryption box turns the rule off and on at once.
    h.window->showPdfSetup(true);
    h.clickEncryption();
    PdfCardHarness::type(&c.userPwdEdit1(), QStringLiteral("pw"));
    EXPECT_FALSE(c.OKButton().isEnabled());
    PdfCardHarness::type(&c.userPwdEdit2(), QStringLiteral("pw"));
    EXPECT_TRUE(c.OKButton().isEnabled());
    PdfCardHarness::type(&c.ownerPwdEdit1(), QStringLiteral("x"));
    EXPECT_FALSE(c.OKButton().isEnabled());
    h.clickEncryption();
    EXPECT_TRUE(c.OKButton().isEnabled());
    EXPECT_FALSE(c.ownerPwdGroupBox().isVisible());
    h.clickEncryption();
    EXPECT_FALSE(c.OKButton().isEnabled());
    EXPECT_TRUE(c.ownerPwdGroupBox().isVisible());
}

TEST(PdfSetupCard, ThePerRowChoiceShowsOnlyForTheGridsOfAWholeReport)
{
    for (const bool databaseMode : {true, false}) {
        SCOPED_TRACE(databaseMode ? "whole report" : "one thumbnail");
        PdfCardHarness h(databaseMode);
        PdfSetupCard& c = h.card();
        EXPECT_EQ(c.inRowRadioGroup().isVisible(), databaseMode) << "kind 1 at the start";
        for (const int kind : {0, 2, 1, 0}) {
            h.chooseKind(kind);
            EXPECT_EQ(c.pdfFileRadioGroup().itemIndex(), kind);
            EXPECT_EQ(c.inRowRadioGroup().isVisible(), databaseMode && kind != 0) << "kind " << kind;
        }
    }
}

// Typing stops at the store's field length. A text already longer, as the program may set it, refuses
// every lengthening key with a beep but can always be shortened.
TEST(PdfSetupCard, MetadataEditsKeepToTheStoresFieldLengths)
{
    PdfCardHarness h;
    PdfSetupCard& c = h.card();
    h.window->setPdfTextLimits(6, 8);

    PdfCardHarness::type(&c.keywordsEdit(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(c.keywordsEdit().text(), QStringLiteral("abcdef"));

    h.beeps = 0;
    h.window->setPdfDocumentTexts(QStringLiteral("12345678"), QString());
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("12345678")) << "the program's text is kept whole";
    EXPECT_EQ(h.beeps, 1) << "an over-long text sounds the beep";
    c.titleEdit().setFocus();
    c.titleEdit().end(false);
    QTest::keyClick(&c.titleEdit(), Qt::Key_9);
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("12345678"));
    EXPECT_EQ(h.beeps, 2);
    QTest::keyClick(&c.titleEdit(), Qt::Key_Backspace);
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("1234567"));
    c.titleEdit().home(false);
    QTest::keyClick(&c.titleEdit(), Qt::Key_Delete);
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("234567"));
    QTest::keyClick(&c.titleEdit(), Qt::Key_X);
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("234567")) << "at the limit a key adds nothing";
    c.titleEdit().selectAll();
    QTest::keyClick(&c.titleEdit(), Qt::Key_X);
    EXPECT_EQ(c.titleEdit().text(), QStringLiteral("x")) << "replacing a selection shortens";

    // The subject memo counts its line breaks.
    PdfCardHarness::type(&c.subjectEdit(), QStringLiteral("line"));
    QTest::keyClick(&c.subjectEdit(), Qt::Key_Return);
    PdfCardHarness::type(&c.subjectEdit(), QStringLiteral("two and more"));
    EXPECT_EQ(c.subjectEdit().toPlainText(), QStringLiteral("line\ntwo"));
    h.window->setPdfDocumentTexts(QString(), QStringLiteral("a subject too long"));
    const int before = h.beeps;
    c.subjectEdit().moveCursor(QTextCursor::End);
    QTest::keyClick(&c.subjectEdit(), Qt::Key_Backspace);
    EXPECT_EQ(c.subjectEdit().toPlainText(), QStringLiteral("a subject too lon"));
    QTest::keyClick(&c.subjectEdit(), Qt::Key_Return);
    EXPECT_EQ(c.subjectEdit().toPlainText(), QStringLiteral("a subject too lon"));
    EXPECT_GT(h.beeps, before);
}

// The author preset names the program and its version, never a web address.
TEST(PdfSetupCard, TheAuthorPresetIsTheProgramsNameAndVersion)
{
    for (const bool databaseMode : {true, false}) {
        PdfCardHarness h(databaseMode);
        PdfSetupCard& c = h.card();
        EXPECT_TRUE(c.authorEdit().isVisible());
        EXPECT_EQ(c.authorEdit().displayText(), QStringLiteral("Pellucid 4.1"));
        EXPECT_EQ(h.window->pdfSetup().author, QStringLiteral("Pellucid 4.1"));
    }
    // Without a version the name stands alone.
    StringTable strings;
    platform::SystemInfo system;
    TpopupInfo1 bare({strings, system, {}});
    bare.showPdfSetup(true);
    EXPECT_EQ(bare.pdfSetUpCard().authorEdit().text(), QStringLiteral("Pellucid"));
}

namespace {

// How many pixels of the label's area on the grabbed window are drawn in its red.
int redInk(const QImage& window, const QWidget* label)
{
    const QRect area(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = window.pixelColor(x, y);
            ink += c.red() > 120 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
        }
    return ink;
}

} // namespace

// A greyed OK says why beside it, pair by pair; the reason goes when the pairs are mended or
// encryption is turned off.
TEST(PdfSetupCard, TheReasonForAGreyedOkStandsBesideIt)
{
    for (const int screenWidth : {1920, 1024}) {
        SCOPED_TRACE(screenWidth);
        PdfCardHarness h;
        h.window->close();
        h.system.screenWidthOverride = screenWidth;
        h.system.screenHeightOverride = screenWidth * 9 / 16;
        h.window->showPdfSetup(true);
        h.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
        PdfSetupCard& c = h.card();
        const QString differ = QStringLiteral("The password and its confirmation differ");
        const QString ascii = QStringLiteral("A password can hold only printable ASCII characters (space to ~)");
        struct Case {
            const char* user1;
            const char* user2;
            const char* owner1;
            const char* owner2;
            QString reason;
        };
        const Case cases[] = {
            {"open", "opne", "", "", QStringLiteral("User password: ") + differ},
            {"", "", "caf\xc3\xa9", "caf\xc3\xa9", QStringLiteral("Owner password: ") + ascii},
            {"a", "b", "c", "C",
             QStringLiteral("User password: ") + differ + QStringLiteral("\nOwner password: ") + differ},
            {"same", "same", "own", "own", QString()},
        };
        h.clickEncryption();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.reason.toStdString());
            c.userPwdEdit1().setText(QString::fromUtf8(k.user1));
            c.userPwdEdit2().setText(QString::fromUtf8(k.user2));
            c.ownerPwdEdit1().setText(QString::fromUtf8(k.owner1));
            c.ownerPwdEdit2().setText(QString::fromUtf8(k.owner2));
            QApplication::processEvents();
            EXPECT_EQ(c.OKButton().isEnabled(), k.reason.isEmpty());
            EXPECT_EQ(c.okReasonLabel().isVisible(), !k.reason.isEmpty());
            const QImage drawn = h.window->grab().toImage();
            if (k.reason.isEmpty()) {
                EXPECT_EQ(redInk(drawn, &c.okReasonLabel()), 0);
                continue;
            }
            EXPECT_EQ(c.okReasonLabel().text(), k.reason);
            EXPECT_GT(redInk(drawn, &c.okReasonLabel()), 40) << "the reason is drawn";
            // Beside the button, on its height, and whole.
            const QRect label(c.okReasonLabel().mapTo(h.window.get(), QPoint(0, 0)), c.okReasonLabel().size());
            const QRect ok(c.OKButton().mapTo(h.window.get(), QPoint(0, 0)), c.OKButton().size());
            EXPECT_LE(label.right(), ok.left());
            EXPECT_GE(label.bottom(), ok.top());
            EXPECT_LE(label.top(), ok.bottom());
            EXPECT_GE(c.okReasonLabel().width(), c.okReasonLabel().sizeHint().width());
            EXPECT_GE(c.okReasonLabel().height(), c.okReasonLabel().sizeHint().height());
            EXPECT_TRUE(h.window->rect().contains(label));
            h.grabForReview(QStringLiteral("19-pdf-setup-reason-%1").arg(screenWidth));
        }
        c.userPwdEdit2().setText(QStringLiteral("other"));
        EXPECT_TRUE(c.okReasonLabel().isVisible());
        h.clickEncryption();
        EXPECT_TRUE(c.OKButton().isEnabled());
        EXPECT_FALSE(c.okReasonLabel().isVisible());
    }
}
