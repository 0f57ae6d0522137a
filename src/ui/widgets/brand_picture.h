#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// Where the brand picture is set: on the main window's amethyst title strip it is drawn on
// transparency; a window with a light top strip gives it the strip's amethyst band of its own, so the
// light lettering shows on every background.
enum class BrandBackdrop { transparent, amethystBand };

// The product's name with its magnifier mark, right-aligned in a picture of `size`.
QPixmap brandPicture(QSize size, const QString& name, BrandBackdrop backdrop);
