#include "base/thumb_list.h"

#include <algorithm>
#include <ostream>

SubItemTexts::SubItemTexts(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    d_ = new Shared;
    d_->texts = texts;
}

void SubItemTexts::append(const QString& text)
{
    if (!d_)
        d_ = new Shared;
    d_.detach();
    d_->texts.append(text);
}

void PrintTo(const SubItemTexts& texts, std::ostream* out)
{
    *out << '{' << texts.join(QLatin1Char('|')).toStdString() << '}';
}

QString ThumbListItem::subItem(int column) const
{
    // The date column of a Vista index entry is its time stamp's date: made here, it costs no text and
    // no list of its own for each of a million entries.
    if (column == 1 && record && record->listsDateColumn())
        return record->dateText();
    return storedTexts.value(column);
}

QStringList ThumbListItem::subItemTexts() const
{
    QStringList texts = storedTexts.toList();
    if (texts.size() > 1)
        texts[1] = subItem(1);
    return texts;
}

QString ThumbList::fullText(const QString& listed, const QString& unread, qint64 at) const
{
    return QStringLiteral("listing stopped at %1 %2, the most one listing holds; the %3 from offset %4 on were not "
                          "listed")
        .arg(count())
        .arg(listed, unread)
        .arg(at);
}

TaList* ThumbList::record(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    return items_[static_cast<size_t>(index)].record.get();
}

const TaList* ThumbList::record(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return items_[static_cast<size_t>(index)].record.get();
}

ThumbListItem& ThumbList::add(std::unique_ptr<TaList> record, SubItemTexts subItems)
{
    items_.push_back(ThumbListItem{std::move(record), std::move(subItems)});
    return items_.back();
}

void ThumbList::reserve(int items)
{
    if (items > 0)
        items_.reserve(static_cast<size_t>(std::min(items, ceiling_)));
}

void ThumbList::clear()
{
    items_.clear();
    hint.clear();
    if (onChanged)
        onChanged();
}

void ThumbList::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    items_.erase(items_.begin() + index);
}

void ThumbList::endUpdate()
{
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0 && onChanged)
        onChanged();
}

void ThumbList::sort(const std::function<bool(const ThumbListItem&, const ThumbListItem&)>& less)
{
    std::stable_sort(items_.begin(), items_.end(), less);
}

bool ThumbList::arrange(std::span<const int> order)
{
    if (order.size() != items_.size())
        return false;
    std::vector<bool> named(items_.size(), false);
    for (const int index : order) {
        if (index < 0 || index >= count() || named[static_cast<size_t>(index)])
            return false;
        named[static_cast<size_t>(index)] = true;
    }
    // Each cycle of the permutation is moved round in place: a list of a million items needs no second
    // list beside it. The items a cycle reaches lie all over the list, so the one some steps further
    // along the cycle is asked for early; the steps themselves are in `order`, which stays near.
    constexpr int kAhead = 8;
    std::vector<bool> placed(items_.size(), false);
    for (size_t start = 0; start < items_.size(); ++start) {
        if (placed[start])
            continue;
        ThumbListItem held = std::move(items_[start]);
        size_t ahead = start;
        for (int step = 0; step < kAhead; ++step)
            ahead = static_cast<size_t>(order[ahead]);
        for (size_t at = start;;) {
            placed[at] = true;
            const auto from = static_cast<size_t>(order[at]);
            if (from == start) {
                items_[at] = std::move(held);
                break;
            }
            ahead = static_cast<size_t>(order[ahead]);
            __builtin_prefetch(&items_[ahead]);
            items_[at] = std::move(items_[from]);
            at = from;
        }
    }
    return true;
}
