// What the single-thumbnail window shows of its current item: the picture at the size chosen, the
// size chooser, the caption and the details tree.
#include "ui/thumbview/thumbView.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "opencache/thumbCache.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/thumbnail_source.h"
#include "ui/thumbview/thumbView_details.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Each size option gets this many pixels of chooser width. kChooserMargin is added once to the
// title's width and once more to the whole chooser.
constexpr int kChooserColumnWidth = 100;
constexpr int kChooserMargin = 25;
constexpr int kMustIndexLine = 512;
constexpr int kNoImageText = Text::NoImage;

} // namespace

// Does nothing without an open cache, so the window keeps what it showed. Otherwise it draws
// currentIndex_ at sizeIndex, rebuilds the size chooser, then fills the caption and the details
// tree.
void TthumbView1::showCurrentItem(int sizeIndex)
{
    TthumbCache* cache = host_.openCache ? host_.openCache() : nullptr;
    if (!cache)
        return;
    // An index left over from a longer list names nothing: the window shows nothing for it.
    const bool listed = currentIndex_ >= 0 && currentIndex_ < host_.source.count();
    QImage picture;
    if (listed)
        host_.source.draw(currentIndex_, picture, sizeIndex);
    thumbImage_->setPicture(picture);
    // Only a listed item gets the "no image" text, so an unlisted index leaves a blank panel with
    // no message.
    thumbImage_->setEmptyText(listed ? host_.strings.S(kNoImageText) : QString());
    if (listed)
        fillSizesRadioGroup(currentIndex_);
    else
        sizesChooserAct_->setVisible(false);

    // The source's turn is applied after setPicture, so it acts on the picture just drawn, and
    // settlePicture then places the turned result.
    if (listed)
        thumbImage_->turn(host_.source.angle(currentIndex_));
    settlePicture();

    // The tree is cleared before the early return, so an unlisted index never keeps the previous
    // item's details.
    ThumbDetailsTreeView_->clear();
    if (!listed)
        return;
    // The details are given the size of the picture the image widget now holds.
    const ThumbnailDetails details = host_.source.details(currentIndex_, thumbImage_->picture().size());
    // The caption counts from 1: index 0 is captioned "1. name".
    setCaption(QString::number(currentIndex_ + 1) + QStringLiteral(". ") + details.name);
    showDetailGroups(*ThumbDetailsTreeView_, details.groups);
}

// Places the picture. While a slide show runs with a partly filled progress bar, the bar is driven
// to its maximum and then back to 0 for the new picture.
void TthumbView1::settlePicture()
{
    placeImage();
    if (slideShowTimer_.isActive() && slideShowProgressBar_->value() > 0) {
        slideShowProgressBar_->setValue(slideShowProgressBar_->maximum());
        slideShowProgressBar_->setValue(0);
    }
}

void TthumbView1::setCaption(const QString& tail)
{
    setWindowTitle(host_.strings.S(Text::Thumbnail) + QStringLiteral(" # ") + tail);
}

void TthumbView1::fillSizesRadioGroup(int itemIndex)
{
    // The flag stays false while the buttons are torn down, rebuilt and checked, and becomes true
    // only once the chooser is complete.
    sizesClickAttached_ = false;
    // The hook runs for this item before the cache's size list is read below.
    if (host_.listEntrySizes)
        host_.listEntrySizes(itemIndex);
    TthumbCache* cache = host_.openCache ? host_.openCache() : nullptr;
    if (!cache || cache->sizeList.isEmpty()) {
        sizesChooserAct_->setVisible(false);
        return;
    }
    sizesChooserAct_->setVisible(true);
    // Old buttons are removed and deleted, so the new ids restart at 0 and match the size list's
    // line positions.
    for (QAbstractButton* button : sizesButtons_->buttons()) {
        sizesButtons_->removeButton(button);
        delete button;
    }
    sizesRadioGroup_->setTitle(host_.strings.S(Text::MaximumSizesAvailable));
    const SizeChoices choices = sizeChoices(cache->sizeList, cache->chosenSizeIndex);
    const int columns = static_cast<int>(choices.captions.size());
    // Wide enough for its title too: a chooser of one or two sizes would cut it.
    const int titleWidth = sizesRadioGroup_->fontMetrics().horizontalAdvance(sizesRadioGroup_->title());
    // For example, three sizes and a 180-pixel title give max(300, 205) + 25 = 325 pixels.
    sizesRadioGroup_->setFixedWidth(std::max(columns * kChooserColumnWidth, titleWidth + kChooserMargin)
                                    + kChooserMargin);
    for (int i = 0; i < columns; ++i) {
        auto* button = new QRadioButton(choices.captions.at(i), sizesRadioGroup_);
        // The button id is the line number in the size list, so checkedId() can be turned back
        // into a size index by sizeIndexOfLine.
        sizesButtons_->addButton(button, i);
        sizesRadioGroup_->layout()->addWidget(button);
        button->installEventFilter(this);
    }
    // With selected at -1 nothing is checked, and sizesSelected() then returns -1.
    if (choices.selected >= 0) {
        sizesButtons_->button(choices.selected)->setChecked(true);
    }
    sizesClickAttached_ = true;
}

int TthumbView1::sizesSelected() const
{
    return sizesButtons_->checkedId();
}

QStringList TthumbView1::sizesItems() const
{
    QStringList items;
    for (QAbstractButton* button : sizesButtons_->buttons())
        items.append(button->text());
    return items;
}

// Returns -1 without a cache or size list. It also logs and returns -1 when no button is checked
// or the checked line's name is no number.
int TthumbView1::getMustIndex()
{
    TthumbCache* cache = host_.openCache ? host_.openCache() : nullptr;
    if (!cache || cache->sizeList.isEmpty())
        return -1;
    if (const std::optional<int> index = sizeIndexOfLine(cache->sizeList, sizesSelected()))
        return *index;
    logError(host_.log,
             formatErrorMessage(ErrorTag::caughtUnknown, QStringLiteral("thumbView"), kMustIndexLine,
                                QStringLiteral("getMustIndex")),
             LogCode::caught, cache->fileName());
    return -1;
}
