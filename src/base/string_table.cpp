#include "base/string_table.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/text_format.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr int kLangUnitHandlerLine = 1054;

} // namespace

StringTable::StringTable()
{
    loadEnglish();
}

const QString& StringTable::S(int number) const
{
    static const QString none;
    if (number >= kAddedFirst) {
        for (const auto& [added, text] : added_)
            if (added == number)
                return text;
        return none;
    }
    if (number < 0 || number >= hints_.size())
        return none;
    return hints_.at(number);
}

void StringTable::loadEnglish()
{
    hints_.clear();
    for (int i = 0; i < kSize; ++i)
        hints_.append(kPlaceholder);
    pdfHints_.clear();
    for (int i = 0; i < kPdfLabels; ++i)
        pdfHints_.append(kPlaceholder);
    added_.clear();
    for (const auto& [number, text] : englishTexts()) {
        if (number >= kAddedFirst)
            added_.emplace_back(number, QString::fromLatin1(text));
        else
            hints_[number] = QString::fromLatin1(text);
    }
    // The PDF labels stay English whatever the language.
    const int pdfSources[] = {Text::ThumbnailInfo,   Text::OriginalNumber, Text::OriginalName,
                              Text::Modified,        Text::FileExtension,  Text::ExternalFileReference,
                              Text::InternalFileKey, Text::ImageDimension};
    for (int i = 0; i < 8; ++i)
        pdfHints_[i] = hints_.at(pdfSources[i]);
}

QString StringTable::languageFilePath(const QString& folder, const QString& code)
{
    return includeTrailingBackslash(folder) + code.toLower() + QStringLiteral(".lang");
}

namespace {

// Bytes before the first NUL character: a NUL ends the text, and what follows it is never read, so it
// cannot make the file invalid either. In UTF-16 a NUL is a whole zero unit, not any zero byte.
qsizetype textLength(QByteArrayView body, bool utf16)
{
    if (!utf16) {
        const qsizetype nul = body.indexOf('\0');
        return nul >= 0 ? nul : body.size();
    }
    for (qsizetype at = 0; at + 1 < body.size(); at += 2)
        if (body[at] == '\0' && body[at + 1] == '\0')
            return at;
    return body.size();
}

} // namespace

std::optional<QStringList> decodeLanguageFile(const QByteArray& bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    const bool utf16 = encoding != QStringConverter::Utf8;
    QByteArrayView body = QByteArrayView(bytes).sliced(skip);
    body = body.first(textLength(body, utf16));
    // Half a UTF-16 character is as invalid as a malformed UTF-8 sequence: the decoder would pass it
    // as a replacement character, so it is refused here.
    if (utf16 && body.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    // The UTF-16 decoders pass a surrogate without its partner; it is as invalid as a malformed byte.
    if (decoder.hasError() || !text.isValidUtf16())
        return std::nullopt;

    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

int StringTable::SetStringConst(const QString& code, const QString& folder, LogSink& log)
{
    loadEnglish();
    if (code.toUpper() == QStringLiteral("ENU"))
        return 1;

    const QString path = languageFilePath(folder, code);
    if (!QFileInfo(path).isFile())
        return 1;

    const auto logFailure = [&] {
        logError(log,
                 formatErrorMessage(ErrorTag::caughtUnknown, QStringLiteral("langUnit"), kLangUnitHandlerLine,
                                    QStringLiteral("SetStringConst")),
                 LogCode::caught, path);
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logFailure();
        return 1;
    }
    const auto lines = decodeLanguageFile(file.readAll());
    if (!lines) {
        logFailure();
        return 1;
    }
    const int count = static_cast<int>(lines->size());
    for (int k = 1; k < count; ++k) {
        // The table has 280 entries; a longer file stops at the first line with no entry.
        if (k >= kSize) {
            logFailure();
            break;
        }
        hints_[k] = trimBlanksAndControls(lines->at(k));
    }
    return count;
}
