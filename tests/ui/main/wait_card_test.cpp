#include "ui/main/wait_card.h"

#include "ui/widgets/activity_indicator.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

struct WaitCardTest : ::testing::Test {
    WaitCardTest()
        : card({[this](MainCard shownCard) { shown.append(mainCardName(shownCard)); }, [this] { return items; }})
    {
        card.setStepPause(std::chrono::milliseconds(0));
    }
    ~WaitCardTest() override { card.finish(); }

    int bar() const { return card.bar().value(); }
    bool hourglass() const { return QApplication::overrideCursor() != nullptr; }

    QStringList shown;
    int items = 0;
    WaitCard card;
};

TEST_F(WaitCardTest, StepsShowTheWholePercentageAndTheCountSoFar)
{
    card.showProgress({}, 0, 3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("waitCard")});
    EXPECT_TRUE(hourglass());
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(card.textLabel().text(), QString());

    items = 1;
    card.showProgress({}, 1, 3);
    EXPECT_EQ(bar(), 33);
    EXPECT_EQ(card.textLabel().text(), QStringLiteral("33\n%\n(1)"));
    items = 2;
    card.showProgress({}, 2, 3);
    EXPECT_EQ(bar(), 66);
    EXPECT_EQ(card.textLabel().text(), QStringLiteral("66\n%\n(2)"));

    card.showProgress({}, 3, 3);
    EXPECT_EQ(bar(), 100);
    EXPECT_FALSE(hourglass());
    EXPECT_FALSE(card.running());
    EXPECT_EQ(shown, QStringList{QStringLiteral("waitCard")}) << "an empty end text leaves the wait card shown";
}

TEST_F(WaitCardTest, AStepThatDoesNotRaiseThePercentageChangesNothing)
{
    card.showProgress({}, 0, 1000);
    card.showProgress({}, 500, 1000);
    card.textLabel().setText(QStringLiteral("marker"));
    for (const qint64 current : {501, 505, 100, -7}) {
        SCOPED_TRACE(current);
        card.showProgress({}, current, 1000);
        EXPECT_EQ(bar(), 50);
        EXPECT_EQ(card.textLabel().text(), QStringLiteral("marker"));
    }
    card.showProgress({}, 1, 0);
    EXPECT_EQ(bar(), 50) << "a step without a total shows nothing";
    EXPECT_TRUE(card.running());
}

TEST_F(WaitCardTest, LargeTotalsAreCountedIn64Bits)
{
    const qint64 total = qint64(6) << 32; // 24 GiB
    card.showProgress({}, 0, total);
    card.showProgress({}, total / 4, total);
    EXPECT_EQ(bar(), 25);
    card.showProgress({}, total - 1, total);
    EXPECT_EQ(bar(), 99);
}

TEST_F(WaitCardTest, AnEmptyFilesStartAndEndRestoreTheCursor)
{
    card.showProgress({}, 0, 0);
    EXPECT_TRUE(card.running());
    EXPECT_TRUE(hourglass());
    EXPECT_EQ(bar(), 0);
    card.showProgress({}, 0, 0);
    EXPECT_FALSE(card.running());
    EXPECT_FALSE(hourglass());
    EXPECT_EQ(bar(), 100);
}

TEST_F(WaitCardTest, TheEndCallNamesTheCardToReturnTo)
{
    card.showProgress({}, 0, 2);
    card.showProgress(QStringLiteral("galleryCard"), 2, 2);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("waitCard"), QStringLiteral("galleryCard")}));
    EXPECT_FALSE(hourglass());
}

TEST_F(WaitCardTest, ASecondStartDoesNotStackTheHourglass)
{
    card.showProgress({}, 0, 5);
    card.showProgress({}, 0, 5);
    card.showProgress({}, 5, 5);
    EXPECT_FALSE(hourglass());
}

TEST_F(WaitCardTest, TheIndicatorIsShownFromVistaOn)
{
    card.setShowIndicator(false);
    card.showProgress({}, 0, 2);
    EXPECT_TRUE(card.indicator().isHidden());
    card.showProgress({}, 2, 2);
    card.setShowIndicator(true);
    card.showProgress({}, 0, 2);
    EXPECT_FALSE(card.indicator().isHidden());
}

TEST_F(WaitCardTest, FinishEndsACardThatItsJobLeftRunning)
{
    card.showProgress({}, 0, 10);
    card.showProgress({}, 3, 10);
    card.finish();
    EXPECT_FALSE(card.running());
    EXPECT_FALSE(hourglass());
    card.finish();
    EXPECT_FALSE(hourglass());
}

} // namespace
