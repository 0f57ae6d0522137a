/*
 * Builds one gallery cell inside the grid panel's layout and returns pointers to its parts, so the
 * caller can add a footer to `column` and a right strip to `middle`. The boxed panel goes into the
 * QGridLayout that the grid panel must already hold. Under it sit a fixed-height header strip,
 * painted in the caption colour with a square check picture and a bold stretching caption, and
 * then the picture row. Each part is parented to the panel or the header.
 */
#include "ui/gallery/gallery_cell_frame.h"

#include "ui/gallery/gallery_picture.h"
#include "ui/widgets/caption_label.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CellFrame buildCellFrame(QWidget* gridPanel, int index, int cols, const CellFrameNames& names, int headerSize)
{
    // The index is appended to every part's object name, so cell 5's panel is `names.panel`
    // followed by "5".
    const QString number = QString::number(index);
    CellFrame cell;

    cell.panel = new QFrame(gridPanel);
    cell.panel->setObjectName(names.panel + number);
    cell.panel->setFrameShape(QFrame::Box);
    cell.panel->setLineWidth(1);
    // Cells are placed row by row: with cols 3, cell 5 lands at row 1, column 2.
    static_cast<QGridLayout*>(gridPanel->layout())->addWidget(cell.panel, index / cols, index % cols);
    cell.column = new QVBoxLayout(cell.panel);
    cell.column->setContentsMargins(1, 1, 1, 1);
    cell.column->setSpacing(0);

    cell.header = new QFrame(cell.panel);
    cell.header->setObjectName(names.header + number);
    cell.header->setFrameShape(QFrame::NoFrame);
    cell.header->setFixedHeight(headerSize);
    QPalette palette = cell.header->palette();
    palette.setColor(QPalette::Window, kCellCaptionColour);
    cell.header->setPalette(palette);
    // Without autoFillBackground, the palette's window colour would not be painted behind the
    // header.
    cell.header->setAutoFillBackground(true);
    auto* headerRow = new QHBoxLayout(cell.header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);

    cell.check = new CellPicture(cell.header);
    cell.check->setObjectName(names.check + number);
    // The check picture is as wide as the header is high, making a square at the strip's left.
    cell.check->setFixedWidth(headerSize);
    headerRow->addWidget(cell.check);

    cell.label = new CaptionLabel(cell.header);
    cell.label->setObjectName(names.label + number);
    cell.label->setAlignment(Qt::AlignCenter);
    QFont bold = cell.label->font();
    bold.setBold(true);
    cell.label->setFont(bold);
    cell.label->setAutoFillBackground(true);
    headerRow->addWidget(cell.label, 1);
    cell.column->addWidget(cell.header);

    cell.middle = new QHBoxLayout;
    cell.middle->setSpacing(0);
    // Stretch 1 gives the middle row the height that the fixed header leaves.
    cell.column->addLayout(cell.middle, 1);
    cell.picture = new CellPicture(cell.panel);
    cell.picture->setObjectName(names.picture + number);
    cell.picture->setMinimumSize(1, 1);
    cell.middle->addWidget(cell.picture, 1);
    return cell;
}
