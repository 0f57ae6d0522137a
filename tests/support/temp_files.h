#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// Writes `bytes` to `path` (replacing it); true on success. Test set-up only.
bool writeFile(const QString& path, const QByteArray& bytes);

// Makes a sparse file of `size` bytes with `bytes` written at `offset`; true on success.
bool writeSparseFile(const QString& path, qint64 size, qint64 offset, const QByteArray& bytes);
// The same with several (offset, bytes) pieces.
bool writeSparseFile(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& pieces);

// The folder of real cache files nobody on the team wrote; empty when it is absent. The build names
// it; PELLUCID_REAL_FIXTURES in the environment overrides that.
QString realFixturesDir();

// The folder realFixturesDir() looks for, as the reason a test of the real files skips without it.
std::string realFixturesAbsent();

} // namespace fixtures

// Skips the running test, naming the folder, when the real cache files are not there. A checkout
// cloned on its own has none, and its run must stay green.
#define SKIP_WITHOUT_REAL_FIXTURES()                                                                                   \
    if (fixtures::realFixturesDir().isEmpty())                                                                         \
    GTEST_SKIP() << fixtures::realFixturesAbsent()
