#pragma once

#include <QString>

#include <vector>

// One row of a thumbnail's details: a label (may be empty) before its value. A row without a value is
// not shown.
struct DetailRow {
    QString label;
    QString value;
};

// A titled group of rows. A group without a title is not shown, rows and all.
struct DetailGroup {
    QString title;
    std::vector<DetailRow> rows;
};

// What a source tells of one of its thumbnails beyond the picture: the name it is known by and the
// groups of its details, in the order they are shown.
struct ThumbnailDetails {
    QString name;
    std::vector<DetailGroup> groups;
};
