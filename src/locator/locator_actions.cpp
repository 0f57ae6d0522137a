/*
 * Creates the locator's sixteen actions, each with an object name and an image index. It gives
 * them out as the full list or as the commands that need a listed file, and sets their captions
 * and hints from the string table. The constructor must run before all(), onListedFiles() or
 * applyLanguage(), since those read the pointers it sets.
 */
#include "locator/locator_actions.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QAction>

namespace {

// Sets both the caption and the tooltip hint of an action.
void caption(QAction* action, const QString& text, const QString& hint)
{
    action->setText(text);
    action->setToolTip(hint);
}

// The hint repeats the caption.
void caption(QAction* action, const QString& text)
{
    caption(action, text, text);
}

} // namespace

LocatorActions::LocatorActions(QObject* owner)
{
    using namespace ImageIndex;
    exitfileLAct = namedAction(owner, "exitfileLAct", quit);
    searchAllfileLAct = namedAction(owner, "searchAllfileLAct", search);
    copyfileLAct = namedAction(owner, "copyfileLAct", extract);
    movefileLAct = namedAction(owner, "movefileLAct", openWith);
    deletefileLAct = namedAction(owner, "deletefileLAct", uncheckAll);
    showFilefileLAct = namedAction(owner, "showFilefileLAct", view);
    upfileLAct = namedAction(owner, "upfileLAct", zoomIn);
    downfileLAct = namedAction(owner, "downfileLAct", zoomOut);
    fileShowOnfileLAct = namedAction(owner, "fileShowOnfileLAct", pageShowOn);
    fileShowOfffileLAct = namedAction(owner, "fileShowOfffileLAct", pageShowOff);
    errorsShowfileLAct = namedAction(owner, "errorsShowfileLAct", about);
    checkAllAct = namedAction(owner, "checkAllAct", checkAll);
    unCheckAllAct = namedAction(owner, "unCheckAllAct", uncheckAll);
    invertCheckAllAct = namedAction(owner, "invertCheckAllAct", invertCheck);
    prevPageAct = namedAction(owner, "prevPageAct", previousPage);
    nextPageAct = namedAction(owner, "nextPageAct", nextPage);
}

QList<QAction*> LocatorActions::all() const
{
    return {exitfileLAct,       searchAllfileLAct,   copyfileLAct,       movefileLAct,
            deletefileLAct,     showFilefileLAct,    upfileLAct,         downfileLAct,
            fileShowOnfileLAct, fileShowOfffileLAct, errorsShowfileLAct, checkAllAct,
            unCheckAllAct,      invertCheckAllAct,   prevPageAct,        nextPageAct};
}

QList<QAction*> LocatorActions::onListedFiles() const
{
    // Seven of the sixteen: the errors, check and page commands are not among them.
    return {copyfileLAct, movefileLAct, deletefileLAct, showFilefileLAct, upfileLAct, downfileLAct, fileShowOnfileLAct};
}

void LocatorActions::applyLanguage(const StringTable& t)
{
    caption(exitfileLAct, t.S(Text::Hide));
    caption(searchAllfileLAct, t.S(Text::CollectAllThumbnailCacheFilesFrom));
    // The three dots mark the commands that go on to ask for a destination.
    caption(copyfileLAct, t.S(Text::CopySelectedFileTo) + QStringLiteral(" ..."));
    caption(movefileLAct, t.S(Text::MoveSelectedFileTo) + QStringLiteral(" ..."));
    caption(deletefileLAct, t.S(Text::ShredSelectedFile));
    caption(showFilefileLAct, t.S(Text::FileView));
    caption(upfileLAct, t.S(Text::PreviousFile));
    caption(downfileLAct, t.S(Text::NextFile));
    caption(fileShowOnfileLAct, t.S(Text::FileShowStart));
    caption(fileShowOfffileLAct, t.S(Text::FileShowStop));
    caption(errorsShowfileLAct, t.S(Text::ErrorsList));
    caption(checkAllAct, t.S(Text::SelectAll));
    caption(unCheckAllAct, t.S(Text::UnselectAll));
    caption(invertCheckAllAct, t.S(Text::InvertSelection));
    // The page hints add the key combination to the caption text; the captions themselves do not
    // show it.
    caption(prevPageAct, t.S(Text::PreviousPage), t.S(Text::PreviousPage) + QStringLiteral(" (Shift + <-)"));
    caption(nextPageAct, t.S(Text::NextPage), t.S(Text::NextPage) + QStringLiteral(" (Shift + ->)"));
}
