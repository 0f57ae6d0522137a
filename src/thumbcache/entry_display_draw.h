#pragma once

#include "thumbcache/entry_display_site.h"

#include <QByteArray>
#include <QImage>

namespace platform {
class ImageDecoder;
}

// What one drawing on the work image did.
struct DrawOutcome {
    bool drawn = false; // the work image holds the picture
    int frameCount = 0; // GIF frames, TIFF pages, 1 for a still picture; 0 when unreadable
    int framesDrawn = 0; // 2 side by side, 1 for a single frame, 0 when none was laid out
    bool animated = false; // a GIF of two or more frames
};

// Lays out a decoded image on the work image: frame `frame` alone, or for frame -1 the whole picture,
// where the first two frames of a multi-frame GIF or TIFF stand side by side, aligned at the top
// (later frames are counted, never drawn). The work image becomes exactly that size; nothing is
// scaled. A layout of zero width or height draws nothing and leaves the work image alone.
DrawOutcome zubDrawImage(const platform::ImageDecoder& image, int frame, QImage& work);

// How entry bytes of one kind are drawn.
struct DrawRule {
    int minSide; // width and height must each be above this (0: any picture of 1 x 1 or more)
    QString loadFailureTag; // the tag logged when the bytes are no picture
    QString functionName; // the routine named in logged failures
    int loadFailureLine;
};

// Draws entry bytes (a still or multi-frame BMP, PNG, JPEG, GIF or TIFF) on the work image and
// hands the picture to the target. Returns the frame count when something was drawn, else 0 with the
// target cleared: bytes that are no picture, whose frames do not decode or that claim more pixels
// than are decoded at once, are logged; a picture
// that fails the size rule is passed over quietly. Never throws.
int drawEntryBytes(const DisplaySite& site, const QByteArray& bytes, int frame, const DrawRule& rule, QImage& target,
                   QImage& work, bool& animated);
