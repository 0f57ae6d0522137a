#include "ui/options/pdf_setup_card.h"

#include "base/string_table.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/radio_group.h"
#include "ui/widgets/named.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBottomPanelHeight = 41;
constexpr int kPermissionStripHeight = 25;
constexpr int kDefaultKind = 1; // thumbnails with their details in comment notes
constexpr int kDefaultPerRow = 2; // the item of four per row
constexpr int kFewestPerRow = 2; // the per-row value of item 0
constexpr int kThumbnailsWithInfo = 0; // the one kind that is not a grid

QLabel* headingLabel(const char* name, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLineEdit* passwordEdit(const char* name, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

PdfSetupCard::PdfSetupCard(const StringTable& strings, QWidget* parent)
    : QWidget(parent), beep([] { QApplication::beep(); }), strings_(strings)
{
    setObjectName(QStringLiteral("pdfSetUpCard"));
    buildLayout();
    // Granted until the user takes a permission away; the choice then stays for the next document.
    for (QCheckBox* box : permissionBoxes())
        box->setChecked(true);

    connect(pdfFileRadioGroup, &RadioGroup::clicked, this, &PdfSetupCard::pdfFileRadioGroupClick);
    connect(enableEncCheckBox, &QCheckBox::clicked, this, &PdfSetupCard::enableEncCheckBoxClick);
    for (QLineEdit* edit : {userPwdEdit1, userPwdEdit2, ownerPwdEdit1, ownerPwdEdit2})
        connect(edit, &QLineEdit::textChanged, this, &PdfSetupCard::PwdEditChange);
    for (LengthLimitedEdit* edit : {authorEdit, titleEdit, keywordsEdit}) {
        edit->keyRefused = [this] { beep(); };
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { checkLength(edit->isOverLimit()); });
    }
    subjectEdit->keyRefused = [this] { beep(); };
    connect(subjectEdit, &QPlainTextEdit::textChanged, this, [this] { checkLength(subjectEdit->isOverLimit()); });
    connect(OKButton, &QPushButton::clicked, this, &PdfSetupCard::okClicked);
    connect(pdfBtnCancel, &QPushButton::clicked, this, &PdfSetupCard::cancelClicked);
    enableEncCheckBoxClick();
}

void PdfSetupCard::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid1 = new QWidget(this);
    pdfGridPanel1 = named(new QGridLayout(grid1), "pdfGridPanel1");
    pdfGridPanel1->setColumnStretch(0, 1);
    pdfGridPanel1->setColumnStretch(1, 1);
    layout->addWidget(grid1, 1);

    pdfTitleLabel = headingLabel("pdfTitleLabel", grid1);
    pdfGridPanel1->addWidget(pdfTitleLabel, 0, 0, 1, 2);
    pdfFileRadioGroup = named(new RadioGroup(1, grid1), "pdfFileRadioGroup");
    inRowRadioGroup = named(new RadioGroup(2, grid1), "inRowRadioGroup");
    pdfGridPanel1->addWidget(pdfFileRadioGroup, 1, 0);
    pdfGridPanel1->addWidget(inRowRadioGroup, 1, 1);
    protectionHPanelLabel = headingLabel("protectionHPanelLabel", grid1);
    pdfGridPanel1->addWidget(protectionHPanelLabel, 2, 0, 1, 2);

    // Encryption and passwords on the left.
    auto* grid2 = new QWidget(grid1);
    pdfGridPanel2 = named(new QGridLayout(grid2), "pdfGridPanel2");
    pdfGridPanel2->setContentsMargins(0, 0, 0, 0);
    enableEncCheckBox = named(new QCheckBox(grid2), "enableEncCheckBox");
    pdfGridPanel2->addWidget(enableEncCheckBox, 0, 0, 1, 2);
    encHeaderPanelLabel = named(new QLabel(grid2), "encHeaderPanelLabel");
    pdfGridPanel2->addWidget(encHeaderPanelLabel, 1, 0, 1, 2);
    const auto passwordBox = [grid2](const char* name, QLabel*& label1, const char* label1Name, QLineEdit*& edit1,
                                     const char* edit1Name, QLabel*& label2, const char* label2Name, QLineEdit*& edit2,
                                     const char* edit2Name) {
        auto* box = named(new QGroupBox(grid2), name);
        auto* boxLayout = new QVBoxLayout(box);
        label1 = named(new QLabel(box), label1Name);
        edit1 = passwordEdit(edit1Name, box);
        label2 = named(new QLabel(box), label2Name);
        edit2 = passwordEdit(edit2Name, box);
        for (QWidget* widget : std::initializer_list<QWidget*>{label1, edit1, label2, edit2})
            boxLayout->addWidget(widget);
        return box;
    };
    userPwdGroupBox = passwordBox("userPwdGroupBox", userPwdLabel1, "userPwdLabel1", userPwdEdit1, "userPwdEdit1",
                                  userPwdLabel2, "userPwdLabel2", userPwdEdit2, "userPwdEdit2");
    ownerPwdGroupBox = passwordBox("ownerPwdGroupBox", ownerPwdLabel1, "ownerPwdLabel1", ownerPwdEdit1, "ownerPwdEdit1",
                                   ownerPwdLabel2, "ownerPwdLabel2", ownerPwdEdit2, "ownerPwdEdit2");
    pdfGridPanel2->addWidget(userPwdGroupBox, 2, 0);
    pdfGridPanel2->addWidget(ownerPwdGroupBox, 2, 1);
    pdfGridPanel1->addWidget(grid2, 3, 0);

    // Permissions on the right.
    auto* permissionPanel = named(new QWidget(grid1), "permissionPanel");
    auto* permissionLayout = new QVBoxLayout(permissionPanel);
    permissionLayout->setContentsMargins(0, 0, 0, 0);
    permissionLabel = named(new QLabel(permissionPanel), "permissionLabel");
    permissionLabel->setFixedHeight(kPermissionStripHeight);
    permissionLayout->addWidget(permissionLabel);
    auto* grid5 = new QWidget(permissionPanel);
    pdfGridPanel5 = named(new QGridLayout(grid5), "pdfGridPanel5");
    const auto box = [grid5](const char* name) { return named(new QCheckBox(grid5), name); };
    assemblyCheckBox = box("assemblyCheckBox");
    copyCheckBox = box("copyCheckBox");
    printingCheckBox = box("printingCheckBox");
    printing12CheckBox = box("printing12CheckBox");
    editAnnoCheckBox = box("editAnnoCheckBox");
    fillingAnnoCheckBox = box("fillingAnnoCheckBox");
    editContentCheckBox = box("editContentCheckBox");
    infoCopyCheckBox = box("infoCopyCheckBox");
    QCheckBox* const left[] = {assemblyCheckBox, copyCheckBox, printingCheckBox, printing12CheckBox};
    QCheckBox* const right[] = {editAnnoCheckBox, fillingAnnoCheckBox, editContentCheckBox, infoCopyCheckBox};
    for (int row = 0; row < 4; ++row) {
        pdfGridPanel5->addWidget(left[row], row, 0);
        pdfGridPanel5->addWidget(right[row], row, 1);
    }
    permissionLayout->addWidget(grid5, 1);
    pdfGridPanel1->addWidget(permissionPanel, 3, 1);

    metadataHPanelLabel = headingLabel("metadataHPanelLabel", grid1);
    pdfGridPanel1->addWidget(metadataHPanelLabel, 4, 0, 1, 2);

    auto* grid3 = new QWidget(grid1);
    pdfGridPanel3 = named(new QGridLayout(grid3), "pdfGridPanel3");
    pdfGridPanel3->setContentsMargins(0, 0, 0, 0);
    authorLabel = named(new QLabel(grid3), "authorLabel");
    authorEdit = named(new LengthLimitedEdit(grid3), "authorEdit");
    titleLabel = named(new QLabel(grid3), "titleLabel");
    titleEdit = named(new LengthLimitedEdit(grid3), "titleEdit");
    keywordsLabel = named(new QLabel(grid3), "keywordsLabel");
    keywordsEdit = named(new LengthLimitedEdit(grid3), "keywordsEdit");
    int row = 0;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{authorLabel, authorEdit, titleLabel, titleEdit, keywordsLabel, keywordsEdit})
        pdfGridPanel3->addWidget(widget, row++, 0);
    pdfGridPanel1->addWidget(grid3, 5, 0);

    auto* grid4 = new QWidget(grid1);
    pdfGridPanel4 = named(new QGridLayout(grid4), "pdfGridPanel4");
    pdfGridPanel4->setContentsMargins(0, 0, 0, 0);
    subjectLabel = named(new QLabel(grid4), "subjectLabel");
    subjectEdit = named(new LengthLimitedMemo(grid4), "subjectEdit");
    pdfGridPanel4->addWidget(subjectLabel, 0, 0);
    pdfGridPanel4->addWidget(subjectEdit, 1, 0);
    pdfGridPanel1->addWidget(grid4, 5, 1);

    // The two buttons stand symmetrically, a fifth of the free width in from each side.
    auto* bottom = named(new QWidget(this), "pdfBottomPanel");
    bottom->setFixedHeight(kBottomPanelHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    // Thin top and bottom margins leave the reason beside OK room for its two lines.
    const QMargins margins = bottomLayout->contentsMargins();
    bottomLayout->setContentsMargins(margins.left(), 4, margins.right(), 4);
    pdfBtnCancel = named(new QPushButton(bottom), "pdfBtnCancel");
    OKButton = named(new QPushButton(bottom), "OKButton");
    OKButton->setDefault(true);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(pdfBtnCancel);
    bottomLayout->addStretch(3);
    okReasonLabel = named(new QLabel(bottom), "okReasonLabel");
    okReasonLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    okReasonLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    okReasonLabel->hide();
    bottomLayout->addWidget(okReasonLabel);
    bottomLayout->addWidget(OKButton);
    bottomLayout->addStretch(1);
    layout->addWidget(bottom);
}

void PdfSetupCard::setGridRowPercents(QGridLayout& grid, const std::vector<int>& percents)
{
    for (size_t i = 0; i < percents.size(); ++i)
        grid.setRowStretch(static_cast<int>(i), percents[i]);
}

void PdfSetupCard::applyCaptions()
{
    const StringTable& t = strings_;
    const auto padded = [&t](int n) { return QLatin1Char(' ') + t.S(n) + QLatin1Char(' '); };
    pdfTitleLabel->setText(t.S(Text::PDFFile));
    encHeaderPanelLabel->setText(t.S(Text::EnableEncryption));
    protectionHPanelLabel->setText(t.S(Text::Protection));
    metadataHPanelLabel->setText(t.S(Text::PDFMetadata));
    userPwdGroupBox->setTitle(padded(140));
    ownerPwdGroupBox->setTitle(padded(141));
    enableEncCheckBox->setText(t.S(Text::EnableEncryption));
    permissionLabel->setText(padded(143));
    userPwdLabel1->setText(t.S(Text::Password));
    ownerPwdLabel1->setText(t.S(Text::Password));
    userPwdLabel2->setText(t.S(Text::ConfirmPassword));
    ownerPwdLabel2->setText(t.S(Text::ConfirmPassword));
    authorLabel->setText(t.S(Text::Author));
    titleLabel->setText(t.S(Text::Title));
    subjectLabel->setText(t.S(Text::Subject));
    keywordsLabel->setText(t.S(Text::Keywords));
    const std::pair<QCheckBox*, int> permissions[] = {
        {assemblyCheckBox, Text::AllowAssembly},
        {copyCheckBox, Text::AllowCopy},
        {printingCheckBox, Text::AllowPrinting},
        {printing12CheckBox, Text::AllowDegradedPrinting},
        {editAnnoCheckBox, Text::AllowModifyAnnotations},
        {fillingAnnoCheckBox, Text::AllowFilling},
        {editContentCheckBox, Text::AllowModifyTheContents},
        {infoCopyCheckBox, Text::AllowCopyInformation},
    };
    for (const auto& [box, text] : permissions)
        box->setText(t.S(text));
    // The Cancel and OK kinds of button caption themselves in the system's words.
    pdfBtnCancel->setText(QStringLiteral("Cancel"));
    OKButton->setText(QStringLiteral("OK"));
}

void PdfSetupCard::prepare(bool databaseMode, const QString& author)
{
    pdfDatabaseMode_ = databaseMode;
    applyCaptions();
    const StringTable& t = strings_;
    pdfFileRadioGroup->setItems(
        {t.S(Text::ThumbnailsWithInfo), t.S(Text::ThumbnailsWithInfoInComment), t.S(Text::ThumbnailsOnly)});
    pdfFileRadioGroup->setItemIndex(kDefaultKind);
    QStringList perRow;
    for (const char* count : {"2 ", "3 ", "4 ", "5 "})
        perRow.append(QString::fromLatin1(count) + t.S(Text::ThumbnailsInRow));
    inRowRadioGroup->setItems(perRow);
    inRowRadioGroup->setItemIndex(kDefaultPerRow);
    pdfFileRadioGroupClick();
    pdfFileRadioGroup->setTitle({});
    inRowRadioGroup->setTitle({});

    for (QLineEdit* edit : {userPwdEdit1, userPwdEdit2, ownerPwdEdit1, ownerPwdEdit2})
        edit->clear();
    titleEdit->clear();
    subjectEdit->clear();
    enableEncCheckBox->setChecked(false);
    enableEncCheckBoxClick();
    authorEdit->setText(author);
    keywordsEdit->clear();
    inRowRadioGroup->setVisible(databaseMode);

    setGridRowPercents(*pdfGridPanel1, {6, 27, 6, 27, 6, 28});
    setGridRowPercents(*pdfGridPanel2, {25, 15, 60});
    setGridRowPercents(*pdfGridPanel3, {15, 18, 15, 18, 15, 19});
    setGridRowPercents(*pdfGridPanel4, {15, 75});
    setGridRowPercents(*pdfGridPanel5, {25, 25, 25, 25});
}

void PdfSetupCard::pdfFileRadioGroupClick()
{
    // Only the grid layouts lay thumbnails in rows; a single thumbnail has no rows at all.
    if (pdfDatabaseMode_)
        inRowRadioGroup->setVisible(pdfFileRadioGroup->itemIndex() != kThumbnailsWithInfo);
}

void PdfSetupCard::enableEncCheckBoxClick()
{
    const bool encrypt = enableEncCheckBox->isChecked();
    for (QCheckBox* box : permissionBoxes())
        box->setEnabled(encrypt);
    encHeaderPanelLabel->setVisible(encrypt);
    userPwdGroupBox->setVisible(encrypt);
    ownerPwdGroupBox->setVisible(encrypt);
    PwdEditChange();
}

void PdfSetupCard::PwdEditChange()
{
    QStringList reasons;
    if (enableEncCheckBox->isChecked()) {
        const StringTable& t = strings_;
        const std::pair<int, std::pair<QLineEdit*, QLineEdit*>> pairs[] = {
            {Text::UserPassword, {userPwdEdit1, userPwdEdit2}},
            {Text::OwnerPassword, {ownerPwdEdit1, ownerPwdEdit2}},
        };
        for (const auto& [name, edits] : pairs) {
            const auto& [password, confirmation] = edits;
            if (password->text() != confirmation->text())
                reasons << t.S(name) + QStringLiteral(": ") + t.S(Text::PasswordAndConfirmationDiffer);
            else if (!platform::isWritablePdfPassword(password->text()))
                reasons << t.S(name) + QStringLiteral(": ") + t.S(Text::PasswordOnlyPrintableAscii);
        }
    }
    OKButton->setEnabled(reasons.isEmpty());
    okReasonLabel->setText(reasons.join(QLatin1Char('\n')));
    okReasonLabel->setVisible(!reasons.isEmpty());
}

void PdfSetupCard::checkLength(bool overLimit)
{
    if (overLimit)
        beep();
}

std::vector<QCheckBox*> PdfSetupCard::permissionBoxes() const
{
    return {assemblyCheckBox, copyCheckBox,        printingCheckBox,    printing12CheckBox,
            editAnnoCheckBox, fillingAnnoCheckBox, editContentCheckBox, infoCopyCheckBox};
}

PdfSetup PdfSetupCard::values() const
{
    PdfSetup setup;
    setup.kind = std::clamp(pdfFileRadioGroup->itemIndex(), 0, 2);
    setup.perRow = std::max(inRowRadioGroup->itemIndex(), 0) + kFewestPerRow;
    setup.title = titleEdit->text();
    setup.author = authorEdit->text();
    setup.subject = subjectEdit->toPlainText();
    setup.keywords = keywordsEdit->text();
    setup.encrypt = enableEncCheckBox->isChecked();
    setup.userPassword = userPwdEdit1->text();
    setup.ownerPassword = ownerPwdEdit1->text();
    platform::PdfPermissions& p = setup.permissions;
    p.print = printingCheckBox->isChecked();
    p.printFaithfully = printing12CheckBox->isChecked();
    p.modify = editContentCheckBox->isChecked();
    p.copy = copyCheckBox->isChecked();
    p.annotate = editAnnoCheckBox->isChecked();
    p.fillForms = fillingAnnoCheckBox->isChecked();
    p.extractForAccessibility = infoCopyCheckBox->isChecked();
    p.assemble = assemblyCheckBox->isChecked();
    return setup;
}
