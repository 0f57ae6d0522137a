#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Test set-up that fails the current test when a file cannot be written, and returns its path.
QString writeFixture(const QString& path, const QByteArray& bytes);
QString writeSparseFixture(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces);

// Filler bytes that hold no JFIF identifier.
QByteArray fillerBytes(qint64 length, char seed = 'a');
// Pseudo-random bytes of every value, 0xFF included, the same for the same seed; they hold no JFIF
// identifier, so that all a carver finds in them is what a test plants.
QByteArray noiseBytes(qint64 length, quint32 seed = 1);
