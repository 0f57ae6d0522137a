#include "thumbcache/entry_display.h"

#include "base/log_sink.h"
#include "base/records.h"
#include "platform/md5.h"
#include "thumbcache/entry_display_draw.h"
#include "thumbcache/entry_stream.h"
#include "thumbcache/image_type.h"

namespace {

bool startsWith(const QByteArray& data, const char* signature, qsizetype length)
{
    return data.size() >= length && data.startsWith(QByteArrayView(signature, length));
}

int showCacheEntry(CacheLayout layout, const DisplaySite& site, QImage& target, QImage& work, qint64 entryOffset,
                   const QString& cacheFile, const EntryDrawRules& rules)
{
    QByteArray data;
    if (!extractEntryToStream(layout, site, entryOffset, cacheFile, data) || data.isEmpty()) {
        target = QImage();
        return 0;
    }
    bool animated = false;
    return showEntryData(site, data, cacheFile, -1, rules, target, work, animated);
}

} // namespace

int showEntryData(const DisplaySite& site, const QByteArray& data, const QString& dataFile, int frame,
                  const EntryDrawRules& rules, QImage& target, QImage& work, bool& animated)
{
    const ByteSpan bytes = asBytes(data.constData(), data.size());
    if (site.view) {
        site.view->dataFile = dataFile;
        site.view->dataSize = data.size();
        site.view->imageType =
            imageExtFromSignature(bytes.first(std::min<size_t>(bytes.size(), kImageSignatureLength)));
        site.view->md5Text = platform::md5Hex(data);
    }
    if (data.size() < kImageSignatureLength) {
        target = QImage();
        logError(site.log,
                 describeException(Exception(ErrorTag::badData, kDisplaySourceName, __LINE__, rules.functionName,
                                             QStringLiteral("%1 data bytes are no picture").arg(data.size()))),
                 LogCode::caught, site.openedFile);
        return 0;
    }

    const bool png = startsWith(data, "\x89\x50\x4E\x47", 4);
    const bool bitmap = rules.bitmapsLikePng && startsWith(data, "BM", 2);
    DrawRule rule{rules.minSide, rules.loadFailureTag, rules.functionName, __LINE__};
    if (png || bitmap)
        rule = DrawRule{0, ErrorTag::badData, QStringLiteral("ShowPngFile"), __LINE__};
    return drawEntryBytes(site, data, frame, rule, target, work, animated);
}

int ShowVistaStream(const DisplaySite& site, QImage& target, QImage& work, qint64 entryOffset, const QString& cacheFile,
                    bool win7)
{
    const EntryDrawRules rules{false, 0, ErrorTag::badData, QStringLiteral("ShowVistaStream")};
    return showCacheEntry(win7 ? CacheLayout::Win7 : CacheLayout::Vista, site, target, work, entryOffset, cacheFile,
                          rules);
}

// A Windows 8 to 10 picture smaller than this on either side is not drawn.
constexpr int kMinPictureSide = 10;

int ShowWin8Stream(const DisplaySite& site, QImage& target, QImage& work, qint64 entryOffset, const QString& cacheFile)
{
    const EntryDrawRules rules{true, kMinPictureSide, ErrorTag::ioFailure, QStringLiteral("ShowWin8Stream")};
    return showCacheEntry(CacheLayout::Win8, site, target, work, entryOffset, cacheFile, rules);
}
