#pragma once

#include "export/pdf/pdfMaker.h"
#include "ui/options/length_limited_edit.h"

#include <QWidget>

#include <span>
#include <vector>

class Beeper;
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
    // `beeper` sounds at a refused key or an over-long text.
    PdfSetupCard(const StringTable& strings, Beeper& beeper, QWidget* parent = nullptr);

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

    // Presets the document's title and subject.
    void setDocumentTexts(const QString& title, const QString& subject);
    // Typing stops at these lengths: title, author and keywords share the first, the subject has the second.
    void setTextLimits(int nameLength, int commentLength);

    RadioGroup& pdfFileRadioGroup() const { return *pdfFileRadioGroup_; }
    RadioGroup& inRowRadioGroup() const { return *inRowRadioGroup_; }
    QCheckBox& enableEncCheckBox() const { return *enableEncCheckBox_; }
    const QGroupBox& userPwdGroupBox() const { return *userPwdGroupBox_; }
    const QGroupBox& ownerPwdGroupBox() const { return *ownerPwdGroupBox_; }
    QLineEdit& userPwdEdit1() const { return *userPwdEdit1_; }
    QLineEdit& userPwdEdit2() const { return *userPwdEdit2_; }
    QLineEdit& ownerPwdEdit1() const { return *ownerPwdEdit1_; }
    QLineEdit& ownerPwdEdit2() const { return *ownerPwdEdit2_; }
    QCheckBox& copyCheckBox() const { return *copyCheckBox_; }
    const QCheckBox& printing12CheckBox() const { return *printing12CheckBox_; }
    const LengthLimitedEdit& authorEdit() const { return *authorEdit_; }
    LengthLimitedEdit& titleEdit() const { return *titleEdit_; }
    LengthLimitedEdit& keywordsEdit() const { return *keywordsEdit_; }
    LengthLimitedMemo& subjectEdit() const { return *subjectEdit_; }
    const QLabel& okReasonLabel() const { return *okReasonLabel_; }
    QPushButton& OKButton() const { return *OKButton_; }
    QPushButton& pdfBtnCancel() const { return *pdfBtnCancel_; }

signals:
    void okClicked();
    void cancelClicked();

private:
    void buildLayout();
    void applyCaptions();
    std::vector<QCheckBox*> permissionBoxes() const;
    // Every permission box in layout order (the left column is the first four): its member, caption, the
    // document permission it grants and its object name. Adding a permission is one line there.
    struct Permission;
    static std::span<const Permission> permissionTable();
    void checkLength(bool overLimit);

    const StringTable& strings_;
    Beeper& beeper_;
    bool pdfDatabaseMode_ = true;

    QLabel* pdfTitleLabel_;
    RadioGroup* pdfFileRadioGroup_;
    RadioGroup* inRowRadioGroup_;
    QLabel* protectionHPanelLabel_;
    QCheckBox* enableEncCheckBox_;
    QLabel* encHeaderPanelLabel_;
    QGroupBox* userPwdGroupBox_;
    QGroupBox* ownerPwdGroupBox_;
    QLabel* userPwdLabel1_;
    QLabel* userPwdLabel2_;
    QLabel* ownerPwdLabel1_;
    QLabel* ownerPwdLabel2_;
    QLineEdit* userPwdEdit1_;
    QLineEdit* userPwdEdit2_;
    QLineEdit* ownerPwdEdit1_;
    QLineEdit* ownerPwdEdit2_;
    QLabel* permissionLabel_;
    QCheckBox* assemblyCheckBox_;
    QCheckBox* copyCheckBox_;
    QCheckBox* printingCheckBox_;
    QCheckBox* printing12CheckBox_;
    QCheckBox* editAnnoCheckBox_;
    QCheckBox* fillingAnnoCheckBox_;
    QCheckBox* editContentCheckBox_;
    QCheckBox* infoCopyCheckBox_;
    QLabel* metadataHPanelLabel_;
    QLabel* authorLabel_;
    QLabel* titleLabel_;
    QLabel* keywordsLabel_;
    QLabel* subjectLabel_;
    LengthLimitedEdit* authorEdit_;
    LengthLimitedEdit* titleEdit_;
    LengthLimitedEdit* keywordsEdit_;
    LengthLimitedMemo* subjectEdit_;
    QLabel* okReasonLabel_; // why OK is greyed, one line per password pair; hidden while OK is enabled
    QPushButton* OKButton_;
    QPushButton* pdfBtnCancel_;

    QGridLayout* pdfGridPanel1_;
    QGridLayout* pdfGridPanel2_;
    QGridLayout* pdfGridPanel3_;
    QGridLayout* pdfGridPanel4_;
    QGridLayout* pdfGridPanel5_;
};
