#include "base/log_sink.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/text_format.h"
#include "support/le_bytes.h"
#include "support/temp_files.h"
#include "thumbcache/idx_entry_details.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace {

using fixtures::putU32;

constexpr qint64 kEntryAt = 100;
// 12 March 2011, 10:00 UTC: a time stamp with a date and a time.
constexpr quint64 kFileTime = 129443796000000000ULL;
const QString kKept = QStringLiteral("kept");

quint32 fieldValue(qint64 offset)
{
    switch (offset) {
    case 16:
        return 0xFFFFFFFFu;
    case 20:
        return 0;
    case 24:
        return 0x80000000u;
    default:
        return static_cast<quint32>(0x01000000 * offset + 0x0101 * offset);
    }
}

// An entry whose every field holds its own value: hash A0..A7, bytes 8..15 B0..B7, and from offset 16
// on a 32-bit value per field, the first three chosen for their texts (-1, 0 and the top bit).
QByteArray distinctEntry(qint64 length)
{
    QByteArray entry(length, '\0');
    for (int i = 0; i < 8; ++i) {
        entry[i] = static_cast<char>(0xA0 + i);
        entry[8 + i] = static_cast<char>(0xB0 + i);
    }
    for (qint64 offset = 16; offset + 4 <= length; offset += 4)
        putU32(entry, offset, fieldValue(offset));
    return entry;
}

QString valueRowOf(quint32 value)
{
    const QString decimal = value == 0xFFFFFFFFu ? QStringLiteral("-1") : QString::number(value);
    return decimal + QStringLiteral(" (0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper()
        + QLatin1Char(')');
}

// The lines the error texts of a version name, one per step that can fail.
struct FailureLines {
    const char* function;
    int open;
    int seek;
    int read;
    int notAnException;
};

struct VersionCase {
    const char* name;
    IndexVersion version;
    void (*fill)(const DisplaySite&, TaList&, const QString&);
    int entryKind;
    qint64 length;
    bool dateRow;
    std::vector<std::pair<int, qint64>> textFromOffset; // header text <- 32-bit field at entry offset
    FailureLines lines;
};

const std::vector<VersionCase>& versionCases()
{
    static const std::vector<VersionCase> cases = {
        {"Vista",
         IndexVersion::Vista,
         FillIdxEntryHeader,
         10,
         40,
         true,
         {{4, 16}, {6, 20}, {8, 24}, {9, 28}, {11, 32}, {15, 36}},
         {"FillIdxEntryHeader", 4588, 4591, 4596, 4613}},
        {"Windows 7",
         IndexVersion::Win7,
         FillIdxEntryHeader7,
         11,
         32,
         false,
         {{4, 8}, {6, 12}, {8, 16}, {9, 20}, {11, 24}, {15, 28}},
         {"FillIdxEntryHeader7", 4694, 4697, 4702, 4719}},
        {"Windows 8",
         IndexVersion::Win8,
         FillIdxEntryHeader8,
         30,
         56,
         true,
         {{5, 16}, {6, 20}, {7, 24}, {8, 28}, {9, 32}, {11, 36}, {15, 40}, {16, 44}, {17, 48}, {20, 52}},
         {"FillIdxEntryHeader8", 4794, 4797, 4802, 4819}},
        {"Windows 8.1",
         IndexVersion::Win81,
         FillIdxEntryHeader8,
         31,
         64,
         true,
         {{5, 16},
          {6, 20},
          {7, 24},
          {8, 28},
          {9, 32},
          {11, 36},
          {12, 40},
          {15, 44},
          {16, 48},
          {17, 52},
          {18, 56},
          {20, 60}},
         {"FillIdxEntryHeader8", 4794, 4797, 4802, 4819}},
        {"Windows 10",
         IndexVersion::Win10,
         FillIdxEntryHeader10,
         32,
         72,
         true,
         {{5, 16},
          {6, 20},
          {7, 24},
          {8, 28},
          {9, 32},
          {10, 36},
          {12, 40},
          {13, 44},
          {14, 48},
          {15, 52},
          {16, 56},
          {17, 60},
          {18, 64},
          {19, 68}},
         {"FillIdxEntryHeader10", 4925, 4928, 4933, 4950}},
    };
    return cases;
}

// A file nobody may read. The tests may run as root, whom permissions do not stop: while an object
// of this class lives, the calling thread gives up the capabilities that let root read any file.
class UnreadableFile {
public:
    explicit UnreadableFile(const QString& path) : path_(path)
    {
        QFile::setPermissions(path_, QFileDevice::Permissions());
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~UnreadableFile()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    QString path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// A failure of no known kind where the entry is read.
QByteArray throwOddity(const IdxEntryDetails&, qint64, const QString&, qint64)
{
    throw 7;
}

class IdxEntryDetailsTest : public ::testing::Test {
protected:
    // An index file with `entry` at kEntryAt behind filler bytes, and a record pointing at it.
    QString writeIndex(const QByteArray& entry, qint64 entryAt = kEntryAt)
    {
        QByteArray file(entryAt, '\x55');
        file += entry;
        const QString path = dir.filePath(QStringLiteral("thumbcache_idx.db"));
        EXPECT_TRUE(fixtures::writeFile(path, file));
        return path;
    }

    TaList keptRecord(int entryKind)
    {
        TaList record;
        record.entryKind = entryKind;
        record.entryPosition = kEntryAt;
        record.setFileTime(kFileTime);
        record.headerTexts.fill(kKept);
        return record;
    }

    QTemporaryDir dir;
    StringTable strings;
    MemoryLogSink log;
    DisplaySite site{strings, log, QStringLiteral("/evidence/thumbcache_idx.db")};
};

} // namespace

TEST_F(IdxEntryDetailsTest, EveryFieldOfEveryVersionLandsInItsText)
{
    for (const VersionCase& version : versionCases()) {
        SCOPED_TRACE(version.name);
        QByteArray entry = distinctEntry(version.length);
        if (version.length == 32) { // Windows 7 fields begin at 8, where the others keep 8 raw bytes
            putU32(entry, 8, 0x0BADF00D);
            putU32(entry, 12, fieldValue(12));
        }
        const QString path = writeIndex(entry);
        TaList record = keptRecord(version.entryKind);
        version.fill(site, record, path);

        EXPECT_TRUE(log.entries().empty());
        std::vector<bool> written(21, false);
        const auto expect = [&](int text, const QString& value) {
            EXPECT_EQ(record.headerTexts[text], value) << "text " << text;
            written[text] = true;
        };
        expect(1, QStringLiteral("Entry Header (thumbcache_idx.db)"));
        expect(2, QStringLiteral("0xA0A1A2A3A4A5A6A7"));
        if (version.dateRow)
            expect(3, fileTimeToText(kFileTime) + QStringLiteral(" (0xB0B1B2B3B4B5B6B7)"));
        for (const auto& [text, offset] : version.textFromOffset) {
            const quint32 value = offset == 8 ? 0x0BADF00Du : fieldValue(offset);
            expect(text, valueRowOf(value));
        }
        for (int text = 0; text < 21; ++text) {
            if (!written[text]) {
                EXPECT_EQ(record.headerTexts[text], kKept) << "text " << text << " is not this version's";
            }
        }
    }
}

TEST_F(IdxEntryDetailsTest, ValueRowsShowMinusOneOnlyForAllBitsSet)
{
    const QString path = writeIndex(distinctEntry(72));
    TaList record = keptRecord(32);
    FillIdxEntryHeader10(site, record, path);
    EXPECT_EQ(record.headerTexts[5], QStringLiteral("-1 (0xFFFFFFFF)"));
    EXPECT_EQ(record.headerTexts[6], QStringLiteral("0 (0x00000000)"));
    EXPECT_EQ(record.headerTexts[7], QStringLiteral("2147483648 (0x80000000)"));
}

TEST_F(IdxEntryDetailsTest, EmptyDateTextStartsTheRowWithABlank)
{
    const QString path = writeIndex(distinctEntry(56));
    TaList record = keptRecord(30);
    record.setFileTime(0); // a time stamp of 0 shows no date
    FillIdxEntryHeader8(site, record, path);
    EXPECT_EQ(record.headerTexts[3], QStringLiteral(" (0xB0B1B2B3B4B5B6B7)"));
}

TEST_F(IdxEntryDetailsTest, NoFileWritesAndLogsNothing)
{
    TaList record = keptRecord(32);
    FillIdxEntryHeader10(site, record, dir.filePath(QStringLiteral("gone_idx.db")));
    FillIdxEntryHeader10(site, record, dir.path()); // a folder is no file
    for (const QString& text : record.headerTexts)
        EXPECT_EQ(text, kKept);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone_idx.db"))));
}

TEST_F(IdxEntryDetailsTest, FailuresOfEveryVersionWriteTheErrorRowAndNoMadeUpFields)
{
    enum class Step { open, seek, read, notAnException };
    struct Case {
        const char* name;
        qint64 fileEntryBytes; // bytes of the entry the file holds; -1: all but the last 8
        qint64 position;
        Step failing;
    };
    const Case cases[] = {
        {"the file cannot be opened", 0x7FFF, kEntryAt, Step::open},
        {"file ends inside the entry", -1, kEntryAt, Step::read},
        {"entry position at the end", 0, kEntryAt, Step::read},
        {"entry position past the end", 0, kEntryAt + 1000, Step::seek},
        {"negative entry position", 0x7FFF, -8, Step::seek},
        {"a failure that is no exception of ours", 0x7FFF, kEntryAt, Step::notAnException},
    };
    for (const VersionCase& version : versionCases()) {
        SCOPED_TRACE(version.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            log.clear();
            const qint64 held = c.fileEntryBytes < 0 ? version.length - 8 : std::min(c.fileEntryBytes, version.length);
            const QString path = writeIndex(distinctEntry(version.length).left(held));
            TaList record = keptRecord(version.entryKind);
            record.entryPosition = c.position;
            if (c.failing == Step::open) {
                UnreadableFile unreadable(path);
                QFile probe(path);
                ASSERT_FALSE(probe.open(QIODevice::ReadOnly)) << "the file can still be read";
                version.fill(site, record, path);
            } else if (c.failing == Step::notAnException) {
                fillIdxEntryHeader(version.version, site, record, path, throwOddity);
            } else {
                version.fill(site, record, path);
            }

            const FailureLines& lines = version.lines;
            const bool odd = c.failing == Step::notAnException;
            const int line = c.failing == Step::open ? lines.open
                : c.failing == Step::seek            ? lines.seek
                : c.failing == Step::read            ? lines.read
                                                     : lines.notAnException;
            EXPECT_EQ(record.headerTexts[0],
                      path + (odd ? QStringLiteral(". Fatal Error.") : QStringLiteral(". Error!")));
            EXPECT_EQ(record.headerTexts[1], QStringLiteral("Entry Header (thumbcache_idx.db)"));
            std::vector<bool> emptied(21, false);
            emptied[2] = true;
            emptied[3] = version.dateRow;
            for (const auto& [text, offset] : version.textFromOffset)
                emptied[static_cast<size_t>(text)] = true;
            for (int text = 2; text < 21; ++text) {
                if (emptied[static_cast<size_t>(text)])
                    EXPECT_TRUE(record.headerTexts[text].isEmpty()) << "text " << text;
                else
                    EXPECT_EQ(record.headerTexts[text], kKept) << "text " << text << " is not this version's";
            }
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].code, LogCode::caught);
            EXPECT_EQ(log.entries()[0].fileName, site.openedFile);
            const QString expected = odd ? QStringLiteral("#!!!# line: %1 file: thumbCache f: %2")
                                         : QStringLiteral("Exception: #!# line: %1 file: thumbCache f: %2");
            EXPECT_TRUE(log.entries()[0].message.startsWith(expected.arg(line).arg(QLatin1String(lines.function))))
                << log.entries()[0].message.toStdString();
        }
    }
}

TEST_F(IdxEntryDetailsTest, ErrorRowStaysAfterALaterGoodRead)
{
    const QString path = writeIndex(distinctEntry(32));
    TaList record = keptRecord(11);
    record.entryPosition = 5000;
    FillIdxEntryHeader7(site, record, path);
    const QString errorRow = record.headerTexts[0];
    EXPECT_EQ(errorRow, path + QStringLiteral(". Error!"));

    record.entryPosition = kEntryAt;
    FillIdxEntryHeader7(site, record, path);
    EXPECT_EQ(record.headerTexts[0], errorRow);
    EXPECT_EQ(record.headerTexts[2], QStringLiteral("0xA0A1A2A3A4A5A6A7"));
}

TEST_F(IdxEntryDetailsTest, EntryBeyondTwoGiBIsReached)
{
    const qint64 at = (qint64(1) << 31) + 24;
    const QString path = dir.filePath(QStringLiteral("thumbcache_idx.db"));
    ASSERT_TRUE(fixtures::writeSparseFile(path, at + 72, at, distinctEntry(72)));
    TaList record = keptRecord(32);
    record.entryPosition = at;
    FillIdxEntryHeader10(site, record, path);
    EXPECT_EQ(record.headerTexts[0], kKept);
    EXPECT_EQ(record.headerTexts[2], QStringLiteral("0xA0A1A2A3A4A5A6A7"));
    EXPECT_EQ(record.headerTexts[19], valueRowOf(fieldValue(68)));
}

TEST(FileNamePart, CutsAtTheLastSeparatorOrColon)
{
    EXPECT_EQ(fileNamePart(QStringLiteral("C:\\cache\\thumbcache_256.db")), QStringLiteral("thumbcache_256.db"));
    EXPECT_EQ(fileNamePart(QStringLiteral("/evidence/thumbcache_idx.db")), QStringLiteral("thumbcache_idx.db"));
    EXPECT_EQ(fileNamePart(QStringLiteral("C:thumbcache_idx.db")), QStringLiteral("thumbcache_idx.db"));
    EXPECT_EQ(fileNamePart(QStringLiteral("thumbcache_idx.db")), QStringLiteral("thumbcache_idx.db"));
    EXPECT_EQ(fileNamePart(QString()), QString());
}
