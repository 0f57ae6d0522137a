#include "ui/window_harness.h"

#include "ui/main/style_sheet.h"
#include "ui/settings/toggle_switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The darkest grey level drawn inside the control's edge: a disabled control draws its ink (caption,
// track, knob) fainter than an enabled one; a dividing line at the edge may stay.
int darkestInk(const QImage& drawn)
{
    int darkest = 255;
    for (int y = 3; y < drawn.height() - 3; ++y)
        for (int x = 3; x < drawn.width() - 3; ++x)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    return darkest;
}

// Controls that used to draw the same whether they could be used or not, drawn with the program's
// own style sheet.
TEST(DisabledLook, ControlsThatCannotBeUsedAreDrawnFainter)
{
    qApp->setStyleSheet(pellucidStyleSheet());
    WindowHarness h;
    TForm1& window = h.startAndActivate();
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();

    ToggleSwitch checkedSwitch(&window);
    checkedSwitch.resize(checkedSwitch.sizeHint());
    ToggleSwitch uncheckedSwitch(&window);
    uncheckedSwitch.setChecked(false);
    uncheckedSwitch.resize(uncheckedSwitch.sizeHint());
    auto* categoryHeader = window.findChild<QToolButton*>(QStringLiteral("catMenuHeader_0"));
    ASSERT_NE(categoryHeader, nullptr);

    for (QAbstractButton* control :
         std::initializer_list<QAbstractButton*>{&checkedSwitch, &uncheckedSwitch, categoryHeader}) {
        SCOPED_TRACE(control->metaObject()->className() + std::string(" ") + control->objectName().toStdString());
        control->setEnabled(true);
        const QImage enabled = control->grab().toImage();
        control->setEnabled(false);
        const QImage disabled = control->grab().toImage();
        control->setEnabled(true);
        EXPECT_NE(enabled, disabled);
        EXPECT_GT(darkestInk(disabled), darkestInk(enabled) + 20);
    }
    qApp->setStyleSheet(QString());
}

} // namespace
