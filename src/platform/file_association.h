#pragma once

#include "platform/shell.h"

#include <QString>

namespace platform {

class Dialogs;

// Where a freedesktop desktop keeps the user's file types and default applications.
struct MimeLocations {
    QString dataHome; // holds mime/packages/ and applications/
    QString configHome; // holds mimeapps.list
    // Rebuild the desktop's caches with update-mime-database and update-desktop-database where
    // they are installed; without them the files are written and the desktop reads them when it
    // next rebuilds its caches.
    bool refreshCaches = true;

    static MimeLocations user();
};

// The file type ".db" files get, named after the association class ("application/x-pellucid41").
QString dbMimeType(const QString& className);
// The desktop entry that handles that type ("pellucid41.desktop").
QString dbHandlerId(const QString& className);
// The MIME package that gives "*.db" to that type.
QString dbMimePackageText(const DbAssociation& association);

// Whether the system's MIME database already gives ".db" files to some other type.
bool dbFilesClaimed(const QString& ownType);

// The ".db" association as a freedesktop MIME association: a MIME package, the handler's desktop
// entry and the default in mimeapps.list. When `dbClaimed` the user is asked first; each part
// that cannot be written is then reported and the next one still tried. Unasked, the first
// part that cannot be written ends the step.
StepResult registerDbMimeAssociation(const MimeLocations& where, const DbAssociation& association, Dialogs& dialogs,
                                     bool dbClaimed);

} // namespace platform
