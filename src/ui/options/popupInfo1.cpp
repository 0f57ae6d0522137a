/*
 * Hosts the program's small option and information dialogs as cards of one modal window. The
 * constructor builds a card stack, adds six cards keyed by OptionsCard, and maps the cards' OK and
 * Cancel signals, the shared exit action and Escape to accept and reject. Each show routine places
 * and sizes the window for its card on the primary screen, sets the title, fills the card and
 * brings it forward, leaving exec() to the caller. The reading methods then forward to the card
 * that holds the result.
 */
#include "ui/options/popupInfo1.h"

#include "base/string_table.h"
#include "platform/system_info.h"
#include "ui/options/csv_card.h"
#include "ui/options/file_info_card.h"
#include "ui/options/info_tree_card.h"
#include "ui/options/pdf_setup_card.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/tree_nodes.h"
#include "ui/widgets/whole_values.h"

#include <QAction>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

// The flags ask only for a title bar, a system menu and a close button.
TpopupInfo1::TpopupInfo1(OptionsWindowSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      seams_(std::move(seams))
{
    setObjectName(QStringLiteral("popupInfo1"));
    setModal(true);

    // One exit action serves both info cards; triggering it rejects, as Cancel does.
    exitPopupAct_ = new QAction(this);
    exitPopupAct_->setObjectName(QStringLiteral("exitPopupAct"));
    setActionImage(*exitPopupAct_, ImageIndex::quit);
    connect(exitPopupAct_, &QAction::triggered, this, &TpopupInfo1::exitPopupActExecute);

    auto* layout = new QVBoxLayout(this);
    // The card stack fills the window edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* platoPanel = new QWidget(this);
    platoPanel->setObjectName(QStringLiteral("platoPanel"));
    auto* platoLayout = new QVBoxLayout(platoPanel);
    platoLayout->setContentsMargins(0, 0, 0, 0);
    CardPanel1 = new CardStack<OptionsCard>(platoPanel);
    CardPanel1->setObjectName(QStringLiteral("CardPanel1"));
    platoLayout->addWidget(CardPanel1);
    layout->addWidget(platoPanel);

    // Both info-tree cards get the same exit action, so leaving either ends exec() with Rejected.
    fileInfoCard_ = new InfoTreeCard({"fileInfoCard", "ToolBar2", "ToolButton3", "infoFileLabel", "fileInfoTreeView"},
                                     *exitPopupAct_, CardPanel1);
    errorsCard_ = new InfoTreeCard({"errorsCard", "ToolBar1", "exitToolButton", "errLabel", "errTreeView"},
                                   *exitPopupAct_, CardPanel1);
    // A line names a path, and an error line its cause too: both ends must stay in sight, the whole be
    // readable however deep the folder, and the path be copied.
    showValuesWhole(fileInfoCard_->tree(), seams_.strings.S(Text::Copy));
    showValuesWhole(errorsCard_->tree(), seams_.strings.S(Text::Copy));
    masksCard_ = new MasksCard(CardPanel1);
    pdfSetUpCard_ = new PdfSetupCard(seams_.strings, seams_.beeper, CardPanel1);
    csvExportCard_ = new CsvExportCard(CardPanel1);
    reportChooserCard_ = new ReportChooserCard(seams_.strings, CardPanel1);
    // Cards are registered under their OptionsCard key, which showCard uses to bring one forward
    // and place uses to size the window.
    CardPanel1->addCard(OptionsCard::fileInfo, fileInfoCard_);
    CardPanel1->addCard(OptionsCard::errors, errorsCard_);
    CardPanel1->addCard(OptionsCard::masks, masksCard_);
    CardPanel1->addCard(OptionsCard::pdfSetup, pdfSetUpCard_);
    CardPanel1->addCard(OptionsCard::csvExport, csvExportCard_);
    CardPanel1->addCard(OptionsCard::reportChooser, reportChooserCard_);

    // Card signals end exec(): OK with Accepted, Cancel with Rejected; the info cards are left
    // only through the exit action, Escape or the close button.
    connect(masksCard_, &MasksCard::okClicked, this, &QDialog::accept);
    connect(pdfSetUpCard_, &PdfSetupCard::okClicked, this, &QDialog::accept);
    connect(pdfSetUpCard_, &PdfSetupCard::cancelClicked, this, &QDialog::reject);
    connect(csvExportCard_, &CsvExportCard::okClicked, this, &QDialog::accept);
    connect(csvExportCard_, &CsvExportCard::cancelClicked, this, &QDialog::reject);
    connect(reportChooserCard_, &ReportChooserCard::okClicked, this, &QDialog::accept);
    connect(reportChooserCard_, &ReportChooserCard::cancelClicked, this, &QDialog::reject);
    // Escape closes from any card, before a focused control can keep the key for itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

TpopupInfo1::~TpopupInfo1() = default;

// Size and position both come from optionsWindowPlacement, given the card and the primary screen's
// width and height.
void TpopupInfo1::place(OptionsCard card)
{
    const platform::SystemInfo& system = seams_.system;
    const OptionsWindowPlacement at =
        optionsWindowPlacement(card, system.primaryScreenWidth(), system.primaryScreenHeight());
    resize(at.width, at.height);
    move(at.left, at.top);
}

// The window title and the card heading share one caption, and the tree is refilled from info for
// the given generation.
void TpopupInfo1::showFileInfo(FileGeneration generation, const TfileInfo& info)
{
    place(OptionsCard::fileInfo);
    const QString caption = seams_.strings.S(Text::FileDetails);
    setWindowTitle(caption);
    fileInfoCard_->setHeading(caption);
    fillFileInfoTree(fileInfoCard_->tree(), seams_.strings, generation, info);
    showCard(OptionsCard::fileInfo);
    update();
}

void TpopupInfo1::showErrors(const QString& title, const QStringList& lines)
{
    place(OptionsCard::errors);
    const QString caption = seams_.strings.S(Text::ErrorsList);
    setWindowTitle(caption);
    errorsCard_->setHeading(caption);
    QTreeWidget& tree = errorsCard_->tree();
    // Cleared so a second showing does not pile lists up; every line becomes a child of the title
    // node, which is expanded so the lines show at once.
    tree.clear();
    auto* titleNode = new QTreeWidgetItem(&tree, {title});
    titleNode->setData(0, kImageIndexRole, -1);
    for (const QString& line : lines)
        addTreeChild(line, tree, {}, titleNode);
    titleNode->setExpanded(true);
    showCard(OptionsCard::errors);
    update();
}

void TpopupInfo1::showMasks(const QStringList& masks)
{
    place(OptionsCard::masks);
    const QString caption = seams_.strings.S(Text::SelectSearchPattern);
    setWindowTitle(caption);
    masksCard_->fill(caption, masks);
    showCard(OptionsCard::masks);
    update();
}

void TpopupInfo1::showCsvExport(const std::vector<report_store::FieldDef>& contentFields)
{
    place(OptionsCard::csvExport);
    setWindowTitle(seams_.strings.S(Text::ExportFileSetup));
    csvExportCard_->prepare(seams_.strings, contentFields);
    showCard(OptionsCard::csvExport);
    update();
}

void TpopupInfo1::fillExportFields(const std::vector<report_store::FieldDef>& contentFields)
{
    csvExportCard_->fillExportFields(seams_.strings, contentFields);
}

void TpopupInfo1::clearExportFields()
{
    csvExportCard_->clearExportFields();
}

QStringList TpopupInfo1::csvColumns() const
{
    return csvExportCard_->checkedFields();
}

bool TpopupInfo1::csvByteOrderMark() const
{
    return csvExportCard_->byteOrderMark();
}

void TpopupInfo1::showPdfSetup(bool databaseMode)
{
    place(OptionsCard::pdfSetup);
    setWindowTitle(seams_.strings.S(Text::PDFFileSetup));
    // The author preset is the program-name string, a space and the version; trimmed drops the
    // trailing space when the version is empty.
    const QString author = (seams_.strings.S(Text::Pellucid) + QLatin1Char(' ') + seams_.programVersion).trimmed();
    // prepare resets the card before it is shown; setPdfDocumentTexts must come after this call,
    // or prepare would clear its title and subject.
    pdfSetUpCard_->prepare(databaseMode, author);
    showCard(OptionsCard::pdfSetup);
    update();
}

void TpopupInfo1::showReportChooser(const QList<ReportChoice>& reports, ReportMaker makeReport)
{
    place(OptionsCard::reportChooser);
    setWindowTitle(seams_.strings.S(Text::SelectCustomThumbnailDatabases));
    reportChooserCard_->fill(reports, std::move(makeReport));
    showCard(OptionsCard::reportChooser);
    update();
}

void TpopupInfo1::showCard(OptionsCard card)
{
    CardPanel1->showCard(card);
}

QString TpopupInfo1::activeCardName() const
{
    const QWidget* card = CardPanel1->currentWidget();
    // Empty when the stack has no current card.
    return card ? card->objectName() : QString();
}

QList<MaskChoice> TpopupInfo1::maskChoices() const
{
    return masksCard_->choices();
}

QStringList TpopupInfo1::checkedMasks() const
{
    return masksCard_->checkedMasks();
}

void TpopupInfo1::setPdfDocumentTexts(const QString& title, const QString& subject)
{
    pdfSetUpCard_->setDocumentTexts(title, subject);
}

void TpopupInfo1::setPdfTextLimits(int nameLength, int commentLength)
{
    pdfSetUpCard_->setTextLimits(nameLength, commentLength);
}

PdfSetup TpopupInfo1::pdfSetup() const
{
    return pdfSetUpCard_->values();
}

bool TpopupInfo1::pdfDatabaseMode() const
{
    return pdfSetUpCard_->databaseMode();
}

QList<int> TpopupInfo1::chosenReports() const
{
    return reportChooserCard_->tickedReports();
}

void TpopupInfo1::showEvent(QShowEvent* event)
{
    // The hint follows the language at every showing.
    exitPopupAct_->setToolTip(seams_.strings.S(Text::Hide));
    QDialog::showEvent(event);
}

// Rejects, so the exit action ends exec() just as Cancel does.
void TpopupInfo1::exitPopupActExecute()
{
    reject();
}
