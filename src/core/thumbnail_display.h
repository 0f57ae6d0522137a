#pragma once

#include <QImage>

// Turns a shown picture by quarter turns: +1 a quarter turn counter-clockwise, -1 clockwise, +2 and -2
// a half turn, 0 unchanged. The callers keep an item's angle within -2..2; any other number leaves
// the picture as it is. A null picture stays null.
void rotateThumbImage(QImage& image, int quarterTurns);
