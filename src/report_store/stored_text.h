#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

// How the store's files hold texts and date-times, both ways, so that what goes in comes out unchanged.
namespace report_store {

// Texts are UTF-8, and every text round-trips: a name from the evidence may hold a lone surrogate
// (Windows allows one in a file name), and a store file received from elsewhere may hold bytes that
// are no UTF-8. A lone surrogate is written in UTF-8's three-byte form; a byte that starts no valid
// sequence reads as the lone surrogate U+DC00 + byte and is written back as that byte.
QString textFromStoredBytes(QByteArrayView bytes);
QByteArray storedBytesOfText(QStringView text);

// A date-time as local "yyyy-MM-dd HH:mm:ss.zzz"; a year past 9999 (a cache entry's time may lie up to
// the year 30828) keeps all of its digits. Reading takes that form back; an invalid date-time for a
// text in no such form.
QByteArray storedDateTimeText(const QDateTime& when);
QDateTime dateTimeFromStoredText(QByteArrayView text);

// `text` cut to at most `size` UTF-16 units, never between the two halves of a surrogate pair.
QString cutToFieldSize(const QString& text, int size);

} // namespace report_store
