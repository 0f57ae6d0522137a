#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <initializer_list>

// The little-endian writers and readers every fixture builder and test uses to lay out and patch bytes.
namespace fixtures {

// Write `value` at byte `at`; a shorter array first grows with zero bytes to hold it.
void putU16(QByteArray& bytes, qint64 at, quint16 value);
void putU32(QByteArray& bytes, qint64 at, quint32 value);
void putU64(QByteArray& bytes, qint64 at, quint64 value);

// Add `value` at the end.
void appendU16(QByteArray& bytes, quint16 value);
void appendU32(QByteArray& bytes, quint32 value);
void appendU64(QByteArray& bytes, quint64 value);

// The values one after another, four bytes each.
QByteArray u32s(std::initializer_list<quint32> values);

// The value at byte `at`; a read past the end throws std::out_of_range (the running test fails).
quint32 getU32(const QByteArray& bytes, qint64 at);
quint64 getU64(const QByteArray& bytes, qint64 at);

} // namespace fixtures
