#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QTreeWidget;
class StringTable;

// The errors card, shown when an opened file yields no thumbnail: the file's name, the thumbnail count
// and, when error lines were collected, a tree with the file's facts and those lines.
class ErrorsCard : public QWidget {
    Q_OBJECT
public:
    explicit ErrorsCard(const StringTable& strings, QWidget* parent = nullptr);

    // `fileSize` -1 when unknown. The tree is appended to; clearTree() empties it before a listing.
    void fill(const QString& fileName, qint64 fileSize, int itemCount, const QStringList& errorList);
    void clearTree();

    QLabel* errFileNameLabel;
    QLabel* errInfoLabel;
    QWidget* errTreePanel;
    QTreeWidget* FileDetailsTreeView;

private:
    const StringTable& strings_;
};
