#pragma once

#include "ui/settings/help_page.h"

#include <QList>
#include <QString>

class QAction;
class QObject;
class StringTable;

// The main window's commands, named as the rest of the program names them. Each issue that builds a
// command connects its action's triggered() and enables it; until then the action is shown disabled.
struct MainActions {
    explicit MainActions(QObject* owner);

    // The side menu and the first-start steps.
    QAction* actOpen;
    QAction* actFileLocator;
    QAction* actBruteForce;
    QAction* actSettings;
    QAction* actExit;
    QAction* actExtractChecked;
    QAction* act2PDFChecked;
    QAction* actCheckAll;
    QAction* actUnCheckAll;
    QAction* actInvertCheck;
    QAction* actCheckAllonPage;
    QAction* actUnCheckAllonPage;
    QAction* actInvertCheckonPage;
    QAction* actShowReportPage;
    QAction* actAddCheckedtoReport;
    QAction* actHelp;
    QAction* actHelpOnline;
    QAction* actHelpAbout;
    QAction* ActionDesktopIcon;
    QAction* ActionQuickLaunchIcon;
    QAction* ActionShowHiddenFiles;
    QAction* ActionNoShowHiddenFiles;
    QAction* ActionCreateFileAss;

    // The gallery's navigation tool bar.
    QAction* fileInfoAct;
    QAction* prevPageAct;
    QAction* nextPageAct;
    QAction* pageShowOnAct;
    QAction* pageShowOffAct;
    QAction* exitAct;

    // The gallery cells' buttons and pop-up menu.
    QAction* ActionBestFit;
    QAction* ActionActualSize;
    QAction* ActionLeftRotate;
    QAction* ActionRightRotate;
    QAction* ActionExtractSelected;
    QAction* ActionOpenWith;
    QAction* ActionView;
    QAction* ActionOrigView;
    QAction* ActionOpenViaShell;
    QAction* ActionSearchSelectedThumbnail;
    QAction* ActionAddSelectedtoReport;
    QAction* ActionCreatePDFfromSelected;

    QList<QAction*> all() const;
    // The commands the help page's maps list.
    HelpPage::MainCommands mapped() const;
    // Captions and hints from the string table; also the tags that tell the check commands apart.
    void applyLanguage(const StringTable& strings);
};
