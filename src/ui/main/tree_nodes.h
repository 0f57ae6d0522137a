#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QTreeWidget;
class QTreeWidgetItem;

// The data role that keeps a node's image index (-1: no picture).
constexpr int kImageIndexRole = Qt::UserRole + 1;

// Adds caption + value under `parent` (a top-level node when parent is null) when value is not empty;
// the node has no picture.
void addTreeChild(const QString& value, QTreeWidget& tree, const QString& caption, QTreeWidgetItem* parent);

// Adds `text` with the picture of `imageIndex` under `parent` (top level when null). An empty text adds
// nothing and returns null.
QTreeWidgetItem* addMapNode(const QString& text, QTreeWidget& tree, int imageIndex, QTreeWidgetItem* parent);
