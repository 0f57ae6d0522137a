#include "ui/main/errors_card.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"
#include "ui/widgets/tree_nodes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ErrorsCard::ErrorsCard(const StringTable& strings, QWidget* parent) : QWidget(parent), strings_(strings)
{
    auto* layout = new QVBoxLayout(this);
    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("errBackButton"));
    backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    backButton->setIcon(imageListIcon(ImageIndex::previousPage));
    backButton->hide();
    connect(backButton, &QToolButton::clicked, this, &ErrorsCard::backRequested);
    layout->addWidget(backButton, 0, Qt::AlignLeft);

    errFileNameLabel = new QLabel(this);
    errFileNameLabel->setObjectName(QStringLiteral("errFileNameLabel"));
    errFileNameLabel->setContentsMargins(10, 0, 0, 0);
    errFileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = errFileNameLabel->font();
    bold.setBold(true);
    errFileNameLabel->setFont(bold);
    layout->addWidget(errFileNameLabel);

    errInfoLabel = new QLabel(this);
    errInfoLabel->setObjectName(QStringLiteral("errInfoLabel"));
    errInfoLabel->setContentsMargins(10, 0, 0, 0);
    errInfoLabel->setFont(bold);
    layout->addWidget(errInfoLabel);

    errTreePanel = new QWidget(this);
    errTreePanel->setObjectName(QStringLiteral("errTreePanel"));
    auto* treeLayout = new QHBoxLayout(errTreePanel);
    treeLayout->setContentsMargins(16, 0, 0, 0);
    FileDetailsTreeView = new QTreeWidget(errTreePanel);
    FileDetailsTreeView->setObjectName(QStringLiteral("FileDetailsTreeView"));
    FileDetailsTreeView->setHeaderHidden(true);
    FileDetailsTreeView->setIndentation(19);
    FileDetailsTreeView->setFrameShape(QFrame::NoFrame);
    treeLayout->addWidget(FileDetailsTreeView);
    layout->addWidget(errTreePanel, 1);
    layout->addStretch();
}

void ErrorsCard::setWayBack(bool offered)
{
    // Captioned when shown, in the language then in force.
    backButton->setText(strings_.S(Text::Gallery));
    backButton->setToolTip(strings_.S(Text::Gallery) + QStringLiteral(" (")
                           + QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText) + QLatin1Char(')'));
    backButton->setVisible(offered);
    // The key goes to the card, whatever the user clicked last before it came up.
    if (offered)
        backButton->setFocus();
}

void ErrorsCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !backButton->isHidden()) {
        emit backRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ErrorsCard::clearTree()
{
    FileDetailsTreeView->clear();
}

void ErrorsCard::fill(const QString& fileName, qint64 fileSize, int itemCount, const QStringList& errorList)
{
    const StringTable& t = strings_;
    errFileNameLabel->setText(fileName);
    errInfoLabel->setText(t.S(Text::Thumbnails) + QStringLiteral(": ") + QString::number(itemCount));
    if (errorList.isEmpty()) {
        errTreePanel->hide();
        return;
    }
    errTreePanel->show();
    QTreeWidget& tree = *FileDetailsTreeView;
    addSourceFileNode(tree, t, fileName, fileSize)->setExpanded(true);

    auto* errors = new QTreeWidgetItem(&tree, {t.S(Text::ErrorsList)});
    errors->setData(0, kImageIndexRole, -1);
    for (const QString& line : errorList)
        addTreeChild(line, tree, {}, errors);
    errors->setExpanded(true);
    tree.scrollToItem(errors);
}
