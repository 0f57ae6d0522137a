// The main window's extraction commands: one thumbnail into a folder, the ticked ones with an index
// page, and one thumbnail handed to another program through a temporary file.
#include "base/text_ids.h"
#include "ui/main/thumbsDbEngine1.h"

#include "base/batch_runner.h"
#include "base/busy_state.h"
#include "base/thumb_list.h"
#include "export/extraction_outcome.h"
#include "export/htmlCreator.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "platform/special_folders.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_pages.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/main/wait_card.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

// The items of the thumbnail list and their ticks.
class ThumbListItems final : public BatchItems {
public:
    explicit ThumbListItems(const ThumbList& list) : list_(list) {}
    int count() const override { return list_.count(); }
    bool isTicked(int item) const override { return isItemChecked(list_, item); }

private:
    const ThumbList& list_;
};

// Trims what Windows' own trimming drops: spaces and control characters at both ends.
QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

void TForm1::setupExtraction()
{
    // The display and the extraction of the open cache, as the gallery, the single-thumbnail window
    // and the extraction commands reach them.
    class OpenCacheThumbnails final : public ThumbnailWork {
    public:
        explicit OpenCacheThumbnails(TForm1& window) : window_(window) {}
        void draw(int itemIndex, QImage& target, int sizeIndex) override
        {
            if (window_.openCache())
                showThumbnail(*window_.openCache(), *window_.displayImages_, target, QStringLiteral("galleryCell"),
                              itemIndex, sizeIndex);
        }
        QString extract(int itemIndex, const QString& folder, int sizeIndex) override
        {
            return window_.openCache() ? extract::extractListItem(*window_.openCache(), itemIndex, folder, sizeIndex)
                                       : QString();
        }

    private:
        TForm1& window_;
    };
    ownThumbnails_ = std::make_unique<OpenCacheThumbnails>(*this);
    thumbnails_ = ownThumbnails_.get();
    MainActions& a = actions_;
    connect(a.actExtractChecked, &QAction::triggered, this, &TForm1::actExtractCheckedExecute);
    connect(gallery_, &GalleryCard::thumbnailClicked, this, &TForm1::thumbImgClick);
    connect(gallery_, &GalleryCard::commandRequested, this, &TForm1::galleryCommand);

    // A cell command names its thumbnail by the cell it was given from; run from anywhere else these
    // actions have no cell, and say so as they do for an empty one.
    const std::pair<QAction*, GalleryCommand> cellCommands[] = {
        {a.ActionExtractSelected, GalleryCommand::ExtractSelected},
        {a.ActionOpenWith, GalleryCommand::OpenWith},
        {a.ActionOpenViaShell, GalleryCommand::OpenViaShell},
        {a.ActionView, GalleryCommand::View},
        {a.ActionOrigView, GalleryCommand::OrigView},
    };
    for (const auto& [mine, command] : cellCommands)
        connect(mine, &QAction::triggered, this, [this, command = command] { galleryCommand(command, -1); });
    QList<QAction*> listed{actions_.actExtractChecked};
    for (const auto& [mine, command] : cellCommands)
        listed.append(mine);
    enableWhileListed(listed);
}

void TForm1::enableWhileListed(const QList<QAction*>& commands)
{
    const auto enable = [commands](bool on) {
        for (QAction* command : commands)
            command->setEnabled(on);
    };
    connect(this, &TForm1::listFilled, this, [enable] { enable(true); });
    connect(this, &TForm1::listEmptied, this, [enable] { enable(false); });
    connect(this, &TForm1::cacheClosed, this, [enable] { enable(false); });
}

void TForm1::galleryCommand(GalleryCommand command, int itemIndex)
{
    switch (command) {
    case GalleryCommand::ExtractSelected:
        ActionExtractSelectedExecute(itemIndex);
        return;
    case GalleryCommand::OpenWith:
        ActionOpenWithExecute(itemIndex);
        return;
    case GalleryCommand::OpenViaShell:
        ActionOpenViaShellExecute(itemIndex);
        return;
    case GalleryCommand::View:
        ActionViewExecute(itemIndex);
        return;
    case GalleryCommand::OrigView:
        ActionOrigViewExecute(itemIndex);
        return;
    case GalleryCommand::AddToReport:
        ActionAddSelectedtoReportExecute(itemIndex);
        return;
    case GalleryCommand::SearchThumbnail:
        ActionSearchSelectedThumbnailExecute(itemIndex);
        return;
    case GalleryCommand::CreatePdf:
        stopPageShow();
        if (!cellShowsPicture(itemIndex)) {
            warnNoImage();
            return;
        }
        ActionCreatePDFfromSelectedExecute(itemIndex);
        return;
    default:
        // The picture commands are the gallery's own.
        return;
    }
}

bool TForm1::cellShowsPicture(int itemIndex) const
{
    const TGalleryPage* page = gallery_ ? gallery_->galleryPage() : nullptr;
    if (!page || itemIndex < 0)
        return false;
    for (int cell = 0; cell < page->cellCount(); ++cell)
        if (gallery_->itemIndexOfCell(cell) == itemIndex) {
            const CellPicture* picture = page->findCellImage(cell);
            return picture && picture->hasPicture();
        }
    return false;
}

std::optional<QString> TForm1::chooseOutputFolder()
{
    const std::optional<QString> chosen =
        seams_.dialogs.chooseFolder(strings_.S(Text::SelectOrCreateDestinationFolder), settings_.lastDirOut);
    if (!chosen)
        return std::nullopt;
    const QFileInfo typed(*chosen);
    if (!typed.isDir()) {
        platform::Dialogs& dialogs = seams_.dialogs;
        // A typed path that names a file cannot become the destination; a missing one is created
        // only once the user confirms it.
        if (typed.exists()
            || dialogs.message(platform::MessageKind::Question, strings_.S(Text::SelectOrCreateDestinationFolder),
                               *chosen, {platform::Button::Ok, platform::Button::Cancel})
                != platform::Button::Ok)
            return std::nullopt;
        if (!QDir().mkpath(*chosen)) {
            dialogs.message(platform::MessageKind::Error, strings_.S(Text::FatalError),
                            strings_.S(Text::UnableToCreate) + QStringLiteral(":\n") + *chosen, {platform::Button::Ok});
            return std::nullopt;
        }
    }
    settings_.lastDirOut = platform::includeTrailingBackslash(QDir::toNativeSeparators(*chosen));
    store_.write(SettingName::lastDirOut, settings_.lastDirOut);
    return settings_.lastDirOut;
}

void TForm1::extractThumbnailToFile(int itemIndex, int sizeIndex)
{
    // Without an open cache no cell or window shows a thumbnail to extract.
    if (isBusy() || !openCache_)
        return;
    const std::optional<QString> folder = chooseOutputFolder();
    if (!folder)
        return;
    QString path;
    {
        const BusyScope busy;
        path = thumbnails_->extract(itemIndex, *folder, sizeIndex);
    }
    tellSingleExtraction(seams_.dialogs, seams_.shell, strings_, path, settings_.lastDirOut);
}

void TForm1::ActionExtractSelectedExecute(int itemIndex)
{
    stopPageShow();
    if (!cellShowsPicture(itemIndex)) {
        warnNoImage();
        return;
    }
    extractThumbnailToFile(itemIndex, -1);
}

bool TForm1::startCheckedCommand()
{
    if (isBusy() || !isCardActive(MainCard::gallery) || !openCache_)
        return false;
    stopPageShow();
    return true;
}

BatchResult TForm1::runCheckedBatch(const std::function<std::optional<QString>()>& chooseFolder, BatchStep& step)
{
    const ThumbListItems items(thumbList_);
    return runBatch({items, chooseFolder, *waitCard_, busyState(), mainCardName(MainCard::gallery)}, step);
}

void TForm1::actExtractCheckedExecute()
{
    if (!startCheckedCommand())
        return;
    writtenFiles_.clear();

    // Each ticked thumbnail into the folder; then the index page and the folder, if the user wants them.
    class Extraction final : public BatchStep {
    public:
        explicit Extraction(TForm1& window) : window_(window) {}
        // Each ticked item ends either as a written file for the index page or as a line of the errors list.
        std::optional<WrittenFile> run(int item, const QString& folder) override
        {
            if (!started_) {
                window_.errorList_.clear();
                started_ = true;
            }
            const ExtractionOutcome outcome = extractWithOutcome(
                [&] { return window_.thumbnails_->extract(item, folder, -1); }, window_.openCache(), window_.log());
            if (outcome.path.isEmpty()) {
                if (const TaList* record = window_.thumbList().record(item))
                    window_.errorList_.append(
                        listItemErrorLine(*record, window_.itemDescription(item), outcome, window_.strings()));
                return std::nullopt;
            }
            return WrittenFile{outcome.path, window_.itemDescription(item)};
        }
        void finish(const QString& folder, const std::vector<WrittenFile>& written) override
        {
            window_.writtenFiles_ = written;
            window_.offerIndexPage(folder);
        }

    private:
        TForm1& window_;
        bool started_ = false;
    };

    Extraction extraction(*this);
    const BatchResult result = runCheckedBatch([this] { return chooseOutputFolder(); }, extraction);
    // A run that wrote nothing has no page to offer, but never ends as if it were complete.
    if (result.outcome == BatchOutcome::Ran && result.written.empty()
        && wantsErrorDetails(seams_.dialogs, strings_, errorList_))
        showErrorsCard(Text::ExtractSelected);
}

void TForm1::offerIndexPage(const QString& folder)
{
    platform::Dialogs& dialogs = seams_.dialogs;
    const std::vector<platform::Button> yesNo{platform::Button::Yes, platform::Button::No};
    // A run that left items unwritten never ends as if it were complete.
    const auto offerErrors = [&] {
        if (wantsErrorDetails(dialogs, strings_, errorList_))
            showErrorsCard(Text::ExtractSelected);
    };
    if (writtenFiles_.empty()) {
        offerErrors();
        return;
    }

    if (dialogs.message(platform::MessageKind::Question, strings_.S(Text::Pellucid), strings_.S(Text::RunHTMLFile),
                        yesNo)
        == platform::Button::Yes) {
        indexPage_.reset();
        indexPage_ = std::make_unique<HtmlCreator>(
            HtmlCreator::Environment{writtenFiles_, strings_, *waitCard_, log_, settings_.exeDir},
            openCache_->fileName(), folder);
        const QString page = indexPage_->DoIt();
        if (indexPage_->written() && QFileInfo(page).isFile())
            platform::shellOpenFile(seams_.shell, dialogs, strings_.S(Text::NoProgramCouldBeStartedToOpen), page);
        else
            tellFatalError(dialogs, strings_);
    }
    if (dialogs.message(platform::MessageKind::Question, strings_.S(Text::Pellucid),
                        strings_.S(Text::DoYouWantToOpenDestination), yesNo)
        == platform::Button::Yes)
        platform::shellExplore(seams_.shell, dialogs, strings_.S(Text::NoProgramCouldBeStartedToOpen), folder);
    offerErrors();
}

QString TForm1::itemDescription(int itemIndex) const
{
    const TaList* record = thumbList_.record(itemIndex);
    if (!record)
        return {};
    QString text = record->nameText(strings_.S(Text::NoImage));
    if (!trimControls(record->dateText()).isEmpty())
        text += QStringLiteral(". ") + strings_.S(Text::Modified) + QStringLiteral(": ") + record->dateText();
    return trimControls(text);
}

void TForm1::openThumbnail(int itemIndex, bool chooseProgram)
{
    stopPageShow();
    platform::Dialogs& dialogs = seams_.dialogs;
    if (!cellShowsPicture(itemIndex)) {
        dialogs.message(platform::MessageKind::Information, strings_.S(Text::Pellucid),
                        strings_.S(Text::NoImage) + QLatin1Char('!'), {platform::Button::Ok});
        return;
    }
    if (isBusy())
        return;
    // Only this process's own folder: a shared one would let others read or swap the file.
    const QString tempDir = privateTempDir();
    QString path;
    if (openCache_ && !tempDir.isEmpty()) {
        const BusyScope busy;
        path = thumbnails_->extract(itemIndex, tempDir, -1);
    }
    if (path.isEmpty()) {
        tellFatalError(dialogs, strings_);
        return;
    }
    openTemporaryFile(path, chooseProgram);
}

void TForm1::openTemporaryFile(const QString& path, bool chooseProgram)
{
    if (!QFileInfo(path).isFile())
        return;
    tempFiles_.append(path);
    if (chooseProgram)
        openAsDialog(path);
    else
        platform::shellOpenFile(seams_.shell, seams_.dialogs, strings_.S(Text::NoProgramCouldBeStartedToOpen), path);
}

void TForm1::ActionOpenWithExecute(int itemIndex)
{
    openThumbnail(itemIndex, true);
}

void TForm1::ActionOpenViaShellExecute(int itemIndex)
{
    openThumbnail(itemIndex, false);
}

void TForm1::openAsDialog(const QString& path)
{
    // The path may come from a cache: a file that could run is not offered to a program either.
    platform::shellOpenWith(seams_.shell, seams_.dialogs, strings_.S(Text::NoProgramCouldBeStartedToOpen), path);
}

void TForm1::ActionOrigViewExecute(int itemIndex)
{
    stopPageShow();
    if (!cellShowsPicture(itemIndex)) {
        seams_.dialogs.message(platform::MessageKind::Information, strings_.S(Text::Pellucid),
                               strings_.S(Text::NoImage) + QLatin1Char('!'), {platform::Button::Ok});
        return;
    }
    const TaList* record = thumbList_.record(itemIndex);
    if (record && !record->path().isEmpty() && QFileInfo(record->path()).isFile())
        platform::shellOpenFile(seams_.shell, seams_.dialogs, strings_.S(Text::NoProgramCouldBeStartedToOpen),
                                record->path());
}
