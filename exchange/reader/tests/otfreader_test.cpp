// The OpenTag reader: snippets of a file and the items they give, the
// header values, and the error texts.
#include <gtest/gtest.h>

#include <memory>

#include "otftest.h"
#include "textcore/ustring.h"

namespace {

// The texts are compared as prefixes, so the line, offset and token that follow need not be
// repeated in each case.
const char kLexPrefix[] = "SSLex0105e: Invalid token";
const char kSyntax[] = "SSYacc0105e: Error token failed, no valid token";
const char kEof[] = "SSYacc0106e: Error token failed, eof";

// An expected item is a hexadecimal flag word, three decimal numbers and the text. In the flags,
// 0x80000000 marks a closing tag: "<p>" has 00000008 and "</p>" has 80000008. 0x40000000 appears
// on tags that stand alone, such as "<x id=\"3\"/>".
struct SnippetCase {
    const char* name;
    const char* input;
    std::vector<std::string> items;
    const char* error; // prefix of the error text, "" for none
};

class SnippetTest : public testing::TestWithParam<SnippetCase> {};

TEST_P(SnippetTest, GivesItems)
{
    const SnippetCase& c = GetParam();
    const ParsedSnippet parsed = ParseSnippet(c.input);
    // The items are compared in error cases too, which pins down that whatever was read before the
    // error stays in the list. ItemsBeforeErrorStay, for example, expects the paragraph and its
    // "A".
    EXPECT_EQ(parsed.items, c.items);
    EXPECT_EQ(parsed.error.substr(0, std::string(c.error).size()), c.error) << parsed.error;
    // An empty prefix matches every text, so a case that expects no error needs this exact
    // comparison as well.
    if (c.error[0] == 0) {
        EXPECT_EQ(parsed.error, "");
    }
}

// The item that "<p id=\"1\">" gives. Its first number is the paragraph id, which the text and
// tags after it carry on.
const std::string P1 = "00000008 1 0 0 <p id=\"1\">";

// Names must be unique and usable in an identifier, because the last argument makes test names of
// them. In ReferenceBeyondBmpIsSurrogatePair, 65601 - 65536 = 65 = 0x41, so the high surrogate is
// D800 and the low one DC00 + 0x41 = DC41. In NoColourPassesToNextElement the mrk adds 0x10000000
// to the first x after it, giving 50000010, and the second x is back at 40000010. In
// GenericTagPairs the first "</g>" takes the number 7 of the outer g, and the two left over become
// single tags with 40000000.
INSTANTIATE_TEST_SUITE_P(
    Reader, SnippetTest,
    testing::Values(
        SnippetCase{"Paragraph", "<p id=\"1\">Hi</p>",
                    {P1, "00000020 1 0 0 Hi", "80000008 1 0 0 </p>"}, ""},
        SnippetCase{"SpacesRebuilt", "<p  id=\"1\"\n>x", {P1, "00000020 1 0 0 x"}, ""},
        SnippetCase{"SpaceBeforeGtDropped", "<p >", {"00000008 0 0 0 <p>"}, ""},
        SnippetCase{"HeaderBlanksDropped", "  \n<p id=\"1\">", {P1}, ""},
        SnippetCase{"UpperCasePIsOther", "<P id=\"1\">", {"00800000 0 0 0 <P id=\"1\">"}, ""},
        SnippetCase{"FilesIsOther", "<files>", {"00800000 0 0 0 <files>"}, ""},
        SnippetCase{"OtherWithBareName", "<abc def x='1'/>", {"40800000 0 0 0 <abc def x='1'/>"}, ""},
        SnippetCase{"OtherClosing", "</x>", {"80800000 0 0 0 </x>"}, ""},
        SnippetCase{"XWithoutSpaceIsEmptyOther", "<x/>", {"40800000 0 0 0 <x/>"}, ""},
        SnippetCase{"XWithSpaceIsSyntaxError", "<x />", {}, kSyntax},
        SnippetCase{"Placeholder", "<p id=\"2\"><x id=\"3\"/>",
                    {"00000008 2 0 0 <p id=\"2\">", "40000010 2 3 0 <x id=\"3\"/>"}, ""},
        SnippetCase{"LineBreakStartsText", "<p id=\"1\"><x type=\"lb\"/>A",
                    {P1, "00000020 1 0 0 \\u2028A"}, ""},
        SnippetCase{"PageBreak", "<p id=\"1\"><x type=\"pb\" id=\"4\"/>",
                    {P1, "42000000 1 0 0 <x type=\"pb\" id=\"4\"/>"}, ""},
        SnippetCase{"Cp1252Reference", "<p id=\"1\">&#150;", {P1, "00000020 1 0 0 \\u2013"}, ""},
        SnippetCase{"HexReference", "<p id=\"1\">&#x263A;", {P1, "00000020 1 0 0 \\u263A"}, ""},
        SnippetCase{"ReferenceBeyondBmpIsSurrogatePair", "<p id=\"1\">&#65601;",
                    {P1, "00000020 1 0 0 \\uD800\\uDC41"}, ""},
        SnippetCase{"ReferenceZeroRejected", "<p id=\"1\">&#0;", {P1}, kLexPrefix},
        SnippetCase{"ReferenceToSurrogateRejected", "<p id=\"1\">&#xD800;", {P1}, kLexPrefix},
        SnippetCase{"ReferenceKeptInHeader", "&#65;", {"00000020 0 0 0 A"}, ""},
        SnippetCase{"Entities", "<p id=\"1\">&amp;&lt;&gt;&quot;&euro;&nbsp;&yuml;",
                    {P1, "00000020 1 0 0 &<>\"\\u20AC\\u00A0\\u00FF"}, ""},
        SnippetCase{"UnknownEntityKeepsText", "<p id=\"1\">&Euro;&apos;", {P1, "00000020 1 0 0 &Euro;&apos;"}, ""},
        SnippetCase{"LoneAmpersandKeepsText", "<p id=\"1\">AT&T &x", {P1, "00000020 1 0 0 AT&T &x"}, ""},
        SnippetCase{"CommentEndsAtFirstGt", "<p id=\"1\"><!-- a > b -->", {P1, "00000020 1 0 0  b -->"}, ""},
        SnippetCase{"BoldInsideBoldAddsNothing",
                    "<p id=\"1\"><g type=\"bold\">a<g id=\"2\" type=\"bold\">b</g>c</g><g type=\"bold\">d</g>",
                    {P1, "00000400 1 1 0 <g type=\"bold\">", "00000020 1 0 0 abc", "80000400 1 1 0 </g>",
                     "00000400 1 2 0 <g type=\"bold\">", "00000020 1 0 0 d", "80000400 1 2 0 </g>"},
                    ""},
        SnippetCase{"GenericTagPairs", "<p id=\"1\"><g id=\"7\" type=\"x\"><g>a</g></g></g>",
                    {P1, "00000100 1 7 0 <g id=\"7\" type=\"x\">", "00000100 1 0 0 <g>",
                     "00000020 1 0 0 a", "80000100 1 7 0 </g>", "40000000 1 0 0 </g>", "40000000 1 0 0 </g>"},
                    ""},
        SnippetCase{"FootnoteParagraphAndReference",
                    "<p id=\"1\"><rf type=\"fn\" rid=\"4\"/></p><p id=\"9\" type=\"fn\" rid=\"4\">n</p>",
                    {P1, "40040000 1 4 0 <rf type=\"fn\" rid=\"4\"/>", "80000008 1 0 0 </p>",
                     "00010000 9 4 0 <p id=\"9\" type=\"fn\" rid=\"4\">", "00000020 9 0 0 n",
                     "80010000 9 4 0 </p>"},
                    ""},
        SnippetCase{"GroupsAndIndex",
                    "<p id=\"1\"><grp rid=\"5\">x</grp><grp type=\"tables\" rid=\"6\"><ix rid=\"8\"/><ixd rid=\"8\">i</ixd>",
                    {P1, "00000200 1 5 0 <grp rid=\"5\">", "00000020 1 0 0 x", "80000200 1 5 0 </grp>",
                     "00000200 1 0 0 <grp type=\"tables\" rid=\"6\">", "40100000 1 8 0 <ix rid=\"8\"/>",
                     "00080000 1 8 0 <ixd rid=\"8\">", "00000020 1 0 0 i", "80080000 1 8 0 </ixd>"},
                    ""},
        SnippetCase{"SentenceAndMarker", "<p id=\"1\"><s><mrk type=\"a\">t</mrk></s>",
                    {P1, "01000000 1 0 0 <s>", "00000020 1 0 0 t", "81000000 1 0 0 </s>"}, ""},
        SnippetCase{"NoColourPassesToNextElement",
                    "<p id=\"1\"><mrk x=\"highlight=&quot;nocolour&quot;\">a</mrk><x id=\"1\"/><x id=\"2\"/>",
                    {P1, "00000020 1 0 0 a", "50000010 1 1 0 <x id=\"1\"/>", "40000010 1 2 0 <x id=\"2\"/>"},
                    ""},
        SnippetCase{"SingleQuotedIdIgnored", "<p id='5'>t", {"00000008 0 0 0 <p id='5'>", "00000020 0 0 0 t"}, ""},
        SnippetCase{"ParagraphWithoutAttributesKeepsText", "<p>a</p>b<p id=\"1\">c",
                    {"00000008 0 0 0 <p>", "00000020 0 0 0 a", "80000008 0 0 0 </p>", "00000020 0 0 0 b", P1,
                     "00000020 1 0 0 c"},
                    ""},
        SnippetCase{"EmptyValue", "<p id=\"\">", {}, kLexPrefix},
        SnippetCase{"ValueWithGt", "<p id=\"a>b\">", {}, kLexPrefix},
        SnippetCase{"SlashEndingOfP", "<p id=\"1\"/>", {}, kLexPrefix},
        SnippetCase{"RfNeedsSlash", "<rf rid=\"1\">", {}, kLexPrefix},
        SnippetCase{"AttributeWithoutValue", "<p id>", {}, kSyntax},
        SnippetCase{"CloseWithSpace", "</p >", {}, kLexPrefix},
        SnippetCase{"EndOfFileInTag", "<p id=\"1\"", {}, kEof},
        SnippetCase{"EmptyFile", "", {}, kEof},
        SnippetCase{"OnlyComment", "<!-- c -->", {}, kEof},
        SnippetCase{"ItemsBeforeErrorStay", "<p id=\"1\">A<x />", {P1, "00000020 1 0 0 A"}, kSyntax},
        SnippetCase{"DeclarationNeedsQuestionMark", "<?xml version=\"1.0\">", {}, kLexPrefix}),
    [](const testing::TestParamInfo<SnippetCase>& info) { return std::string(info.param.name); });

TEST(OtfReader, InvalidTokenNamesLineAndOffset)
{
    const ParsedSnippet parsed = ParseSnippet("<p id=\"1\">\nab<%z");
    EXPECT_EQ(parsed.error, "SSLex0105e: Invalid token, Line 2, Offset 2, <%");
}

TEST(OtfReader, MissingFileNamesThePath)
{
    CList<CSegment, CSegment&> list;
    COTFParser parser("/nonexistent/a.otf", &list);
    try {
        parser.parse();
        FAIL();
    } catch (const SSException& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The system's error number after the last comma is left open because it depends on
        // the platform.
        EXPECT_EQ(std::string(e.GetText()).rfind("SSLex0101e: Error opening file, /nonexistent/a.otf, ", 0), 0u);
    }
}

// The paragraph holds U+00E9 as its two UTF-8 bytes. The blank before "?>" is there on purpose:
// the expected item lacks it, since tags are put together again from their attributes.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                       "<opentag version=\"1.2\">\n"
                       "<file lc=\"DE-DE\" datatype=\"RTF\" original=\"a.rtf\" ts=\"a.skl\" tool=\"T\">\n"
                       "<p id=\"1\">\xc3\xa9</p>\n</file>\n</opentag>\n";

TEST(OtfReader, HeaderValues)
{
    COTFParser* raw = nullptr;
    const ParsedSnippet parsed = ParseSnippet(kHeader, &raw);
    // The parser handed out through raw belongs to the test from here on, and the unique_ptr frees
    // it even when an ASSERT leaves early.
    std::unique_ptr<COTFParser> parser(raw);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(std::string(parser->m_strLangCode), "DE");
    EXPECT_EQ(std::string(parser->m_strDataType), "RTF");
    EXPECT_EQ(std::string(parser->m_strOriginal), "a.rtf");
    EXPECT_EQ(std::string(parser->m_strToolData), "a.skl");
    EXPECT_EQ(parser->m_nCodePage, 65001u);
    // The major version is in the high 16 bits and the minor one in the low 16 bits, so "1.2" is
    // 0x10002.
    EXPECT_EQ(parser->m_dwVersion, 0x10002u);
    EXPECT_EQ(g_mbcp, 65001u);
    // The line feeds between the header tags give no items, while those after "</p>" do and still
    // carry paragraph 1. The closing tags of file and opentag have 0 there.
    const std::vector<std::string> expected = {
        "40000001 0 0 0 <?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "00000002 0 0 0 <opentag version=\"1.2\">",
        "00000004 0 0 0 <file lc=\"DE-DE\" datatype=\"RTF\" original=\"a.rtf\" ts=\"a.skl\" tool=\"T\">",
        P1,
        "00000020 1 0 0 \\u00E9",
        "80000008 1 0 0 </p>",
        "00000020 1 0 0 \n",
        "80000004 0 0 0 </file>",
        "00000020 1 0 0 \n",
        "80000002 0 0 0 </opentag>",
        "00000020 1 0 0 \n",
    };
    // The line feeds after </p> stay text of the paragraph; the segment
    // builder removes them.
    std::vector<std::string> shown;
    for (std::string s : parsed.items) {
        for (size_t i; (i = s.find("\\u000A")) != std::string::npos;)
            s.replace(i, 6, "\n");
        shown.push_back(s);
    }
    EXPECT_EQ(shown, expected);
}

// A code whose two halves are equal is cut to the first, as in "DE-DE" and "FR-FR". "de-DE" stays
// whole because the comparison minds the case, "EN-US" because the halves differ, and "NO-NO" is
// kept although they are equal.
TEST(OtfReader, LanguageCodes)
{
    const struct {
        const char* lc;
        const char* stored;
    } cases[] = {{"DE-DE", "DE"}, {"de-DE", "de-DE"}, {"NO-NO", "NO-NO"}, {"EN-US", "EN-US"}, {"FR-FR", "FR"}};
    for (const auto& c : cases) {
        COTFParser* raw = nullptr;
        // The start tag alone is enough, because the header values are taken while the attributes
        // are read.
        ParseSnippet(std::string("<file lc=\"") + c.lc + "\">", &raw);
        std::unique_ptr<COTFParser> parser(raw);
        EXPECT_EQ(std::string(parser->m_strLangCode), c.stored) << c.lc;
    }
}

// The cs attribute of file counts when no version was given or the version is 1.1, but not for
// 1.2, which leaves 0. An encoding in the XML declaration wins over it: utf-8 gives 65001 despite
// windows-1252 in the file tag. An unknown charset name leaves 0 and is not an error.
TEST(OtfReader, CharsetFromFileOnlyForOldVersionsWithoutDeclaration)
{
    const struct {
        const char* input;
        UINT codePage;
    } cases[] = {
        {"<file cs=\"windows-1252\">", 1252},
        {"<opentag version=\"1.2\"><file cs=\"windows-1252\">", 0},
        {"<opentag version=\"1.1\"><file cs=\"windows-1252\">", 1252},
        {"<?xml encoding=\"utf-8\"?><file cs=\"windows-1252\">", 65001},
        {"<file>", 0},
        {"<file cs=\"no-such-charset\">", 0},
    };
    for (const auto& c : cases) {
        COTFParser* raw = nullptr;
        const ParsedSnippet parsed = ParseSnippet(c.input, &raw);
        std::unique_ptr<COTFParser> parser(raw);
        EXPECT_EQ(parsed.error, "") << c.input;
        EXPECT_EQ(parser->m_nCodePage, c.codePage) << c.input;
    }
}

// The single byte E9 is U+00E9 in windows-1252, the same character that HeaderValues gets from two
// UTF-8 bytes. The charset has to be set by the file tag before the text is reached.
TEST(OtfReader, FileTextDecodedInItsCharset)
{
    const ParsedSnippet parsed = ParseSnippet("<file cs=\"windows-1252\"><p id=\"1\">\xe9</p>");
    // Items 0 and 1 are the file and p tags. The ASSERT stops the test before index 2 would be
    // read from a shorter list.
    ASSERT_GE(parsed.items.size(), 3u);
    EXPECT_EQ(parsed.items[2], "00000020 1 0 0 \\u00E9");
}

TEST(OtfReader, Workbench)
{
    COTFParser* raw = nullptr;
    // The quotes inside ts are written as &quot; because a plain one would end the value.
    ParseSnippet("<p id=\"1\"><x id=\"1\" ts=\"T4WIN=&quot;Source&quot;\"/>", &raw);
    std::unique_ptr<COTFParser> parser(raw);
    EXPECT_EQ(parser->m_bT4Win, 1);
}

TEST(OtfReader, FrameList)
{
    COTFParser* raw = nullptr;
    ParseSnippet("<p id=\"1\"><rf type=\"frametextrect\" rid=\"3\" id=\"7\"/>", &raw);
    std::unique_ptr<COTFParser> parser(raw);
    ASSERT_EQ(parser->m_frames.size(), 1u);
    // One entry packs both attributes: id 7 in the high 16 bits and rid 3 in the low 16 bits.
    EXPECT_EQ(parser->m_frames[0], 0x00070003u);
}

} // namespace
