#pragma once

#include <QList>

class QAction;
class QObject;
class QString;
class StringTable;
struct ReportMapCommands;

// The report window's commands. The names are the actions' object names, which the help page and the
// tool bars' order rely on.
struct ReportActions {
    explicit ReportActions(QObject* owner);

    QAction* exitAct;
    QAction* RepActionActualSize;
    QAction* RepActionBestFit;
    QAction* RepActionLeftRotate;
    QAction* RepActionRightRotate;
    QAction* RepActionOpenViaShell;
    QAction* RepActionOrigView;
    QAction* RepActionOpenWith;
    QAction* RepActionView;
    QAction* RepContActionView;
    QAction* RepActionExtractSelected;
    QAction* RepActionCreatePDF;
    QAction* RepContActionExtractSelected;
    QAction* RepContActionCreatePDF;
    QAction* RepContActionOpenWith;
    QAction* RepContActionOrigView;
    QAction* RepContActionOpenViaShell;
    QAction* ActionUpdateReport;
    QAction* ActionAddReport;
    QAction* ActionDeleteReport;
    QAction* ActionUpdateReportName;
    QAction* ActionUpdateReportComment;
    QAction* ActionHideSearch;
    QAction* ActionShowSearch;
    QAction* ActionCreatePDFfromReport;
    QAction* ActionCSVExportfromReport;
    QAction* ActionUpdateComment;
    QAction* ActionDeleteComment;

    QList<QAction*> recordMenu() const; // the content grid's menu, in order
    QList<QAction*> galleryMenu() const; // the gallery picture's menu, in order
    // The commands the help page's databases map lists.
    ReportMapCommands mapped() const;
    // Captions and hints from the string table; the search actions' hints end in the number of hits.
    void applyLanguage(const StringTable& strings, const QString& searchCount);
};
