// The own UTF-8 codec: the decoder's and encoder's tables, and the mended
// faults (short destination, four-byte sequences).
#include "textcore/zefconv.h"

#include "win/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the UTF-8 codec over tables of byte sequences and UTF-16 units, and checks its size queries
// and its behaviour at the end of a buffer. Decode() calls Utf8Decode with a buffer of 64 units
// and passes the raw result on beside the text, so that a failed call can be told from its empty
// text. The two directions differ when space runs out: the decoder returns 0 and sets an error,
// while the encoder writes what fits and returns that count. Some tests enter through the zef
// functions with CP_UTF8 instead.
struct DecodeCase {
    const char* name;
    std::string bytes;
    DWORD flags;
    std::u16string units; // empty with ok = false: the call fails
    bool ok = true;
};

std::u16string Decode(const std::string& bytes, DWORD flags, int* result)
{
    WCHAR buffer[64] = {};
    *result = Utf8Decode(flags, bytes.data(), static_cast<int>(bytes.size()), buffer, 64);
    // The length comes from the result, not from a terminator, so that a decoded zero unit stays
    // in the text.
    return std::u16string(buffer, static_cast<size_t>(*result > 0 ? *result : 0));
}

TEST(Utf8Decode, TableOfSequences)
{
    // A cut sequence keeps the bits read so far: E2 82 gives 2 * 64 + 2 = 0x82, and F0 9F 98 gives
    // 0x1F * 64 + 0x18 = 0x7D8. The five-byte row adds up to 0x200042, whose low 16 bits are "B".
    // Literals such as "\x80" "B" are split because the B would otherwise be read as another hex
    // digit.
    const DecodeCase cases[] = {
        {"ascii", "abc", 0, u"abc"},
        {"two bytes", "\xC3\xA9", 0, u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", 0, u"\u20AC"},
        {"invalid lead becomes ?", "A\x80" "B", 0, u"A?B"},
        {"invalid lead fails with flag 8", "A\x80" "B", MB_ERR_INVALID_CHARS, u"", false},
        {"0xFE is invalid", "\xFE", 0, u"?"},
        {"cut sequence gives its partial value", "\xE2\x82" "A", 0, u"\u0082A"},
        {"cut sequence fails with flag 8", "\xE2\x82" "A", MB_ERR_INVALID_CHARS, u"", false},
        {"sequence cut by the end", "\xE2\x82", 0, std::u16string(1, u'\u0082')},
        {"overlong form accepted", std::string("\xC0\x80", 2), 0, std::u16string(1, u'\0')},
        {"four bytes give a surrogate pair", "\xF0\x9F\x98\x80", 0, u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", 0, u"\xDBFF\xDFFF"},
        {"own encoder's pair form reads back", "\xED\xA0\xBD\xED\xB8\x80", 0, u"\xD83D\xDE00"},
        {"four bytes cut short keep low bits", "\xF0\x9F\x98" "A", 0, u"\u07D8A"},
        {"five-byte lead keeps low 16 bits", "\xF8\x88\x80\x81\x82", 0, u"B"},
    };
    for (const DecodeCase& c : cases) {
        int result = 0;
        const std::u16string units = Decode(c.bytes, c.flags, &result);
        if (c.ok)
            EXPECT_EQ(units, c.units) << c.name;
        else
            EXPECT_EQ(result, 0) << c.name;
    }
}

TEST(Utf8Decode, TerminatedSourceCountsTheTerminator)
{
    WCHAR buffer[10];
    // With -1 the terminator is converted and counted, giving 2. With the explicit length 2 the
    // same bytes give 1 and no terminator is counted.
    EXPECT_EQ(zefMultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, buffer, 10), 2);
    EXPECT_EQ(buffer[0], 0x00E9);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(zefMultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", 2, buffer, 10), 1);
}

TEST(Utf8Decode, SizeQueryCountsSurrogatePairsAsTwo)
{
    // One unit for "a", two for the pair and one for the terminator make 4.
    EXPECT_EQ(Utf8Decode(0, "a\xF0\x9F\x98\x80", -1, NULL, 0), 4);
    EXPECT_EQ(Utf8Decode(0, "abc", 3, NULL, 0), 3);
}

// Fault: a destination that was too short gave a silently cut text.
TEST(Utf8Decode, ShortDestinationFailsInsteadOfTruncating)
{
    WCHAR buffer[4] = {};
    // Cleared first, so that an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(Utf8Decode(0, "abc", 3, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // A pair needs both places.
    SetLastError(0);
    // After "a" one place is left, and half a pair must not be taken for success.
    EXPECT_EQ(Utf8Decode(0, "a\xF0\x9F\x98\x80", 5, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // An exact fit is fine.
    EXPECT_EQ(Utf8Decode(0, "a\xF0\x9F\x98\x80", 5, buffer, 3), 3);
}

// Fault: four-byte sequences lost their high bits (F0 9F 98 80 gave F600).
TEST(Utf8Decode, FourByteSequenceKeepsItsCodePoint)
{
    WCHAR buffer[4] = {};
    // The code point is 0x1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D give D83D
    // and whose lower ten bits 0x200 give DE00.
    ASSERT_EQ(Utf8Decode(0, "\xF0\x9F\x98\x80", 4, buffer, 4), 2);
    EXPECT_EQ(buffer[0], 0xD83D);
    EXPECT_EQ(buffer[1], 0xDE00);
}

struct EncodeCase {
    const char* name;
    std::u16string units;
    std::string bytes;
};

TEST(Utf8Encode, TableOfUnits)
{
    // The encoder treats each surrogate as a unit of its own, so a pair takes six bytes, not the
    // four of standard UTF-8. The decoder's table has the row that joins them again.
    const EncodeCase cases[] = {
        {"ascii", u"abc", "abc"},
        {"two bytes", u"\u00E9", "\xC3\xA9"},
        {"euro", u"\u20AC", "\xE2\x82\xAC"},
        {"pair as two three-byte sequences", u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
        {"zero unit", std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const EncodeCase& c : cases) {
        const int size = static_cast<int>(c.units.size());
        ASSERT_EQ(zefWideCharToMultiByte(CP_UTF8, 0, c.units.data(), size, NULL, 0, NULL, NULL),
                  static_cast<int>(c.bytes.size()))
            << c.name;
        // The buffer is one byte longer than needed, so the returned count must be the bytes
        // written and not the size of the buffer.
        std::vector<char> out(c.bytes.size() + 1, 'x');
        EXPECT_EQ(zefWideCharToMultiByte(CP_UTF8, 0, c.units.data(), size, out.data(),
                                         static_cast<int>(out.size()), NULL, NULL),
                  static_cast<int>(c.bytes.size()))
            << c.name;
        EXPECT_EQ(std::string(out.data(), c.bytes.size()), c.bytes) << c.name;
    }
}

TEST(Utf8Encode, StopsWritingAtTheEndOfTheDestination)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    // The second sequence is cut after its first byte.
    EXPECT_EQ(Utf8Encode(u"\u20AC\u20AC", 2, out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "\xE2\x82\xAC\xE2");
}

TEST(Utf8Encode, IgnoresDefaultCharacterArguments)
{
    // 7 is neither TRUE nor FALSE, so any write to the flag would show. The result 2 is "a" and
    // the terminator.
    BOOL usedDefault = 7;
    char out[8];
    EXPECT_EQ(zefWideCharToMultiByte(CP_UTF8, 0, u"a", -1, out, 8, "?", &usedDefault), 2);
    EXPECT_EQ(usedDefault, 7);
}

} // namespace
