#pragma once

#include <QIcon>

// The pictures of the main window's image lists, by index. Actions carry their index in the property
// "imageIndex" so that the help page can show the same picture beside an action's hint.
namespace ImageIndex {
constexpr int menu = 0;
constexpr int openFile = 1;
constexpr int fileLocator = 2;
constexpr int carving = 3;
constexpr int settings = 4;
constexpr int quit = 5;
constexpr int extract = 6;
constexpr int pdf = 7;
constexpr int checkAll = 8;
constexpr int uncheckAll = 9;
constexpr int invertCheck = 10;
constexpr int reports = 11;
constexpr int addToReport = 12;
constexpr int help = 13;
constexpr int online = 14;
constexpr int about = 15;
constexpr int fileInfo = 16;
constexpr int previousPage = 17;
constexpr int nextPage = 18;
constexpr int pageShowOn = 19;
constexpr int pageShowOff = 20;
constexpr int bestFit = 21;
constexpr int actualSize = 22;
constexpr int rotateLeft = 23;
constexpr int rotateRight = 24;
constexpr int view = 25;
constexpr int openWith = 26;
constexpr int shortcut = 27;
constexpr int search = 28;
constexpr int zoomIn = 29;
constexpr int zoomOut = 30;
constexpr int check = 57;
constexpr int group = 58;
constexpr int subGroup = 59;
constexpr int leaf = 60;
constexpr int currentMark = 64;
}

QIcon imageListIcon(int index);

class QAction;
class QObject;
// Gives an action its picture and records the index for the help page.
void setActionImage(QAction& action, int index);
// A new command of `owner` with its object name and picture.
QAction* namedAction(QObject* owner, const char* name, int image);
int actionImageIndex(const QAction& action);
