#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QToolButton;
class QTreeWidget;

// A card of the options window that lists facts as a tree: a strip with the window's exit button and
// a centred heading, the tree below. The file-information and errors cards are both made of it.
class InfoTreeCard : public QWidget {
    Q_OBJECT
public:
    // Component names of the card's parts, as the program's other windows know them.
    struct Names {
        const char* card;
        const char* toolBar;
        const char* exitButton;
        const char* label;
        const char* tree;
    };

    InfoTreeCard(const Names& names, QAction& exitAction, QWidget* parent = nullptr);

    // The centred heading over the tree.
    void setHeading(const QString& heading);
    const QLabel& heading() const { return *label_; }
    QTreeWidget& tree() const { return *tree_; }
    QToolButton& exitButton() const { return *exitButton_; }

private:
    QToolButton* exitButton_;
    QLabel* label_;
    QTreeWidget* tree_;
};
