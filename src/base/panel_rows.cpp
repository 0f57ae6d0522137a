/*
 * Builds the information panels' row texts, each pairing a decimal or character form with an
 * upper-case hexadecimal form in parentheses.
 */
#include "base/panel_rows.h"

#include "base/text_format.h"

QString valueRow(quint32 value)
{
    // The program has always shown "no value" (all bits set) as -1.
    const QString decimal = value == 0xFFFFFFFFu ? QStringLiteral("-1") : ulongToText(value);
    return decimal + QStringLiteral(" (") + hex32Text(value) + QLatin1Char(')');
}

QString u16Row(quint16 value)
{
    return QString::number(value) + QStringLiteral(" (") + hex16Text(value) + QLatin1Char(')');
}

QString byteRun(ByteSpan bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString text = QStringLiteral("0x");
    // Two characters for "0x" and two per byte, so the appends below need no reallocation.
    text.reserve(2 + 2 * static_cast<qsizetype>(bytes.size()));
    for (std::byte b : bytes) {
        const auto value = static_cast<unsigned>(b);
        // Each byte gives two digits, high nibble first: a byte of value 0x4D becomes "4D".
        text += QLatin1Char(kDigits[value >> 4]);
        text += QLatin1Char(kDigits[value & 0xF]);
    }
    return text;
}

QString signatureRow(ByteSpan bytes)
{
    QString characters;
    for (std::byte b : bytes) {
        // Only the character part stops at the first zero byte; the byte run still shows every
        // byte.
        if (b == std::byte{0})
            break;
        characters += QChar::fromLatin1(static_cast<char>(b));
    }
    return characters + QStringLiteral(" (") + byteRun(bytes) + QLatin1Char(')');
}

QString countRow(const QString& label, qint32 count)
{
    return label + QString::number(count);
}
