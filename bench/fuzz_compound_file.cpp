// libFuzzer target: arbitrary bytes as a compound file, then as an XP thumbnail database.
// Built and run by fuzz_compound_file.sh; not part of the test build.

#include "base/engine_context.h"
#include "base/log_sink.h"
#include "base/progress.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "platform/compound_file.h"
#include "platform/memory_byte_source.h"
#include "xp/thumbsDb14.h"

#include <cstddef>
#include <cstdint>

namespace {

std::unique_ptr<platform::CompoundFile> openBytes(const QByteArray& bytes)
{
    return platform::CompoundFile::open(std::make_unique<platform::MemoryByteSource>(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const StringTable strings;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The reader on its own: every stream it lists must read without harm.
    auto file = openBytes(bytes);
    if (!file)
        return 0;
    for (const auto& entry : file->entries()) {
        if (!entry.storage)
            file->readStreamAtPath(entry.path);
    }

    // The same bytes as a Thumbs.db: the Catalog walk, then the drawing of what it listed.
    ThumbList list;
    MemoryLogSink log;
    NullProgress progress;
    EngineContext ctx{list, strings, log, progress};
    TcatalogState state;
    const QString name = QStringLiteral("fuzz/Thumbs.db");
    if (openCatalog14(ctx, state, name, openBytes(bytes)) != 0)
        return 0;
    ReadCatalog14(ctx, state, name);
    for (int i = 0; i < list.count() && i < 32; ++i)
        ShowThumbnail14(ctx, state, name, list.record(i)->streamName(), [](StreamHeaderKind, ByteSpan) {});
    FindClose14(state);
    return 0;
}
