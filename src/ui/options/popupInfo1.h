#pragma once

#include "base/generation.h"
#include "export/pdf/pdfMaker.h"
#include "ui/options/masks_card.h"
#include "ui/options/options_window_size.h"
#include "ui/options/report_chooser_card.h"
#include "ui/widgets/card_stack.h"
#include "ui/widgets/system_beep.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class CsvExportCard;
class InfoTreeCard;
class PdfSetupCard;
class QAction;
class StringTable;
struct TfileInfo;

namespace platform {
class SystemInfo;
}

namespace report_store {
struct FieldDef;
}

// What the options window needs of the program.
struct OptionsWindowSeams {
    const StringTable& strings; // the language string table, read at every showing
    const platform::SystemInfo& system; // the screen the window is sized for
    // The program's version ("4.1"); the PDF card's author preset is the program's name and this version.
    QString programVersion;
    Beeper& beeper = systemBeeper(); // sounds when the PDF card refuses a key or an over-long text
};

// The options and information window: one modal window behind the program's small dialogs, one card
// each. Every dialog runs in two steps: the caller calls a show routine, which fills its card, makes it
// the active one and sizes and centres the window on the screen; then the caller runs exec() and, after
// it returns, reads the result through the reading methods below. Show routines never show the window.
// exec() returns QDialog::Accepted for OK and QDialog::Rejected for Cancel, the window's close button
// and Escape, whatever the card.
//
// Callers:
//  - the main window's file information: showFileInfo, exec, nothing read back;
//  - the error reports of the file locator's batches and of the report PDF documents: showErrors, exec;
//  - the disk search: showMasks, exec, then checkedMasks() (or maskChoices()); the result is not needed;
//  - the CSV export: showCsvExport, exec; on Accepted read csvColumns() (none ticked: stop) and
//    csvByteOrderMark();
//  - the PDF commands: showPdfSetup, setPdfDocumentTexts, exec; on Accepted read pdfSetup();
//  - adding thumbnails to reports: showReportChooser, exec; on Accepted read chosenReports().
class TpopupInfo1 : public QDialog {
    Q_OBJECT
public:
    explicit TpopupInfo1(OptionsWindowSeams seams, QWidget* parent = nullptr);
    ~TpopupInfo1() override;

    // The open cache's information: its generation chooses the rows of its kind.
    void showFileInfo(FileGeneration generation, const TfileInfo& info);
    // `title` heads the list; every non-empty line becomes one row under it, unchanged.
    void showErrors(const QString& title, const QStringList& lines);
    // The disk search's file-name patterns, in order, all ticked.
    void showMasks(const QStringList& masks);
    // The CSV columns on offer among the report store's content fields, and the encoding; OK is enabled
    // when a column is ticked as the card opens.
    void showCsvExport(const std::vector<report_store::FieldDef>& contentFields);
    void fillExportFields(const std::vector<report_store::FieldDef>& contentFields);
    void clearExportFields();
    // The ticked columns in list order, and whether the file gets the byte order mark.
    QStringList csvColumns() const;
    bool csvByteOrderMark() const;
    // A new PDF set-up: database mode for a whole report (the per-row choice is offered), one-thumbnail
    // mode otherwise. Resets all but the permission ticks, which keep the user's last choice.
    void showPdfSetup(bool databaseMode);

    // The reports that can receive thumbnails, none ticked, and the maker of a new one (which comes
    // ticked). An empty maker leaves the creation off.
    void showReportChooser(const QList<ReportChoice>& reports, ReportMaker makeReport);

    void showCard(OptionsCard card);
    // The object name of the card shown.
    QString activeCardName() const;

    // The mask choice as the user left it: every pattern with its tick, and the ticked ones alone.
    QList<MaskChoice> maskChoices() const;
    QStringList checkedMasks() const;

    // Presets the PDF card's title and subject; call after showPdfSetup, before exec.
    void setPdfDocumentTexts(const QString& title, const QString& subject);
    // The report store's field lengths: title, author and keywords share the report name's, the subject
    // takes the report comment's. Typing stops at them; a longer text set by the program is kept.
    void setPdfTextLimits(int nameLength, int commentLength);
    // The PDF card's values; meaningful after exec() returned Accepted. perRow counts in database mode only.
    PdfSetup pdfSetup() const;
    // Whether the last showPdfSetup was for a whole report.
    bool pdfDatabaseMode() const;
    // The Ids of the reports ticked on the chooser, in its order; meaningful after exec() returned Accepted.
    QList<int> chosenReports() const;

    InfoTreeCard& fileInfoCard() const { return *fileInfoCard_; }
    InfoTreeCard& errorsCard() const { return *errorsCard_; }
    MasksCard& masksCard() const { return *masksCard_; }
    PdfSetupCard& pdfSetUpCard() const { return *pdfSetUpCard_; }
    CsvExportCard& csvExportCard() const { return *csvExportCard_; }
    ReportChooserCard& reportChooserCard() const { return *reportChooserCard_; }
    QAction& exitPopupAct() const { return *exitPopupAct_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void place(OptionsCard card);
    void exitPopupActExecute();

    OptionsWindowSeams seams_;
    QAction* exitPopupAct_;
    CardStack<OptionsCard>* CardPanel1;
    InfoTreeCard* fileInfoCard_;
    InfoTreeCard* errorsCard_;
    MasksCard* masksCard_;
    PdfSetupCard* pdfSetUpCard_;
    CsvExportCard* csvExportCard_;
    ReportChooserCard* reportChooserCard_;
};
