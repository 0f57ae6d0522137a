#pragma once

#include <QList>

class QAction;
class QObject;
class StringTable;

// The file locator's sixteen commands, named as the rest of the program names them.
struct LocatorActions {
    explicit LocatorActions(QObject* owner);

    QAction* exitfileLAct;
    QAction* searchAllfileLAct;
    QAction* copyfileLAct;
    QAction* movefileLAct;
    QAction* deletefileLAct;
    QAction* showFilefileLAct;
    QAction* upfileLAct;
    QAction* downfileLAct;
    QAction* fileShowOnfileLAct;
    QAction* fileShowOfffileLAct;
    QAction* errorsShowfileLAct;
    QAction* checkAllAct;
    QAction* unCheckAllAct;
    QAction* invertCheckAllAct;
    QAction* prevPageAct;
    QAction* nextPageAct;

    // In the order the help page lists them.
    QList<QAction*> all() const;
    // The commands that need a listed file.
    QList<QAction*> onListedFiles() const;
    // Captions and hints from the string table.
    void applyLanguage(const StringTable& strings);
};
