#include "reports/stored_thumbnail.h"

#include "base/log_sink.h"
#include "platform/image_decoder.h"
#include "report_store/store_schema.h"
#include "report_store/thumbs_container.h"
#include "thumbcache/entry_display_draw.h"

#include <QPainter>

#include <cmath>

namespace stored_thumbnail {

namespace {

// Fewer bytes than any picture header the decoders know.
constexpr int kShortestPicture = 4;

void logFailure(LogSink& log, int logCode, const QString& message)
{
    log.writeLog(logCode, QString(), message);
}

} // namespace

std::optional<QByteArray> ExtractReporttoStream(const report_store::ContentRow& row,
                                                report_store::ThumbsContainer* container, LogSink& log, int logCode)
{
    try {
        const double high = row.fileOffsetHigh;
        const double low = row.fileOffsetLow;
        const double length = row.ThumbLen;
        // A row written by this program holds whole numbers; a fraction means the row is damaged.
        const bool whole = std::trunc(high) == high && std::trunc(low) == low && std::trunc(length) == length;
        const auto range = whole ? report_store::rangeOfRow(high, low, length) : std::nullopt;
        if (!range) {
            logFailure(log, logCode,
                       QStringLiteral("ExtractReporttoStream: the row names no valid range (%1, %2, %3)")
                           .arg(high, 0, 'g', 17)
                           .arg(low, 0, 'g', 17)
                           .arg(length, 0, 'g', 17));
            return std::nullopt;
        }
        if (!container) {
            logFailure(log, logCode, QStringLiteral("ExtractReporttoStream: no container is open"));
            return std::nullopt;
        }
        if (range->length == 0)
            return QByteArray();
        auto bytes = container->readNamed(*range, row.hashMD5);
        if (!bytes) {
            logFailure(log, logCode, QStringLiteral("ExtractReporttoStream: ") + bytes.errorText());
            return std::nullopt;
        }
        return std::move(*bytes);
    } catch (const std::exception& failure) {
        logFailure(log, logCode, QStringLiteral("ExtractReporttoStream: ") + QString::fromUtf8(failure.what()));
        return std::nullopt;
    }
}

int drawStoredBytes(QImage& target, const QByteArray& bytes, LogSink& log, int logCode)
{
    target = QImage();
    if (bytes.size() < kShortestPicture) {
        if (!bytes.isEmpty())
            logFailure(log, logCode, QStringLiteral("ShowReportStream: %1 bytes are no picture").arg(bytes.size()));
        return 0;
    }
    const platform::ImageDecoder decoder(bytes);
    if (!decoder.canRead()) {
        logFailure(log, logCode, QStringLiteral("ShowReportStream: the stored bytes are no picture"));
        return 0;
    }
    QImage work;
    const DrawOutcome outcome = zubDrawImage(decoder, -1, work);
    if (!outcome.drawn || work.isNull())
        return 0;
    // One picture keeps its transparency: the windows draw it over their checkerboard, so a white icon
    // on transparency does not vanish on a white cell, and the PDF writer lays it on its page.
    if (outcome.frameCount < 2) {
        target = work;
        return outcome.frameCount;
    }
    // Below the shorter of two frames and behind transparent pixels the picture shows white.
    QImage canvas(work.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, work);
    }
    target = canvas;
    return outcome.frameCount;
}

int ShowReportStream(QImage& target, const report_store::ContentRow& row, report_store::ThumbsContainer* container,
                     LogSink& log, int logCode)
{
    target = QImage();
    const auto bytes = ExtractReporttoStream(row, container, log, logCode);
    if (!bytes || bytes->isEmpty())
        return 0;
    return drawStoredBytes(target, *bytes, log, logCode);
}

} // namespace stored_thumbnail
