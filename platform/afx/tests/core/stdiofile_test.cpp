// CStdioFile: text lines in and out.
#include <gtest/gtest.h>

#include <string>

#include "afx/afx.h"

namespace {

// Writes text files with CStdioFile and reads them back as lines, with and without translation of
// line ends. Files lie in the folder named by K63_TEST_DIR, which must be set. Writers sit in
// inner scopes so that they are closed, and their output is in the file, before the same path is
// opened for reading.
std::string TestPath(const char* name) { return std::string(getenv("K63_TEST_DIR")) + "/" + name; }

// Reads through plain CFile, so the bytes are compared exactly as they are stored.
std::string Contents(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead);
    std::string text(file.GetLength(), '\0');
    file.Read(text.data(), static_cast<UINT>(text.size()));
    return text;
}

TEST(StdioFile, LinesReadBackWithoutTheirEnds)
{
    const std::string path = TestPath("lines.txt");
    const std::string longLine(300, 'w'); // longer than any first read
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("first\n");
        file.WriteString("dos line\r\n");
        file.WriteString("\n");
        file.WriteString(longLine.c_str());
        file.WriteString("\nlast without end");
    }
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    // An empty line still returns TRUE, as does a last line without a newline. Only FALSE means
    // the end, so a reading loop must test the result and not the text.
    const std::string expected[] = {"first", "dos line", "", longLine, "last without end"};
    for (const std::string& text : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(std::string(line), text);
    }
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(StdioFile, BufferFormKeepsTheNewline)
{
    const std::string path = TestPath("buffer.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.WriteString("ab\r\ncdef\n");
    }
    CStdioFile file(path.c_str(), CFile::modeRead);
    // Room for three characters and the null. "cdef" and its newline therefore arrive as "cde" and
    // then "f\n"; a piece without a newline may be continued by the next call.
    char buffer[4];
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "ab\n");
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "cde"); // cut at the buffer
    EXPECT_STREQ(file.ReadString(buffer, sizeof buffer), "f\n");
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

TEST(StdioFile, BinaryModeKeepsCarriageReturnsAndWriteWithoutCreateAppends)
{
    const std::string path = TestPath("binary.txt");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("a\r\n");
    }
    {
        // Without modeCreate the three bytes stay and the new one goes behind them.
        CStdioFile file(path.c_str(), CFile::modeWrite);
        file.Write("b", 1);
    }
    EXPECT_EQ(Contents(path), "a\r\nb");
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, "a\r");
    // The newline was consumed though it isn't in the string: two characters returned, three bytes
    // read.
    EXPECT_EQ(file.GetPosition(), 3u);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(StdioFile, MissingFileFailsLikeCFile)
{
    CStdioFile file;
    CFileException e;
    EXPECT_FALSE(file.Open(TestPath("none/x.txt").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);
    EXPECT_EQ(file.m_pStream, nullptr);
}

} // namespace
