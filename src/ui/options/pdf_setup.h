#pragma once

#include <QString>

// The kinds of report document the PDF set-up card offers, by the index of its choice.
enum class PdfKind {
    thumbnailsWithInfo = 0,          // one block of details per thumbnail
    thumbnailsWithInfoInComment = 1, // a grid, the details in comment notes
    thumbnailsOnly = 2,              // a grid of pictures alone
};

// What an encrypted document lets its reader do. Each maps to one permission bit of the PDF standard.
struct PdfPermissions {
    bool print = true;          // bit 3
    bool faithfulPrint = true;  // bit 12, only together with print
    bool modify = true;         // bit 4
    bool copy = true;           // bit 5
    bool annotations = true;    // bit 6
    bool fillForms = true;      // bit 9
    bool accessibility = true;  // bit 10: extraction for accessibility
    bool assemble = true;       // bit 11

    bool operator==(const PdfPermissions&) const = default;
};

// The values of the PDF set-up card after its OK, as the PDF writers read them.
struct PdfSetup {
    bool databaseMode = true; // a whole report; false for one thumbnail
    PdfKind kind = PdfKind::thumbnailsWithInfoInComment;
    int perRow = 4;           // thumbnails per grid row, 2 to 5; used in database mode only
    QString title;
    QString author;
    QString subject;          // the memo's lines joined by line feeds
    QString keywords;
    bool encrypt = false;
    // Both printable ASCII when encrypt is set: the card refuses OK otherwise. Empty passwords are allowed.
    QString userPassword;
    QString ownerPassword;
    PdfPermissions permissions;

    bool operator==(const PdfSetup&) const = default;
};
