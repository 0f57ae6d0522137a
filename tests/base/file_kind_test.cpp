/*
 * Checks how TthumbCache::AnalyzingHeader14 classifies a file by its first bytes: a compound-file
 * signature is the winXP kind, CMMM marks a cache file whose version byte picks the generation,
 * and IMMM at offset 0 or 4 marks an index. Each case writes its bytes to a temporary file and
 * classifies them through a fresh cache object, checking the kind code, the type name and how many
 * failures were logged. Further tests pin the logging of short and missing files, the size a
 * compound file needs before its header texts are filled, and the display orders of the index
 * kinds. When real fixture files are present, each one must classify as its folder says.
 */
#include "base/file_kind.h"
#include "base/log_sink.h"
#include "opencache/thumbCache.h"
#include "support/engine_harness.h"
#include "support/fixture_files.h"
#include "support/header_bytes.h"
#include "support/temp_files.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What one classification yields: the kind code, the type name the cache object took on, and the
// count of caught-failure log entries.
struct Classified {
    int code;
    QString typeName;
    int caughtLogs;
};

// Classifies `bytes` written to a file through a fresh open-cache object that has listed nothing.
Classified classify(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("case.db")), bytes);
    EngineHarness harness;
    // The cache's own path names a file never written, so only the classified file's bytes can
    // shape the result.
    TthumbCache cache(harness.context(), 12, dir.filePath(QStringLiteral("not-opened")), false);
    const int code = fileTypeCodeOf(cache.AnalyzingHeader14(path));
    return {code, cache.typeName(), harness.logCount(LogCode::caught)};
}

struct Case {
    const char* name;
    QByteArray bytes;
    int code;
    QString typeName;
    bool logged; // a failure the classification logs itself
};

} // namespace

TEST(FileKind, AnalyzingHeader14ClassifiesBySignatureAndVersionByte)
{
    // A Vista index head with IMMM written again at offset 4, to show which offset is looked at
    // first.
    const QByteArray cmmmIdxAt4 = [] {
        QByteArray both = vistaIndexHead(20);
        both.replace(4, 4, "IMMM");
        return both;
    }();
    // Nine unknown bytes give -1 with nothing logged, while a file too short for the signature
    // gives -1 and one logged failure. Only the low byte of a version counts, so 0x11E reads as 30
    // and 0x120 as 32. CMMM version 33 is classified as winV, while an index at 4 with version 33
    // gets kind 5 and no name.
    const Case cases[] = {
        {"empty file", {}, -1, {}, true},
        {"8-byte compound signature", compoundFileHead(8), -1, {}, true},
        {"9 bytes of nothing known", QByteArray(9, 'x'), -1, {}, false},
        {"76-byte compound file", compoundFileHead(76), 1, QStringLiteral("winXP"), false},
        {"compound file", compoundFileHead(1536), 1, QStringLiteral("winXP"), false},
        {"CMMM 20", cacheFileHead(20), 2, QStringLiteral("winV"), false},
        {"CMMM 21", cacheFileHead(21), 5, QStringLiteral("win7"), false},
        {"CMMM 26", cacheFileHead(26), 6, QStringLiteral("win80"), false},
        {"CMMM 28", cacheFileHead(28), 6, QStringLiteral("win8v2"), false},
        {"CMMM 30", cacheFileHead(30), 6, QStringLiteral("win8"), false},
        {"CMMM 31", cacheFileHead(31), 6, QStringLiteral("win81"), false},
        {"CMMM 32", cacheFileHead(32), 6, QStringLiteral("win10"), false},
        {"CMMM 33", cacheFileHead(33), 2, QStringLiteral("winV"), false},
        {"CMMM version 0x11E: only its low byte counts", cacheFileHead(0x11E), 6, QStringLiteral("win8"), false},
        {"CMMM in 9 bytes", cacheFileHead(21, 9), 5, QStringLiteral("win7"), false},
        {"IMMM at 0, version 20", vistaIndexHead(20), 3, QStringLiteral("winVidx"), false},
        {"IMMM at 0, version 0", vistaIndexHead(0), 3, QStringLiteral("winVidx"), false},
        {"IMMM at 0, version 21", vistaIndexHead(21), 4, QStringLiteral("win7idx"), false},
        {"IMMM at 4, version 30", win8IndexHead(30), 8, QStringLiteral("win8idx"), false},
        {"IMMM at 4, version 31", win8IndexHead(31), 8, QStringLiteral("win8idx"), false},
        {"IMMM at 4, version 32", win8IndexHead(32), 10, QStringLiteral("win10idx"), false},
        {"IMMM at 4, version 0x120", win8IndexHead(0x120), 10, QStringLiteral("win10idx"), false},
        {"IMMM at 4, version 33: kind 5, no name, nothing logged", win8IndexHead(33), 5, {}, false},
        {"IMMM at 4 in 12 bytes", win8IndexHead(32, 12), 10, QStringLiteral("win10idx"), false},
        {"IMMM at 4 in 11 bytes: the version read comes up short", win8IndexHead(32, 11), -1, {}, true},
        {"IMMM at 4 in 9 bytes", win8IndexHead(32, 9), -1, {}, true},
        {"IMMM at 0 and at 4: offset 0 wins", cmmmIdxAt4, 3, QStringLiteral("winVidx"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Classified result = classify(c.bytes);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.typeName, c.typeName);
        // Cache files are handed to their scanner, which may log on its own; the rest log only failures.
        if (!isCacheFile(generationOfTypeName(c.typeName))) {
            EXPECT_EQ(result.caughtLogs, c.logged ? 1 : 0);
        }
    }
}

TEST(FileKind, ShortAndMissingFilesAreLoggedWithTheirCause)
{
    QTemporaryDir dir;
    EngineHarness harness;
    // The log entry carries the cache's own path, not the path of the file classified.
    const QString owner = dir.filePath(QStringLiteral("owner.db"));
    TthumbCache cache(harness.context(), 12, owner, false);

    EXPECT_EQ(fileTypeCodeOf(
                  cache.AnalyzingHeader14(writeFixture(dir.filePath(QStringLiteral("short.db")), compoundFileHead(8)))),
              -1);
    ASSERT_EQ(harness.log.entries().size(), 1u);
    EXPECT_EQ(harness.log.entries()[0].code, LogCode::caught);
    EXPECT_EQ(harness.log.entries()[0].fileName, owner);
    // A file too short for its signature is logged as an Exception under the bad-data tag "#?#"
    // from AnalyzingHeader14.
    EXPECT_TRUE(harness.log.entries()[0].message.startsWith(
        QStringLiteral("Exception: #?# line: 345 file: thumbCache f: AnalyzingHeader14")));

    // A missing file is logged under the "#!#" tag, and the attempt must not create the file.
    EXPECT_EQ(fileTypeCodeOf(cache.AnalyzingHeader14(dir.filePath(QStringLiteral("absent.db")))), -1);
    ASSERT_EQ(harness.log.entries().size(), 2u);
    EXPECT_TRUE(harness.log.entries()[1].message.contains(QStringLiteral("#!# line:")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("absent.db")))) << "classification created the file";
}

TEST(FileKind, CompoundHeaderTextsNeedMoreThanTheHeader)
{
    QTemporaryDir dir;
    // 76 bytes is a whole header but gets no texts, while one more byte gets them filled: the
    // texts need a file longer than 76 bytes, though both sizes classify as kind 1.
    for (int size : {76, 77}) {
        SCOPED_TRACE(size);
        EngineHarness harness;
        TthumbCache cache(harness.context(), 12, QString(), false);
        const QString path = writeFixture(dir.filePath(QStringLiteral("c%1.db").arg(size)), compoundFileHead(size));
        EXPECT_EQ(fileTypeCodeOf(cache.AnalyzingHeader14(path)), 1);
        if (size == 76) {
            for (int text = 6; text <= 22; ++text)
                EXPECT_TRUE(cache.fileInfo().text(text).isEmpty()) << text;
        } else {
            EXPECT_EQ(cache.fileInfo().text(6), harness.strings.S(88));
            EXPECT_EQ(cache.fileInfo().text(7), QStringLiteral("0xD0CF11E0A1B11AE1"));
            EXPECT_EQ(cache.fileInfo().text(19), QStringLiteral("0 (0x00000000)"));
            EXPECT_EQ(cache.fileInfo().text(20), QStringLiteral("4294967294 (0xFFFFFFFE)"));
        }
    }
}

// The display order of the first generation with the given file type code, as the shown code is
// all an examiner sees of it.
static std::vector<int> displayOrderFor(int code)
{
    // Rows are scanned in table order and the first match wins; no matching row and a match with
    // an empty order both give an empty vector.
    for (const GenerationRow& row : generationTable())
        if (row.fileTypeCode == code)
            return {row.displayOrder.begin(), row.displayOrder.end()};
    return {};
}

TEST(FileKind, DisplayOrdersPutTheLargestSizeFirst)
{
    // Codes 3, 4, 8 and 10 are the index kinds of the cases above (winVidx, win7idx, win8idx,
    // win10idx); every other code tested gives no order.
    EXPECT_EQ(displayOrderFor(3), (std::vector<int>{3, 2, 4, 1, 0}));
    EXPECT_EQ(displayOrderFor(4), (std::vector<int>{3, 2, 4, 1, 0}));
    EXPECT_EQ(displayOrderFor(8), (std::vector<int>{5, 4, 6, 7, 8, 3, 2, 1, 0}));
    EXPECT_EQ(displayOrderFor(10), (std::vector<int>{8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0}));
    for (int code : {-1, 0, 1, 2, 5, 6, 99})
        EXPECT_TRUE(displayOrderFor(code).empty()) << code;
}

// The type name a real file must get, from the folder it was filed in.
static QString expectedTypeName(const QString& relativePath)
{
    // The first path section is the folder, which names the expected kind.
    const QString folder = relativePath.section(QLatin1Char('/'), 0, 0);
    const QString name = QFileInfo(relativePath).fileName();
    // Windows renames an index it is about to drop into ThumbCacheToDelete (thm*.tmp).
    const bool index =
        name.endsWith(QStringLiteral("_idx.db")) || relativePath.contains(QStringLiteral("ThumbCacheToDelete"));
    // Files in both the XP and the Vista Thumbs.db folders are expected to classify as winXP.
    if (folder == QStringLiteral("xp_thumbs_db") || folder == QStringLiteral("vista_thumbs_db"))
        return QStringLiteral("winXP");
    if (folder == QStringLiteral("thumbcache_win7"))
        return index ? QStringLiteral("win7idx") : QStringLiteral("win7");
    if (folder.endsWith(QStringLiteral("_win10")) || folder.endsWith(QStringLiteral("_win11")))
        return index ? QStringLiteral("win10idx") : QStringLiteral("win10");
    // An unknown folder gives an empty name, which the test asserts against so a new folder is not
    // passed over.
    return {};
}

TEST(FileKind, EveryRealFileClassifiesAsItsFolderSays)
{
    const QString rootPath = fixtures::realFixturesDir();
    // Without real fixture files the test is skipped.
    SKIP_WITHOUT_REAL_FIXTURES();
    const QDir root(rootPath);
    int seen = 0;
    QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Markdown notes kept beside the fixtures are not classified.
        if (path.endsWith(QStringLiteral(".md")))
            continue;
        const QString relative = root.relativeFilePath(path);
        SCOPED_TRACE(relative.toStdString());
        const QString expected = expectedTypeName(relative);
        ASSERT_FALSE(expected.isEmpty()) << "a folder this test does not know";
        EngineHarness harness;
        TthumbCache cache(harness.context(), 12, QString(), false);
        const int code = fileTypeCodeOf(cache.AnalyzingHeader14(path));
        EXPECT_EQ(cache.typeName(), expected);
        // -1 means the classification failed.
        EXPECT_NE(code, -1);
        ++seen;
    }
    // At least one file must have been classified, so an empty fixture tree fails instead of
    // passing.
    EXPECT_GT(seen, 0);
}
