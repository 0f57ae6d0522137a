// The cell actions of the gallery card: check marks, turning and fitting pictures, the commands a
// cell hands to the main window, the selection actions and the pictures' pop-up menu.
#include "ui/gallery/gallery_card.h"

#include "base/string_table.h"
#include "base/thumb_list.h"
#include "platform/dialogs.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/gallery_wait_cursor.h"

#include <QAction>
#include <QMenu>

// The cell is first checked against the grid's per-cell record, then the item against the source's
// current count. So a cell outside the grid, a record of -1 and a record past a list that has
// since shrunk all give -1. For example, with 10 items in the source, a record of 12 yields -1.
int GalleryCard::itemIndexOfCell(int cell) const
{
    if (cell < 0 || cell >= static_cast<int>(shownItems_.size()))
        return -1;
    const int item = shownItems_[static_cast<size_t>(cell)];
    return item >= 0 && item < services_.source.count() ? item : -1;
}

// The picture of a cell that shows a thumbnail; null while the gallery rests or the cell shows none.
CellPicture* GalleryCard::shownPicture(int cell) const
{
    if (resting() || !page_ || itemIndexOfCell(cell) < 0)
        return nullptr;
    return page_->findCellImage(cell);
}

void GalleryCard::markCheckPicture(int cell, bool checked)
{
    if (!page_)
        return;
    // Only the check picture in the header changes. The item's checked state in the source is left
    // to the caller, so every caller sets both.
    if (CellPicture* check = page_->findCellCheckImage(cell))
        check->setPicture(checked ? checkedMark_ : look_.uncheckedMark);
}

void GalleryCard::checkGalleryImg(int cell)
{
    if (resting() || !page_)
        return;
    const int item = itemIndexOfCell(cell);
    if (item < 0)
        return;
    // The state is read once and its inverse is written to both the picture and the source, which
    // keeps the mark and the record in step.
    const bool checked = services_.source.isChecked(item);
    markCheckPicture(cell, !checked);
    services_.source.setChecked(item, !checked);
}

void GalleryCard::rotateCell(int cell, int quarterTurns)
{
    CellPicture* picture = shownPicture(cell);
    if (!picture)
        return;
    picture->turn(quarterTurns);
    // The stored angle is derived from the item's current angle and the same quarter turns, so the
    // record follows the picture. It is reached only when a picture is shown, so a resting gallery
    // or an empty cell leaves the angle unchanged.
    if (const int item = itemIndexOfCell(cell); item >= 0)
        services_.source.setAngle(item, nextRotation(services_.source.angle(item), quarterTurns));
}

void GalleryCard::setCellFit(int cell, bool stretched)
{
    CellPicture* picture = shownPicture(cell);
    if (!picture)
        return;
    picture->setStretch(stretched);
    // A stretched cell then offers Actual size, and one at actual size offers Best fit, so the
    // toggle proposes the view that is not shown.
    page_->setFitOffer(cell, stretched ? GalleryCommand::ActualSize : GalleryCommand::BestFit);
    if (const int item = itemIndexOfCell(cell); item >= 0)
        services_.source.setStretched(item, stretched);
}

void GalleryCard::runCommand(int cell, GalleryCommand command)
{
    // The four picture commands are done here through rotateCell and setCellFit, which make their
    // own checks. Every other command falls through and is handed to the main window.
    switch (command) {
    case GalleryCommand::RotateLeft:
        rotateCell(cell, 1);
        return;
    case GalleryCommand::RotateRight:
        rotateCell(cell, -1);
        return;
    case GalleryCommand::ActualSize:
        setCellFit(cell, false);
        return;
    case GalleryCommand::BestFit:
        setCellFit(cell, true);
        return;
    default:
        break;
    }
    if (resting() || !page_)
        return;
    // The page show is stopped before a command leaves the card, so it does not keep turning pages
    // once a command is handed out.
    pageShowOffActExecute();
    const int item = itemIndexOfCell(cell);
    if (needsShownPicture(command)) {
        const CellPicture* picture = page_->findCellImage(cell);
        // PDF, search and report commands warn and stop when the cell has no picture, an empty
        // picture or no item.
        if (!picture || !picture->hasPicture() || item < 0) {
            const StringTable& strings = services_.strings;
            services_.dialogs.message(platform::MessageKind::Warning, strings.S(Text::Warning),
                                      strings.S(Text::NoImage) + QLatin1Char('!'), {platform::Button::Ok});
            return;
        }
    }
    // Other commands on a cell with no item are dropped without a message.
    if (item >= 0)
        emit commandRequested(command, item);
}

void GalleryCard::actCheckAllExecute(SelectionMark mark)
{
    // Nothing happens unless a cache is open, the grid exists, the gallery is not resting and the
    // card is active.
    if (!hasCache_ || !page_ || resting() || !cardIsActive())
        return;
    const WaitCursor wait;
    ThumbnailSource& source = services_.source;
    // Every item in the source is marked, not just those on the page; markedState gives the new
    // state from the mark and the old one.
    for (int item = 0; item < source.count(); ++item)
        source.setChecked(item, markedState(mark, source.isChecked(item)));
    for (int cell = 0; cell < page_->cellCount(); ++cell) {
        switch (mark) {
        case SelectionMark::Check:
        case SelectionMark::Uncheck:
            // Hidden cells past the list's end too, as every mark on the page must agree.
            markCheckPicture(cell, mark == SelectionMark::Check);
            break;
        // Inverted marks are read back from the source after the loop above, and cells with no
        // item are skipped.
        case SelectionMark::Invert:
            if (const int item = itemIndexOfCell(cell); item >= 0)
                markCheckPicture(cell, source.isChecked(item));
            break;
        }
    }
}

void GalleryCard::actCheckAllonPageExecute(SelectionMark mark)
{
    if (!hasCache_ || !page_ || resting() || !cardIsActive())
        return;
    const WaitCursor wait;
    // Only cells that show an item are touched, and each item's new state goes to the source and
    // to its cell together.
    for (int cell = 0; cell < page_->cellCount(); ++cell) {
        const int item = itemIndexOfCell(cell);
        if (item < 0)
            continue;
        const bool checked = markedState(mark, services_.source.isChecked(item));
        services_.source.setChecked(item, checked);
        markCheckPicture(cell, checked);
    }
}

void GalleryCard::buildPopupMenu()
{
    // The menu is built once, and each entry is stored in popupActions_ by command so that
    // popupAction can find it later.
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName(QStringLiteral("imgPopupMenu"));
    const auto entry = [this](GalleryCommand command, const char* name) {
        QAction* action = popupMenu_->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        setActionImage(*action, commandImageIndex(command));
        action->setEnabled(commandAvailable(command));
        popupActions_[command] = action;
        // popupCell_ is read when the action fires, so the command acts on the cell
        // imgPopupMenuPopup last recorded.
        connect(action, &QAction::triggered, this, [this, command] { runCommand(popupCell_, command); });
    };
    entry(GalleryCommand::RotateLeft, "ActionLeftRotate1");
    entry(GalleryCommand::RotateRight, "ActionRightRotate1");
    entry(GalleryCommand::BestFit, "ActionBestFit1");
    entry(GalleryCommand::ActualSize, "ActionActualSize1");
    popupMenu_->addSeparator();
    entry(GalleryCommand::ExtractSelected, "ActionExtractSelected1");
    popupMenu_->addSeparator();
    entry(GalleryCommand::View, "ActionView1");
    entry(GalleryCommand::OpenViaShell, "ActionOpen");
    entry(GalleryCommand::OpenWith, "ActionOpenWith2");
    entry(GalleryCommand::OrigView, "ActionOrigView2");
    popupMenu_->addSeparator();
    entry(GalleryCommand::AddToReport, "ActionAddSelectedtoReport1");
    popupMenu_->addSeparator();
    entry(GalleryCommand::SearchThumbnail, "ActionSearchSelectedThumbnail1");
    popupMenu_->addSeparator();
    entry(GalleryCommand::CreatePdf, "ActionCreatePDFfromSelected1");
}

QAction* GalleryCard::popupAction(GalleryCommand command) const
{
    // The result is null for a command with no entry; every command added in buildPopupMenu has
    // one.
    const auto found = popupActions_.find(command);
    return found == popupActions_.end() ? nullptr : found->second;
}

void GalleryCard::imgPopupMenuPopup(int cell)
{
    // The cell is recorded before any check, so the menu's actions target this cell even when it
    // shows nothing.
    popupCell_ = cell;
    // Only a Thumbs.db entry knows the picture file it was made from.
    const int item = itemIndexOfCell(cell);
    popupAction(GalleryCommand::OrigView)->setEnabled(item >= 0 && !services_.source.originalPath(item).isEmpty());
    const CellPicture* picture = page_ ? page_->findCellImage(cell) : nullptr;
    // Without a grid or a picture, the fit entries keep whatever enabled state they had last.
    if (!picture)
        return;
    // Exactly one fit entry is enabled: Best fit while the picture is at actual size, and Actual
    // size while it is stretched.
    popupAction(GalleryCommand::BestFit)->setEnabled(!picture->stretch());
    popupAction(GalleryCommand::ActualSize)->setEnabled(picture->stretch());
}
