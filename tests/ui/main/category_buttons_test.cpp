#include "ui/main/category_buttons.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QToolButton* buttonOf(const CategoryButtons& menu, const QAction* action)
{
    for (QToolButton* button : menu.findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

// Columns near the right edge that hold anything but the button's background.
bool inkNearTheRightEdge(const QImage& drawn)
{
    const QRgb background = drawn.pixel(drawn.width() / 2, 2);
    for (int x = drawn.width() - 8; x < drawn.width() - 3; ++x)
        for (int y = 4; y < drawn.height() - 4; ++y)
            if (std::abs(qGray(drawn.pixel(x, y)) - qGray(background)) > 40)
                return true;
    return false;
}

// A caption wider than the side menu is cut with an ellipsis before the button's edge, not clipped
// there, and the whole caption is the button's tooltip.
TEST(CategoryButtons, ACaptionTooLongForTheMenuIsCutVisiblyAndShownWholeOnHover)
{
    CategoryButtons menu;
    QAction longOne(QStringLiteral("Extract Selected Thumbnails into the Chosen Folder"));
    QAction shortOne(QStringLiteral("Open"));
    menu.addCategory(QStringLiteral("Actions"), Qt::white, {&longOne, &shortOne});
    menu.resize(170, 300);
    menu.show();
    QApplication::processEvents();

    QToolButton* cut = buttonOf(menu, &longOne);
    ASSERT_NE(cut, nullptr);
    ASSERT_LT(cut->width(), cut->fontMetrics().horizontalAdvance(longOne.text()));
    EXPECT_FALSE(inkNearTheRightEdge(cut->grab().toImage())) << "the caption runs off the button";

    QHelpEvent hover(QEvent::ToolTip, cut->rect().center(), cut->mapToGlobal(cut->rect().center()));
    QApplication::sendEvent(cut, &hover);
    EXPECT_TRUE(QToolTip::text().startsWith(longOne.text())) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

} // namespace
