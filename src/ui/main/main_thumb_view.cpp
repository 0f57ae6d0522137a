// The single-thumbnail window as the main window opens it: from a click on a gallery picture or a
// cell's view command, and unshown for the help page's program map.
#include "ui/main/thumbsDbEngine1.h"

#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "thumbcache/index_version.h"
#include "thumbcache/size_rank.h"
#include "ui/gallery/gallery_card.h"
#include "ui/main/extraction_outcome.h"
#include "ui/main/thumbView.h"
#include "ui/settings/help_page.h"

#include <memory>

ThumbViewHost TForm1::thumbViewHost()
{
    return {thumbCacheListView,
            HintsList,
            log,
            [this] { return thumbCache.get(); },
            [this](int itemIndex, QImage& target, int sizeIndex) {
                // Drawn as "thumbImage", the cache keeps what the drawing found for the details tree.
                if (thumbCache)
                    showThumbnail(*thumbCache, *displayImages_, target, TthumbCache::thumbImageName, itemIndex,
                                  sizeIndex);
            },
            [this](int itemIndex) {
                if (thumbCache)
                    listEntrySizes(thumbCache->sizeList, thumbCacheListView, itemIndex,
                                   indexVersionFor(thumbCache->fileTypeCode(), thumbCache->versionByte()),
                                   thumbCache->fileName());
            },
            [this](int itemIndex, int sizeIndex) { extractThumbnailToFile(itemIndex, sizeIndex); },
            [this] { return settingsPage_->slideDelay(); },
            [this] { actHelpOnlineExecute(); },
            [this] { return geometry(); },
            thumbViewIndex,
            [this](int itemIndex) {
                ExtractionOutcome nothing;
                nothing.noImage = true;
                ErrorList = QStringList{extractionErrorLine(itemDescription(itemIndex), nothing, HintsList)};
                if (wantsErrorDetails(seams_.dialogs, HintsList, ErrorList))
                    showErrorsCard();
            },
            [this](GalleryCommand command, int itemIndex, bool pictureShown) {
                if (!pictureShown)
                    warnNoImage();
                else
                    galleryCommand(command, itemIndex);
            }};
}

void TForm1::setupThumbView()
{
    // The program map reads the window's hints from an unshown window. Its actions are read while the
    // map is built, so the window lives until the next map replaces it or the main window goes.
    auto mapWindow = std::make_shared<std::unique_ptr<TthumbView1>>();
    mapSources_.thumbView = [this, mapWindow]() -> std::optional<ThumbViewMapTexts> {
        ThumbViewHost host = thumbViewHost();
        host.openCache = [] { return static_cast<TthumbCache*>(nullptr); }; // nothing to draw for a map
        mapWindow->reset();
        *mapWindow = std::make_unique<TthumbView1>(std::move(host), QStringLiteral("main"));
        (*mapWindow)->applyLanguage();
        return (*mapWindow)->mapTexts();
    };
}

void TForm1::thumbImgClick(int itemIndex)
{
    if (isBusy() || thumbView1)
        return;
    thumbViewIndex = itemIndex;
    if (itemIndex < 0)
        return;
    stopPageShow();
    TthumbView1 view(thumbViewHost(), QStringLiteral("main"), this);
    thumbView1 = &view;
    view.exec();
    thumbView1 = nullptr;

    // The gallery follows to the page of the thumbnail the window ended on.
    const int perPage = gallery_->paging().cellsPerPage();
    if (view.currentIndex() != thumbViewIndex && perPage > 0) {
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
