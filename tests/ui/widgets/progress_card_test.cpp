/*
 * Drives a ProgressCard through report(), which answers started, stepped or ended, and checks what
 * it shows. The checks cover its labels and bar, the application-wide override cursor it holds
 * while running, the pieces it hides or shows, and its title. The last test repeats the text
 * checks on both card shapes with names that look like markup.
 */
#include "ui/widgets/progress_card.h"

#include "ui/drawn_as_it_is.h"
#include "ui/widgets/activity_indicator.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// The override cursor belongs to the whole application, so any one still set shows up here,
// whichever card set it.
bool hourglass()
{
    return QApplication::overrideCursor() != nullptr;
}

struct ColumnCard : ::testing::Test {
    // Finishing in the destructor ends every fixture card, even after an early ASSERT return.
    ~ColumnCard() override { card.finish(); }

    // Joining with '|' compares both labels in one string; a fresh start shows "|".
    QString shown() const { return card.percentLabel().text() + QLatin1Char('|') + card.textLabel().text(); }

    ProgressCard card{ProgressCardShape::column};
};

TEST_F(ColumnCard, KeepsThePartsNames)
{
    for (const char* name :
         {"progressTitleLabel", "pcPanel", "ProgressBar1", "waitPanel", "ActivityIndicator1", "waitLabel"})
        EXPECT_NE(card.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(card.percentLabel().objectName(), QStringLiteral("pcPanel"));
    EXPECT_EQ(card.textLabel().objectName(), QStringLiteral("waitLabel"));
    EXPECT_EQ(card.bar().objectName(), QStringLiteral("ProgressBar1"));
}

TEST_F(ColumnCard, ASecondEmptyStartEndsTheCard)
{
    EXPECT_EQ(card.report(QString(), 0, 0), ProgressCard::Turn::started);
    EXPECT_TRUE(card.running());
    EXPECT_TRUE(hourglass());
    // An empty report at 0 of 0 while running ends the card and fills the bar.
    EXPECT_EQ(card.report(QString(), 0, 0), ProgressCard::Turn::ended);
    EXPECT_FALSE(card.running());
    EXPECT_FALSE(hourglass());
    EXPECT_EQ(card.bar().value(), card.bar().maximum());
}

// A step without a positive total has no percentage: the card keeps what it showed and stays running.
TEST_F(ColumnCard, AStepWithoutATotalShowsNothing)
{
    card.report(QString(), 0, 10);
    card.report(QStringLiteral("half"), 5, 10);
    // Zero and negative totals both leave the 50 % from 5 of 10 and its text in place.
    for (const qint64 total : {qint64(0), qint64(-5)}) {
        SCOPED_TRACE(total);
        EXPECT_EQ(card.report(QStringLiteral("other"), 3, total), ProgressCard::Turn::stepped);
        EXPECT_EQ(card.bar().value(), 50);
        EXPECT_EQ(shown(), QStringLiteral("50 %|half"));
        EXPECT_TRUE(card.running());
    }
}

TEST_F(ColumnCard, ThePercentageOnlyGrowsAndShowsTheJobsText)
{
    card.report(QString(), 0, 200);
    EXPECT_EQ(shown(), QStringLiteral("|"));
    QStringList seen;
    // 60 of 200 would be 30 %, below the 50 % shown, so neither the percentage nor the text
    // changes. 199 of 200 shows 99 %, not 100.
    for (const qint64 current : {50, 100, 60, 199}) {
        card.report(QStringLiteral("at %1").arg(current), current, 200);
        seen.append(shown());
    }
    EXPECT_EQ(seen, (QStringList{"25 %|at 50", "50 %|at 100", "50 %|at 100", "99 %|at 199"}));
    card.report(QString(), 200, 200);
    EXPECT_EQ(card.bar().value(), 100);
}

TEST_F(ColumnCard, OneHourglassHoweverOftenItStartsAndNoneLeftWhenItGoes)
{
    {
        ProgressCard shortLived(ProgressCardShape::column);
        shortLived.report(QString(), 0, 5);
        // A second start still leaves just one override cursor, since the single end at 5 of 5
        // clears it.
        shortLived.report(QString(), 0, 5);
        EXPECT_TRUE(hourglass());
    }
    EXPECT_FALSE(hourglass()) << "a card that goes while running takes its hourglass with it";
    card.report(QString(), 0, 5);
    card.report(QString(), 0, 5);
    card.report(QString(), 5, 5);
    EXPECT_FALSE(hourglass());
}

TEST_F(ColumnCard, ShowsOnlyThePiecesItIsTold)
{
    card.setShowIndicator(false);
    card.showPieces(false);
    for (const QWidget* piece : {static_cast<QWidget*>(&card.bar()), static_cast<QWidget*>(&card.percentLabel()),
                                 static_cast<QWidget*>(&card.textLabel()), static_cast<QWidget*>(&card.indicator())})
        EXPECT_TRUE(piece->isHidden()) << piece->objectName().toStdString();
    card.showActivity();
    // The indicator stays hidden while it is switched off, even when activity is shown.
    EXPECT_TRUE(card.indicator().isHidden()) << "no indicator before Vista";
    card.setShowIndicator(true);
    card.showActivity();
    EXPECT_FALSE(card.indicator().isHidden());
    card.report(QString(), 0, 4);
    EXPECT_FALSE(card.bar().isHidden());
    EXPECT_FALSE(card.percentLabel().isHidden());
    card.report(QString(), 4, 4);
    EXPECT_TRUE(card.indicator().isHidden()) << "the end stops the indicator";
}

TEST_F(ColumnCard, ATitleIsShownOnlyOnceSet)
{
    EXPECT_TRUE(card.titleLabel().isHidden());
    card.setTitle(QStringLiteral("Create PDF"));
    EXPECT_FALSE(card.titleLabel().isHidden());
    EXPECT_EQ(card.titleLabel().text(), QStringLiteral("Create PDF"));
    card.setTitle(QString());
    EXPECT_TRUE(card.titleLabel().isHidden());
}

// The texts a job reports name the files it works on: a name that looks like markup is shown as it is,
// on every shape of card that shows a text, and so is a title.
TEST(ProgressCardTexts, AreShownAsTheyAre)
{
    const QString names[] = {QStringLiteral("<b>x</b>_thmb.jpg"), QStringLiteral("a<br>b.db")};
    // Each shape gets its own card, finished by hand because no fixture finishes it; current grows
    // by 10 so each report is a new step.
    for (const ProgressCardShape shape : {ProgressCardShape::column, ProgressCardShape::centred}) {
        ProgressCard card(shape);
        card.resize(600, 400);
        card.show();
        card.report(QString(), 0, 100);
        int current = 0;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            card.report(name, current += 10, 100);
            ASSERT_TRUE(card.textLabel().text().contains(name)) << card.textLabel().text().toStdString();
            EXPECT_TRUE(drawnAsItIs(card.textLabel()));
            card.setTitle(name);
            EXPECT_TRUE(drawnAsItIs(card.titleLabel()));
        }
        card.finish();
    }
}

} // namespace
