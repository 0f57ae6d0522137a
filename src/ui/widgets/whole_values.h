#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QAbstractItemView;
class QModelIndex;

// The data role that keeps the value of a "label: value" line; a line without it is a value as a whole.
constexpr int kValueRole = Qt::UserRole + 2;

// Lets every line of a tree or list be read whole, however narrow the view: a line wider than its
// column keeps both ends around "…" (a long name keeps its extension in sight) and shows its whole
// text as its tooltip, in lines that fit on the screen; and Copy (the view's context menu, captioned
// `copyCaption`, and Ctrl+C) puts the current line's value on the clipboard. The view keeps what this
// installs.
void showValuesWhole(QAbstractItemView& view, const QString& copyCaption);

// What Copy takes from a line: its value, else its whole text.
QString copiedValue(const QModelIndex& index);
