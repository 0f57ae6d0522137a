/*
 * Checks that constructing a LangUnit fills the settings page's language radio group from the
 * language files in a folder. Filling must check the current language's button without emitting
 * languageChosen. A later click must emit languageChosen once, carrying the clicked button's
 * index.
 */
#include "ui/settings/language_radio_group.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "settings/langUnit.h"

#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The settings page's radio group as the language object fills it from the language files.
TEST(LanguageRadioGroup, FillingChoosesNothingAndAClickOnALanguageReportsIt)
{
    // Two empty language files in a temporary folder. Together with English they make three
    // buttons.
    QTemporaryDir dir;
    for (const char* name : {"deu.lang", "fra.lang"}) {
        QFile file(dir.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    StringTable strings;
    MemoryLogSink log;
    LanguageRadioGroup group;
    QSignalSpy chosen(&group, &LanguageRadioGroup::languageChosen);
    // The folder is passed with a trailing slash. "FRA" is the current language, so its button
    // should end up checked.
    const LangUnit unit(dir.path() + QLatin1Char('/'), QStringLiteral("FRA"), {strings, log, group, 0, {}});

    QStringList shown;
    for (int i = 0; i < group.count(); ++i)
        shown.append(group.button(i)->text());
    EXPECT_EQ(shown, (QStringList{"English", "French", "German"}));
    // Button 1 is French in the order checked above.
    EXPECT_TRUE(group.button(1)->isChecked());
    EXPECT_EQ(chosen.count(), 0) << "filling the group chooses nothing";
    group.button(2)->click();
    ASSERT_EQ(chosen.count(), 1);
    // The signal's first argument is the button index, here 2 for German.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
}

} // namespace
