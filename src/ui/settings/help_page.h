#pragma once

#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class LanguageRadioGroup;
class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class StringTable;

// What the single-thumbnail window shows of itself on the program map.
struct ThumbViewMapTexts {
    QList<QAction*> actions;
    QString sizesCaption;
    QString imageHint;
    QString treeCaption;
};

// The report window's commands the databases map lists; a missing one leaves its node out.
struct ReportMapCommands {
    const QAction* ActionAddReport = nullptr;
    const QAction* ActionDeleteReport = nullptr;
    const QAction* ActionUpdateReport = nullptr;
    const QAction* ActionUpdateReportName = nullptr;
    const QAction* ActionUpdateReportComment = nullptr;
    const QAction* ActionDeleteComment = nullptr;
    const QAction* ActionUpdateComment = nullptr;
    const QAction* ActionCreatePDFfromReport = nullptr;
    const QAction* ActionCSVExportfromReport = nullptr;
    const QAction* ActionHideSearch = nullptr;
    const QAction* ActionShowSearch = nullptr;
};

// The other windows' commands that the program map lists. Each window that exists fills its entry;
// a missing entry leaves its nodes out of the map.
struct ProgramMapSources {
    std::function<QList<QAction*>()> galleryPopupActions; // the gallery cells' pop-up menu
    std::function<std::optional<ThumbViewMapTexts>()> thumbView; // an unshown single-thumbnail window
    std::function<QList<QAction*>()> locatorActions; // after the locator applied its texts
    std::function<ReportMapCommands()> reportCommands; // after the report window applied its texts
    std::function<QList<QAction*>()> reportRecordMenuActions;
    std::function<QList<QAction*>()> reportGalleryMenuActions;
};

// The help page: five trees side by side that map what the program reads, shows, does and can be set
// to, built from the string table and the windows' own action hints so that they follow the language.
class HelpPage : public QWidget {
    Q_OBJECT
public:
    // The main window's commands the maps list; a missing one leaves its node out.
    struct MainCommands {
        const QAction* actOpen = nullptr;
        const QAction* actFileLocator = nullptr;
        const QAction* actBruteForce = nullptr;
        const QAction* actExit = nullptr;
        // The gallery's navigation tool bar, in its order.
        std::vector<const QAction*> galleryToolBar;
        // The tick commands, in their order.
        std::vector<const QAction*> checkCommands;
        const QAction* actExtractChecked = nullptr;
        const QAction* act2PDFChecked = nullptr;
        const QAction* actShowReportPage = nullptr;
        const QAction* actAddCheckedtoReport = nullptr;
    };
    struct Context {
        const StringTable& strings;
        MainCommands main;
        const LanguageRadioGroup& languages;
    };

    static constexpr int kTrees = 5;

    HelpPage(Context context, QWidget* parent = nullptr);

    // `narrowScreen`: a screen at most 1280 pixels wide.
    void buildProgramMaps(const ProgramMapSources& sources, bool narrowScreen);
    void setTreeFontSize(int points);

    void mapLabel1Click();
    void programMapTreeClick(QTreeWidget* tree);
    double columnPercent(int column) const { return columnPercent_.at(static_cast<size_t>(column)); }

    QTreeWidget* tree(int index) const { return trees_.at(static_cast<size_t>(index)); }
    QLabel& mapTitle() const { return *mapLabel0_; } // "mapLabel0"
    // The caption over tree `index`; a click on the first one opens the program's help.
    QLabel& mapLabel(int index) const { return *mapLabels_.at(static_cast<size_t>(index)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSupportedFilesMap(QTreeWidget& tree);
    void buildGalleryMap(QTreeWidget& tree, const ProgramMapSources& sources);
    void buildActionsMap(QTreeWidget& tree, const ProgramMapSources& sources);
    void buildSettingsMap(QTreeWidget& tree);
    void buildDatabasesMap(QTreeWidget& tree, const ProgramMapSources& sources);
    void applyColumnPercents();

    Context context_;
    std::array<QTreeWidget*, kTrees> trees_{};
    std::array<int, kTrees> treeTags_{};
    std::array<double, kTrees> columnPercent_{14.7542, 23.1064, 20.6658, 20.8035, 20.6701};
    QWidget* GridPanel1;
    QLabel* mapLabel0_ = nullptr;
    std::array<QLabel*, kTrees> mapLabels_{};
};
