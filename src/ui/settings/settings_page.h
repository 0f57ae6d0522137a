#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class LanguageRadioGroup;
class LogSink;
class QAction;
class QLabel;
class QStackedWidget;
class SettingsStore;
class StringTable;
class ToggleSwitch;
class TrackBar;
struct MainSettings;
struct PreviewLayout;

// The settings page's picture of the chosen gallery layout. The gallery's preview builder draws it;
// the page only decides when to build a new one and when to re-show the panels.
class LayoutPreview {
public:
    virtual ~LayoutPreview() = default;
    // Shows or hides every preview cell's footer tool bar and right-hand button group.
    virtual void applyPanels(bool bottom, bool right) = 0;
    // Whether it was built for exactly that layout (the panels' later showing and hiding aside).
    virtual bool matches(const PreviewLayout& layout) const = 0;
};

using LayoutPreviewFactory =
    std::function<std::unique_ptr<LayoutPreview>(QWidget* gridPanel, int rows, int cols, bool bottom, bool right)>;

// The settings page: gallery layout, language and delays. Every change is stored at once; there is no
// apply step.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        MainSettings& settings;
        SettingsStore& store;
        const StringTable& strings;
        LogSink& log;
    };

    SettingsPage(Context context, QWidget* parent = nullptr);
    ~SettingsPage() override;

    // Start: the switches from the loaded texts (nothing is stored), then the bars' ranges and positions.
    void applyGallerySettings();
    void setPositionsFromSettings();
    // From the first activation on, the bars store their changes.
    void attachLayoutHandlers();
    void attachDelayHandlers();

    void rowscolsTrackBarChange();
    // Re-captions the delay labels; stores the position when `sender` is one of the delay bars.
    void delayTrackBarChange(QObject* sender);
    void bottomPanelToggleSwitchClick();
    void rightPanelToggleSwitchClick();
    void updateLayoutPreview();
    void ActionSetCardSelectExecute(QObject* sender);
    void applyLanguage();

    void setLayoutPreviewFactory(LayoutPreviewFactory factory);
    LayoutPreview* layoutPreview() const { return layoutPreview_.get(); }
    void releaseLayoutPreview();

    int slideDelay() const;
    int pageDelay() const;
    int fileDelay() const;

    LanguageRadioGroup& langRadioGroup() const { return *langRadioGroup_; }
    QAction& ActSetGalleryCardSelect() const { return *ActSetGalleryCardSelect_; }
    QAction& ActSetLangCardSelect() const { return *ActSetLangCardSelect_; }
    QAction& ActSetDelayCardSelect() const { return *ActSetDelayCardSelect_; }
    const QStackedWidget& setCardPanel() const { return *setCardPanel_; }
    const QWidget& setGalleryCard() const { return *setGalleryCard_; }
    const QWidget& setLangCard() const { return *setLangCard_; }
    const QWidget& setDelayCard() const { return *setDelayCard_; }
    const QLabel& setTitleGalleryLabel() const { return *setTitleGalleryLabel_; }
    const QLabel& rowsLabel() const { return *rowsLabel_; }
    const QLabel& colsLabel() const { return *colsLabel_; }
    const QLabel& bottomPanelLabel() const { return *bottomPanelLabel_; }
    const QLabel& rightPanelLabel() const { return *rightPanelLabel_; }
    const QLabel& slideShowLabel() const { return *slideShowLabel_; }
    const QLabel& pageShowLabel() const { return *pageShowLabel_; }
    const QLabel& fileShowLabel() const { return *fileShowLabel_; }
    TrackBar& rowsTrackBar() const { return *rowsTrackBar_; }
    TrackBar& colsTrackBar() const { return *colsTrackBar_; }
    TrackBar& slideShowTrackBar() const { return *slideShowTrackBar_; }
    TrackBar& pageShowTrackBar() const { return *pageShowTrackBar_; }
    TrackBar& fileShowTrackBar() const { return *fileShowTrackBar_; }
    ToggleSwitch& bottomPanelToggleSwitch() const { return *bottomPanelToggleSwitch_; }
    ToggleSwitch& rightPanelToggleSwitch() const { return *rightPanelToggleSwitch_; }

signals:
    // The gallery layout chosen on the page changed (rows, columns).
    void layoutChanged(int rows, int cols);

private:
    void buildGalleryCard();
    void buildDelayCard();
    void captionLayoutLabels();
    void storePanelSwitch(const ToggleSwitch& toggle, QString& setting, const QString& name);

    Context context_;
    LayoutPreviewFactory previewFactory_;
    std::unique_ptr<LayoutPreview> layoutPreview_;
    bool layoutHandlersAttached_ = false;
    bool delayHandlersAttached_ = false;

    QAction* ActSetGalleryCardSelect_;
    QAction* ActSetLangCardSelect_;
    QAction* ActSetDelayCardSelect_;
    QStackedWidget* setCardPanel_;
    QWidget* setGalleryCard_;
    QWidget* setLangCard_;
    QWidget* setDelayCard_;
    QLabel* setTitleGalleryLabel_;
    QLabel* rowsLabel_;
    QLabel* colsLabel_;
    QLabel* bottomPanelLabel_;
    QLabel* rightPanelLabel_;
    TrackBar* rowsTrackBar_;
    TrackBar* colsTrackBar_;
    ToggleSwitch* bottomPanelToggleSwitch_;
    ToggleSwitch* rightPanelToggleSwitch_;
    QWidget* demoButtleSizeGridPanel_;
    LanguageRadioGroup* langRadioGroup_;
    QLabel* slideShowLabel_;
    QLabel* pageShowLabel_;
    QLabel* fileShowLabel_;
    TrackBar* slideShowTrackBar_;
    TrackBar* pageShowTrackBar_;
    TrackBar* fileShowTrackBar_;
};
