#include "extract/entry_window.h"

#include "platform/file_io.h"
#include "support/temp_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using extract::EntryWindow;

namespace {

constexpr qint64 kFileSize = 40000;
constexpr qint64 kWindow = 16 * 1024; // what a window reads at once

QByteArray filled(char first)
{
    QByteArray bytes(kFileSize, Qt::Uninitialized);
    for (qint64 i = 0; i < kFileSize; ++i)
        bytes[i] = static_cast<char>(first + i % 23);
    return bytes;
}

} // namespace

// The window reads an entry's first bytes once, when it is made, and serves every read that lies wholly
// inside them from memory; any other read goes to the file. The file is rewritten in place after the
// window is made, so that each read shows where it came from.
TEST(EntryWindow, ServesReadsInsideTheEntrysFirstBytesAndLeavesTheRestToTheFile)
{
    struct Read {
        qint64 at;
        qint64 length;
        bool fromWindow;
    };
    struct Case {
        const char* name;
        qint64 entryAt;
        std::vector<Read> reads;
    };
    const qint64 e = 1000;
    const Case cases[] = {
        {"an entry inside the file",
         e,
         {{e, 48, true},
          {e + 100, 1000, true},
          {e, kWindow, true},
          {e + kWindow - 1, 1, true},
          {e - 1, 10, false},
          {e + kWindow - 10, 11, false},
          {e + kWindow, 10, false},
          {0, 10, false}}},
        {"an entry whose window reaches the file's end",
         kFileSize - 100,
         {{kFileSize - 100, 100, true}, {kFileSize - 50, 50, true}, {kFileSize - 101, 10, false}}},
        {"an entry past the file's end", kFileSize + 10, {{0, 100, false}, {kFileSize - 10, 10, false}}},
        {"a negative entry position", -5, {{0, 100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thumbcache_256.db"));
        const QByteArray before = filled('a');
        const QByteArray after = filled('A');
        ASSERT_TRUE(fixtures::writeFile(path, before));
        const auto file = platform::ReadOnlyFile::open(path);
        ASSERT_TRUE(file);
        const EntryWindow window(*file, c.entryAt);
        QFile rewrite(path);
        ASSERT_TRUE(rewrite.open(QIODevice::ReadWrite));
        ASSERT_EQ(rewrite.write(after), after.size());
        rewrite.close();

        EXPECT_EQ(window.size(), kFileSize);
        for (const Read& read : c.reads) {
            SCOPED_TRACE(read.at);
            const std::optional<QByteArray> got = window.readBytes(read.at, read.length);
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, (read.fromWindow ? before : after).mid(read.at, read.length));
        }
        EXPECT_FALSE(window.readBytes(kFileSize - 10, 11)) << "a read past the end is refused";
    }
}
