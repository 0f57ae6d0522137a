#pragma once

#include "base/text_ids.h"
#include "ui/widgets/image_list.h"

// What a gallery cell can be asked to do, from its footer buttons, its right button group or the
// pop-up menu of its picture. The gallery does the picture commands itself and hands the others
// to the main window with the list index of the thumbnail the cell shows.
enum class GalleryCommand {
    RotateLeft,
    RotateRight,
    ActualSize,
    BestFit,
    ExtractSelected,
    OpenWith,
    View,
    OpenViaShell,
    OrigView,
    CreatePdf,
    SearchThumbnail,
    AddToReport,
};
constexpr int kGalleryCommandCount = 12;

// The number of the string-table text that captions the command.
constexpr int commandCaptionNumber(GalleryCommand command)
{
    switch (command) {
    case GalleryCommand::RotateLeft:
        return Text::RotateLeft;
    case GalleryCommand::RotateRight:
        return Text::RotateRight;
    case GalleryCommand::ActualSize:
        return Text::ActualSize;
    case GalleryCommand::BestFit:
        return Text::BestFit;
    case GalleryCommand::ExtractSelected:
        return Text::ExtractCurrentThumbnail;
    case GalleryCommand::OpenWith:
        return Text::OpenCurrentThumbnailWith;
    case GalleryCommand::View:
        return Text::ThumbnailViewCaption;
    case GalleryCommand::OpenViaShell:
        return Text::OpenCurrentThumbnail;
    case GalleryCommand::OrigView:
        return Text::OriginalFileView;
    case GalleryCommand::CreatePdf:
        return Text::ExtractCurrentThumbnailIntoPDFFile;
    case GalleryCommand::SearchThumbnail:
        return Text::SearchCurrentThumbnailInAllCustom;
    case GalleryCommand::AddToReport:
        return Text::AddCurrentThumbnailToCustomDatabase;
    }
    return 0;
}

// The picture of the command, as the main window's action of the same command carries it: the cell's
// buttons and the pop-up menu show the same one.
constexpr int commandImageIndex(GalleryCommand command)
{
    switch (command) {
    case GalleryCommand::RotateLeft:
        return ImageIndex::rotateLeft;
    case GalleryCommand::RotateRight:
        return ImageIndex::rotateRight;
    case GalleryCommand::ActualSize:
        return ImageIndex::actualSize;
    case GalleryCommand::BestFit:
        return ImageIndex::bestFit;
    case GalleryCommand::ExtractSelected:
        return ImageIndex::extract;
    case GalleryCommand::OpenWith:
        return ImageIndex::openWith;
    case GalleryCommand::View:
        return ImageIndex::view;
    case GalleryCommand::OpenViaShell:
        return ImageIndex::openFile;
    case GalleryCommand::OrigView:
        return ImageIndex::view;
    case GalleryCommand::CreatePdf:
        return ImageIndex::pdf;
    case GalleryCommand::SearchThumbnail:
        return ImageIndex::search;
    case GalleryCommand::AddToReport:
        return ImageIndex::addToReport;
    }
    return -1;
}

// Commands that work on the thumbnail a cell shows and need a picture there.
constexpr bool needsShownPicture(GalleryCommand command)
{
    return command == GalleryCommand::CreatePdf || command == GalleryCommand::SearchThumbnail
        || command == GalleryCommand::AddToReport;
}

// Every command a cell offers can be chosen now; one that waits for a part of the program is shown
// but cannot be chosen by answering false here.
constexpr bool commandAvailable(GalleryCommand)
{
    return true;
}
