#pragma once

class QGridLayout;
class QWidget;

// Takes a widget out of use at once and frees it once control is back in the event loop: it is
// hidden, loses its own and its children's object names (so no lookup by name finds it again and a
// new cell may take the name), and is deleted later. Safe to call from a handler of one of its own
// children's signals.
void retireWidget(QWidget* widget);

// Prepares `panel` for a new set of cells: retires every child widget it holds and gives it a fresh
// grid layout of `rows` equally high rows and `cols` equally wide columns, each row sized
// 100 / rows and each column 100 / cols, without spacing or margins.
QGridLayout* resetGrid(QWidget* panel, int rows, int cols);
