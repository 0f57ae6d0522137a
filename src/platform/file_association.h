#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where a freedesktop desktop keeps the user's file types and applications.
struct MimeLocations {
    QString dataHome; // holds mime/packages/ and applications/
    // Rebuild the desktop's caches with update-mime-database and update-desktop-database where they are
    // installed, once something was removed.
    bool refreshCaches = true;

    static MimeLocations user();
};

// The file type through which earlier versions made this program the handler of every "*.db" file
// ("application/x-pellucid41" for the class "Pellucid41").
QString dbMimeType(const QString& className);

// Removes what earlier versions wrote on their first start to give every "*.db" file to this program,
// where it is recognisably the program's own: the MIME package of the program's name that declares no
// type but the program's, and the hidden handler entry of the program's name for that type; then the
// desktop's caches are rebuilt. A file of that name with anything else in it stays, and so does the
// user's mimeapps.list, whose lines for the vanished type no longer reach any file. The paths removed.
QStringList removeEarlierDbAssociation(const MimeLocations& where, const QString& className);

} // namespace platform
