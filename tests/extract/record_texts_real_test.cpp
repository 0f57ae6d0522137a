// Every text the records of the real cache files give the windows (list caption and columns, the
// details, the page and file names of an extraction), pinned per file as a digest of all of them, so
// that a change to how records keep their texts cannot change a single character a user sees.
// Set PELLUCID_RECORD_TEXTS_DUMP to a folder to get each file's texts written out in full.

#include "extract/output_names.h"
#include "opencache/thumbCache.h"
#include "platform/md5.h"
#include "support/engine_harness.h"
#include "support/temp_files.h"
#include "thumbcache/size_tables.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<QString, QString> pinnedDigests()
{
    std::map<QString, QString> pinned;
    QFile file(QStringLiteral(PELLUCID_TEST_FIXTURES "/record_texts_real.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pinned;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
        if (blank > 0 && !line.startsWith(QLatin1Char('#')))
            pinned[line.left(blank)] = line.mid(blank + 1);
    }
    return pinned;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One line per item: every text of the item and its record, and the numbers they are made from.
QString listTexts(const ThumbList& list, const QString& noImage)
{
    QString dump;
    for (int i = 0; i < list.count(); ++i) {
        const ThumbListItem& item = list.item(i);
        const TaList& r = *item.record;
        // The offsets in the order of the sizes, as the list always printed them.
        QStringList sizeOffsets;
        for (int s = 0; s < kCacheSizeCount; ++s)
            sizeOffsets << QString::number(sizeOffsetOf(r, static_cast<CacheSize>(s)));
        const QStringList fields{quoted(item.caption()),
                                 quoted(item.subItemTexts().join(QLatin1Char('|'))),
                                 QString::number(r.checked),
                                 quoted(r.caption()),
                                 quoted(r.streamName()),
                                 quoted(r.name()),
                                 quoted(r.path()),
                                 quoted(r.nameText(noImage)),
                                 quoted(r.dateText()),
                                 quoted(sizesText(r, noImage)),
                                 quoted(r.sizeRankText()),
                                 quoted(r.fileTimeText()),
                                 quoted(r.extensionText()),
                                 QString::number(r.pictureWidth()),
                                 QString::number(r.pictureHeight()),
                                 QString::number(r.hash),
                                 QString::number(r.dataPosition),
                                 QString::number(r.endPosition),
                                 QString::number(r.dataLength),
                                 QString::number(r.entryPosition),
                                 QString::number(static_cast<int>(r.entryKind)),
                                 QString::number(r.checked),
                                 QString::number(r.angle),
                                 QString::number(r.viewType),
                                 QString::number(r.inStorage),
                                 sizeOffsets.join(QLatin1Char(',')),
                                 quoted(extract::itemFileName(r, list.count()))};
        dump += fields.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    return dump;
}

QString textsOf(const QString& path, bool carving)
{
    EngineHarness harness;
    TthumbCache cache(harness.context(), 12, path, carving);
    return listTexts(harness.list, harness.strings.S(Text::NoImage));
}

TEST(RecordTextsRealTest, EveryRealFileGivesThePinnedTexts)
{
    SKIP_WITHOUT_REAL_FIXTURES();
    const QString folder = fixtures::realFixturesDir();
    const std::map<QString, QString> pinned = pinnedDigests();
    const QString dumpFolder = qEnvironmentVariable("PELLUCID_RECORD_TEXTS_DUMP");
    int files = 0;
    int items = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".md")))
            continue;
        ++files;
        for (const bool carving : {false, true}) {
            const QString key = QDir(folder).relativeFilePath(path) + (carving ? QStringLiteral(" carved") : QString());
            SCOPED_TRACE(key.toStdString());
            // An XP name without a folder is placed in the database's own folder, which is wherever the
            // fixtures lie on this machine: the pinned texts name it by a placeholder.
            const QString texts =
                textsOf(path, carving).replace(QDir(folder).absolutePath(), QStringLiteral("<fixtures>"));
            items += static_cast<int>(texts.count(QLatin1Char('\n')));
            const QString digest = platform::md5Hex(texts.toUtf8());
            if (!dumpFolder.isEmpty()) {
                QFile out(dumpFolder + QLatin1Char('/') + QString(key).replace(QLatin1Char('/'), QLatin1Char('_'))
                          + QStringLiteral(".txt"));
                if (out.open(QIODevice::WriteOnly))
                    out.write(texts.toUtf8());
            }
            const auto found = pinned.find(key);
            if (found == pinned.end()) {
                ADD_FAILURE() << "no pinned digest; today's line: " << key.toStdString() << ' ' << digest.toStdString();
                continue;
            }
            EXPECT_EQ(digest, found->second) << "today's line: " << key.toStdString() << ' ' << digest.toStdString();
        }
    }
    EXPECT_EQ(static_cast<size_t>(files) * 2, pinned.size()) << "a pinned file is gone or a new one is not pinned";
    EXPECT_GT(items, 1000); // the real sets list well over a thousand items between them
}

} // namespace
