#include "base/errors.h"
#include "base/guarded.h"
#include "base/log_sink.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorMessages, FormatAndEmptyPieces)
{
    EXPECT_EQ(formatErrorMessage(QStringLiteral("#!#"), QStringLiteral("thumbCache"), 2337,
                                 QStringLiteral("processVistaIdx")),
              QStringLiteral("#!# line: 2337 file: thumbCache f: processVistaIdx"));
    // Empty pieces keep every separator, so the message keeps its shape.
    EXPECT_EQ(formatErrorMessage({}, {}, 0, {}), QStringLiteral(" line: 0 file:  f: "));
}

TEST(ErrorMessages, HandlerLogsClassNameAndMessage)
{
    MemoryLogSink log;
    const HandlerSite site{log, QStringLiteral("C:/x.db"), QStringLiteral("thumbCache"), 99, QStringLiteral("f")};

    // guarded returns the fallback, here -1, when the callable throws; the entry carries code 100
    // and the site's file name.
    const int result = guarded(site, -1, []() -> int {
        throw Exception(formatErrorMessage(ErrorTag::ioFailure, QStringLiteral("thumbCache"), 2337,
                                           QStringLiteral("processVistaIdx")));
    });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message,
              QStringLiteral("Exception: #!# line: 2337 file: thumbCache f: processVistaIdx"));
    EXPECT_EQ(log.entries()[0].code, 100);
    EXPECT_EQ(log.entries()[0].fileName, QStringLiteral("C:/x.db"));
}

TEST(ErrorMessages, CatchAllLogsTheHandlersLine)
{
    MemoryLogSink log;
    const HandlerSite site{log, {}, QStringLiteral("thumbCache"), 128, QStringLiteral("TthumbCache")};
    // A thrown value of no known type logs the site's own line, file and function under the
    // "#!!!#" tag.
    EXPECT_FALSE(guardedVoid(site, [] { throw 42; }));
    EXPECT_EQ(log.entries().at(0).message, QStringLiteral("#!!!# line: 128 file: thumbCache f: TthumbCache"));

    EXPECT_FALSE(guardedVoid(site, [] { throw std::out_of_range("index 7"); }));
    // A std exception logs its type name and what(), not the site.
    EXPECT_EQ(log.entries().at(1).message, QStringLiteral("std::out_of_range: index 7"));

    // Success returns true and logs nothing, so the count stays at two.
    EXPECT_TRUE(guardedVoid(site, [] {}));
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(ErrorMessages, ExceptionWithDetailKeepsTheTagFirst)
{
    // badData is the "#?#" tag; the detail is kept after the formatted head.
    const Exception error(ErrorTag::badData, QStringLiteral("thumbCache"), 345, QStringLiteral("AnalyzingHeader14"),
                          QStringLiteral("size 8 < 9"));
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("#?# line: 345 file: thumbCache f: AnalyzingHeader14")));
    EXPECT_TRUE(error.message().contains(QStringLiteral("size 8 < 9")));
    EXPECT_STREQ(error.what(), error.message().toUtf8().constData());
}

TEST(MemoryLog, KeepsTheNewestEntriesOnceFull)
{
    MemoryLogSink log;
    const int extra = 3;
    const int written = static_cast<int>(MemoryLogSink::kMaxEntries) + extra;
    for (int i = 0; i < written; ++i)
        log.writeLog(i, {}, QString::number(i));
    ASSERT_EQ(log.entries().size(), MemoryLogSink::kMaxEntries);
    // After kMaxEntries plus 3 writes, codes 0 to 2 are gone, so the oldest entry kept has code 3.
    EXPECT_EQ(log.entries().front().code, extra);
    EXPECT_EQ(log.entries().back().code, written - 1);
    EXPECT_TRUE(log.contains(QString::number(written - 1)));
    log.clear();
    EXPECT_TRUE(log.entries().empty());
}
