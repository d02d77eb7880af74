// The chunked line reader: lines keep their breaks whatever the chunk
// size, progress follows the chunks read, and a position can be returned to.
#include <gtest/gtest.h>

#include "com/ole_exceptions.h"
#include "retrieve/cls_retrieve_file.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Writes files with known bytes and reads them through clsRetrieveFile, where the name and chunk
// size are set before OpenFile and GetLine then moves the line number, position and progress.
// AllLines collects lines until GetLine returns false, which marks the end and adds no line. The
// expected texts include the break characters, so joining the lines gives back the whole file.
std::vector<std::u16string> AllLines(clsRetrieveFile& reader)
{
    std::vector<std::u16string> lines;
    ZString line;
    while (reader.GetLine(line))
        lines.push_back(line);
    return lines;
}

TEST(RetrieveFileTest, LinesKeepTheirBreaksForEveryChunkSize)
{
    // CR and LF in either order make one break, while a repeated character makes two: x\n\ry\n\nz
    // splits into x\n\r, y\n, \n and z.
    struct Case {
        const char* bytes;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {u"a\r\n", u"b\r\n"}},
        {"a\r\nlast", {u"a\r\n", u"last"}},
        {"\r\r", {u"\r", u"\r"}},
        {"x\n\ry\n\nz", {u"x\n\r", u"y\n", u"\n", u"z"}},
        {"", {}},
        {"d\xC3\xA9j\xC3\xA0 vu\r\n\xE6\x97\xA5\xE6\x9C\xAC", {u"d\u00e9j\u00e0 vu\r\n", u"\u65e5\u672c"}},
    };
    for (const Case& c : cases) {
        // Chunks of 1 and 2 bytes cut breaks and multi-byte UTF-8 characters between two reads,
        // such as C3 A9 for one letter; 10000 exceeds the size of each file.
        for (long chunk : {1L, 2L, 4096L, 10000L}) {
            const std::string path = FreshPath("lines.txt");
            WriteBytes(path, c.bytes);
            Held<clsRetrieveFile> reader;
            reader->SetFilename(U(path));
            reader->SetChunkSize(chunk);
            ASSERT_TRUE(reader->OpenFile());
            EXPECT_EQ(AllLines(*reader.get()), c.lines) << c.bytes << " chunk " << chunk;
            EXPECT_EQ(reader->LineNumber(), static_cast<long>(c.lines.size()));
        }
    }
}

TEST(RetrieveFileTest, ProgressFollowsTheChunksRead)
{
    const std::string path = FreshPath("progress.txt");
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "123456789\n"; // 10000 bytes
    WriteBytes(path, text);
    Held<clsRetrieveFile> reader;
    reader->SetFilename(U(path));
    ASSERT_TRUE(reader->OpenFile());
    std::vector<short> seen;
    ZString line;
    while (reader->GetLine(line))
        if (seen.empty() || seen.back() != reader->Progress())
            seen.push_back(reader->Progress());
    // With the default chunk of 4096 bytes the steps are 4096 and 8192 of 10000, that is 40.96 and
    // 81.92 percent, rounded to 41 and 82, and then the end.
    EXPECT_EQ(seen, (std::vector<short>{41, 82, 100}));
    reader->CloseFile();
    EXPECT_EQ(reader->Progress(), 0);
}

TEST(RetrieveFileTest, APositionTakenBeforeALineReturnsToIt)
{
    const std::string path = FreshPath("position.txt");
    WriteBytes(path, "one\r\ntwo\r\nthree\r\n");
    Held<clsRetrieveFile> reader;
    reader->SetFilename(U(path));
    reader->SetChunkSize(3);
    ASSERT_TRUE(reader->OpenFile());
    ZString line;
    reader->GetLine(line);
    const long before = reader->Position();
    // Positions count from 1 and follow the lines handed out, not the bytes read: one\r\n takes 1
    // to 5, so the next line starts at 6, although chunks of 3 have already fetched that byte.
    EXPECT_EQ(before, 6);
    reader->GetLine(line);
    reader->GetLine(line);
    reader->SetPosition(before);
    reader->GetLine(line);
    EXPECT_EQ(line, u"two\r\n");
    reader->SetPosition(1);
    reader->GetLine(line);
    EXPECT_EQ(line, u"one\r\n");
}

TEST(RetrieveFileTest, HiddenOrMissingFilesDoNotOpen)
{
    const std::string hidden = TestFolder() + "/.hidden.txt";
    WriteBytes(hidden, "x");
    Held<clsRetrieveFile> reader;
    reader->SetFilename(U(hidden));
    EXPECT_FALSE(reader->OpenFile());
    reader->SetFilename(u"");
    EXPECT_FALSE(reader->OpenFile());
    reader->SetFilename(U(TestFolder() + "/missing.txt"));
    EXPECT_FALSE(reader->OpenFile());
}

TEST(RetrieveFileTest, AChunkSizeBelowOneIsRefused)
{
    Held<clsRetrieveFile> reader;
    EXPECT_EQ(Put(reader.dispatch(), DISPID_RETRIEVE_CHUNKSIZE, Long(0)), DISP_E_EXCEPTION);
    // The refused 0 leaves the default of 4096 in place.
    EXPECT_EQ(GetLong(reader.dispatch(), DISPID_RETRIEVE_CHUNKSIZE), 4096);
    EXPECT_EQ(Put(reader.dispatch(), DISPID_RETRIEVE_CHUNKSIZE, Long(10000)), S_OK);
    EXPECT_EQ(GetLong(reader.dispatch(), DISPID_RETRIEVE_CHUNKSIZE), 10000);
}

} // namespace
