// Language and character set from the head of an OpenTag file.
#include "textcore/otfdetails.h"

#include "test_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Writes small files into the test folder and checks the language and code page that GetOTFDetails
// takes from them. Write() creates a file and returns its path for the call. The outputs are
// preset before the call, so that a value left alone can be told from one that was read. The
// code-page catalogue is set up once, before the first test.
class OTFDetails : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestCatalogue(); }

    CString Write(const std::string& name, const std::string& content)
    {
        const std::string path = TestFolder() + "/" + name;
        // Binary mode keeps the line ends as the rows spell them. The temporary stream closes at
        // the end of this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return CString(path.c_str());
    }
};

TEST_F(OTFDetails, ReadsTheFileElementOfTheFirstFiveLines)
{
    // The two values are looked for separately, so they may come from different file elements, and
    // the first of each wins. A value runs to the next quote, which is why the row without a
    // closing quote yields "IT cs=" and still finds utf-8.
    struct Case {
        const char* name;
        std::string content;
        std::string language;
        long codePage;
    } cases[] = {
        {"both", "<?xml version=\"1.0\"?>\n<otf>\n<file lc=\"DE-CH\" cs=\"shift_jis\">\n", "DE-CH", 932},
        {"unknown charset", "<file cs=\"x-nothing\" lc=\"FR\">\n", "FR", 1252},
        {"two lines", "<file lc=\"JA\">\n<file x=\"1\">\n<file cs=\"utf-8\">\n", "JA", 65001},
        {"first wins", "<file lc=\"JA\" cs=\"utf-8\">\n<file lc=\"DE\" cs=\"shift_jis\">\n", "JA", 65001},
        {"fifth line", "1\n2\n3\n4\n<file lc=\"IT\">\n", "IT", -1},
        {"sixth line", "1\n2\n3\n4\n5\n<file lc=\"IT\" cs=\"utf-8\">\n", "old", -1},
        {"no closing quote", "<file lc=\"IT cs=\"utf-8\">\n", "IT cs=", 65001},
        {"open quote only", "<file lc=\"IT\n", "old", -1},
        {"not the file element", "<otf lc=\"IT\" cs=\"utf-8\">\n", "old", -1},
        {"crlf lines", "<otf>\r\n<file lc=\"EN-US\" cs=\"windows-1252\">\r\n", "EN-US", 1252},
    };
    for (const Case& c : cases) {
        CString path = Write(std::string(c.name) + ".otf", c.content);
        CString language("old");
        long codePage = -1;
        GetOTFDetails(path, language, codePage);
        EXPECT_EQ(c.language, std::string(static_cast<const char*>(language))) << c.name;
        EXPECT_EQ(c.codePage, codePage) << c.name;
    }
}

TEST_F(OTFDetails, AMissingFileChangesNothing)
{
    CString path((TestFolder() + "/missing.otf").c_str());
    CString language("old");
    long codePage = 7;
    GetOTFDetails(path, language, codePage);
    EXPECT_STREQ("old", language);
    EXPECT_EQ(7, codePage);
}

} // namespace
