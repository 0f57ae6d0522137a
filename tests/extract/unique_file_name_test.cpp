#include "extract/unique_file_name.h"

#include "support/temp_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace extract;

namespace {

void touch(const QString& path)
{
    ASSERT_TRUE(fixtures::writeFile(path, QByteArray()));
}

} // namespace

TEST(UniqueFileName, FirstFreeNumberBeforeTheExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("x_thmb.png"));
    EXPECT_EQ(makeUniqueFileName(name), dir.filePath(QStringLiteral("x_thmb0.png")));
    touch(name);
    touch(dir.filePath(QStringLiteral("x_thmb0.png")));
    EXPECT_EQ(makeUniqueFileName(name), dir.filePath(QStringLiteral("x_thmb1.png")));
    EXPECT_EQ(freeFileName(name), dir.filePath(QStringLiteral("x_thmb1.png")));
    EXPECT_EQ(freeFileName(dir.filePath(QStringLiteral("y.png"))), dir.filePath(QStringLiteral("y.png")));
}

TEST(UniqueFileName, ExtensionOnlyFromTheFileNamePart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(makeUniqueFileName(dir.filePath(QStringLiteral("name"))), dir.filePath(QStringLiteral("name0")));
    EXPECT_EQ(makeUniqueFileName(QStringLiteral("/no.such.folder/name")), QStringLiteral("/no.such.folder/name0"));
    EXPECT_EQ(makeUniqueFileName(QStringLiteral("C:\\a.b\\name")), QStringLiteral("C:\\a.b\\name0"));
    EXPECT_EQ(makeUniqueFileName(QStringLiteral("C:x.tar.gz")), QStringLiteral("C:x.tar0.gz"));
}

TEST(UniqueFileName, DanglingLinkCountsAsTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("x_thmb0.jpg"));
    if (!QFile::link(dir.filePath(QStringLiteral("gone")), link))
        GTEST_SKIP() << "this file system cannot hold symbolic links";
    EXPECT_TRUE(fileNameTaken(link));
    EXPECT_EQ(makeUniqueFileName(dir.filePath(QStringLiteral("x_thmb.jpg"))),
              dir.filePath(QStringLiteral("x_thmb1.jpg")));
}

TEST(UniqueFileName, AllTenThousandNumbersTakenIsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("x_thmb.jpg"));
    touch(name);
    for (int n = 0; n < kLastUniqueNumber; ++n)
        touch(dir.filePath(QStringLiteral("x_thmb%1.jpg").arg(n)));
    EXPECT_EQ(makeUniqueFileName(name), dir.filePath(QStringLiteral("x_thmb9999.jpg")));
    touch(dir.filePath(QStringLiteral("x_thmb9999.jpg")));
    EXPECT_FALSE(makeUniqueFileName(name));
    EXPECT_FALSE(freeFileName(name));
}
