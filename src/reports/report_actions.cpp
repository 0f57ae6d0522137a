/*
 * Builds the report window's actions from one table that pairs each member with its object name,
 * picture and string-table numbers. It then serves them in the two context menus' orders, captions
 * them in the shown language and hands a subset to the databases map. Every other method reads the
 * pointers the constructor sets.
 */
#include "reports/report_actions.h"

#include "base/string_table.h"
#include "ui/settings/help_page.h"
#include "ui/widgets/image_list.h"

#include <QAction>

namespace {

// caption 0 means the action shows only a hint.
struct ActionText {
    // The ReportActions member this entry fills; the constructor and applyLanguage reach the
    // action through it.
    QAction* ReportActions::* member;
    const char* name;
    int image;
    int caption;
    int hint;
};

// Pairs the member pointer with the member's own name as text, so an action's object name always
// matches its member.
#define REPORT_ACTION(name) &ReportActions::name, #name
// There is one entry for each of the 28 members of ReportActions, so the constructor sets every
// pointer and applyLanguage captions every action.
constexpr ActionText kActionTexts[] = {
    {REPORT_ACTION(exitAct), ImageIndex::quit, 0, 185},
    {REPORT_ACTION(RepActionActualSize), ImageIndex::actualSize, 11, 11},
    {REPORT_ACTION(RepActionBestFit), ImageIndex::bestFit, 10, 10},
    {REPORT_ACTION(RepActionLeftRotate), ImageIndex::rotateLeft, 12, 12},
    {REPORT_ACTION(RepActionRightRotate), ImageIndex::rotateRight, 13, 13},
    {REPORT_ACTION(RepActionOpenViaShell), ImageIndex::view, 17, 17},
    {REPORT_ACTION(RepActionOrigView), ImageIndex::fileInfo, 29, 29},
    {REPORT_ACTION(RepActionOpenWith), ImageIndex::openWith, 25, 25},
    {REPORT_ACTION(RepActionView), ImageIndex::view, 184, 184},
    {REPORT_ACTION(RepContActionView), ImageIndex::view, 184, 184},
    {REPORT_ACTION(RepActionExtractSelected), ImageIndex::extract, 24, 24},
    {REPORT_ACTION(RepActionCreatePDF), ImageIndex::pdf, 199, 199},
    {REPORT_ACTION(RepContActionExtractSelected), ImageIndex::extract, 24, 24},
    {REPORT_ACTION(RepContActionCreatePDF), ImageIndex::pdf, 199, 199},
    {REPORT_ACTION(RepContActionOpenWith), ImageIndex::openWith, 25, 25},
    {REPORT_ACTION(RepContActionOrigView), ImageIndex::fileInfo, 29, 29},
    {REPORT_ACTION(RepContActionOpenViaShell), ImageIndex::view, 17, 17},
    {REPORT_ACTION(ActionUpdateReport), ImageIndex::settings, 113, 113},
    {REPORT_ACTION(ActionAddReport), ImageIndex::addToReport, 111, 111},
    {REPORT_ACTION(ActionDeleteReport), ImageIndex::quit, 112, 112},
    {REPORT_ACTION(ActionUpdateReportName), ImageIndex::settings, 128, 128},
    {REPORT_ACTION(ActionUpdateReportComment), ImageIndex::settings, 129, 129},
    {REPORT_ACTION(ActionHideSearch), ImageIndex::search, 253, 253},
    {REPORT_ACTION(ActionShowSearch), ImageIndex::search, 254, 254},
    {REPORT_ACTION(ActionCreatePDFfromReport), ImageIndex::pdf, 134, 134},
    {REPORT_ACTION(ActionCSVExportfromReport), ImageIndex::extract, 168, 168},
    {REPORT_ACTION(ActionUpdateComment), ImageIndex::settings, 119, 119},
    {REPORT_ACTION(ActionDeleteComment), ImageIndex::quit, 120, 120},
};
#undef REPORT_ACTION

} // namespace

ReportActions::ReportActions(QObject* owner)
{
    // Each member gets the action namedAction returns under `owner` for the entry's name and
    // picture.
    for (const ActionText& entry : kActionTexts)
        this->*entry.member = namedAction(owner, entry.name, entry.image);
}

QList<QAction*> ReportActions::recordMenu() const
{
    // The content grid's six commands use the RepCont variants.
    return {RepContActionView,     RepContActionExtractSelected, RepContActionOpenViaShell,
            RepContActionOpenWith, RepContActionCreatePDF,       RepContActionOrigView};
}

QList<QAction*> ReportActions::galleryMenu() const
{
    // The gallery's ten commands put the rotation and size commands before the Rep variants of the
    // open, extract, PDF and view commands.
    return {RepActionLeftRotate,      RepActionRightRotate, RepActionBestFit, RepActionActualSize,
            RepActionExtractSelected, RepActionCreatePDF,   RepActionView,    RepActionOpenViaShell,
            RepActionOpenWith,        RepActionOrigView};
}

void ReportActions::applyLanguage(const StringTable& strings, const QString& searchCount)
{
    for (const ActionText& entry : kActionTexts) {
        QAction* act = this->*entry.member;
        // An entry with caption 0, only exitAct here, keeps its text until the hint is built.
        if (entry.caption)
            act->setText(strings.S(entry.caption));
        QString hint = strings.S(entry.hint);
        // Only the two search actions append the count; a searchCount of "12" makes the hint end
        // in ": 12".
        if (act == ActionHideSearch || act == ActionShowSearch)
            hint += QStringLiteral(": ") + searchCount;
        act->setToolTip(hint);
        // The text of exitAct therefore equals its tooltip.
        if (!entry.caption)
            act->setText(hint);
    }
}

ReportMapCommands ReportActions::mapped() const
{
    // Copies 11 of the 28 pointers; the exit action and the gallery and content-row actions are
    // not part of the map.
    ReportMapCommands commands;
    commands.ActionAddReport = ActionAddReport;
    commands.ActionDeleteReport = ActionDeleteReport;
    commands.ActionUpdateReport = ActionUpdateReport;
    commands.ActionUpdateReportName = ActionUpdateReportName;
    commands.ActionUpdateReportComment = ActionUpdateReportComment;
    commands.ActionDeleteComment = ActionDeleteComment;
    commands.ActionUpdateComment = ActionUpdateComment;
    commands.ActionCreatePDFfromReport = ActionCreatePDFfromReport;
    commands.ActionCSVExportfromReport = ActionCSVExportfromReport;
    commands.ActionHideSearch = ActionHideSearch;
    commands.ActionShowSearch = ActionShowSearch;
    return commands;
}
