// Every file the program writes, checked against a symbolic link planted at its name. One table: a
// new writer adds its row here.

#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "export/htmlCreator.h"
#include "export/pdf/numbered_file.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "platform/file_copy.h"
#include "platform/file_io.h"
#include "platform/freedesktop_entry.h"
#include "report_store/recordset_file.h"
#include "support/engine_harness.h"
#include "support/planted_link.h"
#include "support/temp_files.h"
#include "support/thumbcache_builder.h"
#include "thumbcache/size_tables.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tb = thumbcache_builder;

namespace {

class QuietProgress final : public ProgressSink {
public:
    void showProgress(const QString&, qint64, qint64) override {}
};

// The examined files live in their own folder, apart from the output folders the table makes.
class OutputLinks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(evidence.isValid()); }

    // An index and its cache files holding one PNG entry, opened; the list holds that entry.
    void openIndexSet()
    {
        tb::SetItem item;
        item.hash = 0xEFCDAB8967452301ULL;
        item.identifier = QStringLiteral("6d8c5c9ef7b7d4c2");
        item.dataBySize = {{4, tb::fakePng(300)}};
        const auto set = tb::writeCacheSet(evidence.path(), tb::Generation::Win10, {item});
        ASSERT_TRUE(set);
        cache = std::make_unique<TthumbCache>(engine.context(), 20, set->indexPath, false);
        engine.list.clear();
        auto record = std::make_unique<TaList>();
        record->setNumber(1);
        record->entryKind = 32;
        const auto table = sizeTable(IndexVersion::Win10);
        for (size_t i = 0; i < table.size() && i < set->offsets[0].size(); ++i)
            record->setSizeOffset(static_cast<int>(i), set->offsets[0][i]);
        engine.list.add(std::move(record));
    }

    // A plain file opened as the cache, with one listed entry that is its byte range.
    void openByteRange()
    {
        const QString path = evidence.filePath(QStringLiteral("pagefile.sys"));
        QByteArray bytes(5000, 'x');
        bytes.replace(1000, 700, tb::fakePng(700));
        ASSERT_TRUE(fixtures::writeFile(path, bytes));
        cache = std::make_unique<TthumbCache>(engine.context(), 20, path, false);
        engine.list.clear();
        auto record = std::make_unique<TaList>();
        record->setNumber(1);
        record->entryKind = 12;
        record->setName(QStringLiteral("6d8c5c9ef7b7d4c2"));
        record->setExtensionText(QStringLiteral(".png"));
        record->dataPosition = 1000;
        record->dataLength = 700;
        engine.list.add(std::move(record));
    }

    QString extract(const QString& folder) { return extract::extractListItem(*cache, 0, folder); }

    QTemporaryDir evidence;
    EngineHarness engine;
    std::unique_ptr<TthumbCache> cache;
    std::vector<WrittenFile> pageEntries{{QStringLiteral("/out/a_thmb.jpg"), QStringLiteral("a picture")}};
    StringTable strings;
    QuietProgress progress;
    MemoryLogSink log;
};

} // namespace

TEST_F(OutputLinks, NoWriterFollowsALinkAtItsName)
{
    const auto page = [this](const QString& folder) {
        HtmlCreator creator({pageEntries, strings, progress, log, QStringLiteral("/opt/pellucid/")},
                            QStringLiteral("thumbcache_idx.db"), folder);
        const QString path = creator.DoIt();
        return creator.written() ? path : QString();
    };
    const auto indexEntry = [this](const QString& folder) {
        if (!cache)
            openIndexSet();
        return extract(folder);
    };
    std::unique_ptr<TthumbCache> byteRangeCache;
    const auto byteRange = [this](const QString& folder) {
        openByteRange();
        return extract(folder);
    };
    // XP streams are re-encoded and written whole through this.
    const auto wholeFile = [](const QString& folder) {
        const QString path = folder + QStringLiteral("1_thmb.jpg");
        return platform::writeNewFile(path, "JPEG bytes") ? path : QString();
    };
    const auto launcher = [](const QString& folder) {
        const QString path = folder + QStringLiteral("pellucid.desktop");
        return platform::replaceTextFile(path, QStringLiteral("[Desktop Entry]\n"), true) ? path : QString();
    };

    const auto numberedExport = [](const QString& folder) {
        const auto written =
            numbered_file::writeNumberedFile(folder, QStringLiteral("report"), QStringLiteral(".pdf"), "%PDF-1.4");
        return written ? *written : QString();
    };
    // Store files are changed in place and must be regular files, so a link at the name is refused
    // with an error rather than replaced; any other refusal, or a success through a link, is a fault.
    const auto storeSave = [](const QString& folder) {
        const QString path = folder + QStringLiteral("thumbs.dat");
        const bool linkThere = QFileInfo(path).isSymLink();
        try {
            report_store::saveRecordset({{QStringLiteral("Caption"), report_store::FieldKind::WideText, 20}},
                                        {{QStringLiteral("1")}}, path);
        } catch (const report_store::RecordsetError& error) {
            EXPECT_TRUE(linkThere) << error.what();
            return QString();
        }
        EXPECT_FALSE(linkThere) << "the store save reported success at a link's name";
        return path;
    };

    // The locator's copies and moves, and the import's copies of containers.
    QTemporaryDir sources;
    const auto fileCopy = [&sources](const QString& folder) {
        const QString source = sources.filePath(QStringLiteral("thumbs.db"));
        if (!platform::writeNewFile(source, "found cache file") && !QFileInfo(source).isFile())
            return QString();
        const QString path = folder + QStringLiteral("thumbs.db");
        return platform::copyFileWithAttributes(source, path, {}) ? path : QString();
    };

    fixtures::expectNoWriterFollowsLinks({
        {"index page", true, page},
        {"index entry copied from its cache file", false, indexEntry},
        {"entry of an opened file copied as its byte range", false, byteRange},
        {"file written whole (XP streams)", false, wholeFile},
        {"launcher and association files", true, launcher},
        {"numbered export (PDF, CSV)", false, numberedExport},
        {"report store save", false, storeSave},
        {"file copy with attributes", true, fileCopy},
    });
}
