#pragma once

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
    case GalleryCommand::RotateLeft: return 12;
    case GalleryCommand::RotateRight: return 13;
    case GalleryCommand::ActualSize: return 11;
    case GalleryCommand::BestFit: return 10;
    case GalleryCommand::ExtractSelected: return 24;
    case GalleryCommand::OpenWith: return 25;
    case GalleryCommand::View: return 184;
    case GalleryCommand::OpenViaShell: return 17;
    case GalleryCommand::OrigView: return 29;
    case GalleryCommand::CreatePdf: return 199;
    case GalleryCommand::SearchThumbnail: return 131;
    case GalleryCommand::AddToReport: return 123;
    }
    return 0;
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
