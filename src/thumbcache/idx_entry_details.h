#pragma once

#include "base/generation.h"
#include "thumbcache/entry_display_site.h"

#include <QString>

#include <span>

struct TaList;

// The details panel of an index entry: every field of the entry, re-read from the index file each
// time the entry is drawn, written into TaList::headerTexts. The texts are numbered
//   0 error row (written only when the re-read failed; never cleared)
//   1 caption: string 87 + " (" + the index file's name + ")"
//   2 the hash, bytes 0..7 as stored
//   3 the record's date text + " (" + bytes 8..15 as stored + ")"
//   4 the 32-bit value in front of the sizes (Vista, Windows 7)
//   5..19 one offset per size: 16, 32, 48, 96, 256, 768, 1024, 1280, 1920, 2560, SR, WIDE, EXIF,
//         WIDE ALT, CUSTOM STREAM; Windows 8.1 has no 1280 and shows its 1600 there, between 1024
//         and SR, so that the rows keep their size order
//   20 the 32-bit value behind the sizes (Windows 8, 8.1)
// Each version writes only the texts of its own fields; the others keep what they hold.

// One field of an index entry and the header text it is shown in.
struct IdxEntryField {
    qint64 offset;
    int text;
};

// What tells the index versions apart on the panel (the entry's length comes with its layout).
struct IdxEntryDetails {
    QString functionName; // named in the error texts
    bool hasDateRow; // text 3: the record's date text and bytes 8..15
    std::span<const IdxEntryField> valueRows;
    int openLine, seekLine, readLine, fatalLine; // the lines the error texts name
};

const IdxEntryDetails& idxEntryDetails(IndexVersion version);

// Reads `entryLength` bytes at `entryPosition` of the index file, or throws the error text (with the
// line of `details`) of the step that failed: open, position, read.
QByteArray readIdxEntry(const IdxEntryDetails& details, qint64 entryLength, const QString& indexPath,
                        qint64 entryPosition);
using IdxEntryReader = QByteArray (*)(const IdxEntryDetails&, qint64, const QString&, qint64);

// Re-reads the record's entry (at TaList::entryPosition) from the index file and writes its texts.
// No file at indexPath: nothing is written or logged. A file that cannot be opened, an entry position
// outside the file or a read shorter than the entry is a failure: the error row gets the path, ". ",
// string 31 and "!" (string 35 and "." for a failure of no known kind), the failure is logged with
// code 100, the caption is written and the entry's field texts are emptied rather than made up.
// Never throws. `read` is readIdxEntry but where a test puts a failure of its own in its place.
void fillIdxEntryHeader(IndexVersion version, const DisplaySite& site, TaList& record, const QString& indexPath,
                        IdxEntryReader read = readIdxEntry);

// The routines of the four index kinds. Windows 8 and 8.1 share one, which takes the 8.1 layout for
// records whose entry kind is the 8.1 index's.
void FillIdxEntryHeader(const DisplaySite& site, TaList& record, const QString& indexPath);
void FillIdxEntryHeader7(const DisplaySite& site, TaList& record, const QString& indexPath);
void FillIdxEntryHeader8(const DisplaySite& site, TaList& record, const QString& indexPath);
void FillIdxEntryHeader10(const DisplaySite& site, TaList& record, const QString& indexPath);
