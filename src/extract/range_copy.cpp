#include "extract/range_copy.h"

#include "base/errors.h"
#include "platform/file_io.h"

#include <QByteArray>

#include <algorithm>

namespace extract {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

} // namespace

void writeRangeToNewFile(const platform::ByteSource& source, qint64 position, qint64 length, const QString& outputPath,
                         const RangeCopySite& site)
{
    auto fail = [&](int line, const QString& detail) {
        throw Exception(ErrorTag::ioFailure, site.sourceName, line, site.functionName, detail);
    };
    QString error;
    const auto output = platform::NewFile::create(outputPath, &error);
    if (!output)
        fail(site.createLine, error);
    QByteArray chunk(std::clamp<qint64>(length, 1, kChunkSize), Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        const qint64 want = std::min<qint64>(chunk.size(), length - done);
        const auto buffer = std::as_writable_bytes(std::span(chunk.data(), static_cast<size_t>(want)));
        if (!source.readExactAt(position + done, buffer))
            fail(site.readLine, QStringLiteral("short read at %1").arg(position + done));
        if (!output->write(QByteArrayView(chunk.constData(), want)))
            fail(site.writeLine, QStringLiteral("write failed: %1").arg(outputPath));
        done += want;
    }
    if (!output->commit(&error))
        fail(site.commitLine, error);
}

} // namespace extract
