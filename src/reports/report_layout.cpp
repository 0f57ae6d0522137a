// The report window's widgets: the top strip, the three cards, the grids, editors, tree and gallery.
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "base/text_ids.h"
#include "reports/eliding_header.h"
#include "reports/report_grid_delegate.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"
#include "settings/settings_store.h"
#include "ui/widgets/brand_picture.h"
#include "ui/widgets/named.h"
#include "ui/widgets/progress_card.h"
#include "ui/widgets/whole_values.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Fixed height of the top strip; drawBrandImage makes the picture 4 px shorter (39 px) to fit
// within the row's 2 px margins above and below.
constexpr int kTopPanelHeight = 43;
// Fixed width of the brand label, and also the width drawBrandImage draws the picture at, so the
// two match.
constexpr int kBrandWidth = 420;

// Sets a vertical layout on owner with the same margin on all four sides and 2 px between items.
QVBoxLayout* column(QWidget* owner, int margin = 0)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(2);
    return layout;
}

// A thin bar with no text; the range 0..1 at value 0 shows it empty until its range and value are
// set.
QProgressBar* lengthBar(QWidget* parent, const char* name)
{
    auto* bar = named(new QProgressBar(parent), name);
    bar->setFixedHeight(12);
    bar->setTextVisible(false);
    bar->setRange(0, 1);
    bar->setValue(0);
    return bar;
}

// Builds a read-only table that selects one whole row at a time, paints cells through
// ReportGridDelegate and titles through ElidingHeader; both are children of the view and are
// destroyed with it. titleColour tints the header sections through a style sheet, e.g. QColor(185,
// 209, 234) becomes "#b9d1ea".
QTableView* grid(QWidget* parent, const char* name, QAbstractItemModel* model, const QColor& titleColour)
{
    auto* view = named(new QTableView(parent), name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(new ReportGridDelegate(view));
    // The header is replaced before the header settings below; set earlier, they would land on the
    // default header and be lost with it.
    view->setHorizontalHeader(new ElidingHeader(view));
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    // A title wider than its column keeps both ends, and with them its sort marker, around "…".
    view->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    view->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; }").arg(titleColour.name()));
    view->verticalHeader()->setDefaultSectionSize(18);
    // The row numbers are shown whole: the header widens with the number of digits.
    view->verticalHeader()->setMinimumWidth(12);
    return view;
}

// A tool bar of 16 px icons holding the actions in the order given; adding them does not give the
// bar ownership of them.
QToolBar* toolBar(QWidget* parent, const char* name, std::initializer_list<QAction*> actions)
{
    auto* bar = named(new QToolBar(parent), name);
    bar->setIconSize(QSize(16, 16));
    for (QAction* act : actions)
        bar->addAction(act);
    return bar;
}

} // namespace

// Stacks the fixed-height top strip over the card stack, and stretch 1 gives the cards all the
// remaining height. actions_ must exist before this runs, since the tool bars take their actions
// from it.
void TReporter1::setupWidgets()
{
    auto* layout = column(this);
    layout->addWidget(buildTopPanel());
    // Created before buildMainCard and buildProgressCard, which parent their cards to it.
    CardPanel1 = named(new CardStack<ReportCard>(this), "CardPanel1");
    CardPanel1->addCard(ReportCard::mainCard, buildMainCard());
    // The setup card is an empty named widget.
    CardPanel1->addCard(ReportCard::setupCard, named(new QWidget(CardPanel1), "setupCard"));
    CardPanel1->addCard(ReportCard::progressCard, buildProgressCard());
    layout->addWidget(CardPanel1, 1);
}

QWidget* TReporter1::buildTopPanel()
{
    topPanel = named(new QWidget(this), "topPanel");
    topPanel->setFixedHeight(kTopPanelHeight);
    auto* row = new QHBoxLayout(topPanel);
    row->setContentsMargins(2, 2, 2, 2);
    auto* bar = named(new QToolBar(topPanel), "mainToolBar");
    bar->setIconSize(QSize(32, 32));
    bar->addAction(actions_->exitAct);
    row->addWidget(bar);
    // Beside the tool bar rather than in it: the tool bar would show it again whenever it lays out.
    showSearchBigButton = named(new QToolButton(topPanel), "showSearchBigButton");
    showSearchBigButton->setIconSize(QSize(32, 32));
    row->addWidget(showSearchBigButton);
    row->addStretch(1);
    brandImage = named(new QLabel(topPanel), "brandImage");
    brandImage->setFixedWidth(kBrandWidth);
    brandImage->setAlignment(Qt::AlignCenter);
    brandImage->setCursor(Qt::PointingHandCursor);
    // The window's own eventFilter receives the label's events; the pointing cursor marks the
    // picture as something to click.
    brandImage->installEventFilter(this);
    row->addWidget(brandImage);
    return topPanel;
}

void TReporter1::drawBrandImage()
{
    // 43 px less the row's 2 px margin above and below gives 39 px.
    const int height = kTopPanelHeight - 4;
    brandImage->setPixmap(
        brandPicture({kBrandWidth, height}, seams_.main.strings().S(Text::Pellucid), BrandBackdrop::amethystBand));
}

QWidget* TReporter1::buildMainCard()
{
    auto* card = named(new QWidget(CardPanel1), "mainCard");
    auto* layout = column(card, 4);
    mainPanel1 = buildSearchArea();
    layout->addWidget(mainPanel1);

    auto* dbGridPanel = named(new QWidget(card), "dbGridPanel");
    auto* gridLayout = new QGridLayout(dbGridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The columns share the width as 289 : 444 : 267 until the user drags a border, so that a long value
    // of the details tree can be given the room to be read.
    auto* columns = named(new QSplitter(Qt::Horizontal, dbGridPanel), "dbColumnsSplitter");
    columns->setChildrenCollapsible(false);
    // Stretch factors in the order the columns are added; shares[columns->count()] reads indexes
    // 0, 1 and 2 because each panel's factor is set before it is added.
    const int shares[] = {289, 444, 267};
    for (QWidget* panel : {buildReportColumn(), buildContentColumn(), buildTreeColumn()}) {
        QSizePolicy policy = panel->sizePolicy();
        policy.setHorizontalStretch(shares[columns->count()]);
        panel->setSizePolicy(policy);
        columns->addWidget(panel);
    }
    // The splitter spans all three grid columns of row 0.
    gridLayout->addWidget(columns, 0, 0, 1, 3);

    auto* dbGalleryPanel = named(new QWidget(dbGridPanel), "dbGalleryPanel");
    auto* galleryColumn = column(dbGalleryPanel);
    // Kept as members, together with galleryPageBar_ below, so that other code of the window can
    // reach them.
    QLabel* pageCaption = galleryPageCaption_ = named(new QLabel(dbGalleryPanel), "smallThHPanel");
    QFont bold = pageCaption->font();
    bold.setBold(true);
    pageCaption->setFont(bold);
    pageCaption->setAlignment(Qt::AlignCenter);
    galleryColumn->addWidget(pageCaption);
    QSlider* pageBar = galleryPageBar_ = named(new QSlider(Qt::Horizontal, dbGalleryPanel), "RepsmallTrackBar");
    // Page Up and Page Down move the slider by one position.
    pageBar->setPageStep(1);
    pageBar->setTickPosition(QSlider::TicksBelow);
    galleryColumn->addWidget(pageBar);
    dbGalleryGridPanel = named(new QWidget(dbGalleryPanel), "dbGalleryGridPanel");
    galleryColumn->addWidget(dbGalleryGridPanel, 1);
    // Row 1 of the grid lies below the splitter and again spans all three columns.
    gridLayout->addWidget(dbGalleryPanel, 1, 0, 1, 3);
    // The grids and tree take 40 % of the height, the gallery 60 %.
    gridLayout->setRowStretch(0, 40);
    gridLayout->setRowStretch(1, 60);
    layout->addWidget(dbGridPanel, 1);
    return card;
}

QWidget* TReporter1::buildReportColumn()
{
    // Parented to the window at first; adding it to the splitter reparents it.
    auto* panel = named(new QWidget(this), "reportPanel");
    auto* layout = column(panel);
    auto* top = named(new QWidget(panel), "dbNamesTopPanel");
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(toolBar(top, "reportsToolBar",
                              {actions_->ActionAddReport, actions_->ActionDeleteReport, actions_->ActionUpdateReport}));
    // Registered under the same key that applyLanguage looks up; a mismatched key would leave the
    // label without text.
    captionLabels["ReportDbsLabel"] = named(new QLabel(top), "ReportDbsLabel");
    topRow->addWidget(captionLabels["ReportDbsLabel"], 1);
    showSearchToolButton = named(new QToolButton(top), "showSearchToolButton");
    topRow->addWidget(showSearchToolButton);
    layout->addWidget(top);
    // The reports grid and the info panel below it share the column's height 55 : 45.
    ReportsDBGrid = grid(panel, "ReportsDBGrid", reportsModel_.get(), QColor(185, 209, 234));
    layout->addWidget(ReportsDBGrid, 55);

    auto* info = named(new QWidget(panel), "ReportInfoPanel");
    auto* infoLayout = column(info);
    captionLabels["ReportInfoHeaderPanel"] = named(new QLabel(info), "ReportInfoHeaderPanel");
    infoLayout->addWidget(captionLabels["ReportInfoHeaderPanel"]);
    auto* nameRow = new QHBoxLayout;
    captionLabels["ReportTitleLabel"] = named(new QLabel(info), "ReportTitleLabel");
    nameRow->addWidget(captionLabels["ReportTitleLabel"], 1);
    nameRow->addWidget(toolBar(info, "updReportNameToolBar", {actions_->ActionUpdateReportName}));
    infoLayout->addLayout(nameRow);
    ReportTitleEdit = named(new QLineEdit(info), "ReportTitleEdit");
    infoLayout->addWidget(ReportTitleEdit);
    ReportTitleProgressBar = lengthBar(info, "ReportTitleProgressBar");
    infoLayout->addWidget(ReportTitleProgressBar);
    auto* commentRow = new QHBoxLayout;
    captionLabels["ReportCommentLabel"] = named(new QLabel(info), "ReportCommentLabel");
    commentRow->addWidget(captionLabels["ReportCommentLabel"], 1);
    commentRow->addWidget(toolBar(info, "updReportCommentToolBar", {actions_->ActionUpdateReportComment}));
    infoLayout->addLayout(commentRow);
    ReportCommentMemo = named(new QPlainTextEdit(info), "ReportCommentMemo");
    infoLayout->addWidget(ReportCommentMemo, 1);
    ReportCommentMemoProgressBar = lengthBar(info, "ReportCommentMemoProgressBar");
    infoLayout->addWidget(ReportCommentMemoProgressBar);
    layout->addWidget(info, 45);
    return panel;
}

QWidget* TReporter1::buildContentColumn()
{
    auto* panel = named(new QWidget(this), "contentPanel");
    auto* layout = column(panel);
    auto* header = named(new QWidget(panel), "RepContentPanel");
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    captionLabels["RepContentHeaderPanel"] = named(new QLabel(header), "RepContentHeaderPanel");
    // The same bold font is reused for the comment header below.
    QFont bold = captionLabels["RepContentHeaderPanel"]->font();
    bold.setBold(true);
    captionLabels["RepContentHeaderPanel"]->setFont(bold);
    headerRow->addWidget(captionLabels["RepContentHeaderPanel"], 1);
    headerRow->addWidget(toolBar(header, "contentToolBar",
                                 {actions_->ActionDeleteComment, actions_->ActionUpdateComment,
                                  actions_->ActionCreatePDFfromReport, actions_->ActionCSVExportfromReport}));
    layout->addWidget(header);
    // The content grid and the comment editor share the column's height 75 : 25.
    ReportContentDBGrid = grid(panel, "ReportContentDBGrid", contentModel_.get(), QColor(192, 220, 192));
    layout->addWidget(ReportContentDBGrid, 75);

    auto* commentHeader = named(new QWidget(panel), "CommentHeaderPanel2");
    auto* commentRow = new QHBoxLayout(commentHeader);
    commentRow->setContentsMargins(0, 0, 0, 0);
    captionLabels["CommentHeaderPanel"] = named(new QLabel(commentHeader), "CommentHeaderPanel");
    captionLabels["CommentHeaderPanel"]->setFont(bold);
    captionLabels["CommentHeaderPanel"]->setAlignment(Qt::AlignCenter);
    commentRow->addWidget(captionLabels["CommentHeaderPanel"], 1);
    // ActionUpdateComment also sits in the header's tool bar above; it is a single action, so
    // enabling or disabling it changes both buttons.
    commentRow->addWidget(toolBar(commentHeader, "updContentCommentToolBar", {actions_->ActionUpdateComment}));
    layout->addWidget(commentHeader);
    ContentCommentMemo = named(new QPlainTextEdit(panel), "ContentCommentMemo");
    layout->addWidget(ContentCommentMemo, 25);
    ContentCommentMemoProgressBar = lengthBar(panel, "ContentCommentMemoProgressBar");
    layout->addWidget(ContentCommentMemoProgressBar);
    return panel;
}

QWidget* TReporter1::buildTreeColumn()
{
    auto* panel = named(new QWidget(this), "treePanel");
    auto* layout = column(panel);
    captionLabels["ReptreeLabel"] = named(new QLabel(panel), "ReptreeLabel");
    QFont bold = captionLabels["ReptreeLabel"]->font();
    bold.setBold(true);
    captionLabels["ReptreeLabel"]->setFont(bold);
    captionLabels["ReptreeLabel"]->setAlignment(Qt::AlignCenter);
    layout->addWidget(captionLabels["ReptreeLabel"]);
    RepTree = named(new QTreeWidget(panel), "RepTree");
    RepTree->setHeaderHidden(true);
    RepTree->setIndentation(10);
    RepTree->setFrameShape(QFrame::NoFrame);
    // The text for the copy entry is taken from the string table once, when this column is built.
    showValuesWhole(*RepTree, seams_.main.strings().S(Text::Copy));
    layout->addWidget(RepTree, 1);
    return panel;
}

QWidget* TReporter1::buildSearchArea()
{
    auto* area = named(new QWidget(this), "mainPanel1");
    // With no margins and 2 px spacing, the fixed 136 px leave the grid 111 px below the 23 px
    // results heading.
    area->setFixedHeight(136);
    auto* layout = column(area);
    searchResultsPanel = named(new QLabel(area), "searchResultsPanel");
    QFont bold = searchResultsPanel->font();
    bold.setBold(true);
    searchResultsPanel->setFont(bold);
    searchResultsPanel->setFixedHeight(23);
    layout->addWidget(searchResultsPanel);
    serchedThDBGrid = grid(area, "serchedThDBGrid", searchModel_.get(), QColor(255, 255, 225));
    layout->addWidget(serchedThDBGrid, 1);
    return area;
}

QWidget* TReporter1::buildProgressCard()
{
    // Needs CardPanel1 to exist already, since the card is made its child.
    progressCard_ = named(new ProgressCard(ProgressCardShape::column, CardPanel1), "progressCard");
    // The activity indicator is a sight of Windows Vista and later.
    progressCard_->setShowIndicator(seams_.main.settings().osMajor() >= 6);
    return progressCard_;
}
