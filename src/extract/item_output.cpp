#include "extract/item_output.h"

#include "base/errors.h"
#include "extract/output_names.h"
#include "extract/unique_file_name.h"
#include "platform/byte_source.h"

#include <QFileInfo>

namespace extract {

std::optional<QString> FolderOutput::place(const QString& fileName)
{
    return freeFileName(outputPathIn(folder_, fileName));
}

void FolderOutput::copyRange(const platform::ByteSource& source, qint64 position, qint64 length, const QString& placed,
                             const RangeCopySite& site)
{
    writeRangeToNewFile(source, position, length, placed, site);
}

bool FolderOutput::holds(const QString& placed) const
{
    return !placed.isEmpty() && QFileInfo::exists(placed);
}

void MemoryOutput::copyRange(const platform::ByteSource& source, qint64 position, qint64 length, const QString& placed,
                             const RangeCopySite& site)
{
    Q_UNUSED(placed);
    bytes_.clear();
    // Nothing is set aside for a range that does not lie in the source.
    std::optional<QByteArray> bytes = source.readBytes(position, length);
    if (!bytes)
        throw Exception(ErrorTag::ioFailure, site.sourceName, site.readLine, site.functionName,
                        QStringLiteral("short read at %1").arg(position));
    bytes_ = std::move(*bytes);
}

} // namespace extract
