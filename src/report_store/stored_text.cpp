#include "report_store/stored_text.h"

#include <vector>

namespace report_store {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // a byte b that is no UTF-8 reads as U+DC00 + b (b >= 0x80)

bool isEscape(char16_t unit)
{
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

// One piece of decoded text: the units it gives and, for a surrogate read from its three-byte form,
// the bytes it came from (it may have to be read as three escaped bytes instead).
struct Piece {
    char16_t units[2] = {0, 0};
    int count = 0;
    qsizetype start = 0; // of a three-byte surrogate; -1 otherwise
};

// The code point of the sequence at `at` and its length; 0 for a byte that starts no valid sequence.
// A surrogate's three-byte form is taken, save for the escapes' own range, which always stands for bytes.
int sequenceAt(const uchar* p, qsizetype n, qsizetype at, char32_t* codePoint)
{
    const uchar lead = p[at];
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    }
    if (length == 0 || at + length > n)
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar next = p[at + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= kEscapeBase + 0x80 && value <= kEscapeBase + 0xFF))
        return 0;
    *codePoint = value;
    return length;
}

QString decodeSlowly(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    std::vector<Piece> pieces;
    pieces.reserve(size_t(n));
    for (qsizetype at = 0; at < n;) {
        Piece piece;
        piece.start = -1;
        char32_t value = 0;
        const int length = p[at] < 0x80 ? 1 : sequenceAt(p, n, at, &value);
        if (length == 1) {
            piece.units[0] = p[at];
            piece.count = 1;
        } else if (length == 0) {
            piece.units[0] = char16_t(kEscapeBase + p[at]);
            piece.count = 1;
        } else if (value >= 0x10000) {
            piece.units[0] = QChar::highSurrogate(value);
            piece.units[1] = QChar::lowSurrogate(value);
            piece.count = 2;
        } else {
            piece.units[0] = char16_t(value);
            piece.count = 1;
            if (QChar::isSurrogate(value))
                piece.start = at;
        }
        pieces.push_back(piece);
        at += length == 0 ? 1 : length;
    }
    // A lone high surrogate read from its three-byte form must not meet a low one in the text, or the two
    // would be written back as one pair: such a piece stands for its three bytes instead. From the end,
    // so that a piece turned into escapes (low surrogates) is seen by the one before it.
    QString text;
    std::vector<char16_t> units;
    units.reserve(size_t(n));
    bool nextIsLow = false;
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        if (piece->start >= 0 && QChar::isHighSurrogate(piece->units[0]) && nextIsLow) {
            for (qsizetype k = 2; k >= 0; --k)
                units.push_back(char16_t(kEscapeBase + p[piece->start + k]));
            nextIsLow = true;
            continue;
        }
        for (int k = piece->count - 1; k >= 0; --k)
            units.push_back(piece->units[k]);
        nextIsLow = QChar::isLowSurrogate(piece->units[0]);
    }
    text.resize(qsizetype(units.size()));
    for (size_t i = 0; i < units.size(); ++i)
        text[qsizetype(i)] = QChar(units[units.size() - 1 - i]);
    return text;
}

void appendThreeBytes(QByteArray& bytes, char16_t unit)
{
    bytes.append(char(0xE0 | (unit >> 12)));
    bytes.append(char(0x80 | ((unit >> 6) & 0x3F)));
    bytes.append(char(0x80 | (unit & 0x3F)));
}

QByteArray encodeSlowly(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append(QStringView(text.data() + i, 2).toUtf8());
            ++i;
        } else if (isEscape(unit)) {
            bytes.append(char(unit - kEscapeBase));
        } else if (QChar::isSurrogate(unit)) {
            appendThreeBytes(bytes, unit);
        } else {
            bytes.append(QStringView(text.data() + i, 1).toUtf8());
        }
    }
    return bytes;
}

// The value of `count` decimal digits at `text`, or -1.
int digitsAt(const char* text, qsizetype count)
{
    int value = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

QByteArray padded(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

} // namespace

QString textFromStoredBytes(QByteArrayView bytes)
{
    // Nearly every text is plain ASCII or UTF-8 and takes the library's fast paths.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return QString::fromLatin1(bytes);
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return decodeSlowly(bytes);
}

QByteArray storedBytesOfText(QStringView text)
{
    for (const QChar unit : text)
        if (unit.isSurrogate())
            return encodeSlowly(text);
    return text.toUtf8();
}

QByteArray storedDateTimeText(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const int year = date.year();
    return (year < 0 ? QByteArray("-") : QByteArray()) + padded(std::abs(year), 4) + '-' + padded(date.month(), 2) + '-'
        + padded(date.day(), 2) + ' ' + padded(time.hour(), 2) + ':' + padded(time.minute(), 2) + ':'
        + padded(time.second(), 2) + '.' + padded(time.msec(), 3);
}

QDateTime dateTimeFromStoredText(QByteArrayView text)
{
    // [-]yyyy…-MM-dd HH:mm:ss.zzz, read digit by digit: a general parser costs most of a large report's
    // opening.
    constexpr qsizetype kAfterYear = 19; // "-MM-dd HH:mm:ss.zzz"
    const char* s = text.data();
    const qsizetype n = text.size();
    const bool negative = n > 0 && s[0] == '-';
    const qsizetype yearDigits = n - kAfterYear - (negative ? 1 : 0);
    if (!s || yearDigits < 4 || yearDigits > 6)
        return {};
    const char* rest = s + n - kAfterYear;
    if (rest[0] != '-' || rest[3] != '-' || rest[6] != ' ' || rest[9] != ':' || rest[12] != ':' || rest[15] != '.')
        return {};
    const int year = digitsAt(s + (negative ? 1 : 0), yearDigits);
    const QDate date(negative ? -year : year, digitsAt(rest + 1, 2), digitsAt(rest + 4, 2));
    const QTime time(digitsAt(rest + 7, 2), digitsAt(rest + 10, 2), digitsAt(rest + 13, 2), digitsAt(rest + 16, 3));
    if (year < 0 || !date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString cutToFieldSize(const QString& text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    // The half of a pair that would stay alone goes with its other half.
    const bool splitsPair = text[size - 1].isHighSurrogate() && text[size].isLowSurrogate();
    return text.left(splitsPair ? size - 1 : size);
}

} // namespace report_store
