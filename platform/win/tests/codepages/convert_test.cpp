// MultiByteToWideChar and WideCharToMultiByte: text of each script through
// its code pages, sizes, short buffers, invalid input and default characters.
#include "convert_helpers.h"
#include "win/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Text and bytes must match in both directions, so a sample may only use characters that the page
// can write without a default character.
struct Sample {
    UINT codePage;
    std::u16string text;
    std::string bytes;
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter,
// instead of dumping the members.
void PrintTo(const Sample& sample, std::ostream* os)
{
    *os << "code page " << sample.codePage;
}

class RoundTrip : public testing::TestWithParam<Sample> {};

TEST_P(RoundTrip, WritesTheCodePagesBytesAndReadsThemBack)
{
    const Sample& sample = GetParam();
    // UTF-8 reports no default characters, and the symbol page takes no flags.
    const bool utf8 = sample.codePage == CP_UTF8;
    // For UTF-8 no pointer is passed, so this start value is what the check below sees.
    BOOL usedDefault = FALSE;
    EXPECT_EQ(Narrow(sample.codePage, sample.text, utf8 ? nullptr : &usedDefault), sample.bytes);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(Widen(sample.codePage, sample.bytes), sample.text);
    if (sample.codePage != CP_SYMBOL) {
        // The strict reading must agree with the lenient one, which shows that none of the bytes
        // needed a replacement.
        EXPECT_EQ(Widen(sample.codePage, sample.bytes, MB_ERR_INVALID_CHARS), sample.text);
    }
}

// Some literals are split, as in "\xF3" "d", because a hex escape takes in all hex digits that
// follow and would swallow the d. In the symbol sample the byte 0x41 pairs with U+F041, while the
// control character 0x09 keeps its value.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RoundTrip,
    testing::Values(Sample{1252, u"caf\u00E9 \u20AC", "caf\xE9 \x80"},
                    Sample{1250, u"\u0141\u00F3d\u017A", "\xA3\xF3" "d\x9F"},
                    Sample{1251, u"\u041F\u0440\u0438\u0432\u0435\u0442",
                           "\xCF\xF0\xE8\xE2\xE5\xF2"},
                    Sample{1253, u"\u03A9\u03BC\u03AD\u03B3\u03B1", "\xD9\xEC\xDD\xE3\xE1"},
                    Sample{1254, u"\u0130stanbul \u011F", "\xDDstanbul \xF0"},
                    Sample{1255, u"\u05E9\u05DC\u05D5\u05DD", "\xF9\xEC\xE5\xED"},
                    Sample{1256, u"\u0633\u0644\u0627\u0645", "\xD3\xE1\xC7\xE3"},
                    Sample{1257, u"\u0104\u017Euolas", "\xC0\xFEuolas"},
                    Sample{874, u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22",
                           "\xC0\xD2\xC9\xD2\xE4\xB7\xC2"},
                    Sample{932, u"\u65E5\u672C\u8A9E\u30AB\u30CA\uFF71",
                           "\x93\xFA\x96\x7B\x8C\xEA\x83\x4A\x83\x69\xB1"},
                    Sample{936, u"\u4E2D\u6587\u7B80\u4F53", "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"},
                    Sample{949, u"\uD55C\uAD6D\uC5B4", "\xC7\xD1\xB1\xB9\xBE\xEE"},
                    Sample{950, u"\u4E2D\u6587\u7E41\u9AD4", "\xA4\xA4\xA4\xE5\xC1\x63\xC5\xE9"},
                    Sample{437, u"\u00C7\u00BD\u2591", "\x80\xAB\xB0"},
                    Sample{866, u"\u041F\u0440\u0438\u0432\u0435\u0442",
                           "\x8F\xE0\xA8\xA2\xA5\xE2"},
                    Sample{20866, u"\u041F\u0440\u0438\u0432\u0435\u0442",
                           "\xF0\xD2\xC9\xD7\xC5\xD4"},
                    Sample{28597, u"\u03A9\u03BC\u03AD\u03B3\u03B1", "\xD9\xEC\xDD\xE3\xE1"},
                    Sample{37, u"ABC", "\xC1\xC2\xC3"},
                    Sample{10000, u"\u00E9", "\x8E"},
                    Sample{65001, u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                    Sample{CP_SYMBOL, u"\x0009\uF041\uF0FF", "\x09\x41\xFF"}));

TEST(Convert, MinusOneLengthConvertsAndCountsTheTerminator)
{
    // A length of -1 means that the source ends at its zero, and the zero is converted too: four
    // characters and the terminator make 5.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "caf\xE9", -1, nullptr, 0), 5);
    // The 'x' at index 4 has to be overwritten by the terminator, or the string compared below
    // would be too long.
    WCHAR wide[8] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    ASSERT_EQ(MultiByteToWideChar(1252, 0, "caf\xE9", -1, wide, 8), 5);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");

    // Two bytes for the kanji, one for the letter and one for the terminator.
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5a", -1, nullptr, 0, nullptr, nullptr), 4);
    char bytes[8] = "xxxxxxx";
    ASSERT_EQ(WideCharToMultiByte(932, 0, u"\u65E5a", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes), "\x93\xFA" "a");
}

TEST(Convert, ShortDestinationFailsWithInsufficientBuffer)
{
    struct Case {
        UINT codePage;
        std::string bytes;
        int room;
    };
    // 932 goes through iconv, 1252 through tables, UTF-8 through its own codec;
    // the last case has room for half of a surrogate pair only.
    const Case cases[] = {{1252, "abc", 2}, {932, "\x93\xFA\x96\x7B", 1}, {65001, "\xF0\x9F\x98\x80", 1}};
    for (const Case& c : cases) {
        WCHAR wide[4];
        // Clearing the error first shows that the code checked afterwards comes from this call and
        // not from an earlier one.
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                      wide, c.room),
                  0)
            << c.codePage;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << c.codePage;
    }
    char bytes[2];
    SetLastError(0);
    // Three bytes are needed. With room for two, the kanji would be cut after its lead byte, so
    // the call has to fail as a whole.
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"a\u65E5", 2, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Convert, InvalidInputBecomesReplacementOrFailsWithTheFlag)
{
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string lenient;
    };
    // The number of replacements matters as much as their place. Bytes that cannot form a valid
    // sequence count singly, so the encoded surrogate gives three. E2 82 is a correct beginning
    // that is merely cut short and gives one, and the A after it must not be swallowed.
    const Case cases[] = {
        {65001, "A\x80" "B", u"A\uFFFDB"},
        {65001, "\xC0\x80", u"\uFFFD\uFFFD"},             // overlong
        {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // encoded surrogate
        {65001, "\xE2\x82" "A", u"\uFFFDA"},              // cut sequence: one replacement
        {65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {932, "a\x82", u"a\uFFFD"},                       // lead byte at the end
        {932, "\x82 ", u"\uFFFD "},                       // lead byte before a blank
        {1253, "\xAA", u"\uFFFD"},                        // undefined in 1253
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Widen(c.codePage, c.bytes), c.lenient) << c.codePage;
        WCHAR wide[8];
        SetLastError(0);
        // The same bytes with the flag must give no result at all, even where part of the input,
        // such as the leading "a", is valid.
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), wide, 8),
                  0)
            << c.codePage;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
}

TEST(Convert, WindowsAnsiPagesReadTheirUnusedBytesAsC1Controls)
{
    // Bytes kept in 1252 text must survive a round trip, even the unassigned ones.
    EXPECT_EQ(Widen(1252, "\x81\x8D\x8F\x90\x9D", MB_ERR_INVALID_CHARS), u"\u0081\u008D\u008F\u0090\u009D");
    // The way back must restore the bytes without turning them into default characters.
    EXPECT_EQ(Narrow(1252, u"\u0081\u009D"), "\x81\x9D");
}

TEST(Convert, UnmappableCharactersTakeTheDefaultCharacter)
{
    BOOL usedDefault = FALSE;
    // The Cyrillic letter has no place in 1252, so it becomes the page's own default character.
    // Further down a caller's "#" takes its place.
    EXPECT_EQ(Narrow(1252, u"a\u0416b", &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(Narrow(1252, u"a\u0416b", &usedDefault, "#"), "a#b");
    EXPECT_TRUE(usedDefault);
    // A surrogate pair is one character: one default character.
    EXPECT_EQ(Narrow(932, u"\U0001F600x", &usedDefault), "?x");
    EXPECT_TRUE(usedDefault);
    // A double-byte default character is taken whole.
    EXPECT_EQ(Narrow(932, u"\u0E01", &usedDefault, "\x81\x45"), "\x81\x45");
    // "?" of EBCDIC is 0x6F.
    EXPECT_EQ(Narrow(37, u"\u4E2D", &usedDefault), "\x6F");
}

TEST(Convert, MissingPrecomposedCharactersAreWrittenDecomposed)
{
    // 1258 has the combining tone marks, not most precomposed Vietnamese letters.
    BOOL usedDefault = TRUE;
    // The one letter becomes two bytes, the base letter A and the combining dot below. The flag
    // starts as TRUE, so finding FALSE proves that the call wrote it and does not count the split
    // as a loss.
    EXPECT_EQ(Narrow(1258, u"\u1EA0", &usedDefault), "A\xF2");
    EXPECT_FALSE(usedDefault);
}

TEST(Convert, Utf8PairsAndLoneSurrogates)
{
    // The pair stands for 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which must become one sequence
    // of four bytes and not two of three.
    EXPECT_EQ(Narrow(CP_UTF8, u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Widen(CP_UTF8, "\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
    // A surrogate without its partner has no valid UTF-8 form, so U+FFFD is written for it, the
    // bytes EF BF BD. With the flag below the same kind of input fails instead.
    EXPECT_EQ(Narrow(CP_UTF8, u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
    char bytes[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"a\xDC00", 2, bytes, 8, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(Convert, ParameterAndFlagErrors)
{
    char bytes[8];
    WCHAR wide[8];
    BOOL usedDefault;
    // The call is stored as a function and not made here, so that the loop can clear the last
    // error right before it runs.
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
    };
    // The table also pins down which of two errors is reported: bad sources, pages and default
    // character arguments are parameter errors, while flags that do not suit the page are flag
    // errors. A length of 0 is refused and does not give an empty result, and -2 is refused
    // although -1 is a valid length.
    const Case cases[] = {
        {"empty source", [&] { return MultiByteToWideChar(1252, 0, "a", 0, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"null source", [&] { return MultiByteToWideChar(1252, 0, nullptr, 1, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"negative length", [&] { return MultiByteToWideChar(1252, 0, "a", -2, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"unknown code page", [&] { return MultiByteToWideChar(12345, 0, "a", 1, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"multi-language page", [&] { return MultiByteToWideChar(50220, 0, "a", 1, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 flag", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 8); },
         ERROR_INVALID_FLAGS},
        {"two compositions",
         [&] { return MultiByteToWideChar(1252, MB_PRECOMPOSED | MB_COMPOSITE, "a", 1, wide, 8); },
         ERROR_INVALID_FLAGS},
        {"UTF-8 default",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 used default",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, nullptr, &usedDefault); },
         ERROR_INVALID_PARAMETER},
        {"UTF-7 used default",
         [&] { return WideCharToMultiByte(CP_UTF7, 0, u"a", 1, bytes, 8, nullptr, &usedDefault); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 only flag",
         [&] {
             // The flag that CP_UTF8 accepts in an earlier test is refused for 1252, even though
             // the text itself converts without trouble.
             return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 8, nullptr,
                                        nullptr);
         },
         ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(Convert, CompositeFlagsComposeAndDecompose)
{
    // e and a combining acute become the one 1252 byte of e-acute.
    char bytes[4];
    // Two code units go in and one byte comes out, so the result counts what was written and not
    // what was read.
    EXPECT_EQ(WideCharToMultiByte(1252, WC_COMPOSITECHECK, u"e\u0301", 2, bytes, 4, nullptr, nullptr), 1);
    EXPECT_EQ(bytes[0], '\xE9');
    // The other direction grows from one byte to two units. Widen takes its buffer size from the
    // first call, so that call has to count the decomposed form as well.
    EXPECT_EQ(Widen(1252, "\xE9", MB_COMPOSITE), u"e\u0301");
}

TEST(Convert, ThreadsConvertAtTheSameTime)
{
    // Each thread keeps its own iconv descriptors; shared ones would mix their state.
    const std::u16string text = u"\u65E5\u672C\u8A9E\u30AB\u30CA abc \u4E2D";
    // The reference is made before the threads start, so they only compare against it and share no
    // changing data.
    const std::string bytes = Narrow(932, text);
    std::vector<std::thread> threads;
    // One counter per thread, so no lock is needed. They are read only after all threads have been
    // joined.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value, because the loop changes it while earlier threads are
        // already running. Each round uses both 932 and 936, so a thread has to keep the
        // converters of the two pages apart.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (Narrow(932, text) != bytes || Widen(932, bytes) != text ||
                    Widen(936, Narrow(936, u"\u4E2D\u6587")) != u"\u4E2D\u6587")
                    ++failures[t];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : failures)
        EXPECT_EQ(count, 0);
}

} // namespace
