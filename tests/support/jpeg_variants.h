#pragma once

#include <QByteArray>

// JPEGs of the shapes a carver meets, encoded by libjpeg from a small drawn picture.
enum class JpegShape {
    Baseline,
    Progressive,
    RestartMarkers, // a restart interval of one MCU row: FF D0 .. FF D7 inside the scan
    Bare, // no JFIF header, as Exif thumbnails are stored
};

QByteArray jpegOfShape(JpegShape shape, int width = 64, int height = 48, int seed = 1);

// A JFIF JPEG whose APP1 segment holds an Exif block with a whole thumbnail JPEG (and so a second
// end-of-image marker) inside it.
QByteArray jpegWithExifThumbnail();

// The same with a thumbnail that has a JFIF header of its own, as some cameras and tools write it: a
// carver finds a second image start inside the first image's APP1 segment.
struct JpegWithThumbnail {
    QByteArray bytes;
    qint64 thumbnailAt = 0; // where the thumbnail's start-of-image marker lies in `bytes`
    QByteArray thumbnail;
};
JpegWithThumbnail jpegWithJfifExifThumbnail();

// The thumbnail's APP1 segment right after the start-of-image marker, before the JFIF header, as some
// tools write it: the outer image's identifier lies just behind the thumbnail's end-of-image marker, and
// the outer image has no JFIF start of its own.
JpegWithThumbnail jpegWithExifThumbnailBeforeJfifHeader();
