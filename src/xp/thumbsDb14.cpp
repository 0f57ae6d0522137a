/*
 * Opens an XP thumbnail database as a compound file, lists its Catalog records, and reads, draws
 * and extracts single thumbnails, keeping all of this in a TcatalogState. FindFirst14 stamps the
 * file and opens it, and openCatalog14 reads and decodes the Catalog into the state. ReadCatalog14
 * walks the records into the thumbnail list. ShowThumbnail14, ExtractThumbnail14 and
 * ExtractThumbnailBytes14 find a stream by name through readThumbnailStream, which needs an open
 * state and an unchanged file. FindClose14 drops the storage, the Catalog bytes and the record
 * index built on the first lookup.
 */
#include "xp/thumbsDb14.h"

#include "base/errors.h"
#include "base/guarded.h"
#include "base/progress.h"
#include "base/progress_ticker.h"
#include "base/text_format.h"
#include "base/thumb_list.h"
#include "platform/compound_file.h"
#include "platform/file_io.h"
#include "platform/jpeg_codec.h"
#include "xp/catalog_header.h"
#include "xp/catalog_record.h"
#include "xp/thumbnail_stream.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString kSource = QStringLiteral("thumbCache");
const QString kCatalogName = QStringLiteral("Catalog");
constexpr int kExtractQuality = 90;

HandlerSite site(EngineContext& ctx, const QString& fileName, int line, const QString& function)
{
    return HandlerSite{ctx.log, fileName, kSource, line, function};
}

// Damage the compound-file reader found and worked around: worth a line in the log, not a failure.
void logNote(EngineContext& ctx, const QString& fileName, int line, const QString& function, const QString& note)
{
    // Wrapped in an Exception only so that the note is logged in the same form as caught errors;
    // nothing is thrown.
    logError(ctx.log, describeException(Exception(ErrorTag::badData, kSource, line, function, note)), LogCode::caught,
             fileName);
}

ByteSpan catalogBytes(const TcatalogState& state)
{
    return asBytes(state.catalogStream.constData(), state.catalogStream.size());
}

qsizetype lastSeparator(const QString& text, QStringView separators)
{
    // Starts at -1, so a text without any of the separators yields -1; left(0) then takes nothing
    // and mid(0) takes everything.
    qsizetype last = -1;
    for (QChar c : separators)
        last = std::max(last, text.lastIndexOf(c));
    return last;
}

// The database's folder, a separator, and the file-name part of the record's (Windows) name.
QString thumbnailPath(const QString& databaseFile, const QString& recordName)
{
    // A colon counts too, so "D:Thumbs.db" gives the folder "D:". A file name with no separator
    // gives an empty folder, and no separator is added to it.
    QString folder = databaseFile.left(lastSeparator(databaseFile, u"\\/:") + 1);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += folderSeparator();
    // Only backslash and colon split the record's name, so a slash stays part of the file name:
    // "C:\pics\a.jpg" gives "a.jpg".
    return folder + recordName.mid(lastSeparator(recordName, u"\\:") + 1);
}

std::unique_ptr<TaList> listRecord(const CatalogRecord& record, quint32 combinedCatalogValue, const QString& fileName,
                                   int itemCount)
{
    auto item = std::make_unique<TaList>();
    // Numbers count from 1: the list's count before this item is added, plus one.
    item->setNumber(itemCount + 1);
    item->setStreamName(ID2String14(record.id, combinedCatalogValue));
    item->setName(record.name);
    item->setPath(thumbnailPath(fileName, record.name));
    // A time that has no date text (0, or past the year 9999) leaves the date empty; its number stays.
    item->setFileTime(record.fileTime);
    item->inStorage = 1;
    return item;
}

// The file on disk as it is now: size, modified and status-change times (a file renamed over this name
// or written anew changes at least one of them).
std::array<qint64, 3> fileStampOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {-1, 0, 0};
    return {info.size(), info.lastModified().toMSecsSinceEpoch(), info.metadataChangeTime().toMSecsSinceEpoch()};
}

// Every Catalog record by the name of its stream, made once per open database.
const QHash<QString, std::pair<quint32, QString>>& recordsByStream(TcatalogState& state)
{
    // Built on the first lookup and kept until FindClose14 resets it.
    if (!state.recordsByStream) {
        QHash<QString, std::pair<quint32, QString>> records;
        // Every record is at least 16 bytes, so the reserve never exceeds what the Catalog could
        // hold, whatever entryCount claims; a negative count reserves nothing.
        const qint64 mostRecords = state.catalogStream.size() / CatalogRecordLayout::kHeadSize;
        records.reserve(static_cast<qsizetype>(std::clamp<qint64>(state.entryCount, 0, mostRecords)));
        try {
            walkCatalog(catalogBytes(state), catalogHeaderSize(state.combinedCatalogValue), state.entryCount,
                        [&](const CatalogRecord& record) {
                            const QString stream = ID2String14(record.id, state.combinedCatalogValue);
                            // When two records name the same stream, the first one in the Catalog
                            // wins.
                            if (!records.contains(stream))
                                records.insert(stream, {record.id, record.name});
                            return true;
                        });
        } catch (...) {
            // Records behind the damaged one cannot be found; a lookup of one of them fails with its cause.
            state.recordsBreak = std::current_exception();
        }
        // Stored even after a failed walk, so later lookups neither repeat the walk nor lose the
        // records found before the damage.
        state.recordsByStream = std::move(records);
    }
    return *state.recordsByStream;
}

// Finds the Catalog record of `streamName` and reads its stream; a stream cut short by a broken chain
// is logged and handed over as far as it was read. Throws Exception when the database is not open, the
// file changed on disk since it was opened, a damaged Catalog record comes before the one of the stream,
// no record names the stream, or the stream is missing.
platform::CompoundFile::Stream readThumbnailStream(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                                                   const QString& streamName, int line, const QString& function)
{
    if (!state.catalogOpen || !state.storage)
        throw Exception(ErrorTag::ioFailure, kSource, line, function, QStringLiteral("the database is not open"));
    // openedFile is set only by FindFirst14; a state opened through openCatalog14 alone skips this
    // check.
    if (state.openedFile && fileStampOf(fileName) != *state.openedFile)
        throw Exception(ErrorTag::ioFailure, kSource, line, function,
                        QStringLiteral("the file has been changed, replaced or removed since it was listed"));
    const auto& records = recordsByStream(state);
    const auto found = records.constFind(streamName);
    if (found == records.cend()) {
        // A stream missing from the index may lie behind the damaged record, so the damage is
        // rethrown as the cause instead of reporting that no record names it.
        if (state.recordsBreak)
            std::rethrow_exception(state.recordsBreak);
        throw Exception(ErrorTag::badData, kSource, line, function,
                        QStringLiteral("no Catalog record names the stream \"%1\"").arg(streamName));
    }
    // Set before the stream is read, so the state names the record even when reading or decoding
    // fails afterwards.
    state.currentRecordId = found->first;
    state.name = found->second;
    QString error;
    auto stream = state.storage->readStream(streamName, &error);
    if (!stream)
        throw Exception(ErrorTag::badData, kSource, line, function, error);
    // A partly read stream is still decoded, and its note reaches the log on every read.
    if (!stream->complete)
        logNote(ctx, fileName, line, function, stream->note);
    return std::move(*stream);
}

} // namespace

int openCatalog14(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                  std::unique_ptr<platform::CompoundFile> storage, DamageNotes notes)
{
    // Any earlier database is closed first, so a failed open leaves the state closed rather than
    // still holding the old one.
    FindClose14(state);
    const int result = guarded(site(ctx, fileName, 3330, QStringLiteral("FindFirst14")), 1, [&] {
        if (!storage)
            throw Exception(ErrorTag::badData, kSource, 3330, QStringLiteral("FindFirst14"),
                            QStringLiteral("no compound file"));
        if (notes == DamageNotes::logged) {
            for (const QString& note : storage->notes())
                logNote(ctx, fileName, 3330, QStringLiteral("FindFirst14"), note);
        }
        QString error;
        auto catalog = storage->readStream(kCatalogName, &error);
        if (!catalog)
            throw Exception(ErrorTag::badData, kSource, 3330, QStringLiteral("FindFirst14"), error);
        // An incomplete Catalog is still decoded; its note is logged only in the logged mode, like
        // the storage notes above.
        if (!catalog->complete && notes == DamageNotes::logged)
            logNote(ctx, fileName, 3330, QStringLiteral("FindFirst14"), catalog->note);
        // decodeCatalogHeader may throw here, before any state field is filled, so a Catalog too
        // short for its header leaves nothing half set.
        const CatalogHeader header = decodeCatalogHeader(asBytes(catalog->bytes.constData(), catalog->bytes.size()));
        state.catalogVersion = header.catalogVersion;
        state.combinedCatalogValue = header.combinedCatalogValue;
        state.entryCount = header.entryCount;
        state.pictureWidth = header.pictureWidth;
        state.pictureHeight = header.pictureHeight;
        state.catalogStream = std::move(catalog->bytes);
        // The storage is moved in only after the Catalog decoded, so a failed open lets it go with
        // the lambda.
        state.storage = std::move(storage);
        state.catalogOpen = true;
        return 0;
    });
    // A result other than 0 means the open did not complete; closing again drops anything the body
    // had set.
    if (result != 0)
        FindClose14(state);
    return result;
}

int FindFirst14(EngineContext& ctx, TcatalogState& state, const QString& fileName, DamageNotes notes)
{
    // Taken before the open: a change between the two shows as a change at the first lookup.
    const auto stamp = fileStampOf(fileName);
    QString error;
    auto storage = platform::CompoundFile::openFile(fileName, &error);
    if (!storage) {
        // A file that cannot be opened as a compound file also closes any database opened earlier
        // in this state.
        FindClose14(state);
        logError(ctx.log,
                 describeException(Exception(ErrorTag::badData, kSource, 3330, QStringLiteral("FindFirst14"), error)),
                 LogCode::caught, fileName);
        return 1;
    }
    const int result = openCatalog14(ctx, state, fileName, std::move(storage), notes);
    // The stamp is kept only on success; a failed open has already cleared openedFile through
    // FindClose14.
    if (result == 0)
        state.openedFile = stamp;
    return result;
}

void FindClose14(TcatalogState& state)
{
    // Only the storage, the Catalog bytes, the open flag, the stamp and the record index are
    // cleared; catalogVersion, combinedCatalogValue, entryCount, the picture size, currentRecordId
    // and name keep their last values.
    state.storage.reset();
    state.catalogStream.clear();
    state.catalogOpen = false;
    state.openedFile.reset();
    state.recordsByStream.reset();
    state.recordsBreak = nullptr;
}

void ReadCatalog14(EngineContext& ctx, TcatalogState& state, const QString& fileName)
{
    // A count of 0 lists nothing; a negative count passes this test, but walkCatalog then walks no
    // record.
    if (!state.catalogOpen || state.entryCount == 0)
        return;
    const qint64 total = state.catalogStream.size();
    ProgressTicker ticker(ctx.progress, kProgressIntervalMs);
    // Progress counts bytes of the Catalog, and each record ticks at the offset where it ends.
    ticker.start(total);
    ThumbListUpdate bracket(ctx.list);
    guardedVoid(site(ctx, fileName, 3542, QStringLiteral("ReadCatalog14")), [&] {
        walkCatalog(catalogBytes(state), catalogHeaderSize(state.combinedCatalogValue), state.entryCount,
                    [&](const CatalogRecord& record) {
                        // A full list stops the walk by throwing, after every record before it has
                        // been added.
                        if (ctx.list.full())
                            throw Exception(ErrorTag::badData, kSource, 3542, QStringLiteral("ReadCatalog14"),
                                            ctx.list.fullText(QStringLiteral("records"),
                                                              QStringLiteral("Catalog records"), record.at));
                        // Set as each record is listed, so after a damaged record throws, the
                        // state names the last record listed before it.
                        state.currentRecordId = record.id;
                        state.name = record.name;
                        auto item = listRecord(record, state.combinedCatalogValue, fileName, ctx.list.count());
                        // The item's name and date text, followed by two empty columns.
                        const QStringList subItems{item->name(), item->dateText(), QString(), QString()};
                        ctx.list.add(std::move(item), subItems);
                        ticker.tick(record.next());
                        return true;
                    });
    });
    ticker.finish();
}

QImage ShowThumbnail14(EngineContext& ctx, TcatalogState& state, const QString& fileName, const QString& streamName,
                       const StreamHeaderHandler& onStreamHeader)
{
    const QString function = QStringLiteral("ShowThumbnail14");
    return guarded(site(ctx, fileName, 4317, function), QImage(), [&] {
        const auto stream = readThumbnailStream(ctx, state, fileName, streamName, 4317, function);
        return decodeThumbnailStream(asBytes(stream.bytes.constData(), stream.bytes.size()), state.combinedCatalogValue,
                                     onStreamHeader);
    });
}

QImage showXpThumbnail(EngineContext& ctx, TcatalogState& state, const QString& fileName, TaList& record,
                       const StreamHeaderHandler& onStreamHeader)
{
    // A closed state is opened on demand with the damage notes kept out of the log; a failed open
    // returns a null picture and leaves the record's size as it was.
    if (!state.catalogOpen && FindFirst14(ctx, state, fileName, DamageNotes::quiet) != 0)
        return {};
    QImage image = ShowThumbnail14(ctx, state, fileName, record.streamName(), onStreamHeader);
    // When the draw fails, the null QImage has width and height 0, so the record's size becomes 0
    // x 0.
    record.setPictureSize(image.width(), image.height());
    return image;
}

namespace {

// The thumbnail as its extracted file holds it: a baseline JPEG of the decoded picture.
QByteArray encodedThumbnail(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                            const QString& streamName, const QString& function)
{
    const auto stream = readThumbnailStream(ctx, state, fileName, streamName, 6312, function);
    const QImage image =
        decodeThumbnailStream(asBytes(stream.bytes.constData(), stream.bytes.size()), state.combinedCatalogValue);
    // Encoded again from the decoded picture, not copied from the stream, so raw-pixel and
    // table-less streams also give a complete JPEG file.
    QByteArray jpeg = platform::encodeJpeg(image, kExtractQuality);
    if (jpeg.isEmpty())
        throw Exception(ErrorTag::ioFailure, kSource, 6265, function, QStringLiteral("the picture cannot be encoded"));
    return jpeg;
}

} // namespace

bool ExtractThumbnail14(EngineContext& ctx, TcatalogState& state, const QString& fileName, const QString& outputPath,
                        const QString& streamName)
{
    return guarded(site(ctx, fileName, 6312, kExtractThumbnail14Function), false, [&] {
        const QByteArray jpeg = encodedThumbnail(ctx, state, fileName, streamName, kExtractThumbnail14Function);
        QString error;
        if (!platform::writeNewFile(outputPath, jpeg, &error))
            throw Exception(ErrorTag::ioFailure, kSource, 6265, kExtractThumbnail14Function, error);
        return true;
    });
}

QByteArray ExtractThumbnailBytes14(EngineContext& ctx, TcatalogState& state, const QString& fileName,
                                   const QString& streamName)
{
    // The same bytes that ExtractThumbnail14 writes, returned instead; the fallback is an empty
    // array.
    return guarded(site(ctx, fileName, 6312, kExtractThumbnail14Function), QByteArray(),
                   [&] { return encodedThumbnail(ctx, state, fileName, streamName, kExtractThumbnail14Function); });
}
