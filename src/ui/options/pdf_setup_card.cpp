/*
 * Builds and runs the PDF set-up card. buildLayout creates every control once, the constructor
 * wires them to the card's rules, and prepare resets captions, choices and texts before each
 * document while the permission ticks are kept. One static permission table ties each permission
 * check box member to its caption and to the PdfPermissions field it sets, so layout, captions,
 * enabling and values() all walk the same list in the same order. PwdEditChange recomputes the OK
 * button and its reason from scratch on every password edit and encryption toggle. values() reads
 * the controls back into a PdfSetup after the dialog is accepted.
 */
#include "ui/options/pdf_setup_card.h"

#include "base/string_table.h"
#include "ui/options/length_limited_edit.h"
#include "ui/options/radio_group.h"
#include "ui/widgets/named.h"
#include "ui/widgets/system_beep.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed height, in pixels, of the Cancel/OK strip at the card's foot.
constexpr int kBottomPanelHeight = 41;
// Fixed height of the caption above the permission check boxes.
constexpr int kPermissionStripHeight = 25;
// The i-th table entry goes to row i % kPermissionRows and column i / kPermissionRows, so a ninth
// entry would open a third column.
constexpr int kPermissionRows = 4; // two columns of four boxes
constexpr int kDefaultKind = 1; // thumbnails with their details in comment notes
constexpr int kDefaultPerRow = 2; // the item of four per row
// values() adds this to the per-row index: index 2 gives 4 per row.
constexpr int kFewestPerRow = 2; // the per-row value of item 0
// pdfFileRadioGroupClick hides the per-row choice while this kind is picked.
constexpr int kThumbnailsWithInfo = 0; // the one kind that is not a grid

// Makes a centred bold heading; the bold font is a copy of the label's own font, so its family and
// size stay as they were.
QLabel* headingLabel(const char* name, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Line edit that masks what is typed; used for all four password fields.
QLineEdit* passwordEdit(const char* name, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// Member pointers let one static table serve every card: box is the card's check box slot, filled
// by buildLayout and read by applyCaptions, permissionBoxes and values(); field is the
// PdfPermissions flag that values() copies the tick into; caption is a string table index.
struct PdfSetupCard::Permission {
    QCheckBox* PdfSetupCard::* box;
    int caption;
    bool platform::PdfPermissions::* field;
    const char* name;
};

// The table is static constexpr, so the returned span refers to storage that lives as long as the
// program; its order is the layout order and the order of every walk over the permissions.
std::span<const PdfSetupCard::Permission> PdfSetupCard::permissionTable()
{
    using P = platform::PdfPermissions;
    static constexpr Permission table[] = {
        {&PdfSetupCard::assemblyCheckBox_, Text::AllowAssembly, &P::assemble, "assemblyCheckBox"},
        {&PdfSetupCard::copyCheckBox_, Text::AllowCopy, &P::copy, "copyCheckBox"},
        {&PdfSetupCard::printingCheckBox_, Text::AllowPrinting, &P::print, "printingCheckBox"},
        {&PdfSetupCard::printing12CheckBox_, Text::AllowDegradedPrinting, &P::printFaithfully, "printing12CheckBox"},
        {&PdfSetupCard::editAnnoCheckBox_, Text::AllowModifyAnnotations, &P::annotate, "editAnnoCheckBox"},
        {&PdfSetupCard::fillingAnnoCheckBox_, Text::AllowFilling, &P::fillForms, "fillingAnnoCheckBox"},
        {&PdfSetupCard::editContentCheckBox_, Text::AllowModifyTheContents, &P::modify, "editContentCheckBox"},
        {&PdfSetupCard::infoCopyCheckBox_, Text::AllowCopyInformation, &P::extractForAccessibility, "infoCopyCheckBox"},
    };
    return table;
}

// Order matters: buildLayout must create every control before the connections below use their
// pointers, and the final enableEncCheckBoxClick brings the new controls into line with the
// unticked encryption box (permissions greyed, password boxes hidden, OK enabled).
PdfSetupCard::PdfSetupCard(const StringTable& strings, Beeper& beeper, QWidget* parent)
    : QWidget(parent), strings_(strings), beeper_(beeper)
{
    setObjectName(QStringLiteral("pdfSetUpCard"));
    buildLayout();
    // Granted until the user takes a permission away; the choice then stays for the next document.
    for (QCheckBox* box : permissionBoxes())
        box->setChecked(true);

    connect(pdfFileRadioGroup_, &RadioGroup::clicked, this, &PdfSetupCard::pdfFileRadioGroupClick);
    connect(enableEncCheckBox_, &QCheckBox::clicked, this, &PdfSetupCard::enableEncCheckBoxClick);
    // All four password edits run the same check, since a change in either field of a pair can
    // make or break the match.
    for (QLineEdit* edit : {userPwdEdit1_, userPwdEdit2_, ownerPwdEdit1_, ownerPwdEdit2_})
        connect(edit, &QLineEdit::textChanged, this, &PdfSetupCard::PwdEditChange);
    for (LengthLimitedEdit* edit : {authorEdit_, titleEdit_, keywordsEdit_}) {
        edit->keyRefused = [this] { beeper_.beep(); };
        // textChanged also fires on a programmatic setText, so checkLength beeps whenever the new
        // text is over the limit, a preset included; each lambda captures its own edit pointer.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { checkLength(edit->isOverLimit()); });
    }
    // The memo is wired apart from the line edits because it is another type, and QPlainTextEdit's
    // textChanged carries no text.
    subjectEdit_->keyRefused = [this] { beeper_.beep(); };
    connect(subjectEdit_, &QPlainTextEdit::textChanged, this, [this] { checkLength(subjectEdit_->isOverLimit()); });
    // The card only re-emits OK and Cancel; the window holding it turns them into accept and
    // reject.
    connect(OKButton_, &QPushButton::clicked, this, &PdfSetupCard::okClicked);
    connect(pdfBtnCancel_, &QPushButton::clicked, this, &PdfSetupCard::cancelClicked);
    enableEncCheckBoxClick();
}

// The outer grid has six rows: title, the two radio groups, the protection heading, passwords
// beside permissions, the metadata heading, and the single-line metadata beside the subject memo;
// the Cancel/OK strip sits below the grid in the card's vertical layout.
void PdfSetupCard::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid1 = new QWidget(this);
    pdfGridPanel1_ = named(new QGridLayout(grid1), "pdfGridPanel1");
    // Equal stretch keeps the left and right halves the same width whatever they hold.
    pdfGridPanel1_->setColumnStretch(0, 1);
    pdfGridPanel1_->setColumnStretch(1, 1);
    // Stretch 1 gives all spare height to the grid; the button strip keeps its fixed height.
    layout->addWidget(grid1, 1);

    pdfTitleLabel_ = headingLabel("pdfTitleLabel", grid1);
    pdfGridPanel1_->addWidget(pdfTitleLabel_, 0, 0, 1, 2);
    pdfFileRadioGroup_ = named(new RadioGroup(1, grid1), "pdfFileRadioGroup");
    inRowRadioGroup_ = named(new RadioGroup(2, grid1), "inRowRadioGroup");
    pdfGridPanel1_->addWidget(pdfFileRadioGroup_, 1, 0);
    pdfGridPanel1_->addWidget(inRowRadioGroup_, 1, 1);
    protectionHPanelLabel_ = headingLabel("protectionHPanelLabel", grid1);
    pdfGridPanel1_->addWidget(protectionHPanelLabel_, 2, 0, 1, 2);

    // Encryption and passwords on the left.
    auto* grid2 = new QWidget(grid1);
    pdfGridPanel2_ = named(new QGridLayout(grid2), "pdfGridPanel2");
    // Nested grids drop their margins so their contents line up with the outer grid's cells.
    pdfGridPanel2_->setContentsMargins(0, 0, 0, 0);
    enableEncCheckBox_ = named(new QCheckBox(grid2), "enableEncCheckBox");
    pdfGridPanel2_->addWidget(enableEncCheckBox_, 0, 0, 1, 2);
    encHeaderPanelLabel_ = named(new QLabel(grid2), "encHeaderPanelLabel");
    pdfGridPanel2_->addWidget(encHeaderPanelLabel_, 1, 0, 1, 2);
    // Builds one password group box and writes the new label and edit pointers back through the
    // reference parameters into the card's members, so the user and owner boxes come from the same
    // code; the box stacks label, edit, confirmation label, confirmation edit.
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
    userPwdGroupBox_ = passwordBox("userPwdGroupBox", userPwdLabel1_, "userPwdLabel1", userPwdEdit1_, "userPwdEdit1",
                                   userPwdLabel2_, "userPwdLabel2", userPwdEdit2_, "userPwdEdit2");
    ownerPwdGroupBox_ =
        passwordBox("ownerPwdGroupBox", ownerPwdLabel1_, "ownerPwdLabel1", ownerPwdEdit1_, "ownerPwdEdit1",
                    ownerPwdLabel2_, "ownerPwdLabel2", ownerPwdEdit2_, "ownerPwdEdit2");
    pdfGridPanel2_->addWidget(userPwdGroupBox_, 2, 0);
    pdfGridPanel2_->addWidget(ownerPwdGroupBox_, 2, 1);
    pdfGridPanel1_->addWidget(grid2, 3, 0);

    // Permissions on the right.
    auto* permissionPanel = named(new QWidget(grid1), "permissionPanel");
    auto* permissionLayout = new QVBoxLayout(permissionPanel);
    permissionLayout->setContentsMargins(0, 0, 0, 0);
    permissionLabel_ = named(new QLabel(permissionPanel), "permissionLabel");
    permissionLabel_->setFixedHeight(kPermissionStripHeight);
    permissionLayout->addWidget(permissionLabel_);
    auto* grid5 = new QWidget(permissionPanel);
    pdfGridPanel5_ = named(new QGridLayout(grid5), "pdfGridPanel5");
    // Counts table entries: entry 5 goes to row 5 % 4 = 1 and column 5 / 4 = 1, the second box of
    // the right column.
    int at = 0;
    for (const Permission& permission : permissionTable()) {
        QCheckBox* box = named(new QCheckBox(grid5), permission.name);
        // Stores the new box in the member the table names, so code can reach it both by name and
        // through the table.
        this->*permission.box = box;
        pdfGridPanel5_->addWidget(box, at % kPermissionRows, at / kPermissionRows);
        ++at;
    }
    permissionLayout->addWidget(grid5, 1);
    pdfGridPanel1_->addWidget(permissionPanel, 3, 1);

    metadataHPanelLabel_ = headingLabel("metadataHPanelLabel", grid1);
    pdfGridPanel1_->addWidget(metadataHPanelLabel_, 4, 0, 1, 2);

    auto* grid3 = new QWidget(grid1);
    pdfGridPanel3_ = named(new QGridLayout(grid3), "pdfGridPanel3");
    pdfGridPanel3_->setContentsMargins(0, 0, 0, 0);
    authorLabel_ = named(new QLabel(grid3), "authorLabel");
    authorEdit_ = named(new LengthLimitedEdit(grid3), "authorEdit");
    titleLabel_ = named(new QLabel(grid3), "titleLabel");
    titleEdit_ = named(new LengthLimitedEdit(grid3), "titleEdit");
    keywordsLabel_ = named(new QLabel(grid3), "keywordsLabel");
    keywordsEdit_ = named(new LengthLimitedEdit(grid3), "keywordsEdit");
    // Labels and edits alternate down one column of six rows, each label above its edit.
    int row = 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{authorLabel_, authorEdit_, titleLabel_, titleEdit_,
                                                           keywordsLabel_, keywordsEdit_})
        pdfGridPanel3_->addWidget(widget, row++, 0);
    pdfGridPanel1_->addWidget(grid3, 5, 0);

    auto* grid4 = new QWidget(grid1);
    pdfGridPanel4_ = named(new QGridLayout(grid4), "pdfGridPanel4");
    pdfGridPanel4_->setContentsMargins(0, 0, 0, 0);
    subjectLabel_ = named(new QLabel(grid4), "subjectLabel");
    subjectEdit_ = named(new LengthLimitedMemo(grid4), "subjectEdit");
    pdfGridPanel4_->addWidget(subjectLabel_, 0, 0);
    pdfGridPanel4_->addWidget(subjectEdit_, 1, 0);
    pdfGridPanel1_->addWidget(grid4, 5, 1);

    // The two buttons stand symmetrically, a fifth of the free width in from each side.
    auto* bottom = named(new QWidget(this), "pdfBottomPanel");
    bottom->setFixedHeight(kBottomPanelHeight);
    auto* bottomLayout = new QHBoxLayout(bottom);
    // Thin top and bottom margins leave the reason beside OK room for its two lines.
    const QMargins margins = bottomLayout->contentsMargins();
    bottomLayout->setContentsMargins(margins.left(), 4, margins.right(), 4);
    pdfBtnCancel_ = named(new QPushButton(bottom), "pdfBtnCancel");
    OKButton_ = named(new QPushButton(bottom), "OKButton");
    OKButton_->setDefault(true);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(pdfBtnCancel_);
    bottomLayout->addStretch(3);
    okReasonLabel_ = named(new QLabel(bottom), "okReasonLabel");
    // The reason label starts hidden and right-aligned against OK; PwdEditChange shows it only
    // while there is a reason.
    okReasonLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    okReasonLabel_->setStyleSheet(QStringLiteral("color: #b00020;"));
    okReasonLabel_->hide();
    bottomLayout->addWidget(okReasonLabel_);
    bottomLayout->addWidget(OKButton_);
    bottomLayout->addStretch(1);
    layout->addWidget(bottom);
}

// Qt row stretches are relative weights, so entries summing to 100 act as percentages; rows past
// the vector's end keep their stretch, and an empty vector changes nothing.
void PdfSetupCard::setGridRowPercents(QGridLayout& grid, const std::vector<int>& percents)
{
    for (size_t i = 0; i < percents.size(); ++i)
        grid.setRowStretch(static_cast<int>(i), percents[i]);
}

// Sets every caption from the string table as it stands; prepare calls it before each showing, so
// a changed language takes effect.
void PdfSetupCard::applyCaptions()
{
    const StringTable& t = strings_;
    // Used for the two password group titles and the permission caption.
    const auto padded = [&t](int n) { return QLatin1Char(' ') + t.S(n) + QLatin1Char(' '); };
    pdfTitleLabel_->setText(t.S(Text::PDFFile));
    encHeaderPanelLabel_->setText(t.S(Text::EnableEncryption));
    protectionHPanelLabel_->setText(t.S(Text::Protection));
    metadataHPanelLabel_->setText(t.S(Text::PDFMetadata));
    userPwdGroupBox_->setTitle(padded(140));
    ownerPwdGroupBox_->setTitle(padded(141));
    enableEncCheckBox_->setText(t.S(Text::EnableEncryption));
    permissionLabel_->setText(padded(143));
    userPwdLabel1_->setText(t.S(Text::Password));
    ownerPwdLabel1_->setText(t.S(Text::Password));
    userPwdLabel2_->setText(t.S(Text::ConfirmPassword));
    ownerPwdLabel2_->setText(t.S(Text::ConfirmPassword));
    authorLabel_->setText(t.S(Text::Author));
    titleLabel_->setText(t.S(Text::Title));
    subjectLabel_->setText(t.S(Text::Subject));
    keywordsLabel_->setText(t.S(Text::Keywords));
    // Permission captions come from the table, in the order the boxes were laid out.
    for (const Permission& permission : permissionTable())
        (this->*permission.box)->setText(t.S(permission.caption));
    // The Cancel and OK kinds of button caption themselves in the system's words.
    pdfBtnCancel_->setText(QStringLiteral("Cancel"));
    OKButton_->setText(QStringLiteral("OK"));
}

// The mode is stored first because pdfFileRadioGroupClick reads it, and each group gets its items
// before its index so the index selects a real entry.
void PdfSetupCard::prepare(bool databaseMode, const QString& author)
{
    pdfDatabaseMode_ = databaseMode;
    applyCaptions();
    const StringTable& t = strings_;
    pdfFileRadioGroup_->setItems(
        {t.S(Text::ThumbnailsWithInfo), t.S(Text::ThumbnailsWithInfoInComment), t.S(Text::ThumbnailsOnly)});
    pdfFileRadioGroup_->setItemIndex(kDefaultKind);
    QStringList perRow;
    // Items read 2 to 5 followed by the per-row text; item i means i + kFewestPerRow thumbnails
    // per row.
    for (const char* count : {"2 ", "3 ", "4 ", "5 "})
        perRow.append(QString::fromLatin1(count) + t.S(Text::ThumbnailsInRow));
    inRowRadioGroup_->setItems(perRow);
    inRowRadioGroup_->setItemIndex(kDefaultPerRow);
    pdfFileRadioGroupClick();
    pdfFileRadioGroup_->setTitle({});
    inRowRadioGroup_->setTitle({});

    // Passwords are cleared before encryption is unticked, so no old password is carried into the
    // next document.
    for (QLineEdit* edit : {userPwdEdit1_, userPwdEdit2_, ownerPwdEdit1_, ownerPwdEdit2_})
        edit->clear();
    titleEdit_->clear();
    subjectEdit_->clear();
    // setChecked does not emit clicked, so the encryption rule is run by hand to grey the
    // permissions, hide the password boxes and refresh OK.
    enableEncCheckBox_->setChecked(false);
    enableEncCheckBoxClick();
    authorEdit_->setText(author);
    keywordsEdit_->clear();
    // Outside database mode the per-row choice is hidden outright; in database mode it is shown,
    // which matches the default kind, a grid.
    inRowRadioGroup_->setVisible(databaseMode);

    // One weight per row of each grid: the outer grid's three headings take 6 each and its three
    // content rows share the other 82.
    setGridRowPercents(*pdfGridPanel1_, {6, 27, 6, 27, 6, 28});
    setGridRowPercents(*pdfGridPanel2_, {25, 15, 60});
    setGridRowPercents(*pdfGridPanel3_, {15, 18, 15, 18, 15, 19});
    setGridRowPercents(*pdfGridPanel4_, {15, 75});
    setGridRowPercents(*pdfGridPanel5_, {25, 25, 25, 25});
}

// Has no effect outside database mode, where prepare keeps the per-row choice hidden whatever the
// kind.
void PdfSetupCard::pdfFileRadioGroupClick()
{
    // Only the grid layouts lay thumbnails in rows; a single thumbnail has no rows at all.
    if (pdfDatabaseMode_)
        inRowRadioGroup_->setVisible(pdfFileRadioGroup_->itemIndex() != kThumbnailsWithInfo);
}

void PdfSetupCard::enableEncCheckBoxClick()
{
    const bool encrypt = enableEncCheckBox_->isChecked();
    // Permission ticks keep their state but cannot be changed while encryption is off; values()
    // still reports them.
    for (QCheckBox* box : permissionBoxes())
        box->setEnabled(encrypt);
    encHeaderPanelLabel_->setVisible(encrypt);
    userPwdGroupBox_->setVisible(encrypt);
    ownerPwdGroupBox_->setVisible(encrypt);
    // OK depends on whether encryption is on, so it is recomputed here too.
    PwdEditChange();
}

// Rebuilds the reasons from nothing on each call, so a corrected pair drops its line at once; with
// encryption off there is no reason and OK is enabled whatever the fields hold.
void PdfSetupCard::PwdEditChange()
{
    QStringList reasons;
    if (enableEncCheckBox_->isChecked()) {
        const StringTable& t = strings_;
        const std::pair<int, std::pair<QLineEdit*, QLineEdit*>> pairs[] = {
            {Text::UserPassword, {userPwdEdit1_, userPwdEdit2_}},
            {Text::OwnerPassword, {ownerPwdEdit1_, ownerPwdEdit2_}},
        };
        for (const auto& [name, edits] : pairs) {
            const auto& [password, confirmation] = edits;
            // A mismatch is reported first, and isWritablePdfPassword runs only once both fields
            // agree, so each pair gives at most one line; user fields that differ plus an owner
            // password the check rejects give two lines and a greyed OK.
            if (password->text() != confirmation->text())
                reasons << t.S(name) + QStringLiteral(": ") + t.S(Text::PasswordAndConfirmationDiffer);
            else if (!platform::isWritablePdfPassword(password->text()))
                reasons << t.S(name) + QStringLiteral(": ") + t.S(Text::PasswordOnlyPrintableAscii);
        }
    }
    // OK and the label flip together: the reasons show, one per line, exactly while OK is greyed.
    OKButton_->setEnabled(reasons.isEmpty());
    okReasonLabel_->setText(reasons.join(QLatin1Char('\n')));
    okReasonLabel_->setVisible(!reasons.isEmpty());
}

// Only beeps; the text is neither cut nor refused here.
void PdfSetupCard::checkLength(bool overLimit)
{
    if (overLimit)
        beeper_.beep();
}

// Copies the box pointers out of the table in layout order; meaningful only after buildLayout.
std::vector<QCheckBox*> PdfSetupCard::permissionBoxes() const
{
    std::vector<QCheckBox*> boxes;
    for (const Permission& permission : permissionTable())
        boxes.push_back(this->*permission.box);
    return boxes;
}

void PdfSetupCard::setDocumentTexts(const QString& title, const QString& subject)
{
    titleEdit_->setText(title);
    subjectEdit_->setPlainText(subject);
}

void PdfSetupCard::setTextLimits(int nameLength, int commentLength)
{
    for (LengthLimitedEdit* edit : {authorEdit_, titleEdit_, keywordsEdit_})
        edit->setMaxTextLength(nameLength);
    subjectEdit_->setMaxTextLength(commentLength);
}

// Reads the controls as they stand, so the result means something only after OK.
PdfSetup PdfSetupCard::values() const
{
    PdfSetup setup;
    // An index below 0 reads as the first kind and one above 2 as the last.
    setup.kind = std::clamp(pdfFileRadioGroup_->itemIndex(), 0, 2);
    // Per-row is the index plus kFewestPerRow: item 0 gives 2, item 3 gives 5, and a negative
    // index gives 2.
    setup.perRow = std::max(inRowRadioGroup_->itemIndex(), 0) + kFewestPerRow;
    setup.title = titleEdit_->text();
    setup.author = authorEdit_->text();
    setup.subject = subjectEdit_->toPlainText();
    setup.keywords = keywordsEdit_->text();
    setup.encrypt = enableEncCheckBox_->isChecked();
    // Only the first field of each pair is read; OK is refused while a pair differs, so after OK
    // with encryption on both fields hold the same text.
    setup.userPassword = userPwdEdit1_->text();
    setup.ownerPassword = ownerPwdEdit1_->text();
    for (const Permission& permission : permissionTable())
        setup.permissions.*permission.field = (this->*permission.box)->isChecked();
    return setup;
}
