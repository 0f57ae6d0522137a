#include "extract/output_names.h"

#include "extract/unique_file_name.h"
#include "opencache/thumbCache.h"
#include "platform/md5.h"
#include "platform/paths.h"

namespace extract {

namespace {

// Caps that keep a whole name well inside the 255 bytes file systems allow.
constexpr qsizetype kMaxStemLength = 64;
constexpr qsizetype kMaxExtensionLength = 32;

bool refusedInFileName(QChar c)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c);
}

QString hexPairs(ByteSpan bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()) * 2);
    for (std::byte b : bytes) {
        const auto value = static_cast<unsigned>(b);
        text += QLatin1Char(digits[value >> 4]);
        text += QLatin1Char(digits[value & 0x0F]);
    }
    return text;
}

} // namespace

QString getMD5fromText(const QString& text)
{
    return platform::md5Hex(text.toUtf8());
}

QString dotsToUnderscores(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString padToItemCount(const QString& numberText, int itemCount)
{
    const qsizetype width = QString::number(itemCount).size();
    if (numberText.size() >= width)
        return numberText;
    return QString(width - numberText.size(), QLatin1Char('0')) + numberText;
}

QString hashNameText(ByteSpan bytes)
{
    return QLatin1Char('_') + hexPairs(bytes);
}

QString hashText(ByteSpan bytes)
{
    return QStringLiteral("0x") + hexPairs(bytes);
}

QString fileNamePart(const QString& name)
{
    return name.mid(fileNameStart(name));
}

QString safeNamePart(const QString& text, qsizetype maxLength)
{
    QString safe = text.left(maxLength);
    for (QChar& c : safe) {
        if (refusedInFileName(c))
            c = QLatin1Char('_');
    }
    for (qsizetype i = safe.size() - 1; i >= 0; --i) {
        if (safe.at(i) != QLatin1Char('.') && safe.at(i) != QLatin1Char(' '))
            break;
        safe[i] = QLatin1Char('_');
    }
    return safe;
}

QString itemFileName(const TaList& record, int itemCount)
{
    QString stem;
    QString extension = record.extensionText();
    const QString name = record.name();
    if (name == TthumbCache::placeholderLabel) {
        stem = padToItemCount(record.caption(), itemCount);
        if (extension.isEmpty() || extension == TthumbCache::placeholderExtension)
            extension = QStringLiteral(".jpg");
    } else {
        stem = getMD5fromText(dotsToUnderscores(fileNamePart(name)));
    }
    // The caption and the extension come from the list record, so from the examined file.
    return safeNamePart(stem, kMaxStemLength) + TthumbCache::extractedSuffix
        + safeNamePart(extension, kMaxExtensionLength);
}

QString hashFileName(const QString& hashNameText, const QString& extension)
{
    return getMD5fromText(hashNameText) + TthumbCache::extractedSuffix + safeNamePart(extension, kMaxExtensionLength);
}

QString outputPathIn(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(platform::folderSeparator()))
        return folder + fileName;
    return folder + platform::folderSeparator() + fileName;
}

std::optional<QString> outputFileName(const TaList& record, const QString& outputFolder, int itemCount)
{
    return freeFileName(outputPathIn(outputFolder, itemFileName(record, itemCount)));
}

} // namespace extract
