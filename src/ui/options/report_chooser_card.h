#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class StringTable;

// One report as the chooser lists it.
struct ReportChoice {
    int id = 0;
    QString name;
    bool ticked = false;

    bool operator==(const ReportChoice&) const = default;
};

// Makes a new report and tells which; nothing when it could not be made (the maker has said why).
using ReportMaker = std::function<std::optional<ReportChoice>()>;

// The card on which the reports that receive thumbnails are chosen: one row per report (Id and name)
// with a tick each, so that a thumbnail can go to several reports at once; a button that makes a new
// report, listed ticked; OK and Cancel.
class ReportChooserCard : public QWidget {
    Q_OBJECT
public:
    explicit ReportChooserCard(const StringTable& strings, QWidget* parent = nullptr);

    // Lists the reports in the order given, each ticked as given; captions from the string table.
    void fill(const QList<ReportChoice>& reports, ReportMaker makeReport);
    QList<ReportChoice> choices() const;
    QList<int> tickedReports() const;
    // Runs the report maker and lists what it made.
    void createReportBtnClick();

    const QGroupBox& reportsGroupBox() const { return *reportsGroupBox_; }
    const QLabel& severalReportsLabel() const { return *severalReportsLabel_; }
    QTreeWidget& reportsCheckList() const { return *reportsCheckList_; }
    QPushButton& createReportBtn() const { return *createReportBtn_; }
    QPushButton& reportsOkBtn() const { return *reportsOkBtn_; }
    QPushButton& reportsCancelBtn() const { return *reportsCancelBtn_; }

signals:
    void okClicked();
    void cancelClicked();

private:
    void addRow(const ReportChoice& report);

    const StringTable& strings_;
    ReportMaker makeReport_;
    QGroupBox* reportsGroupBox_;
    QLabel* severalReportsLabel_;
    QTreeWidget* reportsCheckList_;
    QPushButton* createReportBtn_;
    QPushButton* reportsOkBtn_;
    QPushButton* reportsCancelBtn_;
};
