#include "core/file_kind.h"
#include "core/log_sink.h"
#include "core/thumbCache.h"
#include "support/engine_harness.h"
#include "support/fixture_files.h"
#include "support/header_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// This build holds no format readers: each kind must say so in the log and list nothing, never
// pass for a file that was read and found empty.
TEST(ReaderDispatch, AbsentReadersAreLoggedAndListNothing)
{
    struct Case {
        QByteArray bytes;
        const char* reader;
    };
    const Case cases[] = {
        {compoundFileHead(1536), "FindFirst14"},
        {vistaIndexHead(20), "processVistaIdx"},
        {vistaIndexHead(21), "processWin7Idx"},
        {win8IndexHead(30), "processWin8Idx"},
        {win8IndexHead(32), "processWin10Idx"},
        {cacheFileHead(20), "ReadVistaFile"},
        {cacheFileHead(21), "ReadWin7File"},
        {cacheFileHead(32), "ReadWin8File"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        EngineHarness harness;
        const QString path = writeFixture(dir.filePath(QStringLiteral("r%1.db").arg(n++)), c.bytes);
        TthumbCache cache(harness.context(), 12, path, false);
        EXPECT_TRUE(harness.list.isEmpty());
        ASSERT_EQ(harness.log.entries().size(), 1u);
        EXPECT_EQ(harness.log.entries()[0].code, LogCode::caught);
        EXPECT_EQ(harness.log.entries()[0].fileName, path);
        EXPECT_TRUE(harness.log.entries()[0].message.contains(QStringLiteral("f: ") + QLatin1String(c.reader)))
            << harness.log.entries()[0].message.toStdString();
    }
}
