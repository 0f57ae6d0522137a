#pragma once

// The cards of the options window whose show routines size it.
enum class OptionsCard { fileInfo, errors, masks, csvExport, pdfSetup, reportChooser };

// Where the options window stands on a screen: its size as fractions of the screen's and centred.
struct OptionsWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window's size for a card on a screen of `screenWidth` × `screenHeight` pixels, each fraction
// truncated, and its centred position. Screens at most 1279 pixels wide give some cards more room.
OptionsWindowPlacement optionsWindowPlacement(OptionsCard card, int screenWidth, int screenHeight);
