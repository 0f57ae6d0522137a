/*
 * Checks countZeroBytes on full, mixed and empty spans, and the bounds of readUIntLE, whose second
 * argument is the byte count and third the position.
 */
#include "base/bytes.h"
#include "platform/memory_byte_source.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteHelpers, ZeroBytes)
{
    const std::array<std::byte, 8> zeros{};
    EXPECT_EQ(countZeroBytes(zeros), 8);
    const std::array<std::byte, 4> mixed{std::byte{0}, std::byte{1}, std::byte{0}, std::byte{1}};
    EXPECT_EQ(countZeroBytes(mixed), 2);
    EXPECT_EQ(countZeroBytes(std::span(mixed).first(0)), 0);
}

TEST(ByteHelpers, ReadUIntLEAtBothEnds)
{
    const platform::MemoryByteSource source(QByteArray("\x01\x02\xFF\xFF\xFF\xFF", 6));
    // Two bytes at position 4 give 0xFFFF; five bytes are refused though six are there; four bytes
    // from 2 come back as -1; zero bytes read as 0 at any position up to the end.
    EXPECT_EQ(readUIntLE(source, 2, 4), 0xFFFF);
    EXPECT_FALSE(readUIntLE(source, 2, 5));
    EXPECT_FALSE(readUIntLE(source, 5, 0));
    EXPECT_FALSE(readUIntLE(source, 1, -1));
    EXPECT_EQ(readUIntLE(source, 4, 2), -1);
    EXPECT_EQ(readUIntLE(source, 2, 0), 0x0201);
    EXPECT_EQ(readUIntLE(source, 0, 0), 0);
    EXPECT_EQ(readUIntLE(source, 0, 6), 0);
    EXPECT_FALSE(readUIntLE(source, 0, 7)) << "no bytes asked, but from a position past the end";
}
