/*
 * Creates the single-thumbnail window's fifteen commands and names them in the current language.
 * The constructor makes each action under one owner, with an object name and an image. all()
 * returns them in that same order. applyLanguage sets each action's text and tooltip from the
 * string table, and calling it again overwrites both with the new texts.
 */
#include "ui/main/thumb_view_actions.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QAction>

#include <utility>

namespace {

// The owner becomes the Qt parent, so the action is deleted with it; the object name lets the
// action be found by name.
QAction* make(QObject* owner, const char* name, int image)
{
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    setActionImage(*action, image);
    return action;
}

} // namespace

ThumbViewActions::ThumbViewActions(QObject* owner)
{
    using namespace ImageIndex;
    exitAct = make(owner, "exitAct", quit);
    LeftRotateAct = make(owner, "LeftRotateAct", rotateLeft);
    RightRotateAct = make(owner, "RightRotateAct", rotateRight);
    extractThumbAct = make(owner, "extractThumbAct", extract);
    CreatePDFfromSelected = make(owner, "CreatePDFfromSelected", pdf);
    addToReportAct = make(owner, "addToReportAct", addToReport);
    searchInReportsAct = make(owner, "searchInReportsAct", search);
    ActualSizeAct = make(owner, "ActualSizeAct", actualSize);
    BestFitAct = make(owner, "BestFitAct", bestFit);
    zoomInAct = make(owner, "zoomInAct", zoomIn);
    zoomOutAct = make(owner, "zoomOutAct", zoomOut);
    prevAct = make(owner, "prevAct", previousPage);
    nextAct = make(owner, "nextAct", nextPage);
    slideShowOnAct = make(owner, "slideShowOnAct", pageShowOn);
    slideShowOffAct = make(owner, "slideShowOffAct", pageShowOff);
}

// Same order as the constructor creates them; an action added there must be added here and in
// applyLanguage too.
QList<QAction*> ThumbViewActions::all() const
{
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
    // Each action paired with its string number; one text serves as both label and tooltip.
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
    for (const auto& [action, number] : hints) {
        action->setText(t.S(number));
        action->setToolTip(t.S(number));
    }
}
