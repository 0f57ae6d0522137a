// The single-thumbnail window as the main window opens it: from a click on a gallery picture or a
// cell's view command, and unshown for the help page's program map.
#include "ui/main/thumbsDbEngine1.h"

#include "base/generation.h"
#include "base/text_ids.h"
#include "export/extraction_outcome.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "thumbcache/size_rank.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/settings/help_page.h"
#include "ui/thumbview/thumbView.h"

#include <memory>

ThumbViewHost TForm1::thumbViewHost(int startIndex)
{
    return {*thumbViewSource_,
            strings_,
            log_,
            [this] { return openCache_.get(); },
            [this](int itemIndex) {
                if (openCache_)
                    listEntrySizes(openCache_->sizeList, thumbList_, itemIndex,
                                   indexLayoutOf(openCache_->listedGeneration()), openCache_->fileName());
            },
            [this](int itemIndex, int sizeIndex) { extractThumbnailToFile(itemIndex, sizeIndex); },
            [this] { return settingsPage_->slideDelay(); },
            [this] { actHelpOnlineExecute(); },
            [this] { return geometry(); },
            startIndex,
            [this](int itemIndex) {
                ExtractionOutcome nothing;
                nothing.noImage = true;
                const TaList* record = thumbList_.record(itemIndex);
                const QString described = itemDescription(itemIndex);
                errorList_ = QStringList{extractionErrorLine(
                    record ? listItemName(*record, described, strings_) : described, nothing, strings_)};
                if (wantsErrorDetails(seams_.dialogs, strings_, errorList_))
                    showErrorsCard(Text::ExtractCurrentThumbnail);
            },
            [this](int itemIndex) { ActionCreatePDFfromSelectedExecute(itemIndex); },
            {},
            [this](GalleryCommand command, int itemIndex, bool pictureShown) {
                if (!pictureShown)
                    warnNoImage();
                else
                    galleryCommand(command, itemIndex);
            }};
}

void TForm1::setupThumbView()
{
    thumbViewSource_ = std::make_unique<ListThumbnailSource>(
        thumbList_,
        [this](int itemIndex, QImage& target, int sizeIndex) {
            // Drawn as "thumbImage", the cache keeps what the drawing found for the details tree.
            if (openCache_)
                showThumbnail(*openCache_, *displayImages_, target, TthumbCache::thumbImageName, itemIndex, sizeIndex);
        },
        &strings_,
        [this] {
            return openCache_
                ? LastDrawing{openCache_->generation(), openCache_->thumbInfo.get(), openCache_->entryIdentifierText}
                : LastDrawing{};
        });
    // The program map reads the window's hints from an unshown window. Its actions are read while the
    // map is built, so the window lives until the next map replaces it or the main window goes.
    auto mapWindow = std::make_shared<std::unique_ptr<TthumbView1>>();
    mapSources_.thumbView = [this, mapWindow]() -> std::optional<ThumbViewMapTexts> {
        ThumbViewHost host = thumbViewHost(0);
        host.openCache = [] { return static_cast<TthumbCache*>(nullptr); }; // nothing to draw for a map
        mapWindow->reset();
        *mapWindow = std::make_unique<TthumbView1>(std::move(host), ThumbViewMode::main);
        (*mapWindow)->applyLanguage();
        return (*mapWindow)->mapTexts();
    };
}

void TForm1::thumbImgClick(int itemIndex)
{
    if (isBusy() || thumbView_)
        return;
    thumbViewIndex_ = itemIndex;
    if (itemIndex < 0)
        return;
    stopPageShow();
    TthumbView1 view(thumbViewHost(itemIndex), ThumbViewMode::main, this);
    thumbView_ = &view;
    view.exec();
    thumbView_ = nullptr;

    // The gallery follows to the page of the thumbnail the window ended on.
    const int perPage = gallery_->paging().cellsPerPage();
    if (view.currentIndex() != thumbViewIndex_ && perPage > 0) {
        const int page = view.currentIndex() / perPage + 1;
        if (gallery_->shownPage() != page)
            gallery_->showPage(page);
    }
}

void TForm1::ActionViewExecute(int itemIndex)
{
    stopPageShow();
    // Without a cell there is no thumbnail to show, and no message either.
    if (itemIndex >= 0)
        thumbImgClick(itemIndex);
}
