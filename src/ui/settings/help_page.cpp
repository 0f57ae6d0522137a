#include "ui/settings/help_page.h"

#include "base/string_table.h"
#include "ui/settings/language_radio_group.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/tree_nodes.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

using namespace ImageIndex;

// Adds the nodes of one map. Children of a node that was left out (an empty text in the language table,
// or a window that does not exist) are left out with it, instead of landing at the top level.
class MapBuilder {
public:
    MapBuilder(QTreeWidget& tree, const StringTable& strings) : tree_(tree), t_(strings) {}

    QTreeWidgetItem* top(const QString& text, int image) { return addMapNode(text, tree_, image, nullptr); }
    QTreeWidgetItem* top(int number, int image) { return top(t_.S(number), image); }
    QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text, int image)
    {
        return parent ? addMapNode(text, tree_, image, parent) : nullptr;
    }
    QTreeWidgetItem* child(QTreeWidgetItem* parent, int number, int image)
    {
        return child(parent, t_.S(number), image);
    }
    QTreeWidgetItem* topAction(const QAction* action)
    {
        return action ? top(action->toolTip(), actionImageIndex(*action)) : nullptr;
    }
    QTreeWidgetItem* childAction(QTreeWidgetItem* parent, const QAction* action)
    {
        return action ? child(parent, action->toolTip(), actionImageIndex(*action)) : nullptr;
    }
    void childActions(QTreeWidgetItem* parent, const QList<QAction*>& actions)
    {
        for (const QAction* action : actions)
            if (action && !action->isSeparator())
                childAction(parent, action);
    }
    void leaves(QTreeWidgetItem* parent, std::initializer_list<int> numbers)
    {
        for (int number : numbers)
            child(parent, number, leaf);
    }
    static void expand(QTreeWidgetItem* item)
    {
        if (item)
            item->setExpanded(true);
    }
    // A node without a picture, made as the errors card makes its rows.
    void plain(const QString& text) { addTreeChild(text, tree_, {}, nullptr); }

private:
    QTreeWidget& tree_;
    const StringTable& t_;
};

// A node cut at the tree's visible edge carries its whole text as tooltip; the others keep the tree's
// own hint. The column is as wide as its widest node, so the tree scrolls sideways to the rest.
void markNodesThatDoNotFit(QTreeWidget& tree)
{
    const QFontMetrics metrics(tree.font());
    const int visible = tree.viewport()->width();
    const int iconWidth =
        tree.iconSize().isValid() ? tree.iconSize().width() : tree.style()->pixelMetric(QStyle::PM_SmallIconSize);
    std::function<void(QTreeWidgetItem*, int)> mark = [&](QTreeWidgetItem* item, int depth) {
        const int left = (depth + (tree.rootIsDecorated() ? 1 : 0)) * tree.indentation();
        const int right =
            left + (item->icon(0).isNull() ? 0 : iconWidth + 4) + metrics.horizontalAdvance(item->text(0));
        item->setToolTip(0, right > visible ? item->text(0) : QString());
        for (int i = 0; i < item->childCount(); ++i)
            mark(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        mark(tree.topLevelItem(i), 0);
}

QList<QAction*> listOf(const std::function<QList<QAction*>()>& source)
{
    return source ? source() : QList<QAction*>();
}

} // namespace

HelpPage::HelpPage(Context context, QWidget* parent) : QWidget(parent), context_(std::move(context))
{
    setObjectName(QStringLiteral("helpCard0"));
    auto* layout = new QVBoxLayout(this);
    mapLabel0_ = new QLabel(this);
    mapLabel0_->setObjectName(QStringLiteral("mapLabel0"));
    mapLabel0_->setAlignment(Qt::AlignCenter);
    QFont bold = mapLabel0_->font();
    bold.setBold(true);
    mapLabel0_->setFont(bold);
    layout->addWidget(mapLabel0_);

    GridPanel1 = new QWidget(this);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    auto* columns = new QHBoxLayout(GridPanel1);
    columns->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kTrees; ++i) {
        auto* panel = new QWidget(GridPanel1);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(2, 0, 2, 0);
        auto* label = new QLabel(panel);
        label->setObjectName(QStringLiteral("mapLabel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        auto* tree = new QTreeWidget(panel);
        tree->setObjectName(QStringLiteral("programMapTree%1").arg(i + 1));
        tree->setHeaderHidden(true);
        tree->setIndentation(10);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(false);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        tree->setTextElideMode(Qt::ElideRight);
        tree->viewport()->installEventFilter(this);
        panelLayout->addWidget(label);
        panelLayout->addWidget(tree, 1);
        columns->addWidget(panel);
        mapLabels_[static_cast<size_t>(i)] = label;
        trees_[static_cast<size_t>(i)] = tree;
    }
    mapLabels_[0]->installEventFilter(this);
    mapLabels_[0]->setCursor(Qt::PointingHandCursor);
    layout->addWidget(GridPanel1, 1);
    applyColumnPercents();
}

void HelpPage::setTreeFontSize(int points)
{
    for (QTreeWidget* tree : trees_) {
        QFont font = tree->font();
        font.setPointSize(points);
        tree->setFont(font);
    }
}

void HelpPage::buildProgramMaps(const ProgramMapSources& sources, bool narrowScreen)
{
    const StringTable& t = context_.strings;
    mapLabel0_->setText(t.S(Text::ProgramMap));
    const int titles[kTrees] = {Text::SourceFiles, Text::ThumbnailGallery, Text::Actions, Text::Settings,
                                Text::ThumbnailDatabases};
    for (int i = 0; i < kTrees; ++i) {
        trees_[static_cast<size_t>(i)]->clear();
        trees_[static_cast<size_t>(i)]->setToolTip(t.S(Text::ClickToExpandNarrow));
        mapLabels_[static_cast<size_t>(i)]->setText(t.S(titles[i]));
    }
    buildSupportedFilesMap(*trees_[0]);
    buildGalleryMap(*trees_[1], sources);
    buildActionsMap(*trees_[2], sources);
    buildSettingsMap(*trees_[3]);
    buildDatabasesMap(*trees_[4], sources);
    if (narrowScreen) {
        QFont font = trees_[0]->font();
        font.setPointSize(8);
        trees_[0]->setFont(font);
        trees_[0]->setIndentation(10);
    }
    for (QTreeWidget* tree : trees_)
        markNodesThatDoNotFit(*tree);
}

void HelpPage::buildSupportedFilesMap(QTreeWidget& tree)
{
    MapBuilder map(tree, context_.strings);
    QTreeWidgetItem* open = map.topAction(context_.main.actOpen);
    QTreeWidgetItem* caches = map.child(open, 66, subGroup);
    for (const char* name : {"Thumbs.db", "ehthumbs.db"})
        map.child(caches, QString::fromLatin1(name), leaf);
    const char* suffixes[] = {"idx",          "16",  "32",   "48",   "96",
                              "256",          "768", "1024", "1280", "1920",
                              "2560",         "sr",  "exif", "wide", "wide_alternate",
                              "custom_stream"};
    for (const char* prefix : {"thumbcache_", "iconcache_"})
        for (const char* suffix : suffixes)
            map.child(caches, QString::fromLatin1(prefix) + QString::fromLatin1(suffix) + QStringLiteral(".db"), leaf);
    MapBuilder::expand(caches);
    MapBuilder::expand(open);

    const QAction* locatorAction = context_.main.actFileLocator;
    QTreeWidgetItem* locator =
        map.top(context_.strings.S(Text::FileLocator), locatorAction ? actionImageIndex(*locatorAction) : -1);
    map.child(locator, 62, subGroup);
    QTreeWidgetItem* patterns = map.child(locator, 225, subGroup);
    for (const char* pattern : {"thumbs.db", "ehthumbs.db", "thumbcache_*.db", "iconcache_*.db"})
        map.child(patterns, QString::fromLatin1(pattern), leaf);
    MapBuilder::expand(patterns);
    MapBuilder::expand(locator);

    QTreeWidgetItem* carving = map.topAction(context_.main.actBruteForce);
    QTreeWidgetItem* swapFiles = map.child(carving, 70, subGroup);
    for (const char* name : {"pagefile.sys", "hiber*.sys", "swapfile.sys", "win*.swp"})
        map.child(swapFiles, QString::fromLatin1(name), leaf);
    MapBuilder::expand(swapFiles);
    map.child(carving, 245, subGroup);
    MapBuilder::expand(carving);
}

void HelpPage::buildGalleryMap(QTreeWidget& tree, const ProgramMapSources& sources)
{
    MapBuilder map(tree, context_.strings);
    QTreeWidgetItem* toolbar = map.top(215, group);
    for (const QAction* action : context_.main.galleryToolBar)
        map.childAction(toolbar, action);
    MapBuilder::expand(toolbar);
    QTreeWidgetItem* sort = map.top(179, group);
    map.leaves(sort, {2, 3, 102, 95, 4});
    map.top(216, group);
    map.top(217, group);
    QTreeWidgetItem* trackBar = map.top(218, group);
    map.leaves(trackBar, {219, 220, 221});
    MapBuilder::expand(trackBar);
    map.top(208, group);
    map.top(209, group);
    map.top(233, check);
    map.top(276, group);
    QTreeWidgetItem* popup = map.top(222, group);
    map.childActions(popup, listOf(sources.galleryPopupActions));
    MapBuilder::expand(popup);
    QTreeWidgetItem* view = map.top(223, group);
    if (sources.thumbView) {
        if (const auto texts = sources.thumbView()) {
            map.childActions(view, texts->actions);
            map.child(view, texts->sizesCaption, leaf);
            map.child(view, texts->imageHint, leaf);
            map.child(view, 224, leaf);
            map.child(view, texts->treeCaption, leaf);
        }
    }
    MapBuilder::expand(view);
}

void HelpPage::buildActionsMap(QTreeWidget& tree, const ProgramMapSources& sources)
{
    const StringTable& t = context_.strings;
    MapBuilder map(tree, t);
    QTreeWidgetItem* gallery = map.top(205, group);
    for (const QAction* action : context_.main.checkCommands)
        if (action)
            map.child(gallery, action->toolTip(), subGroup);
    map.child(gallery, 233, check);
    QTreeWidgetItem* extract = map.childAction(gallery, context_.main.actExtractChecked);
    map.child(extract, 228, leaf);
    map.child(extract, t.S(Text::RunHTMLFile) + QStringLiteral(": ") + t.S(Text::ThumbnailsExtractionReport), leaf);
    map.child(extract, 64, leaf);
    MapBuilder::expand(extract);
    map.childAction(gallery, context_.main.act2PDFChecked);
    MapBuilder::expand(gallery);

    QTreeWidgetItem* locatorWindow = map.top(229, group);
    QTreeWidgetItem* locatorTools = map.child(locatorWindow, 230, subGroup);
    map.childActions(locatorTools, listOf(sources.locatorActions));
    MapBuilder::expand(locatorTools);
    MapBuilder::expand(locatorWindow);

    QTreeWidgetItem* databases = map.top(110, group);
    map.childAction(databases, context_.main.actShowReportPage);
    MapBuilder::expand(map.childAction(databases, context_.main.actAddCheckedtoReport));
    MapBuilder::expand(databases);
    map.top(t.S(Text::HideMenu) + QLatin1Char('/') + t.S(Text::ShowMenu), menu);
    map.topAction(context_.main.actExit);
}

void HelpPage::buildSettingsMap(QTreeWidget& tree)
{
    const StringTable& t = context_.strings;
    MapBuilder map(tree, t);
    QTreeWidgetItem* gallery = map.top(205, group);
    map.leaves(gallery, {203, 204, 231, 232});
    MapBuilder::expand(gallery);
    QTreeWidgetItem* languages = map.top(30, group);
    for (int i = 0; i < context_.languages.count(); ++i)
        map.child(languages, context_.languages.caption(i), leaf);
    MapBuilder::expand(languages);

    const QString arrow = QStringLiteral(" -> ");
    QTreeWidgetItem* delays = map.top(207, group);
    QTreeWidgetItem* slide = map.child(delays, 210, subGroup);
    map.child(slide, t.S(Text::Open) + arrow + t.S(Text::ThumbnailViewCaption) + arrow + t.S(Text::ThumbnailShowStart),
              leaf);
    QTreeWidgetItem* page = map.child(delays, 211, subGroup);
    map.child(page, t.S(Text::Open) + arrow + t.S(Text::PageShowStart), leaf);
    QTreeWidgetItem* file = map.child(delays, 212, subGroup);
    map.child(file, t.S(Text::FileLocator) + arrow + t.S(Text::FileShowStart), leaf);
    for (QTreeWidgetItem* item : {slide, page, file, delays})
        MapBuilder::expand(item);
}

void HelpPage::buildDatabasesMap(QTreeWidget& tree, const ProgramMapSources& sources)
{
    const StringTable& t = context_.strings;
    MapBuilder map(tree, t);
    const ReportMapCommands report = sources.reportCommands ? sources.reportCommands() : ReportMapCommands{};
    map.top(264, group);
    map.plain(t.S(Text::WhichMayBeLocatedInDifferent));
    map.top(266, group);
    map.top(267, group);
    map.top(263, group);
    map.plain(QLatin1Char('(') + t.S(Text::ByClickingOnceOnTheHeader) + QLatin1Char(')'));

    QTreeWidgetItem* custom = map.top(183, group);
    map.child(custom, 261, subGroup);
    map.childAction(custom, report.ActionAddReport);
    map.childAction(custom, report.ActionDeleteReport);
    QTreeWidgetItem* update = map.childAction(custom, report.ActionUpdateReport);
    map.childAction(update, report.ActionUpdateReportName);
    map.childAction(update, report.ActionUpdateReportComment);
    map.child(update, 262, leaf);
    MapBuilder::expand(update);
    MapBuilder::expand(custom);

    QTreeWidgetItem* content = map.top(117, group);
    map.childAction(content, report.ActionDeleteComment);
    map.child(map.childAction(content, report.ActionUpdateComment), 262, leaf);
    map.childAction(content, report.ActionCreatePDFfromReport);
    map.childAction(content, report.ActionCSVExportfromReport);
    QTreeWidgetItem* recordMenu = map.child(content, 268, subGroup);
    map.childActions(recordMenu, listOf(sources.reportRecordMenuActions));
    MapBuilder::expand(recordMenu);
    MapBuilder::expand(content);

    QTreeWidgetItem* details = map.top(91, group);
    map.leaves(map.child(details, 90, subGroup), {126, 3, 4, 94, 95, 96, 40, 260});
    map.leaves(map.child(details, 89, subGroup), {71, 72, 60, 73, 74, 40});
    map.child(details, 88, subGroup);
    MapBuilder::expand(details);

    QTreeWidgetItem* search = map.top(258, group);
    map.child(search, 272, subGroup);
    if (search)
        addTreeChild(t.S(Text::InAllDatabasesWhichWereCreated), tree, {}, search);
    map.child(search, 274, subGroup);
    for (const QAction* action : {report.ActionHideSearch, report.ActionShowSearch})
        if (action)
            map.child(search, action->text(), actionImageIndex(*action));
    MapBuilder::expand(search);

    QTreeWidgetItem* gallery = map.top(205, group);
    map.child(gallery, 217, subGroup);
    QTreeWidgetItem* trackBar = map.child(gallery, 218, subGroup);
    map.leaves(trackBar, {219, 220, 221});
    MapBuilder::expand(trackBar);
    map.child(gallery, 208, subGroup);
    map.child(gallery, 209, subGroup);
    map.child(gallery, 270, currentMark);
    QTreeWidgetItem* galleryMenu = map.child(gallery, 222, subGroup);
    map.childActions(galleryMenu, listOf(sources.reportGalleryMenuActions));
    MapBuilder::expand(galleryMenu);
    map.top(269, group);
}

void HelpPage::mapLabel1Click()
{
    const double first = static_cast<int>(columnPercent_[0]);
    columnPercent_[0] = static_cast<int>(columnPercent_[1]);
    columnPercent_[1] = first;
    applyColumnPercents();
}

void HelpPage::programMapTreeClick(QTreeWidget* tree)
{
    for (int i = 0; i < kTrees; ++i) {
        if (trees_[static_cast<size_t>(i)] != tree)
            continue;
        int& tag = treeTags_[static_cast<size_t>(i)];
        tag = tag > 0 ? 0 : tag + 1;
        const int share = 100 / kTrees; // whole percents, as the columns have always been cut
        columnPercent_[static_cast<size_t>(i)] = share * (tag + 1);
        applyColumnPercents();
        return;
    }
}

void HelpPage::applyColumnPercents()
{
    auto* columns = static_cast<QHBoxLayout*>(GridPanel1->layout());
    for (int i = 0; i < kTrees; ++i)
        columns->setStretch(i, static_cast<int>(columnPercent_[static_cast<size_t>(i)] * 100));
}

bool HelpPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (QTreeWidget* tree : trees_)
            if (watched == tree->viewport())
                markNodesThatDoNotFit(*tree);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == mapLabels_[0]) {
            mapLabel1Click();
        } else {
            for (QTreeWidget* tree : trees_)
                if (watched == tree->viewport())
                    programMapTreeClick(tree);
        }
    }
    return QWidget::eventFilter(watched, event);
}
