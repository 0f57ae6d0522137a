#pragma once

#include "report_store/store_schema.h"

#include <QAbstractTableModel>
#include <QLatin1StringView>
#include <QStringList>

#include <span>
#include <vector>

// A read-only table of the report store's rows: a column per named field, the rows in the order of the
// sort chosen by a title click. The sort is kept here and only shown in the titles: "v " before the
// caption when ascending, " ^" after it when descending. Sorting orders a permutation of the stored
// rows by a key made once per row, so a click on a large report costs one pass of comparisons.
class RowTableModel : public QAbstractTableModel {
public:
    using Cells = std::vector<report_store::FieldValue>;

    explicit RowTableModel(std::vector<QLatin1StringView> columns, QObject* parent = nullptr);

    // The plain column titles; the sort marks go (the rows keep their order, also when they change).
    void setCaptions(const QStringList& captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QStringList& fields() const { return fields_; }
    QString caption(int column) const { return captions_.value(column); }
    bool sortDescending() const { return descending_; }
    // The order the rows are in, as the store's files would name it ("OriginalName DESC"); empty while
    // they are in stored order.
    QString sortText() const;

    // A click on a title: sorts by the column, ascending at the first click on it and toggling after
    // that; rows of equal keys keep their stored order. Nothing on an empty table; false then.
    bool sortByColumn(int column);

    // The stored row shown at a model row, and the model row showing a stored row (-1: none).
    int storedIndexAt(int modelRow) const { return order_[size_t(modelRow)]; }
    int modelRowOf(int storedIndex) const;

protected:
    // Every row's cells, one per column, in stored order; the sort chosen is applied again.
    void resetCells(std::vector<Cells> cells);
    void replaceCells(int storedIndex, Cells cells);
    void removeStored(int storedIndex);

private:
    void applySort();

    QStringList fields_;
    QStringList captions_;
    std::vector<Cells> cells_; // stored order
    std::vector<int> order_; // model row -> stored row
    int sortColumn_ = -1; // the column whose title carries the mark; -1: none
    bool descending_ = false;
    int orderColumn_ = -1; // the column the rows are in the order of; -1: stored order
    bool orderDescending_ = false;
};

// The table over one kind of the store's rows, holding them as values. `fileFields` are the fields of
// the row's file in order, as valuesOf gives them; the columns pick some of them by name.
template <class Row>
class StoreRowModel : public RowTableModel {
public:
    StoreRowModel(std::vector<QLatin1StringView> columns, const std::vector<report_store::FieldDef>& fileFields,
                  QObject* parent = nullptr)
        : RowTableModel(columns, parent)
    {
        for (QLatin1StringView column : columns) {
            int at = -1;
            for (size_t i = 0; i < fileFields.size(); ++i)
                if (fileFields[i].name == column)
                    at = int(i);
            picked_.push_back(at);
        }
    }

    void setRows(std::vector<Row> rows)
    {
        rows_ = std::move(rows);
        std::vector<Cells> cells;
        cells.reserve(rows_.size());
        for (const Row& row : rows_)
            cells.push_back(cellsOf(row));
        resetCells(std::move(cells));
    }
    const Row& rowAt(int modelRow) const { return rows_[size_t(storedIndexAt(modelRow))]; }
    // The rows in the order shown.
    std::vector<Row> rowsInOrder() const
    {
        std::vector<Row> shown;
        shown.reserve(rows_.size());
        for (int i = 0; i < rowCount(); ++i)
            shown.push_back(rowAt(i));
        return shown;
    }
    // The first model row whose row satisfies `wanted`; -1 when none does.
    template <class Predicate>
    int findRow(Predicate wanted) const
    {
        for (size_t i = 0; i < rows_.size(); ++i)
            if (wanted(rows_[i]))
                return modelRowOf(int(i));
        return -1;
    }
    // The model row of the row with this Id (rows that have one); -1 when none has it.
    int rowOfId(int id) const
    {
        return findRow([id](const Row& row) { return row.Id == id; });
    }
    void replaceRow(int modelRow, Row row)
    {
        const int stored = storedIndexAt(modelRow);
        rows_[size_t(stored)] = std::move(row);
        replaceCells(stored, cellsOf(rows_[size_t(stored)]));
    }
    void removeRowAt(int modelRow)
    {
        const int stored = storedIndexAt(modelRow);
        rows_.erase(rows_.begin() + stored);
        removeStored(stored);
    }

private:
    Cells cellsOf(const Row& row) const
    {
        const std::vector<report_store::FieldValue> values = report_store::valuesOf(row);
        Cells cells;
        cells.reserve(picked_.size());
        for (int at : picked_)
            cells.push_back(at >= 0 && size_t(at) < values.size() ? values[size_t(at)] : report_store::FieldValue{});
        return cells;
    }

    std::vector<int> picked_;
    std::vector<Row> rows_;
};
