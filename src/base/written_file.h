#pragma once

#include <QString>

// A file the program has just written, with the text that describes its thumbnail; what an index page
// links to and, later, what a report or an export lists. The path is kept whole: any character a file
// system allows may be in it.
struct WrittenFile {
    QString path;
    QString description;

    friend bool operator==(const WrittenFile&, const WrittenFile&) = default;
};
