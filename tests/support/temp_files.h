#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace fixtures {

// Writes `bytes` to `path` (replacing it); true on success. Test set-up only.
bool writeFile(const QString& path, const QByteArray& bytes);

// Makes a sparse file of `size` bytes with `bytes` written at `offset`; true on success.
bool writeSparseFile(const QString& path, qint64 size, qint64 offset, const QByteArray& bytes);
// The same with several (offset, bytes) pieces.
bool writeSparseFile(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces);

// The folder of real cache files nobody on the team wrote; empty when it is absent.
QString realFixturesDir();

} // namespace fixtures
