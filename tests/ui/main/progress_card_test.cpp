/*
 * Tests StoreProgressCard, which gets a StringTable and a callback it calls to ask for a main card
 * to be shown. The fixture records the name of each requested card. setOverallProgress drives the
 * overall bar, the title and the override cursor, while setStepProgress maps a step's progress
 * onto a 0 to 100 step bar that starts again for each step.
 */
#include "ui/main/progress_card.h"

#include "base/string_table.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

struct ProgressCardTest : ::testing::Test {
    // The callback only records mainCardName of each request, so a test can count how often the
    // card asked to be shown.
    ProgressCardTest() : card(strings, [this](MainCard shownCard) { shown.append(mainCardName(shownCard)); }) {}

    StringTable strings;
    QStringList shown;
    // Declared last, so strings and shown are constructed before the card's constructor uses them.
    StoreProgressCard card;
};

TEST_F(ProgressCardTest, TheOverallBarCountsItems)
{
    // The first call, at 0 of 5, asks once for the progress card and sets a busy override cursor.
    card.setOverallProgress(0, 5);
    EXPECT_EQ(shown, QStringList{QStringLiteral("progressCard")});
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(card.bar().minimum(), 0);
    EXPECT_EQ(card.bar().maximum(), 5);
    EXPECT_EQ(card.bar().value(), 0);
    EXPECT_EQ(card.stepBar().value(), card.stepBar().minimum());
    EXPECT_EQ(card.titleLabel().text(), QStringLiteral("Converting Custom Thumbnail Databases: 0/5"));

    card.setOverallProgress(2, 5);
    EXPECT_EQ(card.bar().value(), 2);
    EXPECT_EQ(card.titleLabel().text(), QStringLiteral("Converting Custom Thumbnail Databases: 2/5"));

    card.setOverallProgress(5, 5);
    EXPECT_EQ(card.bar().value(), 5);
    // Reaching the total removes the override cursor, and the card asks for nothing else.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(shown.size(), 1) << "the caller chooses what comes after the card";
}

TEST_F(ProgressCardTest, EachStepStartsTheStepBarAgain)
{
    card.setOverallProgress(0, 2);
    for (int stepNumber = 0; stepNumber < 2; ++stepNumber) {
        SCOPED_TRACE(stepNumber);
        // Step progress is scaled to percent: 0/400 gives 0 and 100/400 gives 25.
        card.setStepProgress(0, 400);
        EXPECT_EQ(card.stepBar().value(), 0);
        EXPECT_EQ(card.stepBar().maximum(), 100);
        card.setStepProgress(100, 400);
        EXPECT_EQ(card.stepBar().value(), 25);
        card.setStepProgress(50, 400);
        // A smaller value than before is ignored, so the bar stays at 25.
        EXPECT_EQ(card.stepBar().value(), 25) << "the step bar only moves forward";
        card.setStepProgress(400, 400);
        EXPECT_EQ(card.stepBar().value(), 100);
        // Advancing the overall count ends the step; after 2 of 2 the cursor is restored.
        card.setOverallProgress(stepNumber + 1, 2);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
