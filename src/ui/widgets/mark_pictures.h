#pragma once

#include <QIcon>
#include <QImage>

// The check marks of the gallery cells' headers, 32 x 32 pixels: a ticked and an empty box.
QImage checkMarkPicture(bool checked);

// A turning arrow (rotate left when counter-clockwise, rotate right otherwise) and a magnifier with
// "+" or "-": the commands that have no fitting picture among the style's own.
QIcon turnArrowIcon(bool counterClockwise);
QIcon zoomIcon(bool in);
