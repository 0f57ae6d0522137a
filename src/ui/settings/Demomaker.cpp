#include "ui/settings/Demomaker.h"

#include "ui/gallery/gallery_cell_frame.h"
#include "ui/gallery/gallery_grid.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_picture.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRightStripMargin = 6;

QImage samplePhotograph()
{
    QImage picture(167, 125, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 125);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(200, 225, 245));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 210, 80));
    painter.drawEllipse(QPointF(125, 32), 16, 16);
    painter.setBrush(QColor(70, 130, 60));
    painter.drawEllipse(QRectF(-40, 80, 150, 90));
    painter.setBrush(QColor(50, 105, 45));
    painter.drawEllipse(QRectF(60, 90, 160, 80));
    return picture;
}

// `count` button faces side by side (or one above the other) on a caption-coloured ground.
QImage buttonStrip(QSize size, int count, bool vertical)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, size.width(), 0);
    ground.setColorAt(0, kCellCaptionColour);
    ground.setColorAt(1, QColor(20, 100, 190));
    painter.fillRect(picture.rect(), vertical ? QBrush(kCellCaptionColour) : QBrush(ground));
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(QColor(240, 240, 240));
    const int side = 16;
    for (int button = 0; button < count; ++button) {
        const int step = vertical ? (size.height() - 4) / count : (size.width() - 4) / count;
        const QPoint at = vertical ? QPoint((size.width() - side) / 2, 2 + button * step + (step - side) / 2)
                                   : QPoint(2 + button * step + (step - side) / 2, (size.height() - side) / 2);
        painter.drawRect(QRect(at, QSize(side - 1, side - 1)));
    }
    return picture;
}

QFrame* newStrip(QWidget* parent, const QString& name)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(name);
    strip->setFrameShape(QFrame::NoFrame);
    return strip;
}

} // namespace

QImage defaultPreviewPicture(PreviewPicture picture)
{
    // Drawn once; every cell takes a shared copy.
    static const QImage unchecked = checkMarkPicture(false);
    static const QImage sample = samplePhotograph();
    static const QImage toolBar = buttonStrip(QSize(158, 25), 5, false);
    static const QImage column = buttonStrip(QSize(22, 70), 3, true);
    switch (picture) {
    case PreviewPicture::Unchecked:
        return unchecked;
    case PreviewPicture::Sample:
        return sample;
    case PreviewPicture::ToolBar:
        return toolBar;
    case PreviewPicture::ButtonColumn:
        return column;
    }
    return {};
}

TLayoutPreview::TLayoutPreview(QWidget* gridPanel, const PreviewLayout& layout, const PreviewPictureSource& pictures)
    : gridPanel_(gridPanel), previewRows_(std::clamp(layout.rows, 1, maxRows)),
      previewCols_(std::clamp(layout.cols, 1, maxCols)), bottomPanelOn_(layout.bottomPanelOn),
      rightPanelOn_(layout.rightPanelOn)
{
    rebuildLayoutPreview(pictures);
}

TLayoutPreview::~TLayoutPreview()
{
    detachLayoutPreviewCells();
}

bool TLayoutPreview::matches(const PreviewLayout& layout) const
{
    return std::clamp(layout.rows, 1, maxRows) == previewRows_ && std::clamp(layout.cols, 1, maxCols) == previewCols_
        && layout.bottomPanelOn == bottomPanelOn_ && layout.rightPanelOn == rightPanelOn_;
}

void TLayoutPreview::rebuildLayoutPreview(const PreviewPictureSource& pictures)
{
    if (!gridPanel_)
        return;
    // Hidden while the cells are made, so the grid lays out once, at the end.
    const bool wasHidden = gridPanel_->isHidden();
    gridPanel_->hide();
    try {
        resetGrid(gridPanel_, previewRows_, previewCols_);
        buildLayoutPreviewCells(pictures);
        applyPanels(bottomPanelOn_, rightPanelOn_);
    } catch (...) {
        // No half-built preview stays behind: the cells made so far go, the panel stays usable.
        cells_.clear();
        resetGrid(gridPanel_, previewRows_, previewCols_);
        gridPanel_->setVisible(!wasHidden);
        throw;
    }
    gridPanel_->setVisible(!wasHidden);
}

void TLayoutPreview::buildLayoutPreviewCells(const PreviewPictureSource& pictures)
{
    const int count = previewRows_ * previewCols_;
    cells_.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        buildCell(index, pictures);
}

void TLayoutPreview::buildCell(int index, const PreviewPictureSource& pictures)
{
    const QString number = QString::number(index);
    Cell& cell = cells_.emplace_back();
    const CellFrame frame = buildCellFrame(
        gridPanel_, index, previewCols_, {panelPrefix, headerPrefix, checkPrefix, labelPrefix, imagePrefix}, stripSize);
    cell.panel = frame.panel;
    frame.check->setPicture(pictures(PreviewPicture::Unchecked));
    frame.label->setText(sampleName);
    frame.picture->setPicture(pictures(PreviewPicture::Sample));

    const QImage buttons = pictures(PreviewPicture::ButtonColumn);
    QFrame* right = newStrip(frame.panel, rightPrefix + number);
    right->setFrameShape(QFrame::Panel);
    right->setFrameShadow(QFrame::Raised);
    right->setFixedWidth(buttons.width() + kRightStripMargin);
    cell.right = right;
    auto* rightImage = new CellPicture(right);
    rightImage->setObjectName(rightImagePrefix + number);
    rightImage->setStretch(false);
    rightImage->setCentered(false);
    rightImage->setPicture(buttons);
    rightImage->setGeometry(1, 1, buttons.width(), buttons.height());
    frame.middle->addWidget(right);

    QFrame* footer = newStrip(frame.panel, footerPrefix + number);
    footer->setFixedHeight(stripSize);
    footer->setFrameShape(QFrame::Panel);
    footer->setFrameShadow(QFrame::Raised);
    auto* footerFill = new QVBoxLayout(footer);
    footerFill->setContentsMargins(0, 0, 0, 0);
    cell.footer = footer;
    auto* footerImage = new CellPicture(footer);
    footerImage->setObjectName(footerImagePrefix + number);
    footerImage->setCentered(false);
    footerImage->setPicture(pictures(PreviewPicture::ToolBar));
    footerFill->addWidget(footerImage);
    frame.column->addWidget(footer);
}

void TLayoutPreview::applyPanels(bool bottomPanelOn, bool rightPanelOn)
{
    for (Cell& cell : cells_) {
        if (cell.footer)
            cell.footer->setVisible(bottomPanelOn);
        if (cell.right)
            cell.right->setVisible(rightPanelOn);
    }
}

void TLayoutPreview::detachLayoutPreviewCells()
{
    for (Cell& cell : cells_)
        retireWidget(cell.panel);
    cells_.clear();
}

QFrame* TLayoutPreview::cellPanel(int index) const
{
    return index >= 0 && index < cellCount() ? cells_[static_cast<size_t>(index)].panel.data() : nullptr;
}

QFrame* TLayoutPreview::footerStrip(int index) const
{
    return index >= 0 && index < cellCount() ? cells_[static_cast<size_t>(index)].footer.data() : nullptr;
}

QFrame* TLayoutPreview::rightStrip(int index) const
{
    return index >= 0 && index < cellCount() ? cells_[static_cast<size_t>(index)].right.data() : nullptr;
}

void updateLayoutPreview(std::unique_ptr<TLayoutPreview>& preview, QWidget* gridPanel, const PreviewLayout& layout,
                         const PreviewPictureSource& pictures)
{
    replaceLayoutPreview(preview, layout,
                         [&] { return std::make_unique<TLayoutPreview>(gridPanel, layout, pictures); });
}
