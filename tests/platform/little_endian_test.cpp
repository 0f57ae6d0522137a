#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace platform;

namespace {

std::array<std::byte, 8> bytes8(std::initializer_list<int> values)
{
    std::array<std::byte, 8> out{};
    size_t i = 0;
    for (int v : values)
        out[i++] = static_cast<std::byte>(v);
    return out;
}

} // namespace

TEST(LittleEndian, Values)
{
    const auto b = bytes8({1, 2, 3, 4, 5});
    EXPECT_EQ(bytesToUInt32LE(b.data(), 4), 67305985u);
    EXPECT_EQ(bytesToUInt32LE(b.data(), 5), 67305985u);
    EXPECT_EQ(bytesToUInt32LE(b.data(), 0), 0u);
    EXPECT_EQ(bytesToUInt32LE(b.data(), -3), 0u);
    EXPECT_EQ(bytesToUInt64LE(b.data(), 5), 0x0504030201ull);
    const auto ones = bytes8({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(bytesToUInt64LE(ones.data(), 8), ~0ull);
}

TEST(LittleEndian, Comparison)
{
    const auto zeros = bytes8({});
    const auto mixed = bytes8({0, 1, 0, 1});
    EXPECT_EQ(compareBytes(std::span(mixed).first(4), std::span(mixed).first(4)), 0);
    EXPECT_NE(compareBytes(std::span(mixed).first(4), std::span(zeros).first(4)), 0);
    EXPECT_NE(compareBytes(std::span(zeros).first(4), std::span(zeros).first(5)), 0);
}

TEST(LittleEndian, ReaderRefusesFieldsOutsideTheBuffer)
{
    const auto b = bytes8({1, 2, 3, 4, 5, 6, 7, 8});
    const LittleEndianReader reader(b);
    EXPECT_EQ(reader.u32(4), 0x08070605u);
    EXPECT_EQ(reader.u8(7), 8);
    EXPECT_FALSE(reader.u32(5));
    EXPECT_FALSE(reader.u8(8));
    EXPECT_FALSE(reader.u16(-1));
    EXPECT_EQ(reader.u64(0), 0x0807060504030201ull);
    EXPECT_FALSE(reader.bytes(2, 7));
    EXPECT_TRUE(reader.bytes(8, 0));
    EXPECT_FALSE(reader.has(1, std::numeric_limits<qint64>::max()));
}

TEST(LittleEndian, Utf16TextStopsAtNul)
{
    const char bytes[] = {'A', 0, 'b', 0, 0, 0, 'z', 0};
    EXPECT_EQ(utf16LeText(bytes, 8), QStringLiteral("Ab"));
    EXPECT_EQ(utf16LeText(bytes, 3), QStringLiteral("A"));
    EXPECT_TRUE(utf16LeText(bytes, 0).isEmpty());
    EXPECT_TRUE(utf16LeText(bytes, -2).isEmpty());
    const char euro[] = {static_cast<char>(0xAC), 0x20};
    EXPECT_EQ(utf16LeText(euro, 2), QString(QChar(0x20AC)));
}
