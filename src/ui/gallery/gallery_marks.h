#pragma once

#include "ui/gallery/gallery_commands.h"

#include <QIcon>
#include <QImage>

// The check marks of the gallery cells' headers, 32 x 32 pixels: a ticked and an empty box.
QImage checkMarkPicture(bool checked);

// A 16-pixel picture for each cell command, used when the window gives none of its own.
QIcon defaultCommandIcon(GalleryCommand command);
