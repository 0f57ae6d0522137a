/*
 * Keeps a table's rows as cells in stored order plus order_, a permutation from model rows to
 * stored indices that every read goes through. Two pairs of sort state are kept apart: sortColumn_
 * and descending_ only place the mark in the titles, while orderColumn_ and orderDescending_
 * decide the row order. setCaptions clears only the mark, so rows stay in their order. applySort
 * rebuilds order_ after each reset, replacement or title click, while removeStored patches it in
 * place. StoreRowModel turns each typed row into cells through valuesOf and the field positions it
 * picked by column name.
 */
#include "reports/row_table_model.h"

#include <QColor>

#include <algorithm>
#include <numeric>

namespace {

// What a row is sorted by: nulls first, then numbers and times by value, texts without regard to case
// (as the store's recordsets order them).
struct SortKey {
    // Starts null, so a value none of the branches below matches sorts with the nulls.
    bool null = true;
    double number = 0;
    QString text;
};

SortKey keyOf(const report_store::FieldValue& value)
{
    SortKey key;
    // Integers and doubles share the number field, so 2 sorts before 2.5.
    if (const auto* n = std::get_if<qint32>(&value)) {
        key.null = false;
        key.number = *n;
    } else if (const auto* d = std::get_if<double>(&value)) {
        key.null = false;
        key.number = *d;
    } else if (const auto* t = std::get_if<QDateTime>(&value)) {
        // An invalid time counts as null.
        key.null = !t->isValid();
        key.number = key.null ? 0 : double(t->toMSecsSinceEpoch());
    } else if (const auto* s = std::get_if<QString>(&value)) {
        key.null = false;
        // Folded here once per row, so "abc" and "ABC" give equal keys and stable_sort keeps their
        // stored order.
        key.text = s->toCaseFolded();
    }
    return key;
}

int compareKeys(const SortKey& a, const SortKey& b)
{
    // Ascending puts nulls first; the descending comparator tests order > 0, which puts them last.
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    // A text key has number 0, so in a mixed column the text "a" sorts before the number 5 (0 < 5)
    // but ties with 0 and then compares texts.
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    // The texts are already folded, so this comparison still ignores case.
    return a.text.compare(b.text, Qt::CaseSensitive);
}

} // namespace

RowTableModel::RowTableModel(std::vector<QLatin1StringView> columns, QObject* parent) : QAbstractTableModel(parent)
{
    for (QLatin1StringView column : columns)
        fields_ << QString(column);
    // The titles are the field names until setCaptions replaces them.
    captions_ = fields_;
}

void RowTableModel::setCaptions(const QStringList& captions)
{
    captions_ = captions;
    // orderColumn_ is kept, so the rows stay sorted; with the mark gone, the next click on that
    // column starts ascending again.
    sortColumn_ = -1;
    descending_ = false;
    if (!fields_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(fields_.size()) - 1);
}

int RowTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(order_.size());
}

int RowTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant RowTableModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; other roles get an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    return report_store::valueText(cells_[size_t(storedIndexAt(index.row()))][size_t(index.column())]);
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: {
        const QString caption = captions_.value(section);
        if (section != sortColumn_)
            return caption;
        // Example: caption "Name" shows "v Name" ascending and "Name ^" descending.
        return descending_ ? caption + QStringLiteral(" ^") : QStringLiteral("v ") + caption;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        return QColor(Qt::red);
    default:
        return {};
    }
}

QString RowTableModel::sortText() const
{
    if (orderColumn_ < 0)
        return {};
    // Example: field "OriginalName" descending gives "OriginalName DESC".
    return fields_.at(orderColumn_) + (orderDescending_ ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

bool RowTableModel::sortByColumn(int column)
{
    // An empty table records no sort, so a later fill stays in stored order.
    if (column < 0 || column >= fields_.size() || cells_.empty())
        return false;
    // Example: a first click on column 2 sorts ascending, a second on 2 descending, then a click
    // on 3 ascending.
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    orderColumn_ = column;
    orderDescending_ = descending_;
    // The row count is unchanged, so layout signals announce the new order instead of a reset.
    emit layoutAboutToBeChanged();
    applySort();
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, int(fields_.size()) - 1);
    return true;
}

int RowTableModel::modelRowOf(int storedIndex) const
{
    const auto at = std::find(order_.begin(), order_.end(), storedIndex);
    return at == order_.end() ? -1 : int(at - order_.begin());
}

void RowTableModel::resetCells(std::vector<Cells> cells)
{
    beginResetModel();
    cells_ = std::move(cells);
    applySort();
    endResetModel();
}

void RowTableModel::replaceCells(int storedIndex, Cells cells)
{
    // Sorted again because the changed cell may move the row.
    cells_[size_t(storedIndex)] = std::move(cells);
    emit layoutAboutToBeChanged();
    applySort();
    emit layoutChanged();
}

void RowTableModel::removeStored(int storedIndex)
{
    // Looked up before anything is erased, while order_ still holds this stored index.
    const int modelRow = modelRowOf(storedIndex);
    beginRemoveRows({}, modelRow, modelRow);
    cells_.erase(cells_.begin() + storedIndex);
    order_.erase(order_.begin() + modelRow);
    // Stored indices above the removed one move down by one: removing stored 1 from order [2, 1,
    // 0] leaves [2, 0], then [1, 0].
    for (int& stored : order_)
        if (stored > storedIndex)
            --stored;
    endRemoveRows();
}

void RowTableModel::applySort()
{
    // Identity order 0..n-1, which stays as it is when no column is chosen.
    order_.resize(cells_.size());
    std::iota(order_.begin(), order_.end(), 0);
    if (orderColumn_ < 0)
        return;
    std::vector<SortKey> keys;
    keys.reserve(cells_.size());
    for (const Cells& row : cells_)
        keys.push_back(keyOf(row[size_t(orderColumn_)]));
    const bool descending = orderDescending_;
    // Stable, so equal keys keep stored order in both directions: descending tests order > 0
    // rather than reversing the vector.
    std::stable_sort(order_.begin(), order_.end(), [&keys, descending](int a, int b) {
        const int order = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        return descending ? order > 0 : order < 0;
    });
}
