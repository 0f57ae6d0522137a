#include "base/text_format.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTimeZone>

QString ulongToText(quint32 value)
{
    return QString::number(value);
}

QString longToText(qint32 value)
{
    return QString::number(value);
}

QString int64ToText(qint64 value)
{
    return QString::number(value);
}

QString hex32Text(quint32 value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString hex16Text(quint32 value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value & 0xFFFFu, 4, 16, QLatin1Char('0')).toUpper();
}

QString trimBlanksAndControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString fileTimeToText(quint64 fileTime)
{
    // FILETIME counts 100 ns steps since 1601-01-01 UTC; 11644473600 s lie between that and 1970.
    constexpr qint64 kEpochDifferenceSeconds = 11644473600LL;
    constexpr quint64 kMaxShown = 2650467743999999999ULL; // 9999-12-31, the last day a date text can show
    if (fileTime > kMaxShown)
        return {};
    const qint64 msecs = static_cast<qint64>(fileTime / 10000) - kEpochDifferenceSeconds * 1000;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    if (!utc.isValid())
        return {};
    // The user's short date, a blank and the long time; the time is left out at exactly midnight.
    const QDateTime local = utc.toLocalTime();
    const QLocale locale = QLocale::system();
    QString text = locale.toString(local.date(), QLocale::ShortFormat);
    if (local.time() != QTime(0, 0)) {
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        timeFormat.remove(QLatin1Char('t')); // no time-zone name: Windows' long time has none
        text += QLatin1Char(' ') + locale.toString(local.time(), timeFormat.trimmed());
    }
    return text;
}
