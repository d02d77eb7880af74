/*
 * Checks the local and global heap calls: zero-filled allocation, the lock count of moveable
 * blocks, and growth by reallocation. A free that succeeds returns null.
 */
#include "win/system.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LocalHeap, ZeroInitAndFree)
{
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(block[i], 0);
    EXPECT_EQ(LocalSize(block), 64u);
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(GlobalHeap, MoveableBlocksCountTheirLocks)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 10u);
    void* first = GlobalLock(h);
    void* second = GlobalLock(h);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two locks need two unlocks: the first takes the count from 2 to 1 and returns TRUE, the
    // second reaches 0 and returns FALSE.
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    // With another error set beforehand, NO_ERROR below can only come from GlobalUnlock itself.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "FALSE with NO_ERROR: now unlocked";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalHeap, ReAllocKeepsDataAndZeroesTheGrowth)
{
    auto* h = static_cast<char*>(GlobalAlloc(GMEM_FIXED, 4));
    std::memcpy(h, "abcd", 4);
    // GMEM_MOVEABLE lets a fixed block change address to grow, so only the returned pointer is
    // used from here on.
    auto* grown = static_cast<char*>(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GlobalSize(grown), 4096u);
    EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
    for (int i = 4; i < 4096; ++i)
        ASSERT_EQ(grown[i], 0) << i;
    EXPECT_EQ(GlobalFree(grown), nullptr);
}
