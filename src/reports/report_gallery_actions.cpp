// The image actions of the report gallery: turning and fitting a cell's picture, and the content
// commands run on a cell, from its footer buttons or from the pictures' pop-up menu. Each first makes
// the cell's thumbnail the current content row, so the command works on what the user pointed at.
#include "reports/TReporter1.h"

#include "report_store/store_schema.h"
#include "reports/report_gallery.h"
#include "reports/row_table_model.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_picture.h"

#include <QAction>
#include <QMenu>

namespace {

struct MenuCommand {
    QAction* ReportActions::* galleryAction;
    GalleryCommand command;
    QAction* ReportActions::*
        contentAction; // the grid's action doing the same to the current row; null for picture commands
};

constexpr MenuCommand kMenuCommands[] = {
    {&ReportActions::RepActionLeftRotate, GalleryCommand::RotateLeft, nullptr},
    {&ReportActions::RepActionRightRotate, GalleryCommand::RotateRight, nullptr},
    {&ReportActions::RepActionBestFit, GalleryCommand::BestFit, nullptr},
    {&ReportActions::RepActionActualSize, GalleryCommand::ActualSize, nullptr},
    {&ReportActions::RepActionExtractSelected, GalleryCommand::ExtractSelected,
     &ReportActions::RepContActionExtractSelected},
    {&ReportActions::RepActionCreatePDF, GalleryCommand::CreatePdf, &ReportActions::RepContActionCreatePDF},
    {&ReportActions::RepActionView, GalleryCommand::View, &ReportActions::RepContActionView},
    {&ReportActions::RepActionOpenViaShell, GalleryCommand::OpenViaShell, &ReportActions::RepContActionOpenViaShell},
    {&ReportActions::RepActionOpenWith, GalleryCommand::OpenWith, &ReportActions::RepContActionOpenWith},
    {&ReportActions::RepActionOrigView, GalleryCommand::OrigView, &ReportActions::RepContActionOrigView},
};

const MenuCommand* menuCommand(GalleryCommand command)
{
    for (const MenuCommand& entry : kMenuCommands)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

} // namespace

void TReporter1::buildGalleryMenu()
{
    RepsmallImagePopupMenu = new QMenu(this);
    RepsmallImagePopupMenu->setObjectName(QStringLiteral("RepsmallImagePopupMenu"));
    for (QAction* entry : actions_->galleryMenu()) {
        // Groups: the picture's view, writing it out, showing it elsewhere, its original file.
        if (entry == actions_->RepActionExtractSelected || entry == actions_->RepActionView
            || entry == actions_->RepActionOrigView)
            RepsmallImagePopupMenu->addSeparator();
        RepsmallImagePopupMenu->addAction(entry);
    }
    for (const MenuCommand& entry : kMenuCommands) {
        const GalleryCommand command = entry.command;
        connect(actions_.get()->*entry.galleryAction, &QAction::triggered, this,
                [this, command] { runGalleryAction(command, std::nullopt); });
    }
    connect(&gallery().page(), &TGalleryPage::pictureMenuRequested, this, [this](int cell, const QPoint& at) {
        RepsmallImagePopupMenuPopup(cell);
        RepsmallImagePopupMenu->popup(at);
    });
}

void TReporter1::RepsmallImagePopupMenuPopup(int cell)
{
    popupCell_ = cell;
    if (const CellPicture* image = gallery().cellImage(cell)) {
        actions_->RepActionBestFit->setEnabled(!image->stretch());
        actions_->RepActionActualSize->setEnabled(image->stretch());
    }
    // The original-view actions follow the pointed thumbnail: its row becomes current, as a click on
    // it makes it, and the row change looks for its source file again.
    actions_->RepActionOrigView->setEnabled(false);
    actions_->RepContActionOrigView->setEnabled(false);
    QString cellText;
    locatePopupImage(cell, cellText);
}

QString TReporter1::getPopupImageName(std::optional<int> controlCell) const
{
    if (controlCell)
        return QString::number(*controlCell);
    if (popupCell_ >= 0 && gallery_ && gallery_->cellImage(popupCell_))
        return QString::number(popupCell_);
    return {};
}

CellPicture* TReporter1::locatePopupImage(std::optional<int> controlCell, QString& cellText)
{
    cellText.clear();
    if (contentModel().rowCount() == 0)
        return nullptr;
    cellText = getPopupImageName(controlCell);
    bool isNumber = false;
    const int cell = cellText.toInt(&isNumber);
    if (!isNumber)
        return nullptr;
    CellPicture* image = gallery().cellImage(cell);
    if (image && image->tag() > 0) {
        if (const report_store::ContentRow* row = contentRow(image->tag()))
            showContentRow(row);
    }
    return image;
}

void TReporter1::runGalleryAction(GalleryCommand command, std::optional<int> controlCell)
{
    QString cellText;
    if (!locatePopupImage(controlCell, cellText))
        return;
    const int cell = cellText.toInt();
    switch (command) {
    case GalleryCommand::RotateLeft:
        gallery().rotateImage(cell, 1);
        return;
    case GalleryCommand::RotateRight:
        gallery().rotateImage(cell, -1);
        return;
    case GalleryCommand::BestFit:
    case GalleryCommand::ActualSize:
        gallery().setImageStretch(cell, command == GalleryCommand::BestFit);
        return;
    default:
        break;
    }
    if (const MenuCommand* entry = menuCommand(command); entry && entry->contentAction)
        (actions_.get()->*entry->contentAction)->trigger();
}
