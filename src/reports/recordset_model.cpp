/*
 * Shows a recordset as a read-only table: reload copies the recordset into a clone with the
 * recordset's sort, and data moves only that clone to each painted row. sortByColumn sorts the
 * recordset itself, finds the former current row again by its identity fields, reloads the clone
 * and then runs the scroll handlers.
 */
#include "reports/recordset_model.h"

#include "report_store/holds_rows.h"

#include <QColor>
#include <QFont>

RecordsetModel::RecordsetModel(report_store::Recordset& set, QStringList fields, QStringList identityFields,
                               QObject* parent)
    : QAbstractTableModel(parent), set_(set), fields_(std::move(fields)), identityFields_(std::move(identityFields)),
      captions_(fields_)
{}

void RecordsetModel::reload()
{
    beginResetModel();
    // The clone is closed and the count zeroed first, so a closed recordset leaves an empty model.
    clone_.close();
    rows_ = 0;
    if (set_.isOpen()) {
        clone_.cloneFrom(set_);
        clone_.setSort(set_.sort());
        rows_ = clone_.recordCount();
    }
    endResetModel();
}

void RecordsetModel::setCaptions(const QStringList& captions)
{
    captions_ = captions;
    // Plain captions drop the sort marks, so the kept column and direction are reset too; the
    // recordset's own order stays.
    sortColumn_ = -1;
    descending_ = false;
    if (!fields_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(fields_.size()) - 1);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= fields_.size() || !clone_.isOpen())
        return {};
    if (role != Qt::DisplayRole)
        return {};
    // Recordset rows count from 1, so model row 0 is record 1.
    if (!clone_.moveTo(index.row() + 1))
        return {};
    try {
        return clone_.asText(fields_.at(index.column()));
    } catch (const report_store::RecordsetError&) {
        return {}; // a file without this column shows it empty
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fields_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: {
        const QString caption = captions_.value(section);
        if (section != sortColumn_)
            return caption;
        // A caption "Name" sorted ascending shows "v Name"; sorted descending it shows "Name ^".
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

int RecordsetModel::currentRow()
{
    // A closed or empty recordset has no current row.
    if (!holdsRows(set_))
        return -1;
    return set_.recNo() - 1;
}

QStringList RecordsetModel::identityOfCurrent()
{
    QStringList identity;
    for (const QString& field : identityFields_)
        identity << set_.asText(field);
    return identity;
}

bool RecordsetModel::sortByColumn(int column)
{
    if (column < 0 || column >= fields_.size() || !holdsRows(set_))
        return false;
    // A new column starts ascending; a second click on the same column flips the direction.
    const bool descending = column == sortColumn_ ? !descending_ : false;
    {
        // The guard keeps the scroll handlers detached while the cursor moves below; they run once
        // after the reload instead.
        report_store::ScrollHandlersDetached detached(set_);
        const QStringList identity = identityOfCurrent();
        try {
            set_.setSort(QString());
            set_.setSort(fields_.at(column) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        } catch (const report_store::RecordsetError&) {
            // The order stays as it was; the row is still found again below.
        }
        const int count = set_.recordCount();
        // When no row matches the saved identity, the loop ends with the cursor on the last row.
        for (int row = 1; row <= count; ++row) {
            set_.moveTo(row);
            if (identityOfCurrent() == identity)
                break;
        }
    }
    sortColumn_ = column;
    descending_ = descending;
    reload();
    if (set_.beforeScroll)
        set_.beforeScroll(set_);
    if (set_.afterScroll)
        set_.afterScroll(set_);
    return true;
}
