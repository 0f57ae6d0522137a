#include "ui/main/listing_failures.h"

#include "base/log_sink.h"
#include "base/string_table.h"

namespace {
constexpr int kUnrecognizedHeaderText = Text::UnrecognizedHeader;
}

QStringList listingFailureLines(const MemoryLogSink& log, quint64 since, const QString& openedFile,
                                const StringTable& strings)
{
    const auto& entries = log.entries();
    const quint64 fresh = log.writtenCount() - std::min(since, log.writtenCount());
    const auto first = entries.size() - static_cast<size_t>(std::min<quint64>(fresh, entries.size()));
    QStringList lines;
    for (auto it = entries.begin() + static_cast<std::ptrdiff_t>(first); it != entries.end(); ++it) {
        QString line = it->code == LogCode::unknownKind ? strings.S(kUnrecognizedHeaderText) : it->message;
        if (line.isEmpty())
            continue;
        if (!it->fileName.isEmpty() && it->fileName != openedFile)
            line = it->fileName + QStringLiteral(": ") + line;
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines;
}
