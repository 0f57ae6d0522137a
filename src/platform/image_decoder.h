#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

// Pictures of the kinds thumbnail caches hold (BMP, PNG, JPEG, GIF, TIFF), decoded from memory.
//
// Entry bytes come from evidence and may be built to hurt: the kind is chosen from the leading bytes
// and only that kind's reader ever sees them (no other installed image plugin probes the data), and
// decoding is bounded so that no picture holds the window for long: frames are counted from the
// format's own structure without decoding them, and one call decodes at most kMaxPixelsPerDraw
// pixels, the frames it passes on the way included. A picture that claims more is refused before
// anything is allocated.
class ImageDecoder {
public:
    // Two frames side by side at the largest size Windows caches (2560 x 2560): a few hundred
    // milliseconds at most (bench/hostile_draw.sh).
    static constexpr qint64 kMaxPixelsPerDraw = 2LL * 2560 * 2560;

    explicit ImageDecoder(QByteArray bytes);

    bool canRead() const; // the leading bytes are one of the five kinds and its reader accepts them
    QString format() const; // "bmp", "png", "jpeg", "gif" or "tiff"; empty for anything else
    int frameCount() const; // frames of a GIF, pages of a TIFF; 1 for single pictures, 0 when unreadable
    QSize size() const; // as the header claims it; for a GIF its canvas
    // Null when the frame does not exist, cannot be decoded or is past the pixel bound.
    QImage frame(int index) const;
    // Up to `count` frames from `first` on, decoded in one pass within one pixel bound; the frames
    // that decoded, in order, stopping at the first that does not.
    std::vector<QImage> frames(int first, int count) const;

    // Why the last frame() or frames() call stopped short; empty when it did not.
    const QString& refusal() const { return refusal_; }

private:
    QByteArray bytes_;
    QByteArray format_;
    // The reader's verdict, asked once: building a reader looks up its plugin, and a picture is asked
    // whether it reads by each of its size, format and frame count.
    mutable std::optional<bool> readable_;
    mutable QString refusal_;
};

} // namespace platform
