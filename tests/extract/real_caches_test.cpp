#include "extract/cache_entry_writer.h"

#include "core/log_sink.h"
#include "support/extract_fixtures.h"
#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace extract;

namespace {

QString expectedExtension(const QByteArray& data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral(".png");
    if (data.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    if (data.startsWith("BM"))
        return QStringLiteral(".bmp");
    return QStringLiteral("unexpected");
}

} // namespace

// Every entry with data of the real Windows 7, 10 and 11 caches comes out byte for byte, named with
// the extension of its image kind.
TEST(RealCaches, EveryEntryWithDataExtractsUnchanged)
{
    const QString real = fixtures::realFixturesDir();
    if (real.isEmpty())
        GTEST_SKIP() << "the shared real cache files are not there";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    MemoryLogSink log;
    const QRegularExpression kName(QStringLiteral("^[0-9a-f]{32}_thmb[0-9]*\\.(png|jpg|bmp)$"));
    for (const char* set : {"thumbcache_win7", "thumbcache_win10", "thumbcache_win11", "iconcache_win10"}) {
        SCOPED_TRACE(set);
        int extracted = 0;
        for (const QString& path : fixtures::filesBelow(real + QLatin1Char('/') + QLatin1String(set), {QStringLiteral("*.db")})) {
            if (path.endsWith(QStringLiteral("_idx.db")))
                continue;
            const QByteArray bytes = fixtures::readWholeFile(path);
            const bool windows7 = fixtures::isWindows7Cache(bytes);
            for (const fixtures::PlainCacheEntry& entry : fixtures::plainCacheEntries(bytes)) {
                if (entry.data.isEmpty())
                    continue;
                SCOPED_TRACE((path + QStringLiteral(" @ %1").arg(entry.at)).toStdString());
                const EntryCopy copy = windows7 ? ExtractWin7toFile(entry.at, path, out.path(), log, path)
                                                : ExtractWin8toFile(entry.at, path, out.path(), log, path);
                ASSERT_FALSE(copy.path.isEmpty());
                EXPECT_EQ(fixtures::readWholeFile(copy.path), entry.data);
                EXPECT_EQ(copy.extension, expectedExtension(entry.data));
                EXPECT_TRUE(kName.match(QFileInfo(copy.path).fileName()).hasMatch()) << copy.path.toStdString();
                EXPECT_TRUE(copy.path.endsWith(copy.extension));
                QFile::remove(copy.path);
                ++extracted;
            }
        }
        EXPECT_GT(extracted, 0);
    }
    EXPECT_TRUE(log.entries().empty());
}
