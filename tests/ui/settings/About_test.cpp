#include "ui/settings/About.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct AboutTest : ::testing::Test {
    AboutTest()
        : about({QStringLiteral("Pellucid"), QStringLiteral("ver. 4.1"), QStringLiteral("https://example.org/p")},
                [this] { ++opened; })
    {}

    void press(QWidget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
               QEvent::Type type = QEvent::MouseButtonPress)
    {
        const QPointF point(5, 5);
        QMouseEvent event(type, point, target->mapToGlobal(point), button, button, modifiers);
        QApplication::sendEvent(target, &event);
    }

    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&about, &event);
    }

    int opened = 0;
    TAbout1 about;
};

TEST_F(AboutTest, TheCaptionNamesTheProgramAndVersion)
{
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Pellucid, ver. 4.1"));
    EXPECT_EQ(about.Panel2().text(), QStringLiteral("https://example.org/p"));
    EXPECT_EQ(about.ImgAbout1().toolTip(), QStringLiteral("ver. 4.1"));
    EXPECT_EQ(about.pictureTag(), 1);
    EXPECT_FALSE(about.ImgAbout1().pixmap().isNull());
}

TEST_F(AboutTest, TheWindowKeepsItsSize)
{
    about.show();
    EXPECT_EQ(about.size(), QSize(TAbout1::kWidth, TAbout1::kHeight));
    about.resize(600, 500);
    EXPECT_EQ(about.size(), QSize(233, 314));
}

TEST_F(AboutTest, EscapeClosesAndEnterPressesOk)
{
    about.show();
    key(Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Rejected);

    about.show();
    key(Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(AboutTest, ShiftAndTheLeftButtonSwapThePicture)
{
    about.show();
    const QImage main = about.ImgAbout1().pixmap().toImage();
    for (const auto& [button, modifiers] : {std::pair{Qt::LeftButton, Qt::KeyboardModifiers(Qt::NoModifier)},
                                            std::pair{Qt::RightButton, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                            std::pair{Qt::MiddleButton, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        press(&about.ImgAbout1(), button, modifiers);
        EXPECT_EQ(about.pictureTag(), 1);
    }
    press(&about.ImgAbout1(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(about.pictureTag(), 2);
    EXPECT_NE(about.ImgAbout1().pixmap().toImage(), main);
    EXPECT_LT(about.ImgAbout1().pixmap().width(), 191) << "the alternate picture is shrunk, not stretched";
    // A Shift double-click arrives as a press and a double-click: two swaps.
    press(&about.ImgAbout1(), Qt::LeftButton, Qt::ShiftModifier);
    press(&about.ImgAbout1(), Qt::LeftButton, Qt::ShiftModifier, QEvent::MouseButtonDblClick);
    EXPECT_EQ(about.pictureTag(), 2);
    press(&about.ImgAbout1(), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(about.pictureTag(), 1);
    EXPECT_EQ(about.ImgAbout1().pixmap().toImage(), main);
}

TEST_F(AboutTest, TheAddressPanelOpensTheAddressAndTheWindowStays)
{
    about.show();
    press(&about.Panel2(), Qt::LeftButton, Qt::NoModifier);
    press(&about.Panel2(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(about.isVisible());
}

} // namespace
