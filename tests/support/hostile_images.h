#pragma once

// Pictures built to hurt a viewer: a few kilobytes each that claim huge canvases, loop, or hold
// thousands of frames. No test framework here: bench/hostile_draw builds the same set.

#include <QByteArray>
#include <QString>

#include <vector>

namespace fixtures {

// An MNG whose LOOP chunk repeats one `side` x `side` frame 10,000 times.
QByteArray loopingMng(int side);

// A picture of the kind ("png", "gif", "jpeg", "bmp", "tiff") whose header claims width x height
// pixels while its data are a handful of bytes.
QByteArray hugeCanvasClaim(const char* format, int width, int height);

struct HostilePicture {
    QString name;
    QByteArray bytes;
};

// The set: the looping MNGs, the huge claims of each kind, a GIF of 10,000 frames, a TIFF of 5,000
// pages, and a PNG and a JPEG of the largest size Windows caches.
std::vector<HostilePicture> hostilePictures();

} // namespace fixtures
