#include "ui/options/options_window_size.h"

#include <QtGlobal>

namespace {

// The widest screen that still counts as small.
constexpr int kSmallScreenWidth = 1279;

// Fractions in hundredths, so that a product is truncated exactly as the whole-number sizes require.
struct Percent {
    int width;
    int height;
};

Percent fractions(OptionsCard card, bool smallScreen)
{
    switch (card) {
    case OptionsCard::fileInfo:
    case OptionsCard::errors:
        return {50, 90};
    case OptionsCard::masks:
        return smallScreen ? Percent{50, 90} : Percent{25, 30};
    case OptionsCard::csvExport:
        return smallScreen ? Percent{50, 90} : Percent{30, 40};
    case OptionsCard::pdfSetup:
        return smallScreen ? Percent{60, 90} : Percent{60, 60};
    case OptionsCard::reportChooser:
        return smallScreen ? Percent{50, 90} : Percent{30, 50};
    }
    return {50, 90};
}

} // namespace

OptionsWindowPlacement optionsWindowPlacement(OptionsCard card, int screenWidth, int screenHeight)
{
    const Percent f = fractions(card, screenWidth <= kSmallScreenWidth);
    OptionsWindowPlacement placement;
    placement.width = static_cast<int>(qint64{screenWidth} * f.width / 100);
    placement.height = static_cast<int>(qint64{screenHeight} * f.height / 100);
    placement.left = (screenWidth - placement.width) / 2;
    placement.top = (screenHeight - placement.height) / 2;
    return placement;
}
