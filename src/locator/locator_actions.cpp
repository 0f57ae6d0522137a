#include "locator/locator_actions.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QAction>

namespace {

QAction* make(QObject* owner, const char* name, int image)
{
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    setActionImage(*action, image);
    return action;
}

void caption(QAction* action, const QString& text, const QString& hint)
{
    action->setText(text);
    action->setToolTip(hint);
}

void caption(QAction* action, const QString& text)
{
    caption(action, text, text);
}

} // namespace

LocatorActions::LocatorActions(QObject* owner)
{
    using namespace ImageIndex;
    exitfileLAct = make(owner, "exitfileLAct", quit);
    searchAllfileLAct = make(owner, "searchAllfileLAct", search);
    copyfileLAct = make(owner, "copyfileLAct", extract);
    movefileLAct = make(owner, "movefileLAct", openWith);
    deletefileLAct = make(owner, "deletefileLAct", uncheckAll);
    showFilefileLAct = make(owner, "showFilefileLAct", view);
    upfileLAct = make(owner, "upfileLAct", zoomIn);
    downfileLAct = make(owner, "downfileLAct", zoomOut);
    fileShowOnfileLAct = make(owner, "fileShowOnfileLAct", pageShowOn);
    fileShowOfffileLAct = make(owner, "fileShowOfffileLAct", pageShowOff);
    errorsShowfileLAct = make(owner, "errorsShowfileLAct", about);
    checkAllAct = make(owner, "checkAllAct", checkAll);
    unCheckAllAct = make(owner, "unCheckAllAct", uncheckAll);
    invertCheckAllAct = make(owner, "invertCheckAllAct", invertCheck);
    prevPageAct = make(owner, "prevPageAct", previousPage);
    nextPageAct = make(owner, "nextPageAct", nextPage);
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
    return {copyfileLAct, movefileLAct, deletefileLAct, showFilefileLAct, upfileLAct, downfileLAct, fileShowOnfileLAct};
}

void LocatorActions::applyLanguage(const StringTable& t)
{
    caption(exitfileLAct, t.S(Text::Hide));
    caption(searchAllfileLAct, t.S(Text::CollectAllThumbnailCacheFilesFrom));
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
    caption(prevPageAct, t.S(Text::PreviousPage), t.S(Text::PreviousPage) + QStringLiteral(" (Shift + <-)"));
    caption(nextPageAct, t.S(Text::NextPage), t.S(Text::NextPage) + QStringLiteral(" (Shift + ->)"));
}
