/*
 * Builds a TGalleryPage's grid of cells in the grid panel at construction, and keeps one Cell per
 * cell holding guarded pointers to its widgets; the lookup methods read those by index. Each
 * cell's clicks, menu requests and button presses come back out as signals carrying the cell index
 * captured when the cell was built. Command buttons take their caption from the string table and
 * their icon from the array filled once in the constructor. Each button stores its command in a
 * dynamic property, so applyCellHints can find and re-caption it later. The fit toggle's offer is
 * state kept per cell in Cell and mirrored on that cell's footer button.
 */
#include "ui/gallery/Gallerymaker.h"

#include "base/string_table.h"
#include "ui/gallery/gallery_cell_frame.h"
#include "ui/gallery/gallery_grid.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/widgets/caption_label.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The footer's gradient runs from the caption colour to this blue.
const QColor kFooterBlue(20, 100, 190);

// Width of each non-button entry in the footer row.
constexpr int kDividerWidth = 6;

QString indexText(int index)
{
    return QString::number(index);
}

// Without autoFillBackground a child widget does not paint its palette's Window brush, and the
// gradient would not show.
void paintBackground(QWidget* widget, const QBrush& brush)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The footer buttons left to right; the odd ones out are dividers and one separator.
struct FooterButton {
    // Suffix of the entry's object name; also compared with fitButtonNumber to find the fit
    // toggle.
    int number;
    // False makes the entry a fixed-width empty widget instead of a button.
    bool isButton;
    // Command used in the main context; report is used in the report context.
    GalleryCommand main;
    GalleryCommand report;
};
// Every entry holds the same command for both contexts; entry 6 (ActualSize) is the fit toggle.
constexpr std::array<FooterButton, 9> kFooterButtons{{
    {1, false, {}, {}},
    {2, true, GalleryCommand::RotateLeft, GalleryCommand::RotateLeft},
    {3, false, {}, {}},
    {4, true, GalleryCommand::RotateRight, GalleryCommand::RotateRight},
    {5, false, {}, {}},
    {6, true, GalleryCommand::ActualSize, GalleryCommand::ActualSize},
    {7, false, {}, {}},
    {8, true, GalleryCommand::ExtractSelected, GalleryCommand::ExtractSelected},
    {9, true, GalleryCommand::OpenWith, GalleryCommand::OpenWith},
}};

// Right-group items top to bottom: three in the main window, only CreatePdf in the report window.
constexpr std::array<GalleryCommand, 3> kMainRightGroup{GalleryCommand::CreatePdf, GalleryCommand::SearchThumbnail,
                                                        GalleryCommand::AddToReport};
constexpr std::array<GalleryCommand, 1> kReportRightGroup{GalleryCommand::CreatePdf};

} // namespace

TGalleryPage::TGalleryPage(const GalleryLayout& layout, GalleryContext context, QWidget* gridPanel,
                           const StringTable& strings, GalleryLook look, QObject* parent)
    : QObject(parent), layout_(layout), context_(context), gridPanel_(gridPanel), strings_(strings),
      look_(std::move(look))
{
    // Example: rows 0 becomes 1, and cols 12 becomes 10.
    layout_.rows = std::clamp(layout_.rows, 1, maxRows);
    layout_.cols = std::clamp(layout_.cols, 1, maxCols);
    // Looked up once: every cell shows the same pictures.
    for (size_t command = 0; command < icons_.size(); ++command) {
        const auto which = static_cast<GalleryCommand>(command);
        // Every value below kGalleryCommandCount is taken as a GalleryCommand; the window's icon
        // function wins over the default set.
        icons_[command] = look_.icon ? look_.icon(which) : defaultCommandIcon(which);
    }
    rebuildGalleryGrid();
}

TGalleryPage::~TGalleryPage()
{
    releaseCells();
}

void TGalleryPage::rebuildGalleryGrid()
{
    // A missing or already deleted panel leaves no cells, so cellCount is 0 and every lookup gives
    // null.
    if (!gridPanel_)
        return;
    // One layout pass once every cell is in place, not one per cell.
    const bool updates = gridPanel_->updatesEnabled();
    gridPanel_->setUpdatesEnabled(false);
    resetGrid(gridPanel_, layout_.rows, layout_.cols);
    buildCells();
    // Restores the earlier state rather than forcing updates on, so a caller that had them off
    // keeps them off.
    gridPanel_->setUpdatesEnabled(updates);
}

void TGalleryPage::buildCells()
{
    const int count = layout_.rows * layout_.cols;
    // Space for the whole grid up front, so the cell vector grows without reallocating while the
    // cells are built.
    cells_.reserve(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        buildCell(index);
}

void TGalleryPage::buildCell(int index)
{
    // The new Cell is filled from the frame's widgets below; this reference is used only within
    // this call.
    Cell& cell = cells_.emplace_back();
    const CellFrame frame =
        buildCellFrame(gridPanel_, index, layout_.cols,
                       {panelPrefix, panelHeaderPrefix, imgCheckPrefix, labelHeaderPrefix, imgPrefix}, headerSize);
    cell.panel = frame.panel;
    cell.header = frame.header;
    cell.check = frame.check;
    cell.label = frame.label;
    cell.picture = frame.picture;

    frame.check->setToolTip(strings_.S(Text::SelectUnselect));
    // Only the main gallery shows and reacts to the check picture; in the report it stays hidden.
    if (context_ == GalleryContext::Main) {
        frame.check->setPicture(look_.uncheckedMark);
        // The index is captured by value, so each cell reports its own number.
        connect(frame.check, &CellPicture::clicked, this, [this, index] { emit checkClicked(index); });
    } else {
        frame.check->hide();
    }

    CaptionLabel* label = frame.label;
    label->setContentsMargins(2, 2, 2, 2);
    // A long caption (every size of an index entry) must not widen its column past the window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMaxLines(2);
    // Room for two caption lines with their descenders: a cut underscore reads as a space in a name.
    const QMargins margins = label->contentsMargins();
    // Example: line spacing 16 with margins 2 and 2 gives 36, which beats headerSize 30; a small
    // font keeps the 30.
    frame.header->setFixedHeight(
        std::max(headerSize, 2 * QFontMetrics(label->font()).lineSpacing() + margins.top() + margins.bottom()));

    frame.picture->setToolTip(strings_.S(Text::ClickToShowPopUpMenu));
    // The right group sits beside the picture (middle row) and the footer below it (column), each
    // only when the layout asks for it.
    if (layout_.showRightGroup) {
        cell.rightGroup = buildRightGroup(index, frame.panel);
        frame.middle->addWidget(cell.rightGroup);
    }
    if (layout_.showFooterBar) {
        cell.footer = buildFooter(index, frame.panel, cell.fitButton);
        frame.column->addWidget(cell.footer);
    }

    CellPicture* picture = frame.picture;
    connect(picture, &CellPicture::clicked, this, [this, index] { emit pictureClicked(index); });
    connect(picture, &CellPicture::menuRequested, this,
            [this, index](const QPoint& at) { emit pictureMenuRequested(index, at); });
    // Only the report window reacts to a double click.
    if (context_ == GalleryContext::Report)
        connect(picture, &CellPicture::doubleClicked, this, [this, index] { emit pictureDoubleClicked(index); });
}

QFrame* TGalleryPage::buildFooter(int index, QWidget* parent, QPointer<QToolButton>& fitButton)
{
    const QString number = indexText(index);
    // A plain row rather than a tool bar: a narrow cell clips its last buttons instead of folding
    // them into an overflow menu, and fifty of them build much faster.
    auto* footer = new QFrame(parent);
    footer->setObjectName(toolBarFooterPrefix + number);
    footer->setFrameShape(QFrame::Panel);
    footer->setFrameShadow(QFrame::Raised);
    footer->setLineWidth(1);
    // Narrow cells clip the last buttons rather than push the grid wider than the window.
    footer->setMinimumWidth(1);
    QLinearGradient gradient(0, 0, 1, 0);
    // Coordinates 0 to 1 span the footer's own width, so the gradient stretches with the cell.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, kCellCaptionColour);
    gradient.setColorAt(1, kFooterBlue);
    paintBackground(footer, gradient);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    // Appended left to right, so they read "_1" to "_9".
    for (const FooterButton& button : kFooterButtons) {
        // Example: cell 3, entry 6 gives "toolBtnName_3_6".
        const QString name = toolBtnPrefix + number + QLatin1Char('_') + QString::number(button.number);
        if (!button.isButton) {
            auto* divider = new QWidget(footer);
            divider->setObjectName(name);
            divider->setFixedWidth(kDividerWidth);
            row->addWidget(divider);
            continue;
        }
        const GalleryCommand command = context_ == GalleryContext::Main ? button.main : button.report;
        // The fit toggle is handed back through fitButton so the Cell can re-caption it when its
        // offer changes.
        const bool fit = button.number == fitButtonNumber;
        QToolButton* tool = commandButton(footer, index, command, fit);
        tool->setObjectName(name);
        if (fit)
            fitButton = tool;
        row->addWidget(tool);
    }
    // Keeps the buttons packed to the left, with the free room after them.
    row->addStretch(1);
    return footer;
}

QFrame* TGalleryPage::buildRightGroup(int index, QWidget* parent)
{
    auto* group = new QFrame(parent);
    group->setObjectName(buttonGroupRightPrefix + indexText(index));
    group->setFixedWidth(rightGroupWidth);
    auto* items = new QVBoxLayout(group);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    const std::span<const GalleryCommand> commands = context_ == GalleryContext::Main
        ? std::span<const GalleryCommand>(kMainRightGroup)
        : std::span<const GalleryCommand>(kReportRightGroup);
    for (GalleryCommand command : commands)
        items->addWidget(commandButton(group, index, command, false));
    items->addStretch(1);
    return group;
}

QToolButton* TGalleryPage::commandButton(QWidget* parent, int index, GalleryCommand command, bool isFitToggle)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    captionButton(button, command);
    if (isFitToggle) {
        // The fit toggle sends what it offers at the moment of the click.
        connect(button, &QToolButton::clicked, this, [this, index] { emit commandTriggered(index, fitOffer(index)); });
    } else {
        connect(button, &QToolButton::clicked, this, [this, index, command] { emit commandTriggered(index, command); });
    }
    // Stored as an int in a QVariant; applyCellHints uses it to tell command buttons from other
    // tool buttons.
    button->setProperty("galleryCommand", static_cast<int>(command));
    // Enabled state is fixed at build time; re-captioning never changes it.
    button->setEnabled(commandAvailable(command));
    return button;
}

void TGalleryPage::captionButton(QToolButton* button, GalleryCommand command) const
{
    // The caption is used as the tooltip too.
    const QString caption = strings_.S(commandCaptionNumber(command));
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icons_[static_cast<size_t>(command)]);
}

void TGalleryPage::releaseCells()
{
    // Pointers are checked because a cell's widgets may already be gone; pictures are emptied
    // before the panel is retired.
    for (Cell& cell : cells_) {
        if (cell.picture)
            cell.picture->clearPicture();
        if (cell.check)
            cell.check->clearPicture();
        // Retired, not deleted here: the header describes a retired panel as hidden, nameless and
        // freed once the event loop turns.
        retireWidget(cell.panel);
    }
    cells_.clear();
}

void TGalleryPage::clearCells()
{
    // Tags go back to 0, and the check picture shows the unchecked mark even in the report
    // context, where it stays hidden.
    for (Cell& cell : cells_) {
        if (cell.picture) {
            cell.picture->clearPicture();
            cell.picture->setTag(0);
            cell.picture->setToolTip(QString());
        }
        if (cell.check) {
            cell.check->setPicture(look_.uncheckedMark);
            cell.check->setTag(0);
            cell.check->setToolTip(QString());
        }
        if (cell.label) {
            cell.label->clear();
            cell.label->setToolTip(QString());
        }
    }
}

void TGalleryPage::resetCells()
{
    clearCells();
    for (Cell& cell : cells_) {
        if (cell.panel)
            cell.panel->hide();
    }
}

void TGalleryPage::applyCellHints()
{
    // Buttons without the command property are skipped; the fit button is captioned with its
    // cell's current offer, not its build-time command.
    for (int index = 0; index < cellCount(); ++index) {
        const Cell& cell = cells_[static_cast<size_t>(index)];
        if (cell.picture)
            cell.picture->setToolTip(strings_.S(Text::ClickToShowPopUpMenu));
        for (QWidget* holder :
             {static_cast<QWidget*>(cell.footer.data()), static_cast<QWidget*>(cell.rightGroup.data())}) {
            if (!holder)
                continue;
            for (QToolButton* button : holder->findChildren<QToolButton*>()) {
                const QVariant command = button->property("galleryCommand");
                if (command.isValid())
                    captionButton(button,
                                  button == cell.fitButton ? cell.fitOffer
                                                           : static_cast<GalleryCommand>(command.toInt()));
            }
        }
    }
}

const TGalleryPage::Cell* TGalleryPage::cell(int index) const
{
    if (index < 0 || index >= cellCount())
        return nullptr;
    return &cells_[static_cast<size_t>(index)];
}

// Reads one QPointer member by member pointer; a deleted widget or an out-of-range index gives
// null.
template <typename Widget>
Widget* TGalleryPage::component(int index, QPointer<Widget> Cell::* member) const
{
    const Cell* found = cell(index);
    return found ? (found->*member).data() : nullptr;
}

CellPicture* TGalleryPage::findCellImage(int index) const
{
    return component(index, &Cell::picture);
}
CellPicture* TGalleryPage::findCellCheckImage(int index) const
{
    return component(index, &Cell::check);
}
QLabel* TGalleryPage::cellLabel(int index) const
{
    return component(index, &Cell::label);
}
QFrame* TGalleryPage::cellPanel(int index) const
{
    return component(index, &Cell::panel);
}
QFrame* TGalleryPage::cellFooter(int index) const
{
    return component(index, &Cell::footer);
}
QToolButton* TGalleryPage::cellFitButton(int index) const
{
    return component(index, &Cell::fitButton);
}
QFrame* TGalleryPage::cellRightGroup(int index) const
{
    return component(index, &Cell::rightGroup);
}

// "imgName_12" gives cell 12; "toolBtnName_3_6" gives "3_6", which is not a number, so the result
// is null.
QLabel* TGalleryPage::findCellLabel(const QString& name) const
{
    bool isNumber = false;
    const int index = cellIndexFromName(name).toInt(&isNumber);
    return isNumber ? cellLabel(index) : nullptr;
}

GalleryCommand TGalleryPage::fitOffer(int index) const
{
    const Cell* found = cell(index);
    // An out-of-range index gives ActualSize, the same as a new Cell's offer.
    return found ? found->fitOffer : GalleryCommand::ActualSize;
}

void TGalleryPage::setFitOffer(int index, GalleryCommand offer)
{
    if (index < 0 || index >= cellCount())
        return;
    Cell& found = cells_[static_cast<size_t>(index)];
    // An unchanged offer skips re-captioning.
    if (found.fitOffer == offer)
        return;
    found.fitOffer = offer;
    if (found.fitButton)
        captionButton(found.fitButton, offer);
}

QString TGalleryPage::cellIndexFromName(const QString& name)
{
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return {};
    // Three characters take an index of up to three digits; anything after them, such as a footer
    // button number, is cut off.
    return trimBlanksAndControls(name.mid(underscore + 1, 3));
}
