#include "ui/main/errors_card.h"

#include "base/string_table.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/named.h"
#include "ui/widgets/tree_nodes.h"
#include "ui/widgets/whole_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ErrorsCard::ErrorsCard(const StringTable& strings, QWidget* parent) : QWidget(parent), strings_(strings)
{
    auto* layout = new QVBoxLayout(this);
    backButton_ = new WayBackButton(strings_, this);
    backButton_->setObjectName(QStringLiteral("errBackButton"));
    connect(backButton_, &QToolButton::clicked, this, &ErrorsCard::backRequested);
    layout->addWidget(backButton_, 0, Qt::AlignLeft);

    errFileNameLabel_ = pathLabel(this, "errFileNameLabel");
    errFileNameLabel_->setContentsMargins(10, 0, 0, 0);
    layout->addWidget(errFileNameLabel_);

    errInfoLabel_ = boldLabel(this, "errInfoLabel");
    errInfoLabel_->setContentsMargins(10, 0, 0, 0);
    layout->addWidget(errInfoLabel_);

    errTreePanel_ = new QWidget(this);
    errTreePanel_->setObjectName(QStringLiteral("errTreePanel"));
    auto* treeLayout = new QHBoxLayout(errTreePanel_);
    treeLayout->setContentsMargins(16, 0, 0, 0);
    FileDetailsTreeView_ = new QTreeWidget(errTreePanel_);
    FileDetailsTreeView_->setObjectName(QStringLiteral("FileDetailsTreeView"));
    FileDetailsTreeView_->setHeaderHidden(true);
    FileDetailsTreeView_->setIndentation(19);
    FileDetailsTreeView_->setFrameShape(QFrame::NoFrame);
    // The source's folder and each error line may be wider than the card: both ends stay in sight,
    // the whole line is its tooltip, and Copy takes it.
    showValuesWhole(*FileDetailsTreeView_, strings_.S(Text::Copy));
    treeLayout->addWidget(FileDetailsTreeView_);
    layout->addWidget(errTreePanel_, 1);
    layout->addStretch();
}

void ErrorsCard::setWayBack(bool offered)
{
    backButton_->offer(offered);
}

void ErrorsCard::focusWayBack()
{
    if (!backButton_->isHidden())
        backButton_->setFocus();
}

void ErrorsCard::clearTree()
{
    FileDetailsTreeView_->clear();
}

void ErrorsCard::fill(const QString& fileName, qint64 fileSize, int itemCount, const QStringList& errorList,
                      const QString& command)
{
    const StringTable& t = strings_;
    errFileNameLabel_->setText(fileName);
    errInfoLabel_->setText(t.S(Text::Thumbnails) + QStringLiteral(": ") + QString::number(itemCount));
    if (errorList.isEmpty()) {
        errTreePanel_->hide();
        return;
    }
    errTreePanel_->show();
    QTreeWidget& tree = *FileDetailsTreeView_;
    addSourceFileNode(tree, t, fileName, fileSize)->setExpanded(true);

    // Runs one after another leave their blocks one below another: each says which command wrote it.
    const QString heading = command.trimmed().isEmpty()
        ? t.S(Text::ErrorsList)
        : t.S(Text::ErrorsList) + QStringLiteral(": ") + command.trimmed();
    auto* errors = new QTreeWidgetItem(&tree, {heading});
    errors->setData(0, kImageIndexRole, -1);
    for (const QString& line : errorList)
        addTreeChild(line, tree, {}, errors);
    errors->setExpanded(true);
    tree.scrollToItem(errors);
}
