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
    auto* toolBar = new QToolBar(strip);
    toolBar->setObjectName(QString::fromLatin1(names.toolBar));
    toolBar->setIconSize(QSize(32, 32));
    toolBar->addSeparator();
    exitButton_ = new QToolButton(toolBar);
    exitButton_->setObjectName(QString::fromLatin1(names.exitButton));
    exitButton_->setDefaultAction(&exitAction);
    exitButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    exitButton_->setFixedSize(39, 38);
    exitButton_->setIconSize(QSize(32, 32));
    toolBar->addWidget(exitButton_);
    stripLayout->addWidget(toolBar);

    label_ = new QLabel(strip);
    label_->setObjectName(QString::fromLatin1(names.label));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setFont(pixelFont(label_->font(), 15, true));
    stripLayout->addWidget(label_, 1);
    layout->addWidget(strip);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QString::fromLatin1(names.tree));
    tree_->setHeaderHidden(true);
    tree_->setIndentation(kTreeIndent);
    tree_->setFont(pixelFont(tree_->font(), 15, false));
    layout->addWidget(tree_, 1);
}

void InfoTreeCard::setHeading(const QString& heading)
{
    label_->setText(heading);
}
