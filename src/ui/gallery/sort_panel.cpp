#include "ui/gallery/sort_panel.h"

#include "base/guarded.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kColumnClickHandlerLine = 2968;

// A bent arrow: down and green for ascending, up and blue for descending.
QIcon arrowIcon(bool ascending)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ascending ? QColor(0, 150, 60) : QColor(20, 100, 190);
    painter.setPen(QPen(colour, 2));
    QPainterPath shaft;
    if (ascending) {
        shaft.moveTo(13, 2);
        shaft.quadTo(6, 2, 6, 10);
    } else {
        shaft.moveTo(13, 14);
        shaft.quadTo(6, 14, 6, 6);
    }
    painter.drawPath(shaft);
    QPainterPath head;
    if (ascending) {
        head.moveTo(2, 9);
        head.lineTo(10, 9);
        head.lineTo(6, 15);
    } else {
        head.moveTo(2, 7);
        head.lineTo(10, 7);
        head.lineTo(6, 1);
    }
    head.closeSubpath();
    painter.fillPath(head, colour);
    return QIcon(pixmap);
}

} // namespace

SortPanel::SortPanel(ThumbList& list, const StringTable& strings, LogSink& log, std::function<bool()> busy,
                     QWidget* parent)
    : QWidget(parent), list_(list), strings_(strings), log_(log), label_(new QLabel(this)), combo_(new QComboBox(this)),
      busy_(std::move(busy))
{
    setObjectName(QStringLiteral("sortPanel"));
    setFocusPolicy(Qt::StrongFocus);
    label_->setObjectName(QStringLiteral("sortLabel"));
    combo_->setObjectName(QStringLiteral("sortCombEx"));
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    arrows_[0] = arrowIcon(true);
    arrows_[1] = arrowIcon(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(label_);
    row->addWidget(combo_, 1);
    label_->setText(strings_.S(Text::SortBy));
    // Only the user's choices sort; filling and emptying the box select entries without a signal.
    connect(combo_, &QComboBox::activated, this, &SortPanel::sortCombExChange);
}

void SortPanel::fillSortCombo(FileGeneration generation)
{
    clearSortCombo();
    generation_ = generation;
    entries_ = sortEntries(strings_, generation);
    for (size_t row = 0; row < entries_.size(); ++row) {
        images_.push_back(row == 0 ? 0 : -1);
        combo_->addItem(entries_[row].caption, entries_[row].column);
        setEntryImage(static_cast<int>(row), images_.back());
    }
    combo_->setCurrentIndex(0);
    currentRow_ = combo_->currentIndex();
    state_ = SortState{0, true};
}

void SortPanel::clearSortCombo()
{
    combo_->clear();
    entries_.clear();
    images_.clear();
    currentRow_ = -1;
}

void SortPanel::refreshSortCaptions()
{
    label_->setText(strings_.S(Text::SortBy));
    for (size_t row = 0; row < entries_.size(); ++row) {
        const QString caption = getSortCaption(strings_, generation_, entries_[row].column);
        if (caption.isEmpty())
            continue;
        entries_[row].caption = caption;
        combo_->setItemText(static_cast<int>(row), caption);
    }
}

void SortPanel::setEntryImage(int row, int image)
{
    images_.at(static_cast<size_t>(row)) = image;
    combo_->setItemIcon(row, image == 0 || image == 1 ? arrows_[image] : QIcon());
}

void SortPanel::sortCombExChange(int row)
{
    if (entries_.empty() || row < 0 || row >= entryCount())
        return;
    if (busy_ && busy_()) {
        combo_->setCurrentIndex(currentRow_);
        return;
    }
    const int turned = entryImage(row) == 0 ? 1 : 0;
    for (int other = 0; other < entryCount(); ++other)
        setEntryImage(other, other == row ? turned : -1);
    combo_->setCurrentIndex(row);
    currentRow_ = row;
    thumbCacheListViewColumnClick(entry(row).column);
    emit sorted();
    setFocus();
}

void SortPanel::thumbCacheListViewColumnClick(int column)
{
    if (list_.isEmpty())
        return;
    const HandlerSite site{log_, QString(), QStringLiteral("thumbsDbEngine1"), kColumnClickHandlerLine,
                           QStringLiteral("thumbCacheListViewColumnClick")};
    guardedVoid(site, [&] {
        const WaitCursor wait;
        state_.choose(column);
        sortThumbList(list_, generation_, state_.column, state_.ascending);
    });
}
