#pragma once

#include <QList>

class QAction;
class QObject;
class StringTable;

// The single-thumbnail window's commands, in the order its tool bar shows them.
struct ThumbViewActions {
    explicit ThumbViewActions(QObject* owner);

    QAction* exitAct;
    QAction* LeftRotateAct;
    QAction* RightRotateAct;
    QAction* extractThumbAct;
    QAction* CreatePDFfromSelected;
    QAction* addToReportAct;
    QAction* searchInReportsAct;
    QAction* ActualSizeAct;
    QAction* BestFitAct;
    QAction* zoomInAct;
    QAction* zoomOutAct;
    QAction* prevAct;
    QAction* nextAct;
    QAction* slideShowOnAct;
    QAction* slideShowOffAct;

    QList<QAction*> all() const;
    // Captions and hints from the string table.
    void applyLanguage(const StringTable& strings);
};
