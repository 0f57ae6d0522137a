// The tests' own reader of tooltips must not read a tooltip that is still up from before.
#include "ui/line_reader.h"

#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A tooltip that never goes would let the next reading take its old text for the new one: the wait for
// it to go fails the test instead. One that goes passes.
TEST(LineReader, ATooltipThatStaysFailsTheWaitForItToGo)
{
    QWidget widget;
    widget.resize(200, 40);
    widget.show();
    int shown = 0;
    QTimer keepShowing;
    QObject::connect(&keepShowing, &QTimer::timeout, &widget, [&widget, &shown] {
        // A new text each time, so that the tooltip is shown anew rather than left to its hiding.
        QToolTip::showText(widget.mapToGlobal(QPoint(5, 5)), QStringLiteral("stale %1").arg(++shown), &widget);
    });
    keepShowing.start(20);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_NONFATAL_FAILURE(waitForToolTipGone(400), "was still shown");
    keepShowing.stop();
    EXPECT_TRUE(waitForToolTipGone());
}

} // namespace
