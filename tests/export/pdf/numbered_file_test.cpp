#include "export/pdf/numbered_file.h"
#include "pdf_maker_harness.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(NumberedFile, ZeroPad5)
{
    const std::pair<int, const char*> table[] = {
        {0, "00000"}, {7, "00007"}, {1234, "01234"}, {12345, "12345"}, {123456, "123456"}, {-7, "000-7"},
    };
    for (const auto& [n, text] : table)
        EXPECT_EQ(numbered_file::zeroPad5(n), QString::fromLatin1(text)) << n;
}

TEST(NumberedFile, NameJoinsFolderBaseNumberAndExtension)
{
    EXPECT_EQ(
        numbered_file::numberedName(QStringLiteral("/tmp/docs"), QStringLiteral("report"), 3, QStringLiteral(".pdf")),
        QStringLiteral("/tmp/docs/report00003.pdf"));
    EXPECT_EQ(
        numbered_file::numberedName(QStringLiteral("/tmp/docs/"), QStringLiteral("report"), 3, QStringLiteral(".pdf")),
        QStringLiteral("/tmp/docs/report00003.pdf"));
    EXPECT_EQ(numbered_file::numberedName(QString(), QStringLiteral("content_report"), 1, QStringLiteral(".csv")),
              QStringLiteral("content_report00001.csv"));
}

// Every number taken: the export fails, tells the user and replaces nothing.
TEST(NumberedFile, EveryNumberTakenFailsWithoutReplacing)
{
    PdfMakerHarness harness;
    const QString folder = harness.folder.path();
    for (int n = 1; n <= numbered_file::kLastNumber; ++n) {
        const QByteArray name =
            QFile::encodeName(numbered_file::numberedName(folder, QStringLiteral("report"), n, QStringLiteral(".pdf")));
        const int descriptor = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        ASSERT_GE(descriptor, 0) << name.constData();
        ::close(descriptor);
    }
    const QString last = folder + QStringLiteral("/report99999.pdf");
    EXPECT_FALSE(numbered_file::makeUniqueFileName(folder, QStringLiteral("report"), QStringLiteral(".pdf")));
    const auto written =
        numbered_file::writeNumberedFile(folder, QStringLiteral("report"), QStringLiteral(".pdf"), "x");
    const QString error = written.errorText();
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());

    EXPECT_FALSE(harness.maker.setUp(folder, {}));
    EXPECT_EQ(harness.dialogs.messageTexts(), QStringList({"Unable to Create: " + last}));
    // A builder that goes on anyway still writes nothing.
    harness.maker.beginDocument();
    EXPECT_TRUE(harness.maker.endDocument(true).isEmpty());
    EXPECT_EQ(QFileInfo(last).size(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), numbered_file::kLastNumber);
    EXPECT_TRUE(harness.shell.calls.empty());
}

} // namespace
