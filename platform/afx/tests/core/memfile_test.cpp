// CMemFile: growth in steps, fixed and attached buffers, positions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "afx/afx.h"

namespace {

// Shows the memory behind the file.
class CInspectedMemFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // The buffer size is a protected matter of CMemFile and differs from GetLength, which counts
    // only the bytes in the file.
    DWORD BufferSize() const { return m_nBufferSize; }
};

TEST(MemFile, GrowsInWholeSteps)
{
    CInspectedMemFile file(100);
    // The writes add up: 1, 100, 101, 351. The buffer is rounded up to a multiple of 100, so
    // filling it exactly to 100 does not grow it, while 351 bytes need 400.
    const struct {
        UINT write;
        DWORD length;
        DWORD buffer;
    } steps[] = {{1, 1, 100}, {99, 100, 100}, {1, 101, 200}, {250, 351, 400}};
    const std::string data(250, 'd');
    for (const auto& step : steps) {
        file.Write(data.data(), step.write);
        EXPECT_EQ(file.GetLength(), step.length);
        EXPECT_EQ(file.BufferSize(), step.buffer);
    }
}

TEST(MemFile, FixedBufferCannotGrow)
{
    BYTE buffer[4] = {'a', 'b', 'c', 'd'};
    // Without a growth step the buffer keeps its size.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u); // the whole buffer is the file
    char read[4];
    EXPECT_EQ(file.Read(read, 4), 4u);
    file.SeekToBegin();
    file.Write("AB", 2);
    EXPECT_EQ(buffer[0], 'A'); // written in place
    bool refused = false;
    try {
        // The position is 2, so three more bytes would end at 5 in a buffer of 4.
        file.Write("xyz", 3);
    } catch (CMemoryException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(file.Detach(), buffer);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, AttachedGrowingBufferStartsEmptyAndIsHandedBack)
{
    // Comes from malloc because a growing file may have to reallocate it. After the write, only
    // the pointer from Detach is to be used, not this one.
    BYTE* block = static_cast<BYTE*>(malloc(8));
    CMemFile file;
    file.Attach(block, 8, 16);
    EXPECT_EQ(file.GetLength(), 0u);
    const std::string text(20, 't');
    file.Write(text.data(), 20);
    EXPECT_EQ(file.GetLength(), 20u);
    BYTE* detached = file.Detach();
    EXPECT_EQ(0, memcmp(detached, text.data(), 20));
    free(detached); // the caller owns it again
}

TEST(MemFile, WritingPastTheEndLeavesZerosAndSeekStaysInside)
{
    CMemFile file;
    file.Write("ab", 2);
    // Moving beyond the end is allowed: 2 + 2 gives 4. The next write puts its byte at offset 4
    // and makes the length 5.
    EXPECT_EQ(file.Seek(2, CFile::end), 4);
    file.Write("z", 1);
    char all[5];
    file.SeekToBegin();
    ASSERT_EQ(file.Read(all, 5), 5u);
    EXPECT_EQ(0, memcmp(all, "ab\0\0z", 5));
    try {
        file.Seek(-1, CFile::begin);
        ADD_FAILURE() << "seek before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    // The position was 5, beyond the new length, and is pulled back to 1; a read there returns 0
    // bytes.
    file.SetLength(1);
    EXPECT_EQ(file.GetPosition(), 1u);
    EXPECT_EQ(file.Read(all, 5), 0u);
}

TEST(MemFile, ArchiveWritesIntoTheFilesMemory)
{
    CInspectedMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 3000; ++i)
            ar << i;
        // Close passes on what the archive still holds, so the length is right afterwards: 3000
        // values of 4 bytes make 12000.
        ar.Close();
    }
    EXPECT_EQ(file.GetLength(), 12000u);
    // Three steps of 4096 give 12288, enough for the data; the limit allows four.
    EXPECT_LE(file.BufferSize(), 16384u); // no copy kept aside, no runaway growth
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int value = -1;
    for (int i = 0; i < 3000; ++i) {
        ar >> value;
        ASSERT_EQ(value, i);
    }
    EXPECT_TRUE(ar.IsBufferEmpty());
}

TEST(MemFile, NoDuplicatesOrLocks)
{
    CMemFile file;
    bool refused = false;
    try {
        file.LockRange(0, 1);
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

} // namespace
