#include "support/planted_link.h"

#include "support/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fixtures {

namespace {

QByteArray wholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<PlantedLink> PlantedLink::plant(const QString& linkPath, const QString& outsideFolder, bool dangling)
{
    PlantedLink link;
    link.linkPath = linkPath;
    link.dangling = dangling;
    link.outsidePath =
        QDir(outsideFolder)
            .filePath(dangling ? QStringLiteral("created-through-link") : QStringLiteral("thumbcache_idx.db"));
    if (!dangling) {
        link.outsideBytes = QByteArray("IMMM evidence that must stay as it is\0\x01\x02", 41);
        if (!writeFile(link.outsidePath, link.outsideBytes))
            return std::nullopt;
    }
    if (!QFile::link(link.outsidePath, linkPath))
        return std::nullopt;
    return link;
}

bool PlantedLink::outsideUntouched() const
{
    const QFileInfo outside(outsidePath);
    if (dangling)
        return !outside.exists();
    return outside.isFile() && !outside.isSymLink() && wholeFile(outsidePath) == outsideBytes;
}

void expectNoWriterFollowsLinks(const std::vector<OutputWriter>& writers)
{
    for (const OutputWriter& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir probe;
        ASSERT_TRUE(probe.isValid());
        const QString probed = writer.write(probe.path() + QLatin1Char('/'));
        ASSERT_FALSE(probed.isEmpty()) << "the writer writes nothing even without a link";
        const QString fileName = QFileInfo(probed).fileName();

        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
            QTemporaryDir work;
            ASSERT_TRUE(work.isValid());
            ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("out")));
            ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("outside")));
            const QString folder = work.filePath(QStringLiteral("out")) + QLatin1Char('/');
            const auto link = PlantedLink::plant(folder + fileName, work.filePath(QStringLiteral("outside")), dangling);
            if (!link)
                GTEST_SKIP() << "this file system has no symbolic links";

            const QString written = writer.write(folder);

            EXPECT_TRUE(link->outsideUntouched()) << "written through the link at " << fileName.toStdString();
            const QFileInfo atLinkName(link->linkPath);
            if (writer.replaces) {
                EXPECT_EQ(written, link->linkPath);
                EXPECT_FALSE(atLinkName.isSymLink()) << "the link was not replaced";
                EXPECT_FALSE(wholeFile(link->linkPath).isEmpty());
            } else {
                EXPECT_TRUE(atLinkName.isSymLink()) << "a link nobody asked to replace was removed";
                EXPECT_NE(written, link->linkPath);
            }
            if (!written.isEmpty()) {
                EXPECT_TRUE(QFileInfo(written).isFile());
                EXPECT_FALSE(QFileInfo(written).isSymLink());
                EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(folder).absolutePath());
            }
            // Nothing but the link, the writer's file and what it wrote beside it (no temporary file).
            for (const QString& left : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_FALSE(left.contains(QStringLiteral(".part"))) << left.toStdString();
        }
    }
}

} // namespace fixtures
