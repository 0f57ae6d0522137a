#pragma once

class QImage;
class QPainter;
class QRect;

// Pictures with transparent parts are drawn over a checkerboard, as image viewers do: a white icon on
// transparency would vanish on a white cell and pass for an empty thumbnail. The squares keep their
// size whatever the zoom, so the pattern reads as background, never as part of the picture.
constexpr int kCheckerSquare = 8;

// True when the picture carries an alpha channel, so parts of it may show what lies beneath.
bool mayBeTransparent(const QImage& picture);

// Fills `area` with the checkerboard, its squares counted from the area's top-left corner.
void paintCheckerboard(QPainter& painter, const QRect& area);
