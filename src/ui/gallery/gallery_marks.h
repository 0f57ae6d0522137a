#pragma once

#include "ui/gallery/gallery_commands.h"
#include "ui/widgets/mark_pictures.h"

#include <QIcon>
#include <QImage>

// A 16-pixel picture for each cell command, used when the window gives none of its own.
QIcon defaultCommandIcon(GalleryCommand command);
