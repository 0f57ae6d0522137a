// The main window's PDF commands: the start every PDF command shares (the report window's too), a
// document of one listed thumbnail and one of the ticked thumbnails. The listed thumbnails are handed
// to the maker as report rows with the fields an add to a report would store, so that a document of
// the open cache reads like a document of a report made from it.
#include "ui/main/thumbsDbEngine1.h"

#include "base/batch_runner.h"
#include "base/busy_state.h"
#include "base/text_ids.h"
#include "export/extraction_outcome.h"
#include "export/pdf/pdfMaker.h"
#include "export/pdf/report_fields.h"
#include "export/report_rows.h"
#include "extract/extraction_batch.h"
#include "opencache/thumbCache.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "report_store/cache_item_adder.h"
#include "report_store/recordset.h"
#include "report_store/store_files.h"
#include "ui/main/wait_card.h"
#include "ui/options/popupInfo1.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

constexpr int kOpenCacheSourceId = 1;

// Listed thumbnails as the rows of a report: one content row per item, numbered in the order added,
// and one source row for the open cache.
class ListedRows {
public:
    explicit ListedRows(TthumbCache& cache) : cache_(cache)
    {
        report_store::SourceRow source = report_store::sourceCacheFileOf(cache);
        source.Id = kOpenCacheSourceId;
        rows.sources.push_back(storedSourceRow(source));
    }

    // A row for list item n; an item the add would refuse keeps its row with empty fields, so that
    // the document still says what became of it.
    int add(int itemIndex)
    {
        const int id = int(itemOfRow_.size()) + 1;
        itemOfRow_[id] = itemIndex;
        const std::optional<report_store::CacheItem> item =
            report_store::readCacheItem(cache_, itemIndex, nullptr, &batch_);
        report_store::ContentRow row = item ? storedContentRow(item->fields) : report_store::ContentRow();
        row.Id = id;
        row.originalThumbsDbId = kOpenCacheSourceId;
        rows.content.push_back(std::move(row));
        return id;
    }

    int itemOf(const report_store::ContentRow& row) const
    {
        const auto found = itemOfRow_.find(row.Id);
        return found == itemOfRow_.end() ? -1 : found->second;
    }

    // The entry and source records of one row, as a report's row gives them.
    void records(int id, TcontentRec& entry, TsourceFileRec& source)
    {
        for (const report_store::ContentRow& row : rows.content)
            if (row.Id == id) {
                readThumbRecord(entry, row);
                break;
            }
        readSourceById(rows, kOpenCacheSourceId, source);
    }

    ReportRows rows;

private:
    TthumbCache& cache_;
    // One document reads many items of one cache: its size files are probed and its files opened once.
    extract::ExtractionBatch batch_;
    std::map<int, int> itemOfRow_;
};

} // namespace

void TForm1::setupPdfCommands()
{
    pdfMaker_ = std::make_unique<PdfMaker>(PdfMaker::Services{strings_, seams_.dialogs, seams_.shell, log_});
    MainActions& a = actions_;
    connect(a.act2PDFChecked, &QAction::triggered, this, &TForm1::act2PDFCheckedExecute);
    connect(a.ActionCreatePDFfromSelected, &QAction::triggered, this,
            [this] { galleryCommand(GalleryCommand::CreatePdf, -1); });
    enableWhileListed({actions_.act2PDFChecked, actions_.ActionCreatePDFfromSelected});
}

std::optional<QString> TForm1::choosePdfFolder()
{
    if (!settings_.lastPdfDir.isEmpty() && !QFileInfo(settings_.lastPdfDir).isDir())
        settings_.lastPdfDir.clear();
    const std::optional<QString> chosen =
        seams_.dialogs.chooseFolder(strings_.S(Text::SelectOrCreateDestinationFolder), settings_.lastPdfDir);
    if (!chosen)
        return std::nullopt;
    settings_.lastPdfDir = platform::includeTrailingBackslash(QDir::toNativeSeparators(*chosen));
    return settings_.lastPdfDir;
}

bool TForm1::beginPdfCommand(bool databaseMode, const QString& title, const QString& subject)
{
    // One document at a time: a command that comes while one is being made is refused.
    if (!pdfMaker_ || pdfMaker_->documentOpen() || !options_ || !choosePdfFolder())
        return false;
    options_->showPdfSetup(databaseMode);
    options_->setPdfDocumentTexts(title, subject);
    // Cancelled, the folder stays the one offered next, but nothing is stored.
    if (options_->exec() != QDialog::Accepted)
        return false;
    store_.write(SettingName::lastPdfDir, settings_.lastPdfDir);
    return pdfMaker_->setUp(settings_.lastPdfDir, options_->pdfSetup());
}

QString TForm1::makeOneThumbnailPdf(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                    QByteArrayView stored)
{
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        pdfImage_ = QImage();
        warnNoImage();
        return {};
    }
    pdfImage_ = picture;
    if (pdfMaker_->setup().kind != 0)
        return pdfMaker_->makeCurrentPdfWithComment(pdfImage_, source, entry, stored);
    return pdfMaker_->makeCurrentPdfWithInfo(pdfImage_, source, entry, stored);
}

QString TForm1::makeRowsPdf(ReportRows& rows, const ExportProgress& progress)
{
    const PdfSetup& setup = pdfMaker_->setup();
    if (setup.kind == 0)
        return pdfMaker_->makePdfWithInfo(rows, errorList_, progress);
    return pdfMaker_->makePdfGrid(setup.kind, setup.perRow, rows, errorList_, progress);
}

void TForm1::ActionCreatePDFfromSelectedExecute(int itemIndex)
{
    stopPageShow();
    if (isBusy() || !openCache_ || !thumbList_.record(itemIndex))
        return;
    if (!beginPdfCommand(false, QFileInfo(openCache_->fileName()).fileName(), {}))
        return;
    QImage picture;
    thumbnails_->draw(itemIndex, picture, -1);
    ListedRows rows(*openCache_);
    TcontentRec entry;
    TsourceFileRec source;
    rows.records(rows.add(itemIndex), entry, source);
    makeOneThumbnailPdf(picture, source, entry);
}

void TForm1::act2PDFCheckedExecute()
{
    if (!startCheckedCommand())
        return;

    // The folder of a PDF command is chosen with its set-up card: one answer for both.
    const auto start = [this]() -> std::optional<QString> {
        if (!beginPdfCommand(true, QFileInfo(openCache_->fileName()).fileName(), {}))
            return std::nullopt;
        return settings_.lastPdfDir;
    };
    // Each ticked thumbnail becomes a row; the document is made from the rows once they are all there.
    class Gathering final : public BatchStep {
    public:
        explicit Gathering(ListedRows& rows) : rows_(rows) {}
        std::optional<WrittenFile> run(int item, const QString&) override
        {
            rows_.add(item);
            return std::nullopt;
        }
        void finish(const QString&, const std::vector<WrittenFile>&) override {}

    private:
        ListedRows& rows_;
    };

    ListedRows listed(*openCache_);
    Gathering gathering(listed);
    const BatchResult batch = runCheckedBatch(start, gathering);
    if (batch.outcome != BatchOutcome::Ran)
        return;

    // The display refuses to draw while the program is busy, so the document is made outside the
    // batch. Its progress card lets events through: should the user close or replace the cache
    // meanwhile, the rest of the rows have no picture rather than another cache's.
    const TthumbCache* documented = openCache_.get();
    ReportRows& rows = listed.rows;
    rows.readPicture = [this, &listed, documented](const report_store::ContentRow& row) {
        QImage picture;
        const int item = listed.itemOf(row);
        if (item >= 0 && openCache_ && openCache_.get() == documented)
            thumbnails_->draw(item, picture, -1);
        return picture;
    };
    rows.describeRow = [this, &listed](const report_store::ContentRow& row) {
        return itemDescription(listed.itemOf(row));
    };
    ExportProgress progress;
    progress.show = [this](const QString& text, qint64 current, qint64 total) {
        showProgress(current == total ? mainCardName(MainCard::gallery) : text, current, total);
    };
    makeRowsPdf(rows, progress);
    if (wantsErrorDetails(seams_.dialogs, strings_, errorList_))
        showErrorsCard(Text::ExtractSelectedThumbnailsIntoPDFFile);
}
