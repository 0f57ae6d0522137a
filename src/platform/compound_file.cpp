/*
 * Reads a compound file from a ByteSource in a fixed order: load checks the header, then builds
 * the FAT from the header's DIFAT slots and the DIFAT chain, reads the directory and mini FAT
 * through it, and walks the directory tree into a path list. Damage that still leaves a usable
 * file goes into notes_, while a bad header or a missing root entry makes open fail. All chains go
 * through followChain, which turns a start sector and a table into a bounded sector list, and
 * readPieces, which turns sector places into bytes and pads short reads with zeros. Small streams
 * are read through the mini FAT from the root entry's sectors, which miniStream finds once and
 * caches; root-stream lookups by name are cached in the same way.
 */
#include "platform/compound_file.h"

#include "platform/file_io.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {

// Compound-file header (512 bytes at offset 0, little-endian). Sector n of the file lies at
// (n + 1) << sector shift, so with 4096-byte sectors the header occupies the whole first sector.
constexpr qint64 kHeaderSize = 512;
// The eight bytes every compound file begins with; load compares the first eight header bytes
// against them.
constexpr std::array<std::byte, 8> kSignature{std::byte{0xD0}, std::byte{0xCF}, std::byte{0x11}, std::byte{0xE0},
                                              std::byte{0xA1}, std::byte{0xB1}, std::byte{0x1A}, std::byte{0xE1}};
constexpr qint64 kMajorVersionAt = 26; // u16: 3 (512-byte sectors) or 4 (4096-byte sectors)
constexpr qint64 kSectorShiftAt = 30; // u16: 9 or 12
constexpr qint64 kMiniSectorShiftAt = 32; // u16: 6
constexpr qint64 kFatSectorCountAt = 44; // u32
constexpr qint64 kFirstDirectorySectorAt = 48; // u32
constexpr qint64 kMiniStreamCutoffAt = 56; // u32: streams below this size live in the mini stream (4096)
constexpr qint64 kFirstMiniFatSectorAt = 60; // u32
constexpr qint64 kMiniFatSectorCountAt = 64; // u32
constexpr qint64 kFirstDifatSectorAt = 68; // u32
constexpr qint64 kDifatSectorCountAt = 72; // u32
constexpr qint64 kDifatAt = 76; // 109 x u32: the first FAT sector numbers
// The header itself holds the first 109 FAT sector numbers; loadFat reads any further ones from
// the DIFAT chain.
constexpr int kHeaderDifatCount = 109;

// Sector numbers above kMaxRegularSector are markers, never sectors.
constexpr quint32 kMaxRegularSector = 0xFFFFFFFAu;
constexpr quint32 kEndOfChain = 0xFFFFFFFEu; // 0xFFFFFFFF marks a free sector
constexpr quint32 kNoStream = 0xFFFFFFFFu; // no sibling or child

// Directory entry (128 bytes).
constexpr qint64 kDirEntrySize = 128;
constexpr qint64 kNameAt = 0; // 64 bytes: UTF-16LE name with its NUL
constexpr qint64 kNameSlot = 64;
constexpr qint64 kNameLengthAt = 64; // u16: bytes of the name including the NUL
constexpr qint64 kTypeAt = 66; // u8: 0 unused, 1 storage, 2 stream, 5 root
constexpr qint64 kLeftAt = 68; // u32: sibling tree
constexpr qint64 kRightAt = 72; // u32
constexpr qint64 kChildAt = 76; // u32: root of the children's tree
constexpr qint64 kStartSectorAt = 116; // u32
constexpr qint64 kSizeAt = 120; // u64; version 3 files use only the low 32 bits
constexpr int kTypeStorage = 1;
constexpr int kTypeStream = 2;
constexpr int kTypeRoot = 5;

// Formats a sector number as eight upper-case hex digits, e.g. kEndOfChain as 0xFFFFFFFE, so
// markers read plainly in notes.
QString sectorText(quint32 sector)
{
    return QStringLiteral("0x") + QString::number(sector, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

// Rounds up: 4097 bytes in 4096-byte sectors need 2 sectors, 4096 bytes need 1, and 0 bytes need
// 0.
qint64 sectorsFor(qint64 bytes, qint64 sectorSize)
{
    return bytes / sectorSize + (bytes % sectorSize != 0 ? 1 : 0);
}

// A writable view of `length` bytes of `bytes` from `at`; the caller must already have sized
// `bytes` to cover them.
std::span<std::byte> writable(QByteArray& bytes, qint64 at, qint64 length)
{
    return std::as_writable_bytes(std::span(bytes.data() + at, static_cast<size_t>(length)));
}

} // namespace

CompoundFile::CompoundFile(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

CompoundFile::~CompoundFile() = default;

// The constructor is private, so a CompoundFile is only ever handed out after load has succeeded
// on it.
std::unique_ptr<CompoundFile> CompoundFile::open(std::unique_ptr<ByteSource> source, QString* error)
{
    if (!source) {
        if (error)
            *error = QStringLiteral("no file");
        return nullptr;
    }
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<CompoundFile> file(new CompoundFile(std::move(source)));
    if (!file->load(error))
        return nullptr;
    return file;
}

// The text ReadOnlyFile gives for a failed open is passed up unchanged as the error.
std::unique_ptr<CompoundFile> CompoundFile::openFile(const QString& path, QString* error)
{
    QString why;
    auto source = ReadOnlyFile::open(path, &why);
    if (!source) {
        if (error)
            *error = why;
        return nullptr;
    }
    return open(std::move(source), error);
}

bool CompoundFile::load(QString* error)
{
    const qint64 fileSize = source_->size();
    // Anything shorter than the header cannot be a compound file, and checking first lets the
    // header be read whole.
    if (fileSize < kHeaderSize) {
        if (error)
            *error = QStringLiteral("not a compound file: %1 bytes, too short for the 512-byte header").arg(fileSize);
        return false;
    }
    QByteArray header(kHeaderSize, Qt::Uninitialized);
    if (!source_->readExactAt(0, writable(header, 0, kHeaderSize))) {
        if (error)
            *error = QStringLiteral("cannot read the compound-file header");
        return false;
    }
    const LittleEndianReader reader(asBytes(header.constData(), header.size()));
    if (compareBytes(*reader.bytes(0, 8), kSignature) != 0) {
        if (error)
            *error = QStringLiteral("not a compound file: wrong signature");
        return false;
    }
    majorVersion_ = reader.u16At(kMajorVersionAt);
    sectorShift_ = reader.u16At(kSectorShiftAt);
    miniSectorShift_ = reader.u16At(kMiniSectorShiftAt);
    // Shifts outside these ranges are no compound file's; larger ones would also overflow the offsets.
    if (sectorShift_ < 9 || sectorShift_ > 16) {
        if (error)
            *error = QStringLiteral("not a compound file: sector shift %1 (9 to 16 expected)").arg(sectorShift_);
        return false;
    }
    // readEntry places each mini sector inside one root sector, which holds only while a mini
    // sector is smaller than a sector; shifts 6 and 9 give eight 64-byte mini sectors per 512-byte
    // sector.
    if (miniSectorShift_ < 2 || miniSectorShift_ >= sectorShift_) {
        if (error)
            *error = QStringLiteral("not a compound file: mini sector shift %1 with sector shift %2")
                         .arg(miniSectorShift_)
                         .arg(sectorShift_);
        return false;
    }
    fatSectorCount_ = reader.u32At(kFatSectorCountAt);
    firstDirectorySector_ = reader.u32At(kFirstDirectorySectorAt);
    miniStreamCutoff_ = reader.u32At(kMiniStreamCutoffAt);
    firstMiniFatSector_ = reader.u32At(kFirstMiniFatSectorAt);
    miniFatSectorCount_ = reader.u32At(kMiniFatSectorCountAt);
    firstDifatSector_ = reader.u32At(kFirstDifatSectorAt);
    difatSectorCount_ = reader.u32At(kDifatSectorCountAt);
    // All 109 header slots are kept; loadFat takes only as many as the FAT sector count asks for.
    difatHead_.resize(kHeaderDifatCount);
    for (int i = 0; i < kHeaderDifatCount; ++i)
        difatHead_[static_cast<size_t>(i)] = reader.u32At(kDifatAt + 4 * i);

    // The order matters: the directory and mini FAT chains are followed through fat_, and listTree
    // walks directory_, whose root entry loadDirectory has checked.
    loadFat();
    if (!loadDirectory(error))
        return false;
    loadMiniFat();
    listTree();
    return true;
}

// Counts the sectors after the header sector, rounding a cut-short last one up: a 1000-byte file
// with 512-byte sectors holds one sector (bytes 512 to 999), and a file no longer than one sector
// holds none.
qint64 CompoundFile::sectorCount() const
{
    const qint64 sectorSize = qint64{1} << sectorShift_;
    const qint64 fileSize = source_->size();
    if (fileSize <= sectorSize)
        return 0;
    return sectorsFor(fileSize - sectorSize, sectorSize);
}

// Sector n starts one sector past the header: with 512-byte sectors, sector 0 lies at 512 and
// sector 3 at 2048.
qint64 CompoundFile::sectorOffset(quint32 sector) const
{
    return (static_cast<qint64>(sector) + 1) << sectorShift_;
}

bool CompoundFile::readSector(quint32 sector, std::span<std::byte> out) const
{
    // A sector at or past sectorCount would begin at or past the end of the file, so it is
    // refused.
    if (static_cast<qint64>(sector) >= sectorCount())
        return false;
    const qint64 got = source_->readAt(sectorOffset(sector), out);
    if (got < 0)
        return false;
    // The last sector of a damaged file may be cut short: the rest reads as zeros.
    std::fill(out.begin() + got, out.end(), std::byte{0});
    return true;
}

// Sizes `out` to the sum of the piece lengths, then fills it in order; on a device failure it
// returns false with `out` only partly filled.
bool CompoundFile::readPieces(const std::vector<Piece>& pieces, QByteArray& out) const
{
    qint64 total = 0;
    for (const Piece& piece : pieces)
        total += piece.length;
    out.resize(total);
    qint64 done = 0;
    for (size_t i = 0; i < pieces.size();) {
        // Neighbouring pieces (consecutive sectors, as writers mostly lay them out) make one read.
        qint64 at = pieces[i].at;
        qint64 length = pieces[i].length;
        size_t next = i + 1;
        // Pieces merge only when one starts exactly where the previous ended: 512-byte sectors 4,
        // 5 and 6 become one read of 1536 bytes at 2560.
        while (next < pieces.size() && pieces[next].at == at + length) {
            length += pieces[next].length;
            ++next;
        }
        const auto target = writable(out, done, length);
        const qint64 got = source_->readAt(at, target);
        if (got < 0)
            return false;
        // The last sector of a damaged file may be cut short: the rest reads as zeros.
        std::fill(target.begin() + got, target.end(), std::byte{0});
        done += length;
        i = next;
    }
    return true;
}

// One full-sector piece per sector number; readEntry trims the last piece when a stream ends
// inside it.
std::vector<CompoundFile::Piece> CompoundFile::sectorPieces(const std::vector<quint32>& sectors) const
{
    std::vector<Piece> pieces;
    pieces.reserve(sectors.size());
    for (quint32 sector : sectors)
        pieces.push_back({sectorOffset(sector), qint64{1} << sectorShift_});
    return pieces;
}

CompoundFile::Chain CompoundFile::followChain(quint32 start, const QByteArray& table, qint64 limit, qint64 wanted) const
{
    Chain chain;
    const LittleEndianReader entries(asBytes(table.constData(), table.size()));
    // limit never exceeds the number of entries the table holds, so every lookup below stays
    // inside it: a 1024-byte table allows sector numbers 0 to 255.
    limit = std::min<qint64>(limit, table.size() / 4);
    if (limit < 0)
        limit = 0;
    // One flag per possible sector number catches a loop on its first repeat, so no chain can hold
    // more than `limit` sectors.
    std::vector<bool> visited(static_cast<size_t>(limit), false);
    quint32 sector = start;
    // With wanted -1 the walk runs until an end marker or a break; otherwise it stops once it has
    // `wanted` sectors, even if the chain goes on.
    while (wanted < 0 || static_cast<qint64>(chain.sectors.size()) < wanted) {
        if (sector == kEndOfChain) {
            // An end marker counts as an early end only when a length was asked for; for -1 it is
            // the chain's normal end.
            if (wanted >= 0) {
                chain.complete = false;
                chain.note = QStringLiteral("the sector chain ends after %1 of %2 sectors")
                                 .arg(chain.sectors.size())
                                 .arg(wanted);
            }
            break;
        }
        // Free and special markers also land here, since they lie above kMaxRegularSector, as does
        // any number the table cannot index.
        if (sector > kMaxRegularSector || static_cast<qint64>(sector) >= limit) {
            chain.complete = false;
            chain.note =
                QStringLiteral("the sector chain leads to %1 after %2 sectors, outside the file or not a sector")
                    .arg(sectorText(sector))
                    .arg(chain.sectors.size());
            break;
        }
        if (visited[sector]) {
            chain.complete = false;
            chain.note = QStringLiteral("the sector chain loops back to sector %1 after %2 sectors")
                             .arg(sector)
                             .arg(chain.sectors.size());
            break;
        }
        visited[sector] = true;
        chain.sectors.push_back(sector);
        // The next sector is entry n of the table, the u32 at byte 4n.
        sector = entries.u32At(4 * static_cast<qint64>(sector));
    }
    return chain;
}

void CompoundFile::loadFat()
{
    const qint64 sectorSize = qint64{1} << sectorShift_;
    const qint64 perSector = sectorSize / 4;
    const qint64 available = sectorCount();
    // A FAT sector is a sector of the file, so no more of them can exist than the file holds.
    const qint64 wanted = std::min<qint64>(fatSectorCount_, available);
    if (static_cast<qint64>(fatSectorCount_) > available)
        notes_ << QStringLiteral("the header names %1 FAT sectors, the file holds only %2 sectors")
                      .arg(fatSectorCount_)
                      .arg(available);

    // Collects the FAT's sector numbers, first from the header slots and then from the DIFAT
    // chain, up to `wanted`.
    std::vector<quint32> fatSectors;
    fatSectors.reserve(static_cast<size_t>(wanted));
    for (int i = 0; i < kHeaderDifatCount && static_cast<qint64>(fatSectors.size()) < wanted; ++i)
        fatSectors.push_back(difatHead_[static_cast<size_t>(i)]);

    if (static_cast<qint64>(fatSectors.size()) < wanted) {
        // The rest of the FAT sector list lies in the DIFAT chain: each sector holds perSector - 1
        // numbers and, last, the number of the next DIFAT sector.
        std::vector<bool> visited(static_cast<size_t>(available), false);
        QByteArray buffer(sectorSize, Qt::Uninitialized);
        quint32 sector = firstDifatSector_;
        qint64 read = 0;
        while (static_cast<qint64>(fatSectors.size()) < wanted) {
            // Stops at a marker, a sector outside the file, a repeated sector, or once as many
            // DIFAT sectors as the header names have been read, whichever comes first.
            if (sector > kMaxRegularSector || static_cast<qint64>(sector) >= available || visited[sector]
                || read >= static_cast<qint64>(difatSectorCount_)) {
                notes_ << QStringLiteral("the DIFAT chain breaks at %1 with %2 of %3 FAT sectors named")
                              .arg(sectorText(sector))
                              .arg(fatSectors.size())
                              .arg(wanted);
                break;
            }
            visited[sector] = true;
            ++read;
            if (!readSector(sector, writable(buffer, 0, sectorSize))) {
                notes_ << QStringLiteral("the DIFAT sector %1 cannot be read").arg(sector);
                break;
            }
            const LittleEndianReader reader(asBytes(buffer.constData(), buffer.size()));
            // With 512-byte sectors that is 127 numbers per DIFAT sector, the 128th being the link
            // to the next.
            for (qint64 i = 0; i < perSector - 1 && static_cast<qint64>(fatSectors.size()) < wanted; ++i)
                fatSectors.push_back(reader.u32At(4 * i));
            sector = reader.u32At(4 * (perSector - 1));
        }
    }

    // The table stays in its file form; a missing FAT sector leaves its part free (FF bytes), so
    // chains through it end there.
    fat_ = QByteArray(static_cast<qint64>(fatSectors.size()) * sectorSize, '\xFF');
    std::vector<quint32> present;
    std::vector<qint64> positions;
    qint64 missing = 0;
    // The k-th named FAT sector fills bytes from k * sectorSize, so a skipped one leaves a gap of
    // free entries instead of shifting the entries after it.
    for (size_t k = 0; k < fatSectors.size(); ++k) {
        if (fatSectors[k] > kMaxRegularSector || static_cast<qint64>(fatSectors[k]) >= available) {
            // Only the first bad FAT sector is named; the total is reported after the loop.
            if (missing++ == 0)
                notes_
                    << QStringLiteral("FAT sector %1 (%2) lies outside the file").arg(k).arg(sectorText(fatSectors[k]));
            continue;
        }
        present.push_back(fatSectors[k]);
        positions.push_back(static_cast<qint64>(k) * sectorSize);
    }
    if (missing > 1)
        notes_ << QStringLiteral("%1 FAT sectors in all lie outside the file").arg(missing);
    QByteArray buffer;
    // On a device failure fat_ stays all free, so every chain followed through it ends after its
    // first sector.
    if (!readPieces(sectorPieces(present), buffer)) {
        notes_ << QStringLiteral("the FAT cannot be read");
        return;
    }
    for (size_t j = 0; j < present.size(); ++j)
        std::copy_n(buffer.constData() + static_cast<qint64>(j) * sectorSize, sectorSize, fat_.data() + positions[j]);
}

void CompoundFile::loadMiniFat()
{
    // With no mini FAT declared, miniFat_ stays empty and followChain over it has limit 0, so any
    // stream below the cutoff reads as broken.
    if (miniFatSectorCount_ == 0 || firstMiniFatSector_ == kEndOfChain)
        return;
    // The count is capped by the file's sectors, as the FAT count is in loadFat.
    const qint64 wanted = std::min<qint64>(miniFatSectorCount_, sectorCount());
    const Chain chain = followChain(firstMiniFatSector_, fat_, sectorCount(), wanted);
    if (!chain.complete)
        notes_ << QStringLiteral("mini FAT: %1").arg(chain.note);
    // A mini FAT chain that broke early is still read as far as it goes; only a device failure
    // empties it.
    if (!readPieces(sectorPieces(chain.sectors), miniFat_)) {
        notes_ << QStringLiteral("the mini FAT cannot be read");
        miniFat_.clear();
    }
}

bool CompoundFile::loadDirectory(QString* error)
{
    // The directory has no size of its own, so its chain runs to its end marker; a broken chain
    // keeps the entries read before the break.
    const Chain chain = followChain(firstDirectorySector_, fat_, sectorCount(), -1);
    if (!chain.complete)
        notes_ << QStringLiteral("directory: %1").arg(chain.note);
    QByteArray buffer;
    if (!readPieces(sectorPieces(chain.sectors), buffer)) {
        if (error)
            *error = QStringLiteral("the directory cannot be read");
        return false;
    }
    const LittleEndianReader reader(asBytes(buffer.constData(), buffer.size()));
    directory_.reserve(static_cast<size_t>(buffer.size() / kDirEntrySize));
    // Only whole 128-byte entries are taken; with 512-byte sectors each directory sector holds
    // four.
    for (qint64 at = 0; at + kDirEntrySize <= buffer.size(); at += kDirEntrySize) {
        DirEntry entry;
        // The name is bounded by its own 64-byte slot, whatever its length field claims.
        const int lengthField = reader.u16At(at + kNameLengthAt);
        // A length field of 10 means four UTF-16 characters plus the NUL, so 8 bytes are decoded;
        // 0, 1 or anything above 64 decodes the whole slot.
        const qint64 nameBytes = (lengthField >= 2 && lengthField <= kNameSlot) ? lengthField - 2 : kNameSlot;
        entry.name = utf16LeText(buffer.constData() + at + kNameAt, nameBytes);
        entry.type = *reader.u8(at + kTypeAt);
        entry.left = reader.u32At(at + kLeftAt);
        entry.right = reader.u32At(at + kRightAt);
        entry.child = reader.u32At(at + kChildAt);
        entry.start = reader.u32At(at + kStartSectorAt);
        entry.size = reader.u64At(at + kSizeAt);
        if (majorVersion_ < 4)
            entry.size &= 0xFFFFFFFFu; // version 3 writers may leave garbage in the high half
        directory_.push_back(std::move(entry));
    }
    // Entry 0 must be the root, because listTree, miniStream and findRootStream all start from it.
    if (directory_.empty() || directory_.front().type != kTypeRoot) {
        if (error)
            *error = directory_.empty() ? QStringLiteral("compound file without a directory")
                                        : QStringLiteral("compound file without a root entry");
        return false;
    }
    return true;
}

// Gives each reachable entry its parent and its place among its parent's children, then lists
// every reachable entry with its path.
void CompoundFile::listTree()
{
    const size_t count = directory_.size();
    children_.assign(count, {});
    std::vector<bool> visited(count, false);
    // The root is marked seen up front so no link can lead back to it; usable also rejects every
    // other root-typed or unused entry.
    visited[0] = true;
    bool reportedBadLink = false;
    auto usable = [&](quint32 index) {
        if (index == kNoStream)
            return false;
        if (index >= count || visited[index] || directory_[index].type == 0 || directory_[index].type == kTypeRoot) {
            // Only the first bad link is noted, so a badly damaged directory adds one note rather
            // than one per link.
            if (!reportedBadLink)
                notes_ << QStringLiteral("the directory tree links to entry %1, which is outside the directory, "
                                         "unused or already seen; that branch is skipped")
                              .arg(index);
            reportedBadLink = true;
            return false;
        }
        return true;
    };

    // Each storage's children form a binary tree through their left and right links; walk it in
    // order with an explicit stack, since a crafted tree can be as deep as the directory is long.
    std::vector<int> storages{0};
    while (!storages.empty()) {
        const int parent = storages.back();
        storages.pop_back();
        std::vector<quint32> stack;
        quint32 current = directory_[static_cast<size_t>(parent)].child;
        while (true) {
            // In-order walk: descend left pushing nodes, take the top, then continue from its
            // right link; a child tree B with left A and right C yields A, B, C.
            while (usable(current)) {
                // Marking an entry when it is pushed lets it be taken once in the whole directory,
                // even when two links reach it.
                visited[current] = true;
                stack.push_back(current);
                current = directory_[current].left;
            }
            if (stack.empty())
                break;
            const quint32 node = stack.back();
            stack.pop_back();
            directory_[node].parent = parent;
            children_[static_cast<size_t>(parent)].push_back(static_cast<int>(node));
            // Only storages get a walk of their own; a stream with a child link is listed without
            // children.
            if (directory_[node].type == kTypeStorage)
                storages.push_back(static_cast<int>(node));
            current = directory_[node].right;
        }
    }

    // Storages before their contents, each storage's children in tree order.
    std::vector<std::pair<int, QString>> pending;
    const auto& rootChildren = children_[0];
    for (auto it = rootChildren.rbegin(); it != rootChildren.rend(); ++it)
        pending.emplace_back(*it, QString());
    while (!pending.empty()) {
        auto [index, prefix] = std::move(pending.back());
        pending.pop_back();
        const DirEntry& entry = directory_[static_cast<size_t>(index)];
        // Children of the root have no prefix: a stream S inside storage A is listed as "A/S".
        const QString path = prefix.isEmpty() ? entry.name : prefix + QLatin1Char('/') + entry.name;
        const bool storage = entry.type == kTypeStorage;
        listed_.push_back(
            {path, storage ? 0 : static_cast<qint64>(std::min<quint64>(entry.size, std::numeric_limits<qint64>::max())),
             storage});
        listedIndex_.push_back(index);
        const auto& kids = children_[static_cast<size_t>(index)];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            pending.emplace_back(*it, path);
    }
}

const CompoundFile::MiniStream& CompoundFile::miniStream() const
{
    // Built on first use and kept in the mutable miniStream_, so repeated small-stream reads
    // follow the root's chain only once.
    if (miniStream_)
        return *miniStream_;
    // The mini stream is the root entry's stream; only the places of its sectors are kept, so a
    // small stream costs the reads of its own bytes.
    MiniStream mini;
    const qint64 sectorSize = qint64{1} << sectorShift_;
    const DirEntry& root = directory_.front();
    const qint64 fileSize = source_->size();
    // The root's declared size is capped at the file's size, and the excess is noted.
    qint64 size = static_cast<qint64>(std::min<quint64>(root.size, static_cast<quint64>(fileSize)));
    if (root.size > static_cast<quint64>(fileSize))
        mini.note = QStringLiteral("the mini stream declares %1 bytes, more than the file holds").arg(root.size);
    // Asks for as many sectors as the capped size needs: 5000 bytes in 512-byte sectors asks for
    // 10.
    Chain chain = followChain(root.start, fat_, sectorCount(), sectorsFor(size, sectorSize));
    if (!chain.complete)
        mini.note = QStringLiteral("mini stream: %1").arg(chain.note);
    mini.sectors = std::move(chain.sectors);
    // If the chain broke, the size shrinks to what the sectors found can hold: 3 sectors of 512
    // bytes give at most 1536.
    mini.size = std::min(size, static_cast<qint64>(mini.sectors.size()) * sectorSize);
    miniStream_ = std::move(mini);
    return *miniStream_;
}

int CompoundFile::findRootStream(const QString& name) const
{
    // The two maps are built on the first lookup and kept in the mutable rootNames_; children_ is
    // set only while opening.
    if (!rootNames_) {
        RootNames names;
        for (int index : children_.front()) {
            const DirEntry& entry = directory_[static_cast<size_t>(index)];
            if (entry.type != kTypeStream)
                continue;
            // The first of a name wins, as a walk of the children in tree order would find it.
            if (!names.exact.contains(entry.name))
                names.exact.insert(entry.name, index);
            const QString folded = entry.name.toCaseFolded();
            if (!names.folded.contains(folded))
                names.folded.insert(folded, index);
        }
        rootNames_ = std::move(names);
    }
    // An exact match wins over a case-folded one, so "Data" finds Data even when DATA comes
    // earlier in tree order.
    if (const auto exact = rootNames_->exact.constFind(name); exact != rootNames_->exact.cend())
        return *exact;
    return rootNames_->folded.value(name.toCaseFolded(), -1);
}

std::optional<CompoundFile::Stream> CompoundFile::readStream(const QString& name, QString* error) const
{
    const int index = findRootStream(name);
    if (index < 0) {
        if (error)
            *error = QStringLiteral("no stream named \"%1\"").arg(name);
        return std::nullopt;
    }
    return readEntry(index, error);
}

std::optional<CompoundFile::Stream> CompoundFile::readStreamAtPath(const QString& path, QString* error) const
{
    // A linear scan of listed_; paths compare exactly, with case, unlike readStream.
    for (size_t i = 0; i < listed_.size(); ++i) {
        if (!listed_[i].storage && listed_[i].path == path)
            return readEntry(listedIndex_[i], error);
    }
    if (error)
        *error = QStringLiteral("no stream at \"%1\"").arg(path);
    return std::nullopt;
}

std::optional<CompoundFile::Stream> CompoundFile::readEntry(int index, QString* error) const
{
    const DirEntry& entry = directory_[static_cast<size_t>(index)];
    const qint64 fileSize = source_->size();
    // No buffer is sized by a size the file cannot hold.
    if (entry.size > static_cast<quint64>(fileSize)) {
        if (error)
            *error = QStringLiteral("stream \"%1\" declares %2 bytes, more than the file's %3")
                         .arg(entry.name)
                         .arg(entry.size)
                         .arg(fileSize);
        return std::nullopt;
    }
    Stream stream;
    stream.declaredSize = static_cast<qint64>(entry.size);
    const qint64 size = stream.declaredSize;
    // An empty stream is complete without following any chain, whatever its start sector says.
    if (size == 0)
        return stream;

    // Streams below the cutoff live in the mini stream: with a cutoff of 4096, a 4095-byte stream
    // is read in mini sectors and a 4096-byte one in file sectors.
    const bool inMiniStream = static_cast<quint64>(size) < miniStreamCutoff_;
    const qint64 unit = qint64{1} << (inMiniStream ? miniSectorShift_ : sectorShift_);
    Chain chain;
    std::vector<Piece> pieces;
    if (inMiniStream) {
        // Mini sector m lies at m * unit in the mini stream, which lies in the root's sectors.
        const MiniStream& mini = miniStream();
        const qint64 sectorSize = qint64{1} << sectorShift_;
        // The walk is limited to the mini sectors the mini stream holds and stops at the number
        // the stream needs: 200 bytes in 64-byte units asks for 4.
        chain = followChain(entry.start, miniFat_, sectorsFor(mini.size, unit), sectorsFor(size, unit));
        if (!chain.complete && !mini.note.isEmpty())
            chain.note += QStringLiteral("; ") + mini.note;
        qint64 remaining = size;
        for (quint32 sector : chain.sectors) {
            const qint64 at = static_cast<qint64>(sector) * unit;
            // The limit keeps `at` below mini.size, so its root sector exists; with 64-byte mini
            // and 512-byte sectors, mini sector 10 lies at 640, which is root sector 1 at offset
            // 128.
            const qint64 length = std::min({unit, remaining, mini.size - at});
            pieces.push_back(
                {sectorOffset(mini.sectors[static_cast<size_t>(at / sectorSize)]) + at % sectorSize, length});
            remaining -= length;
        }
    } else {
        chain = followChain(entry.start, fat_, sectorCount(), sectorsFor(size, unit));
        pieces = sectorPieces(chain.sectors);
        // The last file sector is trimmed to the stream's end: 1000 bytes in two 512-byte sectors
        // are read as 512 then 488.
        if (!pieces.empty() && static_cast<qint64>(chain.sectors.size()) * unit > size)
            pieces.back().length -= static_cast<qint64>(chain.sectors.size()) * unit - size;
    }
    // A device failure discards everything read, whereas a broken chain keeps the bytes before the
    // break.
    if (!readPieces(pieces, stream.bytes)) {
        chain.complete = false;
        chain.note = QStringLiteral("the file cannot be read");
        stream.bytes.clear();
    }
    // The byte count is checked as well as the chain, so a complete chain over a cut-short mini
    // stream still marks the stream incomplete, as a short read.
    stream.complete = chain.complete && stream.bytes.size() == size;
    if (!stream.complete)
        stream.note = QStringLiteral("stream \"%1\": %2; %3 of %4 bytes read")
                          .arg(entry.name, chain.note.isEmpty() ? QStringLiteral("short read") : chain.note)
                          .arg(stream.bytes.size())
                          .arg(size);
    return stream;
}

} // namespace platform
