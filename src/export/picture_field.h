#pragma once

#include <QColor>

// What an exported thumbnail stands on, in the PDFs and on the index page alike: light enough for black
// marks, dark enough for the white drawings many icons are, which would vanish on a white page.
inline const QColor kPictureField(0xD0, 0xD0, 0xD0);
