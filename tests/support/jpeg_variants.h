#pragma once

#include <QByteArray>

// JPEGs of the shapes a carver meets, encoded by libjpeg from a small drawn picture.
enum class JpegShape {
    Baseline,
    Progressive,
    RestartMarkers, // a restart interval of one MCU row: FF D0 .. FF D7 inside the scan
    Bare,           // no JFIF header, as Exif thumbnails are stored
};

QByteArray jpegOfShape(JpegShape shape, int width = 64, int height = 48, int seed = 1);

// A JFIF JPEG whose APP1 segment holds an Exif block with a whole thumbnail JPEG (and so a second
// end-of-image marker) inside it.
QByteArray jpegWithExifThumbnail();
