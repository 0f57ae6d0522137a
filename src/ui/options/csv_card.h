#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class RadioGroup;
class StringTable;

namespace report_store {
struct FieldDef;
}

// The card on which the columns and the encoding of a report's CSV file are chosen: a ticked list of
// the content fields on offer, numbered from 1, and the choice of a byte order mark.
class CsvExportCard : public QWidget {
    Q_OBJECT
public:
    explicit CsvExportCard(QWidget* parent = nullptr);

    // Captions, the encoding choice (with the mark), the column list, and OK enabled only when a row is
    // ticked now: ticking rows afterwards does not change it.
    void prepare(const StringTable& strings, const std::vector<report_store::FieldDef>& contentFields);
    // Rebuilds the column list from the content fields.
    void fillExportFields(const StringTable& strings, const std::vector<report_store::FieldDef>& contentFields);
    void clearExportFields();

    // The ticked fields, in list order.
    QStringList checkedFields() const;
    // Whether the file begins with the UTF-8 byte order mark (the first encoding choice).
    bool byteOrderMark() const;

    const QLabel& csxExpLabel() const { return *csxExpLabel_; }
    QTreeWidget& fieldsListView() const { return *fieldsListView_; }
    RadioGroup& bomRadioGroup() const { return *bomRadioGroup_; }
    QPushButton& csxExpCancelBtn() const { return *csxExpCancelBtn_; }
    QPushButton& csxExpOkBitBtn() const { return *csxExpOkBitBtn_; }

signals:
    void okClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Number 20 %, field name 80 % of the width left beside a vertical scroll bar.
    void sizeColumns();

    QLabel* csxExpLabel_;
    QTreeWidget* fieldsListView_;
    QWidget* csvExportBotTopPanel_;
    RadioGroup* bomRadioGroup_;
    QPushButton* csxExpCancelBtn_;
    QPushButton* csxExpOkBitBtn_;
};
