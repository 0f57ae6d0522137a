#pragma once

#include "ui/widgets/way_back_button.h"

#include <QStringList>
#include <QWidget>

class CaptionLabel;
class QLabel;
class QToolButton;
class QTreeWidget;
class StringTable;

// The errors card, shown when an opened file yields no thumbnail or a run left items undone: the file's
// name, the thumbnail count and, when error lines were collected, a tree with the file's facts and those
// lines. While the window has a gallery to go back to (after a run over a listing, until the file closes)
// it offers the way there: its button, and Escape, which the window handles as on its other cards.
class ErrorsCard : public QWidget {
    Q_OBJECT
public:
    explicit ErrorsCard(const StringTable& strings, QWidget* parent = nullptr);

    // `fileSize` -1 when unknown. The tree is appended to, one block of error lines per call headed by
    // the command that wrote them; clearTree() empties it before a listing.
    void fill(const QString& fileName, qint64 fileSize, int itemCount, const QStringList& errorList,
              const QString& command);
    void clearTree();
    // Whether there is a gallery to go back to; without one the button is hidden.
    void setWayBack(bool offered);
    // The keys go to the button while it is offered, whatever the user clicked last before the card came up.
    void focusWayBack();

    QToolButton& backButton() const { return *backButton_; } // "errBackButton"
    // The file's path, cut in the middle of its folders where the window is too narrow for it.
    const CaptionLabel& errFileNameLabel() const { return *errFileNameLabel_; }
    const QLabel& errInfoLabel() const { return *errInfoLabel_; }
    const QWidget& errTreePanel() const { return *errTreePanel_; }
    const QTreeWidget& FileDetailsTreeView() const { return *FileDetailsTreeView_; }

signals:
    void backRequested();

private:
    const StringTable& strings_;
    WayBackButton* backButton_;
    CaptionLabel* errFileNameLabel_;
    QLabel* errInfoLabel_;
    QWidget* errTreePanel_;
    QTreeWidget* FileDetailsTreeView_;
};
