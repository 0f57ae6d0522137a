#include "thumbcache/entry_display_draw.h"

#include "base/log_sink.h"
#include "platform/image_decoder.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

enum class FrameDimension { none, time, page };

FrameDimension frameDimensionOf(const QString& format)
{
    if (format == QLatin1String("gif"))
        return FrameDimension::time;
    if (format == QLatin1String("tiff") || format == QLatin1String("tif"))
        return FrameDimension::page;
    return FrameDimension::none;
}

} // namespace

DrawOutcome zubDrawImage(const platform::ImageDecoder& image, int frame, QImage& work)
{
    DrawOutcome outcome;
    outcome.frameCount = image.frameCount();
    const FrameDimension dimension = frameDimensionOf(image.format());
    if (dimension == FrameDimension::time && outcome.frameCount >= 2)
        outcome.animated = true;

    std::vector<QImage> frames;
    if (outcome.frameCount == 1 || (dimension == FrameDimension::none && outcome.frameCount >= 1)) {
        frames = image.frames(0, 1);
    } else if (frame != -1) {
        // A frame that cannot be selected leaves the first one active, as does a format without frames.
        QImage chosen = dimension == FrameDimension::none ? QImage() : image.frame(frame);
        if (chosen.isNull())
            frames = image.frames(0, 1);
        else
            frames.push_back(std::move(chosen));
    } else {
        // One pass decodes both, within one pixel bound.
        frames = image.frames(0, std::min(outcome.frameCount, 2));
    }
    outcome.framesDrawn = static_cast<int>(frames.size());

    int width = 0;
    int height = 0;
    for (const QImage& f : frames) {
        width += f.width();
        height = std::max(height, f.height());
    }
    if (frames.empty() || width <= 0 || height <= 0)
        return outcome;
    if (frames.size() == 1) {
        // A frame alone is its own layout: no second copy of what may be millions of pixels.
        work = std::move(frames.front());
        outcome.drawn = true;
        return outcome;
    }

    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return outcome;
    // The strip below the shorter of two frames stays transparent.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        int x = 0;
        for (const QImage& f : frames) {
            painter.drawImage(x, 0, f);
            x += f.width();
        }
    }
    work = canvas;
    outcome.drawn = true;
    return outcome;
}

int drawEntryBytes(const DisplaySite& site, const QByteArray& bytes, int frame, const DrawRule& rule, QImage& target,
                   QImage& work, bool& animated)
{
    int frameCount = 0;
    work = QImage();
    try {
        const platform::ImageDecoder image(bytes);
        const auto undecodable = [&](const QString& why) {
            target = QImage();
            raiseDisplayError(rule.loadFailureTag, rule.loadFailureLine, rule.functionName,
                              QStringLiteral("%1 bytes: %2").arg(bytes.size()).arg(why));
        };
        if (!image.canRead())
            undecodable(QStringLiteral("no picture"));
        QSize size = image.size();
        if (size.isEmpty()) // some readers know the size only once they decode
            size = image.frame(0).size();
        if (size.isEmpty())
            undecodable(QStringLiteral("no picture that can be decoded"));
        // Refused before anything is allocated: a few bytes can claim gigabytes of pixels.
        if (static_cast<qint64>(size.width()) * size.height() > platform::ImageDecoder::kMaxPixelsPerDraw)
            undecodable(QStringLiteral("the picture claims %1 x %2 pixels, more than are drawn at once")
                            .arg(size.width())
                            .arg(size.height()));
        if (size.width() <= rule.minSide || size.height() <= rule.minSide) {
            target = QImage();
            return 0;
        }
        const DrawOutcome outcome = zubDrawImage(image, frame, work);
        animated = animated || outcome.animated;
        // A picture whose header reads but whose frames do not decode has shown nothing: the caller
        // must hear 0, or a walk over the sizes would stop at it.
        if (!outcome.drawn)
            undecodable(image.refusal().isEmpty() ? QStringLiteral("the frames cannot be decoded") : image.refusal());
        frameCount = outcome.frameCount;
        target = work;
    } catch (const std::exception& error) {
        target = QImage();
        logError(site.log, describeException(error), LogCode::caught, site.openedFile);
    } catch (...) {
        target = QImage();
        logError(
            site.log,
            formatErrorMessage(ErrorTag::caughtUnknown, kDisplaySourceName, rule.loadFailureLine, rule.functionName),
            LogCode::caught, site.openedFile);
    }
    return frameCount;
}
