// The archive form of CUString: exact bytes, reading the framework's 8-bit
// form, and archives that end too early.
#include "textcore/ustring.h"
#include "ustring_view.h"

#include "archive_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loop variable is unsigned: a plain char such as E9 could be sign-extended and print as
// FFFFFFE9, which the four-byte buffer would cut short.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char part[4];
    for (unsigned char b : bytes) {
        snprintf(part, sizeof part, "%02X ", b);
        out += part;
    }
    return out;
}

struct ArchiveCase {
    int units;
    std::string prefix; // marker and length prefix
};

TEST(UStringArchive, LengthPrefixesAndRoundTrip)
{
    // Strings containing zero bytes are built with an explicit length, because the constructor
    // would otherwise stop at the first zero.
    const std::string marker("\xFF\xFE\xFF", 3);
    // The length takes one byte up to 254, then FF and 16 bits, low byte first: 300 is 012C,
    // stored as FF 2C 01. 65534 already needs the 32-bit form, because FF followed by FE FF would
    // read as the marker itself.
    const ArchiveCase cases[] = {
        {0, marker + std::string("\x00", 1)},
        {3, marker + "\x03"},
        {254, marker + "\xFE"},
        {255, marker + std::string("\xFF\xFF\x00", 3)},
        {300, marker + std::string("\xFF\x2C\x01", 3)},
        {65534, marker + std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {65535, marker + std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
    };
    for (const ArchiveCase& c : cases) {
        std::u16string text;
        // Every seventh unit gets a non-zero high byte, so a store or load that drops the high
        // bytes or swaps the two cannot pass.
        for (int i = 0; i < c.units; ++i)
            text += static_cast<char16_t>(u'a' + i % 26 + (i % 7 == 0 ? 0x400 : 0));
        const CUString s(text.data(), c.units);
        const std::string bytes = StoreBytes(s);
        // The size is asserted first because the checks below cut the bytes at the end of the
        // prefix and compare everything after it.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * static_cast<size_t>(c.units)) << c.units;
        EXPECT_EQ(Hex(bytes.substr(0, c.prefix.size())), Hex(c.prefix)) << c.units;
        EXPECT_EQ(bytes.compare(c.prefix.size(), std::string::npos,
                                reinterpret_cast<const char*>(text.data()), 2 * text.size()),
                  0)
            << c.units;

        // Starts with other text, so the case of zero units shows that loading replaces the old
        // contents.
        CUString back(u"previous");
        LoadBytes(bytes, back);
        EXPECT_EQ(Text(back), text) << c.units;
    }
}

TEST(UStringArchive, UnitsAreLittleEndianWithEmbeddedZeros)
{
    // The length is given so that the string runs past the zero unit in its middle.
    const CUString s(u"\u20AC\0x", 3);
    EXPECT_EQ(Hex(StoreBytes(s)), Hex(std::string("\xFF\xFE\xFF\x03\xAC\x20\x00\x00x\x00", 10)));
}

class UStringArchiveOfBytes : public ::testing::Test {
protected:
    // The code page is a global of the module. Resetting it keeps one test's choice from changing
    // the conversions in the next.
    void TearDown() override { g_mbcp = 0; }
};

TEST_F(UStringArchiveOfBytes, ReadsTheFrameworks8BitForm)
{
    CUString s;
    // The literal is split after \x03 because a hex escape takes in all the hex digits that
    // follow, and a, b and c are hex digits.
    LoadBytes(std::string("\x03" "abc", 4), s);
    EXPECT_EQ(Text(s), u"abc");

    g_mbcp = 1252;
    // Two bytes become two units through code page 1252: E9 is U+00E9 and 80 is U+20AC.
    LoadBytes(std::string("\x02\xE9\x80", 3), s);
    EXPECT_EQ(Text(s), u"\u00E9\u20AC");

    // What the framework's own string class writes reads back.
    g_mbcp = 65001;
    // The prefix counts bytes, not units: five bytes of UTF-8 are stored here and four units come
    // back.
    LoadBytes(StoreBytes(CString("caf\xC3\xA9")), s);
    EXPECT_EQ(Text(s), u"caf\u00E9");

    // A 16-bit length without the marker.
    std::string longForm("\xFF\x2C\x01", 3);
    longForm += std::string(300, 'z');
    LoadBytes(longForm, s);
    EXPECT_EQ(s.GetLength(), 300);

    LoadBytes(std::string("\x00", 1), s);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(UStringArchive, EndOfFileInsideTheText)
{
    CUString s;
    // The prefix announces five units, ten bytes, but only two bytes follow.
    EXPECT_EQ(LoadFailureCause(std::string("\xFF\xFE\xFF\x05" "a\x00", 6), s), CArchiveException::endOfFile);
    EXPECT_EQ(LoadFailureCause(std::string("\x05" "ab", 3), s), CArchiveException::endOfFile);
    // Inside a length prefix: raised by the archive itself.
    EXPECT_EQ(LoadFailureCause(std::string("\xFF\xFE", 2), s), CArchiveException::endOfFile);
}

TEST(UStringArchive, DamagedDoubleMarkerIsAnError)
{
    CUString s;
    // After the marker the length is read again, and a second marker in its place is no length.
    // The cause must be generic, to tell damage from a file that merely ends early.
    EXPECT_EQ(LoadFailureCause(std::string("\xFF\xFE\xFF\xFF\xFE\xFF", 6), s), CArchiveException::generic);
}

TEST(UStringArchive, CollectionsArchiveEachString)
{
    CArray<CUString, const CUString&> strings;
    strings.Add(CUString(u"ab"));
    strings.Add(CUString(u""));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        strings.Serialize(ar);
        // Closing flushes the archive's buffer into the file; the length and bytes read below
        // depend on it.
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // The array writes its count as 16 bits, 02 00, and then each string with a marker and length
    // of its own, four bytes even for the empty one.
    EXPECT_EQ(Hex(bytes), Hex(std::string("\x02\x00\xFF\xFE\xFF\x02" "a\x00" "b\x00\xFF\xFE\xFF\x00", 14)));

    CArray<CUString, const CUString&> back;
    // The memory file works on the buffer of bytes without copying it, so bytes must outlive both
    // the file and the archive.
    CMemFile in(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(Text(back[0]), u"ab");
    EXPECT_TRUE(back[1].IsEmpty());
}

} // namespace
