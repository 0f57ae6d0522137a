#pragma once

#include "report_store/recordset.h"

#include <QAbstractTableModel>
#include <QStringList>

// A read-only table over one of the report store's recordsets: a column per named field, rows in the
// recordset's current order, read through a clone so that painting never moves the recordset's own
// cursor or runs its handlers. The sort is kept here (column and direction) and only shown in the
// titles: "v " before the caption when ascending, " ^" after it when descending.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `identityFields` name the fields that tell one row from every other (the current row is found
    // again by them after a sort).
    RecordsetModel(report_store::Recordset& set, QStringList fields, QStringList identityFields,
                   QObject* parent = nullptr);

    // The recordset was opened, closed, posted to or deleted from: read its rows again.
    void reload();
    // The plain column titles; the sort marks go (the recordset keeps its order).
    void setCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    report_store::Recordset& recordset() { return set_; }
    const QStringList& fields() const { return fields_; }
    QString caption(int column) const { return captions_.value(column); }
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return descending_; }
    // The recordset's current row as a model row; -1 when there is none.
    int currentRow();

    // A click on a title: sorts by the column, ascending at the first click on it and toggling after
    // that. The current row stays current (found again by its identity) and the recordset's scroll
    // handlers run once afterwards. Does nothing on a closed or empty recordset; false then.
    bool sortByColumn(int column);

private:
    QStringList identityOfCurrent();

    report_store::Recordset& set_;
    mutable report_store::Recordset clone_;
    QStringList fields_;
    QStringList identityFields_;
    QStringList captions_;
    int rows_ = 0;
    int sortColumn_ = -1;
    bool descending_ = false;
};
