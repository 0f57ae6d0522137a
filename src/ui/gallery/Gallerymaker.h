#pragma once

#include "ui/gallery/gallery_commands.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class CellPicture;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class StringTable;

// The shape of a gallery page: rows x columns cells, with or without the footer toolbar and the
// right button group.
struct GalleryLayout {
    int rows = 5;
    int cols = 10;
    bool showFooterBar = true;
    bool showRightGroup = true;

    bool operator==(const GalleryLayout&) const = default;
};

// Whose cells these are: the main window's gallery or the report window's.
enum class GalleryContext { Main, Report };

// What the cells take from the window that builds them: the unchecked mark and the 16-pixel
// pictures of the commands (a default set when none is given).
struct GalleryLook {
    QImage uncheckedMark;
    std::function<QIcon(GalleryCommand)> icon;
};

// Builds the cells of a paged thumbnail gallery in a grid panel and names every component of cell i
// with its prefix followed by i ("imgName_12"; footer buttons "toolBtnName_3_6"), so that any
// component tells which cell it belongs to. It builds and blanks cells; what a cell shows is filled in
// by its users. Cell i sits in row i / cols, column i % cols.
//
// The grid panel holds nothing but the cells: building a page retires whatever it held. Destroying
// the page retires its cells at once (hidden and nameless, freed once the event loop turns), so the
// next page can be built on the same panel straight away.
class TGalleryPage : public QObject {
    Q_OBJECT
public:
    static constexpr int maxRows = 5;
    static constexpr int maxCols = 10;
    static constexpr int headerSize = 30; // height of the header strip, width of the check picture
    static constexpr int cellLimit = maxRows * maxCols + 10;
    static constexpr int footerButtonLimit = 20; // footer buttons are numbered below this
    static constexpr int fitButtonNumber = 6;
    static constexpr int rightGroupWidth = 22;

    static inline const QString imgCheckPrefix = QStringLiteral("imgCheckName_");
    static inline const QString panelPrefix = QStringLiteral("panelName_");
    static inline const QString panelHeaderPrefix = QStringLiteral("panelHeaderName_");
    static inline const QString panelFooterPrefix = QStringLiteral("panelFooterName_");
    static inline const QString labelHeaderPrefix = QStringLiteral("labelHeaderName_");
    static inline const QString toolBarFooterPrefix = QStringLiteral("toolBarFooterName_");
    static inline const QString buttonGroupRightPrefix = QStringLiteral("buttonGroupRightName_");
    static inline const QString toolBtnPrefix = QStringLiteral("toolBtnName_");
    static inline const QString imgPrefix = QStringLiteral("imgName_");

    // Rows and columns are held to 1 .. maxRows and 1 .. maxCols. Builds the cells at once.
    TGalleryPage(const GalleryLayout& layout, GalleryContext context, QWidget* gridPanel, const StringTable& strings,
                 GalleryLook look, QObject* parent = nullptr);
    ~TGalleryPage() override;
    TGalleryPage(const TGalleryPage&) = delete;
    TGalleryPage& operator=(const TGalleryPage&) = delete;

    const GalleryLayout& layout() const { return layout_; }
    int rows() const { return layout_.rows; }
    int cols() const { return layout_.cols; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    bool showFooterBar() const { return layout_.showFooterBar; }
    bool showRightGroup() const { return layout_.showRightGroup; }
    GalleryContext context() const { return context_; }
    QWidget* gridPanel() const { return gridPanel_; }

    // Blanks every cell: pictures empty, check pictures unchecked, captions, hints and tags cleared.
    // Cell panels keep their visibility.
    void clearCells();
    // As clearCells, and hides every cell panel.
    void resetCells();
    // Re-captions the cell pictures' hints and the buttons from the string table.
    void applyCellHints();

    // Components of a cell; null for an index outside 0 .. cellCount() - 1 or a component the
    // layout has none of.
    CellPicture* findCellImage(int index) const;
    CellPicture* findCellCheckImage(int index) const;
    QLabel* cellLabel(int index) const;
    QFrame* cellPanel(int index) const;
    QFrame* cellFooter(int index) const;
    QToolButton* cellFitButton(int index) const;
    QFrame* cellRightGroup(int index) const;
    // The header caption of the cell the named component belongs to; its users pass a picture's name.
    QLabel* findCellLabel(const QString& name) const;

    // The fit toggle (footer button "_6") offers the view the picture is not in.
    GalleryCommand fitOffer(int index) const;
    void setFitOffer(int index, GalleryCommand offer);

    // The up to three characters after the first underscore of a component name, without outer
    // blanks and control characters: "imgName_12" gives "12", "toolBtnName_3_6" gives "3_6",
    // "toolBtnName_12_6" gives "12_"; an empty name or one without an underscore gives "".
    static QString cellIndexFromName(const QString& name);

signals:
    void checkClicked(int cell);
    void pictureClicked(int cell);
    void pictureDoubleClicked(int cell);
    void pictureMenuRequested(int cell, const QPoint& globalPosition);
    // A footer button or a right-group item was pressed.
    void commandTriggered(int cell, GalleryCommand command);

private:
    struct Cell {
        QPointer<QFrame> panel;
        QPointer<QFrame> header;
        QPointer<CellPicture> check;
        QPointer<QLabel> label;
        QPointer<QFrame> footer;
        QPointer<QToolButton> fitButton;
        QPointer<QFrame> rightGroup;
        QPointer<CellPicture> picture;
        GalleryCommand fitOffer = GalleryCommand::ActualSize;
    };

    void rebuildGalleryGrid();
    void buildCells();
    void buildCell(int index);
    // The footer's buttons; its fit button goes to `fitButton`.
    QFrame* buildFooter(int index, QWidget* parent, QPointer<QToolButton>& fitButton);
    QFrame* buildRightGroup(int index, QWidget* parent);
    QToolButton* commandButton(QWidget* parent, int index, GalleryCommand command, bool isFitToggle);
    void captionButton(QToolButton* button, GalleryCommand command) const;
    void releaseCells();
    const Cell* cell(int index) const;
    template <typename Widget>
    Widget* component(int index, QPointer<Widget> Cell::* member) const;

    GalleryLayout layout_;
    GalleryContext context_;
    QPointer<QWidget> gridPanel_;
    const StringTable& strings_;
    GalleryLook look_;
    std::array<QIcon, kGalleryCommandCount> icons_;
    std::vector<Cell> cells_;
};
