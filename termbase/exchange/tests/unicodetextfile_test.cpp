/*
 * Writes small files byte by byte and checks how CUnicodeTextFile opens them and cuts them into
 * lines. Files without a byte order mark are read through AnsiLines, those with one directly as
 * wide strings. The remaining checks cover the modes and paths that Open refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "tbx_fixture.h"
#include "termbase/exchange/unicodetextfile.h"

using tbx_test::FreshPath;
using tbx_test::WriteFile;

namespace {

std::vector<std::string> AnsiLines(const std::string& bytes)
{
    const std::string path = FreshPath("lines.txt");
    WriteFile(path, bytes);
    CUnicodeTextFile file;
    EXPECT_EQ(1, file.Open(path.c_str(), "r"));
    EXPECT_EQ(0, file.IsUnicode());
    std::vector<std::string> lines;
    CString line;
    while (file.ReadLine(line))
        lines.emplace_back(static_cast<LPCSTR>(line), line.GetLength());
    return lines;
}

} // namespace

TEST(UnicodeTextFile, AnsiLinesLoseOnlyTheirTrailingLineEnds)
{
    // A lone carriage return inside a line stays, but both of those before the line feed after
    // "inner" go. Empty lines are kept, and the last line needs no line end.
    const std::vector<std::string> expected = {"one", "", "two\rinner", "", "three"};
    EXPECT_EQ(expected, AnsiLines("one\r\n\r\ntwo\rinner\r\r\n\nthree"));
}

TEST(UnicodeTextFile, LongLinesAreReadWholeNotSplitAt2047)
{
    const std::string longLine(5000, 'x');
    const std::vector<std::string> lines = AnsiLines(longLine + "\r\nnext\r\n");
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(longLine, lines[0]);
    EXPECT_EQ("next", lines[1]);
}

TEST(UnicodeTextFile, ByteOrderMarksSelectUtf16InEitherOrder)
{
    for (bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : std::u16string(u"\u00e9t\u00e9\r\nzwei")) {
            // Splitting each unit by hand fixes the byte order whatever the machine's own: U+00E9
            // becomes 00 E9 or E9 00.
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        const std::string path = FreshPath("utf16.txt");
        WriteFile(path, bytes);
        CUnicodeTextFile file;
        ASSERT_EQ(1, file.Open(path.c_str(), "r"));
        EXPECT_EQ(1, file.IsUnicode());
        EXPECT_EQ(bigEndian ? 1 : 0, file.IsByteSwapped());
        // The length counts bytes and includes the mark: 2 for it and 18 for the nine units, 20 in
        // all.
        EXPECT_EQ(static_cast<int>(bytes.size()), file.GetLength());
        CUString line;
        ASSERT_EQ(1, file.ReadLine(line));
        EXPECT_EQ(0, line.Compare(u"\u00e9t\u00e9"));
        ASSERT_EQ(1, file.ReadLine(line));
        EXPECT_EQ(0, line.Compare(u"zwei"));
        EXPECT_EQ(0, file.ReadLine(line));
        EXPECT_EQ(static_cast<int>(bytes.size()), file.Tell());
    }
}

TEST(UnicodeTextFile, OpenNeedsAReadModeAndAFile)
{
    CUnicodeTextFile file;
    EXPECT_EQ(0, file.Open(FreshPath("missing.txt").c_str(), "r"));
    const std::string path = FreshPath("present.txt");
    WriteFile(path, "x");
    EXPECT_EQ(0, file.Open(path.c_str(), "w"));
    // The file exists, so it is the mode that was refused, and no position is available
    // afterwards.
    EXPECT_EQ(-1, file.Tell());
}
