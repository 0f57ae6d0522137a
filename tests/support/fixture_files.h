#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Writes `bytes` as a new file; fails the current test when it cannot.
QString writeFixture(const QString& path, const QByteArray& bytes);

// A sparse file of `size` bytes that holds `pieces` (offset, bytes) and zeros elsewhere; reading the
// holes costs no disk.
QString writeSparseFixture(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces);

// Filler bytes that hold no JFIF identifier.
QByteArray fillerBytes(qint64 length, char seed = 'a');
