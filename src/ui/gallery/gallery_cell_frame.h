#pragma once

#include "ui/widgets/caption_label.h"

#include <QColor>
#include <QString>

class CellPicture;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The gradient colour of an active window caption (Windows system colour 27): the cells' header strips
// and the start of their footers' gradient.
inline const QColor kCellCaptionColour(185, 209, 234);

// The object names of a cell's common parts; each is followed by the cell's number.
struct CellFrameNames {
    QString panel;
    QString header;
    QString check;
    QString label;
    QString picture;
};

// The common parts of one cell, as buildCellFrame made them.
struct CellFrame {
    QFrame* panel = nullptr;
    QFrame* header = nullptr;
    CellPicture* check = nullptr;
    CaptionLabel* label = nullptr;
    CellPicture* picture = nullptr;
    QVBoxLayout* column = nullptr; // header, middle row, then whatever the caller adds (a footer)
    QHBoxLayout* middle = nullptr; // the picture, then whatever the caller adds (a right strip)
};

// The one builder of a gallery cell, for the main and report galleries and the settings page's layout
// preview alike: cell `index` of the grid layout `gridPanel` holds (see resetGrid), at row index / cols
// and column index % cols; a boxed panel with a header strip `headerSize` high in the caption colour
// holding the check picture (`headerSize` wide) and the bold centred caption (whole or visibly elided), and below it
// the picture, which takes the room that is left.
CellFrame buildCellFrame(QWidget* gridPanel, int index, int cols, const CellFrameNames& names, int headerSize);
