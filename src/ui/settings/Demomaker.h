#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CellPicture;
class QFrame;
class QLabel;
class QWidget;

// The gallery layout the settings page shows: rows, columns and the two panel switches.
struct PreviewLayout {
    int rows = 5;
    int cols = 10;
    bool bottomPanelOn = true;
    bool rightPanelOn = true;

    bool operator==(const PreviewLayout&) const = default;
};

// The four sample pictures of the preview and their sizes: the unchecked mark (32 x 32), a sample
// photograph (167 x 125), a cell toolbar of five buttons (158 x 25) and a column of three buttons
// (22 x 70).
enum class PreviewPicture { Unchecked, Sample, ToolBar, ButtonColumn };
using PreviewPictureSource = std::function<QImage(PreviewPicture)>;

// Pictures of those roles and sizes drawn by the program itself.
QImage defaultPreviewPicture(PreviewPicture picture);

// A miniature gallery page as the current settings lay it out, on the settings page's grid panel:
// rows x columns sample cells, each with a header strip (unchecked mark and the sample name
// "777.jpg"), a sample picture, a footer strip showing the cell toolbar while the bottom switch is on
// and a right strip showing the button column while the right switch is on. Display only.
//
// Building retires whatever the grid panel held; destroying retires the cells at once (hidden and
// nameless, freed once the event loop turns), so the next preview can be built straight away.
class TLayoutPreview {
public:
    static constexpr int stripSize = 30;
    static constexpr int maxRows = 5;
    static constexpr int maxCols = 10;
    static constexpr int nameIndexLimit = maxRows * maxCols + 10;
    static inline const QString sampleName = QStringLiteral("777.jpg");

    static inline const QString panelPrefix = QStringLiteral("panelDemoName_");
    static inline const QString headerPrefix = QStringLiteral("panelDemoHeaderName_");
    static inline const QString footerPrefix = QStringLiteral("panelDemoFooterName_");
    static inline const QString checkPrefix = QStringLiteral("imgDemoCheckName_");
    static inline const QString labelPrefix = QStringLiteral("labelDemoHeaderName_");
    static inline const QString footerImagePrefix = QStringLiteral("toolDemoBarFooterImgName_");
    static inline const QString rightImagePrefix = QStringLiteral("buttonDemoGroupRightImgName_");
    static inline const QString rightPrefix = QStringLiteral("panelRightName_");
    static inline const QString imagePrefix = QStringLiteral("imgDemoName_");

    // Rows and columns are held to 1 .. maxRows and 1 .. maxCols. A failure while the cells are
    // built passes on; the grid panel is then left visible and without cells.
    TLayoutPreview(QWidget* gridPanel, const PreviewLayout& layout,
                   const PreviewPictureSource& pictures = defaultPreviewPicture);
    ~TLayoutPreview();
    TLayoutPreview(const TLayoutPreview&) = delete;
    TLayoutPreview& operator=(const TLayoutPreview&) = delete;

    // Shows or hides the footer and right strips of every cell by the switches' current states,
    // without a rebuild.
    void applyPanels(bool bottomPanelOn, bool rightPanelOn);

    int previewRows() const { return previewRows_; }
    int previewCols() const { return previewCols_; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    // The switch states at construction, also after applyPanels.
    bool bottomPanelOn() const { return bottomPanelOn_; }
    bool rightPanelOn() const { return rightPanelOn_; }
    // Whether this preview was built for exactly that layout.
    bool matches(const PreviewLayout& layout) const;

    QFrame* cellPanel(int index) const;
    QFrame* footerStrip(int index) const;
    QFrame* rightStrip(int index) const;

private:
    struct Cell {
        QPointer<QFrame> panel;
        QPointer<QFrame> footer;
        QPointer<QFrame> right;
    };

    void rebuildLayoutPreview(const PreviewPictureSource& pictures);
    void buildLayoutPreviewCells(const PreviewPictureSource& pictures);
    void buildCell(int index, const PreviewPictureSource& pictures);
    void detachLayoutPreviewCells();

    QPointer<QWidget> gridPanel_;
    int previewRows_;
    int previewCols_;
    bool bottomPanelOn_;
    bool rightPanelOn_;
    std::vector<Cell> cells_;
};

// The settings page's refresh: keeps the preview when it was built for `layout`, otherwise destroys
// it and has `build` make a new one. When the new one fails, `preview` holds none (never the destroyed
// one) and the failure passes on. `Preview` tells whether it `matches` a layout.
template <typename Preview, typename Build>
void replaceLayoutPreview(std::unique_ptr<Preview>& preview, const PreviewLayout& layout, Build&& build)
{
    if (preview && preview->matches(layout))
        return;
    preview.reset();
    preview = build();
}

// The same for the program's own preview on `gridPanel`.
void updateLayoutPreview(std::unique_ptr<TLayoutPreview>& preview, QWidget* gridPanel, const PreviewLayout& layout,
                         const PreviewPictureSource& pictures = defaultPreviewPicture);
