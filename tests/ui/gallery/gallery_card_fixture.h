#pragma once

#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "platform/dialogs.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_card.h"
#include "ui/gallery/gallery_marks.h"
#include "ui/gallery/gallery_page_bar.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/list_thumbnail_source.h"

#include "gallery_fixtures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

// A gallery card over a synthetic list, drawn by the fake drawer, with scripted dialogs.
class GalleryCardTest : public testing::Test {
protected:
    GalleryCardTest()
    {
        makeCard(drawer.drawer(), [this] { return busy; }, [this] { return active; }, [this] { return pageDelay; });
        card->resize(1000, 700);
    }

    // A card over the list, drawn by `draw`.
    void makeCard(ThumbnailDrawer draw, std::function<bool()> isBusy, std::function<bool()> isActive,
                  std::function<int()> delay)
    {
        card.reset();
        source = std::make_unique<ListThumbnailSource>(list, std::move(draw));
        card = std::make_unique<GalleryCard>(GalleryServices{*source, &list, strings, log, dialogs, std::move(isBusy),
                                                             std::move(isActive), std::move(delay)});
    }

    void open(int items, const GalleryLayout& layout = {5, 10, true, true},
              FileGeneration generation = FileGeneration::win7Cache)
    {
        gallery_fixtures::fillList(list, items);
        card->setLayoutSettings(layout);
        card->setupGallery(QStringLiteral("/evidence/thumbcache_idx.db"), generation);
    }

    TGalleryPage& page() { return *card->galleryPage(); }
    CellPicture& picture(int cell) { return *page().findCellImage(cell); }
    // The item a cell's picture was drawn for, -1 when it is empty.
    int drawnItem(int cell) { return gallery_fixtures::FakeDrawer::itemOf(picture(cell).picture()); }
    bool cellShown(int cell) { return !page().cellPanel(cell)->isHidden(); }
    bool checkMarked(int cell) { return page().findCellCheckImage(cell)->picture() == checkMarkPicture(true); }

    // A key pressed on the page bar; true when the gallery took it: the bar's own key handling, which
    // moves the bar through a slider action or ignores keys it has no use for, never ran.
    bool pressKey(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        bool barActed = false;
        const QMetaObject::Connection watch = QObject::connect(card->smallTrackBar(), &QAbstractSlider::actionTriggered,
                                                               [&barActed] { barActed = true; });
        QCoreApplication::sendEvent(card->smallTrackBar(), &press);
        QObject::disconnect(watch);
        return press.isAccepted() && !barActed;
    }

    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    platform::ScriptedDialogs dialogs;
    gallery_fixtures::FakeDrawer drawer;
    bool busy = false;
    bool active = true;
    int pageDelay = 5;
    std::unique_ptr<ListThumbnailSource> source;
    std::unique_ptr<GalleryCard> card;
};
