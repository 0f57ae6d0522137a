#pragma once

#include "base/engine_context.h"
#include "base/records.h"
#include "xp/stream_header.h"

#include <QImage>
#include <QString>

#include <memory>

namespace platform {
class CompoundFile;
}

// An XP thumbnail database (Thumbs.db, ehthumbs.db) is opened once by FindFirst14 and stays open, its
// Catalog read, for the life of the open cache: the listing, the drawing and the extraction of each
// thumbnail use that one open database, and find a thumbnail's record and stream by name, not by a walk.
// A file that was changed, replaced or removed on disk after it was opened is refused, not read as the
// one listed. Every routine here catches its own failures, logs them to ctx.log with the database's file
// name, and returns its neutral result.

// Damage the compound-file reader worked around while opening (a FAT sector outside the file, a Catalog
// cut short) is the same on every open of one file. The open that lists the database logs it; the reopen
// for each thumbnail drawn leaves it out, so a damaged database names its damage once, not once a thumbnail.
enum class DamageNotes { logged, quiet };

// Opens the compound file read-only, reads its "Catalog" stream and the Catalog header into `state`
// (closing whatever `state` held first) and notes how the file looked when opened. 0: open; 1: the file is no compound
// file, has no Catalog, or its Catalog is shorter than its header; the failure is logged and `state` is closed.
// Failures are logged whatever `notes` says.
int FindFirst14(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                DamageNotes notes = DamageNotes::logged);
// FindFirst14 on a compound file already opened (fuzzing and tests hand one over from memory).
int openCatalog14(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                  std::unique_ptr<platform::CompoundFile> storage, DamageNotes notes = DamageNotes::logged);

// Releases the compound file and the Catalog. Harmless when nothing is open.
void FindClose14(TcatalogState& state);

// Lists every Catalog record of the open database into ctx.list: one item per record, owning a TaList
// with its running number, stream name, name, path, dates and the in-storage flag; sub-items name, date
// text, "", "". A damaged record ends the walk with an error logged; the records before it stay listed.
// The wait card runs from 0 to the Catalog's size, reported at most about ten times a second, and is
// ended on every path.
void ReadCatalog14(EngineContext& ctx, TcatalogState& state, const QString& fileName);

// Draws the thumbnail whose stream is `streamName` from the open database: finds its Catalog record,
// reads its stream and decodes it by the Catalog's generation. Fails (logged) when the file on disk
// is no longer the one opened. `onStreamHeader`, when set, receives the
// stream's header (12 or 24 bytes) before the picture is decoded. A null image when nothing could be
// drawn (logged).
QImage ShowThumbnail14(EngineContext& ctx, TcatalogState& state, const QString& fileName, const QString& streamName,
                       const StreamHeaderHandler& onStreamHeader = {});

// Draws one listed thumbnail: opens the database first when `state` holds it closed (FindFirst14, damage
// notes left out: the listing logged them) and leaves it open, then ShowThumbnail14 with the record's
// stream name. The record's picture width and height take the drawn picture's size (0 and 0 when
// nothing was drawn); they are left alone when the database cannot be opened.
QImage showXpThumbnail(EngineContext& ctx, TcatalogState& state, const QString& fileName, TaList& record,
                       const StreamHeaderHandler& onStreamHeader = {});

// Decodes the thumbnail whose stream is `streamName` from the open database and writes it to
// `outputPath` as a baseline JPEG of quality 90, whatever the generation (raw pixels included). Fails
// (logged) when the file on disk is no longer the one opened. The file
// is created exclusively and appears only when whole. True when it was written; false otherwise (logged),
// and then no file is left behind.
bool ExtractThumbnail14(EngineContext& ctx, TcatalogState& state, const QString& fileName, const QString& outputPath,
                        const QString& streamName);

// The routine name XP extraction failures are logged under, whichever route writes the bytes.
inline const QString kExtractThumbnail14Function = QStringLiteral("ExtractThumbnail14");

// The bytes ExtractThumbnail14 writes, failures logged as it logs them; empty when it would write nothing.
QByteArray ExtractThumbnailBytes14(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                                   const QString& streamName);
