/*
 * Tests that picking a language file on the settings page rewrites the window's captions and
 * stores the choice, and that the window caption and the check commands' tags stay fixed.
 * writeMarkedLanguage writes a language file whose lines are numbered markers, marked() recognises
 * such a marker text, and indexOfCode finds the radio button for a language code. Each test builds
 * a fresh WindowHarness, seeds the stored language, starts the window, clicks buttons of the
 * language group and then compares stored settings and visible texts with the marker lines they
 * should come from.
 */
#include "ui/window_harness.h"

#include "ui/main/category_buttons.h"
#include "ui/settings/language_radio_group.h"
#include "ui/settings/settings_page.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A language file whose line k reads "L<k>", so that every text shows where it came from.
void writeMarkedLanguage(const WindowHarness& h, const char* name)
{
    // The first line is a placeholder, so counting from 0 each line k holds "L<k>"; k runs from 1
    // to 279, giving 279 marker lines after it.
    QStringList lines{QStringLiteral("ignored")};
    for (int k = 1; k < 280; ++k)
        lines.append(QStringLiteral("L%1").arg(k));
    // The name is appended straight to the folder path, so the path returned by h.folder must
    // already end with a separator.
    QFile file(h.folder("program") + QString::fromLatin1(name));
    // A fatal assertion inside a void helper only leaves the helper; the calling test goes on and
    // fails later on missing texts.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines are joined with '\n' and no trailing newline, and written as UTF-8.
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// Linear scan over the group's buttons; answers -1 when no button carries the code.
int indexOfCode(const LanguageRadioGroup& group, const QString& code)
{
    for (int i = 0; i < group.count(); ++i)
        if (group.code(i) == code)
            return i;
    return -1;
}

bool marked(const QString& text)
{
    // Marked means "L" followed by a digit: "L30" and "L8 -> L177..." pass, while "Open" or a lone
    // "L" fail; the size check keeps mid(1, 1) from being empty.
    return text.size() > 1 && text.startsWith(QLatin1Char('L')) && text.mid(1, 1).at(0).isDigit();
}

TEST(MainWindowLanguage, ALanguageFileSwitchesEveryCaptionAndTheChoiceIsStored)
{
    WindowHarness h;
    // English is seeded first so the click below is a real change of language.
    h.seedSettings({{"Language", "ENU"}});
    writeMarkedLanguage(h, "deu.lang");
    TForm1& window = h.startAndActivate();
    // The spy exists before the click, so a count of 1 means one languageApplied per click.
    QSignalSpy applied(&window, &TForm1::languageApplied);
    LanguageRadioGroup& group = window.settingsPage()->langRadioGroup();
    const int german = indexOfCode(group, QStringLiteral("DEU"));
    ASSERT_GE(german, 0);
    EXPECT_EQ(group.code(group.checkedIndex()), QStringLiteral("ENU"));

    // Clicking the button runs the group's own handler, so storing and applying happen as they do
    // for a user.
    group.button(german)->click();

    EXPECT_EQ(h.stored("Language"), QStringLiteral("DEU"));
    EXPECT_EQ(window.settings().language, QStringLiteral("DEU"));
    EXPECT_EQ(applied.count(), 1);
    // Both the text and the tooltip of every action must come from the file; SCOPED_TRACE names
    // the failing action.
    for (QAction* action : window.actions().all()) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_TRUE(marked(action->text())) << action->text().toStdString();
        EXPECT_TRUE(marked(action->toolTip())) << action->toolTip().toStdString();
    }
    for (int i = 0; i < window.catMenuItems().categoryCount(); ++i)
        EXPECT_TRUE(marked(window.catMenuItems().categoryCaption(i))) << i;
    EXPECT_EQ(window.listColumns(), (QStringList{"L2", "L3", "L4"}));
    EXPECT_EQ(window.findChild<QToolButton*>(QStringLiteral("imgMenu"))->toolTip(), QStringLiteral("L236"));
    SettingsPage& page = *window.settingsPage();
    for (const QLabel* label :
         {&page.setTitleGalleryLabel(), &page.bottomPanelLabel(), &page.rightPanelLabel(), &page.rowsLabel(),
          &page.colsLabel(), &page.slideShowLabel(), &page.pageShowLabel(), &page.fileShowLabel()})
        EXPECT_TRUE(marked(label->text())) << label->objectName().toStdString() << ": " << label->text().toStdString();
    for (QAction* action :
         {&page.ActSetGalleryCardSelect(), &page.ActSetLangCardSelect(), &page.ActSetDelayCardSelect()})
        EXPECT_TRUE(marked(action->text()));
    EXPECT_EQ(group.title(), QStringLiteral("L30"));
    // Every one of the kTrees help trees shares the same tooltip line.
    for (int i = 0; i < HelpPage::kTrees; ++i)
        EXPECT_EQ(window.helpPage()->tree(i)->toolTip(), QStringLiteral("L238")) << "help tree " << i;
    // The help page follows the new language when it is shown again.
    window.actHelpExecute();
    EXPECT_EQ(window.helpPage()->mapTitle().text(), QStringLiteral("L227"));
    EXPECT_EQ(window.helpPage()->mapLabel(3).text(), QStringLiteral("L182"));
    // This label is put together from several lines with a number between them, so all of its
    // pieces must switch.
    EXPECT_EQ(page.pageShowLabel().text(), QStringLiteral("L8 -> L177. L211: 5 L38"));
    // The program's name and version are never translated.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellucid ver. 4.1"));

    // And back to English.
    group.button(indexOfCode(group, QStringLiteral("ENU")))->click();
    // Switching back stores ENU and brings back the built-in English captions.
    EXPECT_EQ(h.stored("Language"), QStringLiteral("ENU"));
    EXPECT_EQ(window.actions().actOpen->text(), QStringLiteral("Open"));
}

// The program has no address on the net, so none stands in its caption.
TEST(MainWindowLanguage, TheCaptionIsTheProgramsNameAndVersion)
{
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellucid ver. 4.1"));
    EXPECT_EQ(window.getFatalErrorCaption(), QStringLiteral("Fatal Error"));
    // The check commands are told apart by their tags.
    EXPECT_EQ(window.actions().actCheckAll->data().toInt(), 1);
    EXPECT_EQ(window.actions().actUnCheckAllonPage->data().toInt(), 2);
    EXPECT_EQ(window.actions().actInvertCheck->data().toInt(), 3);
}

TEST(MainWindowLanguage, AFileWithoutLinesIsNotStoredAsTheChoice)
{
    WindowHarness h;
    h.seedSettings({{"Language", "ENU"}});
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(h.folder("program") + QStringLiteral("fra.lang")).open(QIODevice::WriteOnly);
    TForm1& window = h.startAndActivate();
    LanguageRadioGroup& group = window.settingsPage()->langRadioGroup();
    group.button(indexOfCode(group, QStringLiteral("FRA")))->click();
    // Clicking a language whose file has no lines keeps ENU stored and the English captions shown.
    EXPECT_EQ(h.stored("Language"), QStringLiteral("ENU"));
    EXPECT_EQ(window.actions().actOpen->text(), QStringLiteral("Open"));
}

} // namespace
