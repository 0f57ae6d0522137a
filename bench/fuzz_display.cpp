// libFuzzer target for what follows a listing: showing an entry, its header and index-detail rows,
// and extracting it to a file. The engine reads paths, so each input is written once to a private
// folder (in /dev/shm when there is one). The first byte picks the path, the second how much of the
// files is left after the listing (in sixteenths, 0 for all; the low half for the index or cache file,
// the high half for the cache file beside an index; the byte range ignores it):
//   0..2  a cache file, its entries also shown and copied as Vista, Windows 7 or Windows 8 to 10 entries
//   3     an index: two bytes give the index's length, the rest is the cache file of every size beside it
//   4     a byte range of an arbitrary file: 13 bytes of type name, frame, position and lengths, then the file
// Extracted files go to an output folder that is emptied after every input. Besides the sanitizers, it
// checks that every file written is a whole, unchanged run of bytes of its source, and that the files
// examined are left as they were.

#include "base/engine_context.h"
#include "base/generation.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/records.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "extract/byte_range_writer.h"
#include "extract/cache_entry_writer.h"
#include "extract/extraction_dispatcher.h"
#include "opencache/thumbCache.h"
#include "opencache/thumbnail_display.h"
#include "thumbcache/byte_range.h"
#include "thumbcache/entry_display.h"
#include "thumbcache/size_tables.h"

#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kMaxItems = 24; // enough to reach every kind of damage, few enough to keep the rate up

struct Folders {
    fs::path root, opened, index, output;
};

const Folders& folders()
{
    static const Folders made = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "pellucid-fuzz-display-";
        // libFuzzer ends without running exit handlers: the folders of ended runs are swept here.
        for (const fs::directory_entry& e : fs::directory_iterator(base)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(prefix) && ::kill(std::atoi(name.c_str() + prefix.size()), 0) != 0 && errno == ESRCH) {
                std::error_code ignored;
                fs::remove_all(e.path(), ignored);
            }
        }
        Folders f;
        f.root = base / (prefix + std::to_string(::getpid()));
        f.opened = f.root / "opened";
        f.index = f.root / "index";
        f.output = f.root / "output";
        for (const fs::path& p : {f.opened, f.index, f.output})
            fs::create_directories(p);
        // Every per-size cache file name of every index version leads to the one cache file.
        const QString indexPath = QString::fromStdString((f.index / "thumbcache_idx.db").string());
        const QString folder = folderOfFile(indexPath);
        for (IndexVersion v :
             {IndexVersion::Vista, IndexVersion::Win7, IndexVersion::Win8, IndexVersion::Win81, IndexVersion::Win10}) {
            for (int size = 0; size < sizeCount(v); ++size) {
                const fs::path link = cacheFileName(v, folder, size, indexPath).toStdString();
                std::error_code ignored;
                fs::create_symlink("cache.bin", link, ignored);
            }
        }
        return f;
    }();
    return made;
}

QString pathOf(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

QByteArray bytesOf(std::span<const uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A written file is never empty and copies its source's bytes unchanged.
void requireCopiedFrom(const QString& written, const QByteArray& source)
{
    if (written.isEmpty())
        return;
    require(written.startsWith(pathOf(folders().output)));
    const QByteArray copy = readFile(written);
    require(!copy.isEmpty() && source.contains(copy));
}

void writeFile(const fs::path& p, std::span<const uint8_t> bytes)
{
    QFile file(pathOf(p));
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                == static_cast<qint64>(bytes.size()));
}

// A file the engine examines. A file still in use may shrink between the listing and the showing, so the
// fuzzer may cut it short after the listing; the engine itself must leave it as it is.
struct Examined {
    Examined(fs::path at, std::span<const uint8_t> content) : path(std::move(at)), bytes(bytesOf(content))
    {
        writeFile(path, content);
    }
    void cutTo(unsigned sixteenths)
    {
        if (sixteenths == 0)
            return;
        bytes.truncate(bytes.size() * sixteenths / 16);
        require(QFile::resize(pathOf(path), bytes.size()));
    }
    void requireUnchanged() const { require(readFile(pathOf(path)) == bytes); }

    fs::path path;
    QByteArray bytes;
};

void emptyOutput()
{
    for (const fs::directory_entry& e : fs::directory_iterator(folders().output))
        fs::remove_all(e.path());
}

struct Engine {
    ThumbList list;
    StringTable strings;
    MemoryLogSink log;
    NullProgress progress;
    EngineContext context{list, strings, log, progress};
};

// Opens the file as the main window would, then shows every listed item in the single-thumbnail
// window and in a gallery cell, and extracts it. `dataSource` holds every byte a copy may come from.
void showAndExtractListed(Engine& engine, const QString& fileName, const QByteArray& dataSource,
                          const std::function<void()>& afterListing)
{
    TthumbCache cache(engine.context, 12, fileName, false);
    afterListing();
    DisplayImages images;
    QImage target;
    const QString output = pathOf(folders().output);
    const int count = std::min(engine.list.count(), kMaxItems);
    for (int i = 0; i < count; ++i) {
        showThumbnail(cache, images, target, TthumbCache::thumbImageName, i, -1);
        showThumbnail(cache, images, target, QStringLiteral("galleryImage0"), i, i % 16);
        // XP streams are decoded and written as JPEG, not copied.
        const bool copied = engine.list.record(i)->inStorage == 0;
        for (int size : {-1, i % 16}) {
            const QString written = extract::extractListItem(cache, i, output, size);
            if (copied)
                requireCopiedFrom(written, dataSource);
        }
    }
}

// The entries of an opened cache file shown and copied as the entries of a per-size cache file.
void showEntriesAsCacheEntries(Engine& engine, const QString& fileName, const QByteArray& bytes, CacheLayout layout)
{
    TthumbInfo view;
    TcontentRec status;
    QString identifier;
    const DisplaySite site{engine.strings, engine.log, fileName, &view, &status, &identifier};
    QImage target, work;
    const QString output = pathOf(folders().output);
    const int count = std::min(engine.list.count(), kMaxItems);
    for (int i = 0; i < count; ++i) {
        const qint64 at = engine.list.record(i)->entryPosition;
        if (layout == CacheLayout::Win8)
            ShowWin8Stream(site, target, work, at, fileName);
        else
            ShowVistaStream(site, target, work, at, fileName, layout == CacheLayout::Win7);
        requireCopiedFrom(extract::copyCacheEntry(layout, at, fileName, output, engine.log, fileName).path, bytes);
    }
}

qint64 readLe(std::span<const uint8_t> bytes)
{
    qint64 value = 0;
    for (size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

void fuzzByteRange(Engine& engine, std::span<const uint8_t> input)
{
    if (input.size() < 13)
        return;
    const auto generations = generationTable();
    const FileGeneration generation = generations[input[0] % generations.size()].generation;
    const int frame = static_cast<int>(input[1] % 4) - 1;
    const qint64 dataPosition = static_cast<qint32>(readLe(input.subspan(2, 4)));
    const qint64 dataLength = static_cast<qint32>(readLe(input.subspan(6, 4)));
    const qint64 entryPosition = static_cast<qint16>(readLe(input.subspan(10, 2))) * (input[12] % 3 + 1);
    const fs::path file = folders().opened / "range.bin";
    writeFile(file, input.subspan(13));

    TthumbInfo view;
    const DisplaySite site{engine.strings, engine.log, pathOf(file), &view};
    QImage target, work;
    bool animated = false;
    ShowShadowStream(site, generation, target, work, frame, entryPosition, animated, dataLength, dataPosition);
    const QString output = pathOf(folders().output / "range.out");
    if (extract::ExtractFilefromSwap(site.openedFile, output, dataPosition, dataLength, engine.log))
        requireCopiedFrom(output, bytesOf(input.subspan(13)));
    else
        require(!QFile::exists(output));
    require(readFile(site.openedFile) == bytesOf(input.subspan(13)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Decoding needs no screen, but the drawing may want fonts and a platform.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    folders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned path = data[0] % 5;
    const unsigned cut = data[1];
    const std::span<const uint8_t> input(data + 2, size - 2);
    Engine engine;

    if (path < 3) {
        Examined file{folders().opened / "thumbcache_96.db", input};
        showAndExtractListed(engine, pathOf(file.path), file.bytes, [&] { file.cutTo(cut % 16); });
        emptyOutput();
        const CacheLayout layout = path == 0 ? CacheLayout::Vista : path == 1 ? CacheLayout::Win7 : CacheLayout::Win8;
        showEntriesAsCacheEntries(engine, pathOf(file.path), file.bytes, layout);
        file.requireUnchanged();
    } else if (path == 3) {
        if (input.size() < 2)
            return 0;
        const size_t indexLength = std::min<size_t>(readLe(input.first(2)), input.size() - 2);
        Examined index{folders().index / "thumbcache_idx.db", input.subspan(2, indexLength)};
        Examined cache{folders().index / "cache.bin", input.subspan(2 + indexLength)};
        // The index's entries copy from the cache file; entries of an index read as a cache file, from the index.
        showAndExtractListed(engine, pathOf(index.path), index.bytes + cache.bytes, [&] {
            index.cutTo(cut % 16);
            cache.cutTo(cut / 16);
        });
        index.requireUnchanged();
        cache.requireUnchanged();
    } else {
        fuzzByteRange(engine, input);
    }
    emptyOutput();
    return 0;
}
