#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QTreeWidget;
class QTreeWidgetItem;
class StringTable;

// The data role that keeps a node's image index (-1: no picture).
constexpr int kImageIndexRole = Qt::UserRole + 1;

// Adds caption + value under `parent` (a top-level node when parent is null) when value is not empty;
// the node has no picture and keeps the value apart for copying.
void addTreeChild(const QString& value, QTreeWidget& tree, const QString& caption, QTreeWidgetItem* parent);

// Adds `text` with the picture of `imageIndex` under `parent` (top level when null). An empty text adds
// nothing and returns null.
QTreeWidgetItem* addMapNode(const QString& text, QTreeWidget& tree, int imageIndex, QTreeWidgetItem* parent);

// Adds the top-level node "Source File Info" of an opened file with its name, its folder (ending in the
// separator) and, unless it is -1, its whole 64-bit size; returns the node, folded.
QTreeWidgetItem* addSourceFileNode(QTreeWidget& tree, const StringTable& strings, const QString& fileName,
                                   qint64 fileSize);
