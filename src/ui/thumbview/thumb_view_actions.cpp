/*
 * Creates the single-thumbnail window's fifteen commands, each made by namedAction from the owner,
 * an object name and an ImageIndex value. all() returns them in one fixed order, and applyLanguage
 * fills their texts from the string table. Both read the pointers the constructor sets, so they
 * work only on a constructed instance.
 */
#include "ui/thumbview/thumb_view_actions.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QAction>

#include <utility>

ThumbViewActions::ThumbViewActions(QObject* owner)
{
    using namespace ImageIndex;
    exitAct = namedAction(owner, "exitAct", quit);
    LeftRotateAct = namedAction(owner, "LeftRotateAct", rotateLeft);
    RightRotateAct = namedAction(owner, "RightRotateAct", rotateRight);
    extractThumbAct = namedAction(owner, "extractThumbAct", extract);
    CreatePDFfromSelected = namedAction(owner, "CreatePDFfromSelected", pdf);
    addToReportAct = namedAction(owner, "addToReportAct", addToReport);
    searchInReportsAct = namedAction(owner, "searchInReportsAct", search);
    ActualSizeAct = namedAction(owner, "ActualSizeAct", actualSize);
    BestFitAct = namedAction(owner, "BestFitAct", bestFit);
    zoomInAct = namedAction(owner, "zoomInAct", zoomIn);
    zoomOutAct = namedAction(owner, "zoomOutAct", zoomOut);
    prevAct = namedAction(owner, "prevAct", previousPage);
    nextAct = namedAction(owner, "nextAct", nextPage);
    slideShowOnAct = namedAction(owner, "slideShowOnAct", pageShowOn);
    slideShowOffAct = namedAction(owner, "slideShowOffAct", pageShowOff);
}

QList<QAction*> ThumbViewActions::all() const
{
    // This order matches the constructor and the header. A new command has to be added here as
    // well, or all() leaves it out.
    return {exitAct,
            LeftRotateAct,
            RightRotateAct,
            extractThumbAct,
            CreatePDFfromSelected,
            addToReportAct,
            searchInReportsAct,
            ActualSizeAct,
            BestFitAct,
            zoomInAct,
            zoomOutAct,
            prevAct,
            nextAct,
            slideShowOnAct,
            slideShowOffAct};
}

void ThumbViewActions::applyLanguage(const StringTable& t)
{
    // Each entry pairs a command with one string number, and that string serves as both its
    // caption and its tool tip.
    const std::pair<QAction*, int> hints[] = {
        {exitAct, Text::Close},
        {LeftRotateAct, Text::RotateLeft},
        {RightRotateAct, Text::RotateRight},
        {extractThumbAct, Text::ExtractCurrentThumbnail},
        {CreatePDFfromSelected, Text::ExtractCurrentThumbnailIntoPDFFile},
        {addToReportAct, Text::AddCurrentThumbnailToCustomDatabase},
        {searchInReportsAct, Text::SearchCurrentThumbnailInAllCustom},
        {ActualSizeAct, Text::ActualSize},
        {BestFitAct, Text::BestFit},
        {zoomInAct, Text::ZoomIn},
        {zoomOutAct, Text::ZoomOut},
        {prevAct, Text::PreviousThumbnail},
        {nextAct, Text::NextThumbnail},
        {slideShowOnAct, Text::ThumbnailShowStart},
        {slideShowOffAct, Text::ThumbnailShowStop},
    };
    // Calling this again after a language change replaces both texts of every listed command.
    for (const auto& [action, number] : hints) {
        action->setText(t.S(number));
        action->setToolTip(t.S(number));
    }
}
