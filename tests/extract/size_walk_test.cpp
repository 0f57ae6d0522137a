#include "extract/size_walk.h"

#include "extract/item_output.h"

#include "support/temp_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace extract;

namespace {

// The Windows 10 order: largest picture first.
constexpr std::array<int, 14> kOrder{8, 7, 6, 5, 4, 9, 10, 11, 12, 13, 3, 2, 1, 0};

// A copier that writes a real file for the sizes it is told to and records every call.
class FakeCopier {
public:
    explicit FakeCopier(std::vector<int> writes) : writes_(std::move(writes)) { EXPECT_TRUE(dir_.isValid()); }

    SizeCopier copier()
    {
        return [this](int sizeIndex, qint64 position) {
            calls.push_back({sizeIndex, position});
            if (std::find(writes_.begin(), writes_.end(), sizeIndex) == writes_.end())
                return QString();
            const QString path = dir_.filePath(QStringLiteral("size%1.png").arg(sizeIndex));
            EXPECT_TRUE(fixtures::writeFile(path, "x"));
            return path;
        };
    }
    QString pathOf(int sizeIndex) const { return dir_.filePath(QStringLiteral("size%1.png").arg(sizeIndex)); }
    // The files are written where an extraction into a folder writes them.
    const ItemOutput& output() const { return output_; }

    std::vector<std::pair<int, qint64>> calls;

private:
    QTemporaryDir dir_;
    FolderOutput output_{dir_.path()};
    std::vector<int> writes_;
};

std::array<qint64, 14> positions(std::initializer_list<std::pair<int, qint64>> present)
{
    std::array<qint64, 14> result{};
    for (auto [index, position] : present)
        result[static_cast<size_t>(index)] = position;
    return result;
}

using Calls = std::vector<std::pair<int, qint64>>;

} // namespace

TEST(SizeWalk, AutomaticTakesTheLargestSizeThatWrites)
{
    const auto at = positions({{1, 100}, {4, 0x80000000LL}, {9, 300}});
    FakeCopier fake({1, 4, 9});
    const SizeWalkResult result = walkSizes(at, kOrder, -1, fake.copier(), fake.output());
    EXPECT_EQ(result.path, fake.pathOf(4));
    EXPECT_EQ(result.lastTried, 4);
    EXPECT_EQ(fake.calls, (Calls{{4, 0x80000000LL}}));
}

TEST(SizeWalk, AutomaticFallsBackInDisplayOrder)
{
    const auto at = positions({{1, 100}, {4, 200}, {9, 300}, {3, 400}});
    FakeCopier fake({1});
    const SizeWalkResult result = walkSizes(at, kOrder, -1, fake.copier(), fake.output());
    EXPECT_EQ(result.path, fake.pathOf(1));
    EXPECT_EQ(result.lastTried, 1);
    EXPECT_EQ(fake.calls, (Calls{{4, 200}, {9, 300}, {3, 400}, {1, 100}}));
}

TEST(SizeWalk, AutomaticWhereEverySizeFails)
{
    const auto at = positions({{2, 100}, {8, 200}});
    FakeCopier fake({});
    const SizeWalkResult result = walkSizes(at, kOrder, -1, fake.copier(), fake.output());
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_EQ(result.lastTried, 2);
    EXPECT_EQ(fake.calls, (Calls{{8, 200}, {2, 100}}));
}

TEST(SizeWalk, NoAvailableSizeCallsNoCopier)
{
    FakeCopier fake({0, 1, 2});
    const SizeWalkResult result = walkSizes(positions({}), kOrder, -1, fake.copier(), fake.output());
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_EQ(result.lastTried, -1);
    EXPECT_TRUE(fake.calls.empty());
}

TEST(SizeWalk, GivenSizeWritesThatSizeOrNothing)
{
    const auto at = positions({{1, 100}, {4, 200}});
    {
        FakeCopier fake({1, 4});
        EXPECT_EQ(walkSizes(at, kOrder, 1, fake.copier(), fake.output()).path, fake.pathOf(1));
        EXPECT_EQ(fake.calls, (Calls{{1, 100}}));
    }
    {
        FakeCopier fake({1});
        const SizeWalkResult result = walkSizes(at, kOrder, 4, fake.copier(), fake.output());
        EXPECT_TRUE(result.path.isEmpty());
        EXPECT_EQ(result.lastTried, 4);
        EXPECT_EQ(fake.calls, (Calls{{4, 200}}));
    }
    for (int absent : {0, 13, 14, 99, -2}) {
        SCOPED_TRACE(absent);
        FakeCopier fake({0, 13});
        EXPECT_TRUE(walkSizes(at, kOrder, absent, fake.copier(), fake.output()).path.isEmpty());
        EXPECT_TRUE(fake.calls.empty());
    }
}

TEST(SizeWalk, OrderEntriesOutsideThePositionsArePassedOver)
{
    const std::array<qint64, 5> at{0, 0, 0, 50, 0};
    const std::array<int, 4> order{13, 4, 3, -1};
    FakeCopier fake({3});
    EXPECT_EQ(walkSizes(at, order, -1, fake.copier(), fake.output()).path, fake.pathOf(3));
    EXPECT_EQ(fake.calls, (Calls{{3, 50}}));
}

TEST(SizeWalk, APathNamingNoFileIsNoSuccess)
{
    const auto at = positions({{8, 10}, {7, 20}});
    Calls calls;
    const FolderOutput files(QStringLiteral("/no/such"));
    const SizeWalkResult result = walkSizes(
        at, kOrder, -1,
        [&](int index, qint64 position) {
            calls.push_back({index, position});
            return QStringLiteral("/no/such/file.png");
        },
        files);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_EQ(calls, (Calls{{8, 10}, {7, 20}}));
}
