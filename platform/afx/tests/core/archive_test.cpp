// CArchive's primitives, counts, raw bytes, lines and modes.
#include <cstring>

#include "archive_fixture.h"

namespace {

using ArchivePrimitiveTest = ArchiveTest;

TEST_P(ArchivePrimitiveTest, PrimitivesAreLittleEndianAndReadBack)
{
    const Bytes bytes = Store([](CArchive& ar) {
        // The casts choose the overload and with it the width in the archive: a plain 0xAB is an
        // int and would take four bytes instead of one.
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << static_cast<short>(-3) << 'c' << 1.5f << 99.5 << true
           << static_cast<LONGLONG>(-1);
    });
    // 35 bytes without padding between the values. 1.5f is 0x3FC00000 and so ends in C0 3F; 99.5
    // is 0x4058E00000000000 and ends in E0 58 40.
    const Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFD, 0xFF, 'c',
                            0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x58, 0x40, 0x01,
                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        short sh;
        char ch;
        float f;
        double d;
        bool b;
        LONGLONG ll;
        ar >> by >> w >> l >> dw >> sh >> ch >> f >> d >> b >> ll;
        EXPECT_EQ(by, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(sh, -3);
        EXPECT_EQ(ch, 'c');
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, 99.5);
        EXPECT_TRUE(b);
        EXPECT_EQ(ll, -1);
    });
}

// The word 0xFFFF announces that a 32-bit count follows. The count 0xFFFF therefore cannot use the
// short form itself and takes six bytes, while 0xFFFE still fits in two.
TEST_P(ArchivePrimitiveTest, CountsUseAWordBelow0xFFFF)
{
    const struct {
        DWORD count;
        Bytes form;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, c.form);
        Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST_P(ArchivePrimitiveTest, RawBlocksCrossBufferEnds)
{
    // Sizes around the 128-byte buffer, each followed by a marker word.
    const UINT sizes[] = {1, 127, 128, 129, 300, 1000};
    // Bytes 128 places apart always differ in this pattern (0 at index 0, 0x80 at index 128), so a
    // block read from the wrong buffer position shows up in the comparison.
    Bytes block(1000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);

    const Bytes bytes = Store([&](CArchive& ar) {
        for (UINT size : sizes) {
            // The marker words keep the blocks off the buffer's borders: the first block and its
            // marker fill 3 bytes, so the block of 127 runs from 3 to 129 and crosses the end at
            // 128.
            ar.Write(block.data(), size);
            ar << static_cast<WORD>(size);
        }
    });
    Load(bytes, [&](CArchive& ar) {
        for (UINT size : sizes) {
            Bytes read(size);
            EXPECT_EQ(ar.Read(read.data(), size), size);
            EXPECT_EQ(0, memcmp(read.data(), block.data(), size));
            WORD marker;
            ar >> marker;
            EXPECT_EQ(marker, size);
        }
        // At the end Read gives what is left, the operators raise.
        BYTE rest[4];
        // A short Read is no error, so callers have to check the count. Only the typed operators
        // raise an exception at the end.
        EXPECT_EQ(ar.Read(rest, sizeof rest), 0u);
        EXPECT_EQ(ArchiveCause([&] {
                      BYTE by;
                      ar >> by;
                  }),
                  CArchiveException::endOfFile);
    });
}

TEST_P(ArchivePrimitiveTest, ReadReturnsTheCountAvailable)
{
    Load({1, 2, 3}, [](CArchive& ar) {
        BYTE buffer[10];
        // The short read uses up all three bytes, so the DWORD after it finds none.
        EXPECT_EQ(ar.Read(buffer, sizeof buffer), 3u);
        EXPECT_EQ(ArchiveCause([&] {
                      DWORD dw;
                      ar >> dw;
                  }),
                  CArchiveException::endOfFile);
    });
}

TEST_P(ArchivePrimitiveTest, ReadStringSplitsLinesAndDropsTheirEnds)
{
    // WriteString adds neither a line end nor a terminator; the bytes are exactly the text.
    const Bytes bytes = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\n\nthree"); });
    EXPECT_EQ(bytes, BytesOf("one\r\ntwo\n\nthree"));
    Load(bytes, [](CArchive& ar) {
        CString line;
        // The two line feeds in a row enclose an empty line, and "three" counts as a line although
        // no line end follows it. An empty string therefore does not mean the end; only the return
        // value does.
        const char* expected[] = {"one", "two", "", "three"};
        for (const char* text : expected) {
            EXPECT_TRUE(ar.ReadString(line));
            EXPECT_STREQ(line, text);
        }
        EXPECT_FALSE(ar.ReadString(line));
        // The failed call also clears the string, so "three" does not stay behind in it.
        EXPECT_TRUE(line.IsEmpty());
    });
}

TEST_P(ArchivePrimitiveTest, WrongDirectionIsRefused)
{
    Load({1, 2}, [](CArchive& ar) {
        EXPECT_TRUE(ar.IsLoading());
        // Two bytes are still unread here, so the refusal comes from the direction of the archive
        // and not from a lack of data.
        EXPECT_EQ(ArchiveCause([&] { ar << static_cast<BYTE>(1); }), CArchiveException::readOnly);
        EXPECT_EQ(ArchiveCause([&] { ar.Write("x", 1); }), CArchiveException::readOnly);
    });
    // The bytes that Store returns are not needed; the checks run inside the callback.
    Store([](CArchive& ar) {
        EXPECT_TRUE(ar.IsStoring());
        BYTE by;
        EXPECT_EQ(ArchiveCause([&] { ar >> by; }), CArchiveException::writeOnly);
    });
}

INSTANTIATE_TEST_SUITE_P(Files, ArchivePrimitiveTest, testing::Values(FileKind::Direct, FileKind::OwnBuffer),
                         FileKindName);

TEST(ArchiveOverFile, ClosingALoadingArchiveGivesUnreadBytesBack)
{
    CMemFile file;
    file.Write("abcdefgh", 8);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    char two[2];
    ASSERT_EQ(ar.Read(two, 2), 2u);
    // The archive may have taken in more than the two bytes asked for. Close has to set the file
    // back to 2, where the next reader of the same file goes on. This needs a file that can seek,
    // hence the plain CMemFile.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(ArchiveOverFile, DestructorWritesWhatIsBufferedUnlessToldNot)
{
    CMemFile flushed;
    {
        // There is no Close: the end of the block destroys the archive, and that must bring the
        // four bytes into the file.
        CArchive ar(&flushed, CArchive::store);
        ar << static_cast<DWORD>(7);
    }
    EXPECT_EQ(flushed.GetLength(), 4u);

    // This file lends no memory, so the value waits in the archive's own buffer and can still be
    // dropped. With lent memory it would be written straight into the file's block.
    CSequentialFile dropped;
    {
        CArchive ar(&dropped, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << static_cast<DWORD>(7);
    }
    EXPECT_EQ(dropped.GetLength(), 0u);
}

TEST(ArchiveOverFile, CallersBufferIsUsedAndFileNameReported)
{
    // K63_TEST_DIR must name an existing folder that the test can write to.
    const std::string path = std::string(getenv("K63_TEST_DIR")) + "/short.bin";
    {
        // The inner block closes the file, so its one byte is written before the file is opened
        // for reading.
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("\x01", 1);
    }
    CFile file(path.c_str(), CFile::modeRead);
    BYTE buffer[256];
    // The buffer is declared before the archive and so outlives it; the archive uses it until it
    // is destroyed.
    CArchive ar(&file, CArchive::load, sizeof buffer, buffer);
    WORD w;
    try {
        // A WORD needs two bytes and the file has one, so the read has to raise endOfFile.
        ar >> w;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(std::string(e->m_strFileName), path);
        e->Delete();
    }
    EXPECT_EQ(buffer[0], 0x01); // read into the caller's buffer
}

} // namespace
