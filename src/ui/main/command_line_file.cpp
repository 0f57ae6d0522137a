#include "ui/main/command_line_file.h"

#include <QFile>

namespace {

// The bytes of a UTF-8 sequence led by `lead`; 0 for a byte that leads none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether `bytes` decode to text that encodes back to the same bytes.
bool roundTrips(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

} // namespace

std::optional<QString> openableFileName(const QByteArray& name)
{
    if (!roundTrips(name))
        return std::nullopt;
    return QFile::decodeName(name);
}

QString shownFileName(const QByteArray& name)
{
    QString shown;
    for (qsizetype i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += QLatin1Char(static_cast<char>(byte));
            ++i;
            continue;
        }
        const int length = sequenceLength(byte);
        const QByteArray sequence = name.mid(i, length);
        if (length > 0 && sequence.size() == length && roundTrips(sequence)) {
            shown += QFile::decodeName(sequence);
            i += length;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        ++i;
    }
    return shown;
}
