/*
 * Drives the language object over a temporary folder of language files, a string table, a memory
 * log and a choice that records what it is told. Each test writes its files, builds the object
 * through make() and then reads what it left behind. That covers the code it kept, the codes it
 * passed back for storing, the strings it loaded, and the group's entries, check and arming.
 */
#include "settings/langUnit.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "settings/language_choice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The choice as the language object leaves it; the radio group on the settings page is tested with it
// in tests/ui/settings.
class RecordedLanguageChoice : public LanguageChoice {
public:
    void clear() override
    {
        captions_.clear();
        codes_.clear();
        checked_ = -1;
    }
    void addItem(const QString& caption, const QString& code) override
    {
        captions_.append(caption);
        codes_.append(code);
    }
    // An index outside the listed entries is ignored, so the check stays where it was, which is -1
    // after clear().
    void setCheckedIndex(int index) override
    {
        if (index >= 0 && index < count())
            checked_ = index;
    }
    void setArmed(bool armed) override { armed_ = armed; }

    int count() const { return static_cast<int>(codes_.size()); }
    // QStringList::value gives an empty text for an index out of range, so code(checkedIndex()) is
    // empty rather than a crash while nothing is checked.
    QString caption(int index) const { return captions_.value(index); }
    QString code(int index) const { return codes_.value(index); }
    int checkedIndex() const { return checked_; }
    bool armed() const { return armed_; }

private:
    QStringList captions_;
    QStringList codes_;
    int checked_ = -1;
    bool armed_ = false;
};

struct LangUnitTest : ::testing::Test {
    // The lines are joined with newlines and written as UTF-8; the file closes when QFile leaves
    // scope, before make() reads the folder.
    void writeLanguageFile(const QString& name, const QStringList& lines)
    {
        QFile file(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
    }

    // The folder is passed with a trailing slash; the callback records each code the object asks
    // to store, so stored shows whether folding happened.
    std::unique_ptr<LangUnit> make(const QString& code, int firstRun)
    {
        return std::make_unique<LangUnit>(
            dir.path() + QLatin1Char('/'), code,
            LangUnit::Host{strings, log, group, firstRun, [this](const QString& folded) { stored.append(folded); }});
    }

    QStringList captions() const
    {
        QStringList list;
        for (int i = 0; i < group.count(); ++i)
            list.append(group.caption(i));
        return list;
    }
    QStringList codes() const
    {
        QStringList list;
        for (int i = 0; i < group.count(); ++i)
            list.append(group.code(i));
        return list;
    }

    QTemporaryDir dir;
    StringTable strings;
    MemoryLogSink log;
    RecordedLanguageChoice group;
    QStringList stored;
};

TEST_F(LangUnitTest, TheVeryFirstStartFoldsARegionalCodeAndStoresIt)
{
    writeLanguageFile(QStringLiteral("deu.lang"), {QString(), QStringLiteral("Fehlerliste")});
    const auto unit = make(QStringLiteral("DES"), 1);
    EXPECT_EQ(unit->code(), QStringLiteral("DEU"));
    EXPECT_EQ(stored, QStringList{QStringLiteral("DEU")});
    // The file's first line is empty and its second becomes string 1.
    EXPECT_EQ(strings.S(1), QStringLiteral("Fehlerliste"));
    EXPECT_EQ(group.code(group.checkedIndex()), QStringLiteral("DEU"));
}

TEST_F(LangUnitTest, OnlyTheFirstStartFoldsAndOnlyKnownUpperCaseCodes)
{
    struct Case {
        const char* code;
        int firstRun;
        const char* kept;
    };
    // DES with firstRun 0 and des in lower case stay as given; ENG and DEU are kept; ARY, PTG and
    // CHT fold to ARA, PTB and CHS.
    for (const Case c : {Case{"DES", 0, "DES"}, Case{"des", 1, "des"}, Case{"ENG", 1, "ENG"}, Case{"DEU", 1, "DEU"},
                         Case{"ARY", 1, "ARA"}, Case{"PTG", 1, "PTB"}, Case{"CHT", 1, "CHS"}}) {
        SCOPED_TRACE(c.code);
        // The fixture is shared across the loop, so stored is emptied before each object is made;
        // it stays empty exactly when the code was kept.
        stored.clear();
        const auto unit = make(QString::fromLatin1(c.code), c.firstRun);
        EXPECT_EQ(unit->code(), QString::fromLatin1(c.kept));
        EXPECT_EQ(stored.isEmpty(), QString::fromLatin1(c.code) == QString::fromLatin1(c.kept));
    }
}

TEST_F(LangUnitTest, TheGroupListsEnglishAndEveryLanguageFileByName)
{
    writeLanguageFile(QStringLiteral("deu.lang"), {});
    writeLanguageFile(QStringLiteral("fra.lang"), {});
    writeLanguageFile(QStringLiteral("notes.txt"), {});
    writeLanguageFile(QStringLiteral(".hidden.lang"), {});
    make(QStringLiteral("FRA"), 0);
    // English is listed without a file of its own; notes.txt and .hidden.lang are left out, and
    // the entries follow caption order, which puts FRA at index 1.
    EXPECT_EQ(captions(), (QStringList{"English", "French", "German"}));
    EXPECT_EQ(codes(), (QStringList{"ENU", "FRA", "DEU"}));
    EXPECT_EQ(group.checkedIndex(), 1);
    EXPECT_TRUE(group.armed());
}

TEST_F(LangUnitTest, WithoutLanguageFilesTheGroupStaysEmptyAndDeaf)
{
    make(QStringLiteral("DEU"), 0);
    EXPECT_EQ(group.count(), 0);
    EXPECT_FALSE(group.armed());
    // With no file loaded, the built-in string 1 stays in place.
    EXPECT_EQ(strings.S(1), QStringLiteral("Errors List"));
}

TEST_F(LangUnitTest, CodesAreTheFirstThreeLettersOfTheFileName)
{
    writeLanguageFile(QStringLiteral("xyz.lang"), {});
    writeLanguageFile(QStringLiteral("enu.lang"), {});
    writeLanguageFile(QStringLiteral("german.lang"), {});
    // german.lang gives GER and xyz.lang gives XYZ, codes with no known name and so with empty
    // captions; enu.lang adds a second ENU beside the built-in English.
    make(QStringLiteral("ENU"), 0);
    // Sorted by name, "=" and code: the nameless entries ("=GER", "=XYZ") come first.
    EXPECT_EQ(codes(), (QStringList{"GER", "XYZ", "ENU", "ENU"}));
    EXPECT_EQ(captions(), (QStringList{"", "", "English", "English"}));
    EXPECT_EQ(group.checkedIndex(), 3) << "the last entry of the current code";
}

TEST_F(LangUnitTest, AStoredLowerCaseCodeLoadsItsFileButChecksEnglish)
{
    writeLanguageFile(QStringLiteral("deu.lang"), {QString(), QStringLiteral("Fehlerliste")});
    make(QStringLiteral("deu"), 0);
    EXPECT_EQ(strings.S(1), QStringLiteral("Fehlerliste"));
    // deu.lang is found for the lower-case code, but no listed entry carries the code deu, and the
    // check lands on ENU.
    EXPECT_EQ(group.code(group.checkedIndex()), QStringLiteral("ENU"));
}

TEST(LangUnitNames, NamesAreCutBeforeTheRegion)
{
    EXPECT_EQ(LangUnit::getLanguageName(QStringLiteral("DEU")), QStringLiteral("German"));
    // The lookup takes des just as it takes DEU; an unknown code gives an empty name.
    EXPECT_EQ(LangUnit::getLanguageName(QStringLiteral("des")), QStringLiteral("German"));
    EXPECT_EQ(LangUnit::getLanguageName(QStringLiteral("ENU")), QStringLiteral("English"));
    EXPECT_EQ(LangUnit::getLanguageName(QStringLiteral("XYZ")), QString());
}

} // namespace
