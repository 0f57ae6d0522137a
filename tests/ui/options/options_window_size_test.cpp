#include "ui/options/options_window_size.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    OptionsCard card;
    int screenWidth;
    int screenHeight;
    OptionsWindowPlacement expected;
};

} // namespace

// Each product truncated, the window centred with truncating halves; 1279 pixels is the last small width.
TEST(OptionsWindowPlacement, FractionsOfTheScreenCentred)
{
    const PlacementCase cases[] = {
        {OptionsCard::fileInfo, 1920, 1080, {480, 54, 960, 972}},
        {OptionsCard::errors, 1279, 1023, {320, 51, 639, 920}},
        {OptionsCard::masks, 1280, 1024, {480, 358, 320, 307}},
        {OptionsCard::masks, 1279, 1024, {320, 51, 639, 921}},
        {OptionsCard::csvExport, 1280, 1024, {448, 307, 384, 409}},
        {OptionsCard::csvExport, 1279, 1024, {320, 51, 639, 921}},
        {OptionsCard::pdfSetup, 1280, 1024, {256, 205, 768, 614}},
        {OptionsCard::pdfSetup, 1279, 1024, {256, 51, 767, 921}},
        {OptionsCard::reportChooser, 1280, 1024, {448, 256, 384, 512}},
        {OptionsCard::reportChooser, 1279, 1024, {320, 51, 639, 921}},
        {OptionsCard::masks, 1283, 1001, {481, 350, 320, 300}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << static_cast<int>(c.card) << " on " << c.screenWidth << "x"
                                        << c.screenHeight);
        const OptionsWindowPlacement at = optionsWindowPlacement(c.card, c.screenWidth, c.screenHeight);
        EXPECT_EQ(at.width, c.expected.width);
        EXPECT_EQ(at.height, c.expected.height);
        EXPECT_EQ(at.left, c.expected.left);
        EXPECT_EQ(at.top, c.expected.top);
    }
}
