#include "ui/options/info_tree_card.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kStripHeight = 41;
constexpr int kTreeIndent = 19;

QFont pixelFont(const QFont& base, int pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

InfoTreeCard::InfoTreeCard(const Names& names, QAction& exitAction, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(names.card));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(kStripHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    toolBar = new QToolBar(strip);
    toolBar->setObjectName(QString::fromLatin1(names.toolBar));
    toolBar->setIconSize(QSize(32, 32));
    toolBar->addSeparator();
    exitButton = new QToolButton(toolBar);
    exitButton->setObjectName(QString::fromLatin1(names.exitButton));
    exitButton->setDefaultAction(&exitAction);
    exitButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    exitButton->setFixedSize(39, 38);
    exitButton->setIconSize(QSize(32, 32));
    toolBar->addWidget(exitButton);
    stripLayout->addWidget(toolBar);

    label = new QLabel(strip);
    label->setObjectName(QString::fromLatin1(names.label));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(pixelFont(label->font(), 15, true));
    stripLayout->addWidget(label, 1);
    layout->addWidget(strip);

    tree = new QTreeWidget(this);
    tree->setObjectName(QString::fromLatin1(names.tree));
    tree->setHeaderHidden(true);
    tree->setIndentation(kTreeIndent);
    tree->setFont(pixelFont(tree->font(), 15, false));
    layout->addWidget(tree, 1);
}
