#pragma once

#include "export/pdf/pdfMaker.h"
#include "ui/options/length_limited_edit.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class StringTable;

// The card on which a PDF document's kind, protection and metadata are chosen before it is written.
// It keeps the password pairs consistent (OK is refused until each pair matches, and while a password
// holds a character outside printable ASCII, which the document's encryption cannot carry; the reason
// stands beside the greyed button) and the metadata within the report store's field lengths while the
// user types.
class PdfSetupCard : public QWidget {
    Q_OBJECT
public:
    explicit PdfSetupCard(const StringTable& strings, QWidget* parent = nullptr);

    // Resets everything but the permission ticks for a new document; `author` is the author preset.
    void prepare(bool databaseMode, const QString& author);
    PdfSetup values() const;
    bool databaseMode() const { return pdfDatabaseMode_; }

    // Gives a grid's rows, in order, the shares of its height in the table, one entry per row.
    static void setGridRowPercents(QGridLayout& grid, const std::vector<int>& percents);

    // The rules the card's controls run.
    void pdfFileRadioGroupClick();
    void enableEncCheckBoxClick();
    void PwdEditChange();

    // The system beep of a refused key or an over-long text; tests record it.
    std::function<void()> beep;

    QLabel* pdfTitleLabel;
    RadioGroup* pdfFileRadioGroup;
    RadioGroup* inRowRadioGroup;
    QLabel* protectionHPanelLabel;
    QCheckBox* enableEncCheckBox;
    QLabel* encHeaderPanelLabel;
    QGroupBox* userPwdGroupBox;
    QGroupBox* ownerPwdGroupBox;
    QLabel* userPwdLabel1;
    QLabel* userPwdLabel2;
    QLabel* ownerPwdLabel1;
    QLabel* ownerPwdLabel2;
    QLineEdit* userPwdEdit1;
    QLineEdit* userPwdEdit2;
    QLineEdit* ownerPwdEdit1;
    QLineEdit* ownerPwdEdit2;
    QLabel* permissionLabel;
    QCheckBox* assemblyCheckBox;
    QCheckBox* copyCheckBox;
    QCheckBox* printingCheckBox;
    QCheckBox* printing12CheckBox;
    QCheckBox* editAnnoCheckBox;
    QCheckBox* fillingAnnoCheckBox;
    QCheckBox* editContentCheckBox;
    QCheckBox* infoCopyCheckBox;
    QLabel* metadataHPanelLabel;
    QLabel* authorLabel;
    QLabel* titleLabel;
    QLabel* keywordsLabel;
    QLabel* subjectLabel;
    LengthLimitedEdit* authorEdit;
    LengthLimitedEdit* titleEdit;
    LengthLimitedEdit* keywordsEdit;
    LengthLimitedMemo* subjectEdit;
    QLabel* okReasonLabel; // why OK is greyed, one line per password pair; hidden while OK is enabled
    QPushButton* OKButton;
    QPushButton* pdfBtnCancel;

    QGridLayout* pdfGridPanel1;
    QGridLayout* pdfGridPanel2;
    QGridLayout* pdfGridPanel3;
    QGridLayout* pdfGridPanel4;
    QGridLayout* pdfGridPanel5;

signals:
    void okClicked();
    void cancelClicked();

private:
    void buildLayout();
    void applyCaptions();
    std::vector<QCheckBox*> permissionBoxes() const;
    void checkLength(bool overLimit);

    const StringTable& strings_;
    bool pdfDatabaseMode_ = true;
};
