#include "ui/main/main_actions.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QAction>

namespace {

QAction* make(QObject* owner, const char* name, int image, bool enabled = false)
{
    QAction* action = namedAction(owner, name, image);
    action->setEnabled(enabled);
    return action;
}

} // namespace

MainActions::MainActions(QObject* owner)
{
    using namespace ImageIndex;
    actOpen = make(owner, "actOpen", openFile, true);
    actFileLocator = make(owner, "actFileLocator", fileLocator, true);
    actBruteForce = make(owner, "actBruteForce", carving, true);
    actSettings = make(owner, "actSettings", settings, true);
    actExit = make(owner, "actExit", quit, true);
    actExtractChecked = make(owner, "actExtractChecked", extract);
    act2PDFChecked = make(owner, "act2PDFChecked", pdf);
    actCheckAll = make(owner, "actCheckAll", checkAll);
    actUnCheckAll = make(owner, "actUnCheckAll", uncheckAll);
    actInvertCheck = make(owner, "actInvertCheck", invertCheck);
    actCheckAllonPage = make(owner, "actCheckAllonPage", checkAll);
    actUnCheckAllonPage = make(owner, "actUnCheckAllonPage", uncheckAll);
    actInvertCheckonPage = make(owner, "actInvertCheckonPage", invertCheck);
    actShowReportPage = make(owner, "actShowReportPage", reports);
    actAddCheckedtoReport = make(owner, "actAddCheckedtoReport", addToReport);
    actHelp = make(owner, "actHelp", help, true);
    actHelpOnline = make(owner, "actHelpOnline", online, true);
    actHelpAbout = make(owner, "actHelpAbout", about, true);
    ActionDesktopIcon = make(owner, "ActionDesktopIcon", shortcut, true);
    ActionQuickLaunchIcon = make(owner, "ActionQuickLaunchIcon", shortcut, true);
    ActionShowHiddenFiles = make(owner, "ActionShowHiddenFiles", view, true);
    ActionNoShowHiddenFiles = make(owner, "ActionNoShowHiddenFiles", view);
    ActionCreateFileAss = make(owner, "ActionCreateFileAss", shortcut, true);

    fileInfoAct = make(owner, "fileInfoAct", fileInfo);
    prevPageAct = make(owner, "prevPageAct", previousPage);
    nextPageAct = make(owner, "nextPageAct", nextPage);
    pageShowOnAct = make(owner, "pageShowOnAct", pageShowOn);
    pageShowOffAct = make(owner, "pageShowOffAct", pageShowOff);
    exitAct = make(owner, "exitAct", quit, true);

    ActionBestFit = make(owner, "ActionBestFit", bestFit);
    ActionActualSize = make(owner, "ActionActualSize", actualSize);
    ActionLeftRotate = make(owner, "ActionLeftRotate", rotateLeft);
    ActionRightRotate = make(owner, "ActionRightRotate", rotateRight);
    ActionExtractSelected = make(owner, "ActionExtractSelected", extract);
    ActionOpenWith = make(owner, "ActionOpenWith", openWith);
    ActionView = make(owner, "ActionView", view);
    ActionOrigView = make(owner, "ActionOrigView", view);
    ActionOpenViaShell = make(owner, "ActionOpenViaShell", openFile);
    ActionSearchSelectedThumbnail = make(owner, "ActionSearchSelectedThumbnail", search);
    ActionAddSelectedtoReport = make(owner, "ActionAddSelectedtoReport", addToReport);
    ActionCreatePDFfromSelected = make(owner, "ActionCreatePDFfromSelected", pdf);
}

QList<QAction*> MainActions::all() const
{
    return {actOpen,
            actFileLocator,
            actBruteForce,
            actSettings,
            actExit,
            actExtractChecked,
            act2PDFChecked,
            actCheckAll,
            actUnCheckAll,
            actInvertCheck,
            actCheckAllonPage,
            actUnCheckAllonPage,
            actInvertCheckonPage,
            actShowReportPage,
            actAddCheckedtoReport,
            actHelp,
            actHelpOnline,
            actHelpAbout,
            ActionDesktopIcon,
            ActionQuickLaunchIcon,
            ActionShowHiddenFiles,
            ActionNoShowHiddenFiles,
            ActionCreateFileAss,
            fileInfoAct,
            prevPageAct,
            nextPageAct,
            pageShowOnAct,
            pageShowOffAct,
            exitAct,
            ActionBestFit,
            ActionActualSize,
            ActionLeftRotate,
            ActionRightRotate,
            ActionExtractSelected,
            ActionOpenWith,
            ActionView,
            ActionOrigView,
            ActionOpenViaShell,
            ActionSearchSelectedThumbnail,
            ActionAddSelectedtoReport,
            ActionCreatePDFfromSelected};
}

HelpPage::MainCommands MainActions::mapped() const
{
    HelpPage::MainCommands commands;
    commands.actOpen = actOpen;
    commands.actFileLocator = actFileLocator;
    commands.actBruteForce = actBruteForce;
    commands.actExit = actExit;
    commands.galleryToolBar = {exitAct, fileInfoAct, prevPageAct, nextPageAct, pageShowOnAct, pageShowOffAct};
    commands.checkCommands = {actCheckAll,       actUnCheckAll,       actInvertCheck,
                              actCheckAllonPage, actUnCheckAllonPage, actInvertCheckonPage};
    commands.actExtractChecked = actExtractChecked;
    commands.act2PDFChecked = act2PDFChecked;
    commands.actShowReportPage = actShowReportPage;
    commands.actAddCheckedtoReport = actAddCheckedtoReport;
    return commands;
}

void MainActions::applyLanguage(const StringTable& t)
{
    struct Caption {
        QAction* action;
        int caption;
        int hint;
    };
    const Caption captions[] = {
        {actExit, 9, 9},
        {actOpen, 8, 8},
        {actBruteForce, 105, 105},
        {actSettings, 182, 182},
        {actShowReportPage, 183, 183},
        {actExtractChecked, 16, 246},
        {act2PDFChecked, 162, 162},
        {actFileLocator, 26, 62},
        {actInvertCheck, 18, 18},
        {actCheckAll, 19, 234},
        {actUnCheckAll, 23, 235},
        {actCheckAllonPage, 239, 240},
        {actUnCheckAllonPage, 241, 242},
        {actInvertCheckonPage, 243, 244},
        {actHelp, 20, 20},
        {actHelpOnline, 21, 21},
        {actHelpAbout, 22, 22},
        {actAddCheckedtoReport, 122, 122},
        {ActionDesktopIcon, 14, 14},
        {ActionQuickLaunchIcon, 15, 15},
        {ActionShowHiddenFiles, 108, 108},
        {ActionNoShowHiddenFiles, 107, 107},
        {ActionCreateFileAss, 163, 163},
        {ActionBestFit, 10, 10},
        {ActionActualSize, 11, 11},
        {ActionLeftRotate, 12, 12},
        {ActionRightRotate, 13, 13},
        {ActionExtractSelected, 24, 24},
        {ActionOpenWith, 25, 25},
        {ActionView, 184, 184},
        {ActionOrigView, 29, 29},
        {ActionOpenViaShell, 17, 17},
        {ActionSearchSelectedThumbnail, 131, 131},
        {ActionAddSelectedtoReport, 123, 123},
        {ActionCreatePDFfromSelected, 199, 199},
        {fileInfoAct, 125, 125},
        {prevPageAct, 175, 175},
        {nextPageAct, 176, 176},
        {pageShowOnAct, 177, 177},
        {pageShowOffAct, 178, 178},
        {exitAct, 9, 9},
    };
    for (const Caption& c : captions) {
        c.action->setText(t.S(c.caption));
        c.action->setToolTip(t.S(c.hint));
    }
    // The shared check handlers tell select (1), unselect (2) and invert (3) apart by these tags.
    const std::pair<QAction*, int> tags[] = {{actCheckAll, 1},         {actUnCheckAll, 2},
                                             {actInvertCheck, 3},      {actCheckAllonPage, 1},
                                             {actUnCheckAllonPage, 2}, {actInvertCheckonPage, 3}};
    for (const auto& [action, tag] : tags)
        action->setData(tag);
}
