/*
 * Tests how extraction names its output files. Items from cache streams and byte ranges get the
 * MD5 of their last path component, with dots turned to underscores, followed by _thmb and the
 * item's extension. Carved placeholder items get their number, zero-padded to the digit count of
 * the item total. Index entries get a name from the hex of their hash or identifier bytes. It also
 * checks that names built from cache text stay inside the output folder, and that a name already
 * taken gets a number.
 */
#include "extract/output_names.h"

#include "opencache/thumbCache.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace extract;

namespace {

// The caption becomes the record's number through toInt, so a caption that is not a number, like
// the hostile ones below, gives number 0.
TaList record(const QString& name, const QString& extension, const QString& caption = QStringLiteral("1"))
{
    TaList r;
    r.setName(name);
    r.setExtensionText(extension);
    r.setNumber(caption.toInt());
    return r;
}

// Views the eight bytes as a ByteSpan, as an index entry's hash would be passed.
ByteSpan span(const std::array<unsigned char, 8>& bytes)
{
    return asBytes(reinterpret_cast<const char*>(bytes.data()), 8);
}

constexpr std::array<unsigned char, 8> kHash{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

} // namespace

TEST(OutputNames, WorkedExamplesGiveTheStatedNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        QString name;
    };
    const QString folder = dir.path() + QLatin1Char('/');
    const std::array cases{
        Case{"Thumbs.db stream holiday.jpg",
             *outputFileName(record(QStringLiteral("holiday.jpg"), QStringLiteral(".jpg")), folder, 1)},
        Case{"Thumbs.db stream café.jpg",
             *outputFileName(record(QStringLiteral("café.jpg"), QStringLiteral(".jpg")), folder, 1)},
        Case{"carved image 7 of 150",
             *outputFileName(
                 record(TthumbCache::placeholderLabel, TthumbCache::placeholderExtension, QStringLiteral("7")), folder,
                 150)},
        Case{"Vista or Windows 7 entry", outputPathIn(folder, hashFileName(hashNameText(span(kHash)), ".jpg"))},
        Case{"Windows 8 to 10 entry without identifier",
             outputPathIn(folder, hashFileName(hashNameText({}), QStringLiteral(".png")))},
    };
    const std::array<QString, 5> expected{
        QStringLiteral("b514ea295f9f900f1569afacc0e4cef9_thmb.jpg"),
        QStringLiteral("7b521de75a9f7f3d3a81ead18c1a1309_thmb.jpg"),
        QStringLiteral("007_thmb.jpg"),
        QStringLiteral("74ed5c318455b70970b9db41dd710e1d_thmb.jpg"),
        QStringLiteral("b14a7b8059d9c055954c92674ce60032_thmb.png"),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].name, folder + expected[i]);
    }
}

TEST(OutputNames, HashNameTexts)
{
    // Bytes are written as upper-case hex in their stored order: hashNameText puts an underscore
    // before them, hashText puts 0x, and empty input gives the underscore alone.
    EXPECT_EQ(hashNameText(span(kHash)), QStringLiteral("_0123456789ABCDEF"));
    EXPECT_EQ(hashText(span(kHash)), QStringLiteral("0x0123456789ABCDEF"));
    EXPECT_EQ(hashNameText({}), QStringLiteral("_"));
    // Each byte is hexed as it stands, zero bytes included, so the pair '6' and 0 gives 3600.
    const QByteArray identifier("6\0d\08\0c\0", 8);
    EXPECT_EQ(hashNameText(asBytes(identifier.constData(), identifier.size())), QStringLiteral("_3600640038006300"));
    const char single[] = {0x0A};
    EXPECT_EQ(hashNameText(asBytes(single, 1)), QStringLiteral("_0A"));
    // The digest sees the case of the hexadecimal digits.
    EXPECT_EQ(getMD5fromText(QStringLiteral("_0123456789abcdef")), QStringLiteral("e8e2dd9f5cc4f7b3c4c32f96054b514a"));
    EXPECT_NE(getMD5fromText(QStringLiteral("_0123456789abcdef")), getMD5fromText(hashNameText(span(kHash))));
}

TEST(OutputNames, DigestAndPadding)
{
    // The digest is lower-case hex MD5 of the text; empty text still has one, and the empty-name
    // rule below depends on it.
    EXPECT_EQ(getMD5fromText(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(getMD5fromText(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));

    struct Case {
        const char* number;
        int itemCount;
        const char* padded;
    };
    // Zeros are added up to the digit count of itemCount and never removed: 7 of 150 needs three
    // digits, giving 007; 7 of 9 stays 7; and 12345 of 10 stays whole.
    for (const Case& c :
         {Case{"7", 150, "007"}, Case{"42", 150, "042"}, Case{"150", 150, "150"}, Case{"7", 9, "7"},
          Case{"7", 1000, "0007"}, Case{"1", 10, "01"}, Case{"99", 99, "99"}, Case{"12345", 10, "12345"}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(padToItemCount(QString::fromLatin1(c.number), c.itemCount), QString::fromLatin1(c.padded));
    }
    EXPECT_EQ(dotsToUnderscores(QStringLiteral("a.b.c")), QStringLiteral("a_b_c"));
}

TEST(OutputNames, ItemNameRules)
{
    const QString emptyStem = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e_thmb.png");
    // An empty name, a path ending in a separator and a bare drive all leave an empty last
    // component, so each hashes like empty text.
    EXPECT_EQ(itemFileName(record(QString(), QStringLiteral(".png")), 1), emptyStem);
    EXPECT_EQ(itemFileName(record(QStringLiteral("C:\\pics\\"), QStringLiteral(".png")), 1), emptyStem);
    EXPECT_EQ(itemFileName(record(QStringLiteral("C:"), QStringLiteral(".png")), 1), emptyStem);

    // Only the last component of a path counts.
    EXPECT_EQ(itemFileName(record(QStringLiteral("D:\\Backup\\x\\Scheme-2.JPG"), ".jpg"), 1),
              itemFileName(record(QStringLiteral("E:\\other\\Scheme-2.JPG"), ".jpg"), 1));
    // Dots become underscores before hashing; the digest sees letter case.
    EXPECT_EQ(itemFileName(record(QStringLiteral("a.b"), ".jpg"), 1),
              itemFileName(record(QStringLiteral("a_b"), ".jpg"), 1));
    EXPECT_NE(itemFileName(record(QStringLiteral("A.JPG"), ".jpg"), 1),
              itemFileName(record(QStringLiteral("a.jpg"), ".jpg"), 1));

    // A carved image without a real extension is a JPEG; any other item keeps its extension, even none.
    EXPECT_EQ(itemFileName(record(TthumbCache::placeholderLabel, QString(), QStringLiteral("3")), 20),
              QStringLiteral("03_thmb.jpg"));
    EXPECT_EQ(itemFileName(record(TthumbCache::placeholderLabel, QStringLiteral(".png"), QStringLiteral("3")), 20),
              QStringLiteral("03_thmb.png"));
    EXPECT_EQ(itemFileName(record(QStringLiteral("x"), QString()), 1),
              getMD5fromText(QStringLiteral("x")) + QStringLiteral("_thmb"));
}

// Names and extensions that come from cache data may hold separators, dots, control or reserved
// characters, or run very long. Each result must stay directly in the folder, with no separator or
// colon, no trailing dot or space, no control character, and at most 255 UTF-8 bytes.
TEST(OutputNames, NamesFromTheCacheNeverLeaveTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const std::array hostile{
        record(QStringLiteral("../../etc/passwd"), QStringLiteral("/../../x")),
        record(QStringLiteral("a"), QStringLiteral(".j\\..\\..\\pg")),
        record(QStringLiteral("a"), QStringLiteral(".jp:g*?<>|\"\x01")),
        record(QStringLiteral("a"), QStringLiteral("..")),
        record(QStringLiteral("a"), QStringLiteral(". . ")),
        record(QStringLiteral("a"), QStringLiteral(".") + QString(500, QLatin1Char('x'))),
        record(TthumbCache::placeholderLabel, QStringLiteral(".jpg"), QStringLiteral("../../../tmp/x")),
        record(TthumbCache::placeholderLabel, QStringLiteral("/"), QStringLiteral("..")),
    };
    for (const TaList& r : hostile) {
        SCOPED_TRACE(r.extensionText().toStdString() + " " + r.caption().toStdString());
        const auto path = outputFileName(r, folder, 3);
        ASSERT_TRUE(path);
        const QFileInfo info(*path);
        EXPECT_EQ(info.absolutePath(), QDir(dir.path()).absolutePath());
        const QString name = info.fileName();
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
                     || name.contains(QLatin1Char(':')));
        EXPECT_FALSE(name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')));
        EXPECT_LE(name.toUtf8().size(), 255);
        for (QChar c : name)
            EXPECT_GE(c.unicode(), 0x20);
    }
    // Separators and the colon become underscores, while an ordinary extension passes through
    // unchanged.
    EXPECT_EQ(safeNamePart(QStringLiteral("a/b\\c:d"), 10), QStringLiteral("a_b_c_d"));
    EXPECT_EQ(safeNamePart(QStringLiteral(".png"), 10), QStringLiteral(".png"));
    EXPECT_EQ(safeNamePart(QString(), 10), QString());
}

TEST(OutputNames, FolderJoin)
{
    // A slash is added only when the folder lacks one, so both spellings give the same path.
    EXPECT_EQ(outputPathIn(QStringLiteral("/out/"), QStringLiteral("n.jpg")), QStringLiteral("/out/n.jpg"));
    EXPECT_EQ(outputPathIn(QStringLiteral("/out"), QStringLiteral("n.jpg")), QStringLiteral("/out/n.jpg"));
}

// Two records whose paths differ only before their last component share a base name. Once the
// first file exists, the second gets 0 before its extension.
TEST(OutputNames, TakenItemNameIsNumbered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const TaList r = record(QStringLiteral("C:\\one\\holiday.jpg"), QStringLiteral(".jpg"));
    const QString first = *outputFileName(r, folder, 1);
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(*outputFileName(record(QStringLiteral("D:\\two\\holiday.jpg"), QStringLiteral(".jpg")), folder, 1),
              folder + QStringLiteral("b514ea295f9f900f1569afacc0e4cef9_thmb0.jpg"));
}
