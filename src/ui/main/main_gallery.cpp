// The gallery card in the main window: built once, fed by the window's list and settings, and
// told of every open, close, language change and page-show stop.
#include "ui/main/thumbsDbEngine1.h"

#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_page_bar.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/settings/Demomaker.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// The settings page knows previews only through this small interface.
class GalleryLayoutPreview final : public LayoutPreview {
public:
    // Builds the wrapped preview on the settings page's grid panel, starting from the given rows,
    // columns and panel flags.
    GalleryLayoutPreview(QWidget* gridPanel, int rows, int cols, bool bottom, bool right)
        : preview_(gridPanel, PreviewLayout{rows, cols, bottom, right})
    {}
    void applyPanels(bool bottom, bool right) override { preview_.applyPanels(bottom, right); }
    bool matches(const PreviewLayout& layout) const override { return preview_.matches(layout); }

private:
    TLayoutPreview preview_;
};

} // namespace

// A panel counts as shown unless its setting is exactly "Off": the comparison is case-sensitive,
// so "off" or an empty setting counts as shown.
GalleryLayout TForm1::galleryLayout() const
{
    return {settings_.galleryRows, settings_.galleryCols, settings_.bottomPanelSetting != QStringLiteral("Off"),
            settings_.rightPanelSetting != QStringLiteral("Off")};
}

void TForm1::setupGallery()
{
    // Cells are drawn only while a cache is open; otherwise the target image is left as the
    // gallery passed it.
    gallerySource_ =
        std::make_unique<ListThumbnailSource>(thumbList_, [this](int itemIndex, QImage& target, int sizeIndex) {
            if (openCache_)
                thumbnails_->draw(itemIndex, target, sizeIndex);
        });
    // Busy state, active card and page delay are passed as callbacks, so the card reads their
    // current values each time rather than copies taken here.
    gallery_ = new GalleryCard({*gallerySource_, &thumbList_, strings_, log_, seams_.dialogs,
                                [this] { return isBusy(); }, [this] { return isCardActive(MainCard::gallery); },
                                [this] { return settingsPage_->pageDelay(); }});
    gallery_->setObjectName(QStringLiteral("galleryCardContent"));
    setGalleryWidget(gallery_);
    setPageFocusWidget(gallery_->smallTrackBar());

    connect(gallery_, &GalleryCard::activateRequested, this, [this] { setActiveCard(MainCard::gallery); });
    // The layout is applied before the gallery is built, so rows, columns and panels match the
    // settings when the list fills.
    connect(this, &TForm1::listFilled, gallery_, [this] {
        gallery_->setLayoutSettings(galleryLayout());
        gallery_->setupGallery(openCache_ ? openCache_->fileName() : QString(),
                               openCache_ ? openCache_->generation() : FileGeneration::none);
    });
    // Emptying the list and closing the cache both close the gallery, while clearing the list
    // takes its own path.
    connect(this, &TForm1::listEmptied, gallery_, &GalleryCard::closeGallery);
    connect(this, &TForm1::cacheClosed, gallery_, &GalleryCard::closeGallery);
    connect(this, &TForm1::listCleared, gallery_, &GalleryCard::listCleared);
    connect(this, &TForm1::languageApplied, gallery_, &GalleryCard::applyLanguage);
    connect(this, &TForm1::pageShowStopRequested, gallery_, &GalleryCard::pageShowOffActExecute);

    // The side menu's selection and paging actions act on the gallery.
    const MainActions& a = actions_;
    const GalleryCard::Actions& g = gallery_->actions();
    // Each pair links a side-menu action to the gallery action it stands for.
    const std::pair<QAction*, QAction*> forwarded[] = {
        {a.actCheckAll, g.actCheckAll},
        {a.actUnCheckAll, g.actUnCheckAll},
        {a.actInvertCheck, g.actInvertCheck},
        {a.actCheckAllonPage, g.actCheckAllonPage},
        {a.actUnCheckAllonPage, g.actUnCheckAllonPage},
        {a.actInvertCheckonPage, g.actInvertCheckonPage},
        {a.prevPageAct, g.prevPageAct},
        {a.nextPageAct, g.nextPageAct},
        {a.pageShowOnAct, g.pageShowOnAct},
        {a.pageShowOffAct, g.pageShowOffAct},
    };
    // Triggering the side-menu action fires the gallery's action, so both paths run the same code.
    for (const auto& [mine, theirs] : forwarded)
        connect(mine, &QAction::triggered, theirs, &QAction::trigger);
    // The array is captured by value, so the lambda still holds the action pointers after
    // setupGallery returns.
    const auto enableSelection = [this, forwarded](bool on) {
        for (const auto& [mine, theirs] : forwarded)
            mine->setEnabled(on);
    };
    // The forwarded actions are enabled only between a filled list and the next emptied list or
    // closed cache.
    connect(this, &TForm1::listFilled, this, [enableSelection] { enableSelection(true); });
    connect(this, &TForm1::listEmptied, this, [enableSelection] { enableSelection(false); });
    connect(this, &TForm1::cacheClosed, this, [enableSelection] { enableSelection(false); });

    // The navigation tool bar holds every command the help page lists for it: the source file's
    // details (resting until its window exists) and the exit.
    QToolBar* bar = gallery_->navigationBar();
    // Inserted before the previous-page action, the file-info command leads the paging group, and
    // exit goes last.
    bar->insertAction(g.prevPageAct, a.fileInfoAct);
    bar->addAction(a.exitAct);
    // The help page maps the cells' pop-up menu as the gallery builds it.
    mapSources_.galleryPopupActions = [this] {
        QList<QAction*> actions;
        for (QAction* action : gallery_->imgPopupMenu()->actions())
            if (!action->isSeparator())
                actions.append(action);
        return actions;
    };

    // Each preview the settings page asks for gets a fresh wrapper on the grid panel it names.
    settingsPage_->setLayoutPreviewFactory([](QWidget* gridPanel, int rows, int cols, bool bottom, bool right) {
        return std::make_unique<GalleryLayoutPreview>(gridPanel, rows, cols, bottom, right);
    });
    // The two ints are ignored: the layout is re-read from the window's settings.
    connect(settingsPage_, &SettingsPage::layoutChanged, this,
            [this](int, int) { gallery_->setLayoutSettings(galleryLayout()); });
}
