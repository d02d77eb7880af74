// Segment building over parsed OpenTag: sentences cut by a fake
// segmentation component, numbering hidden, relocated footnotes, merged and
// enclosing tags, and the component's errors.
#include <gtest/gtest.h>

#include "exchange/otfsplitter.h"
#include "otftest.h"
#include "textcore/cmnsettings.h"
#include "textcore/consistency.h"

namespace {

// Returns fixed cuts for every paragraph and records the texts it saw.
class FakeSplitter : public COTFSplitter {
public:
    FakeSplitter(std::vector<LONG> cuts, LONG result, std::vector<std::string>* seen)
        : m_cuts(std::move(cuts)), m_result(result), m_seen(seen)
    {
    }
    LONG SplitText(CUString& text, const CString&, const CString&, UINT, std::vector<LONG>& cuts) override
    {
        // Recorded before the cuts are handed back, so a test can check the text that was sent as
        // well as whether the splitter was asked at all.
        if (m_seen != nullptr)
            m_seen->push_back(Shown(text));
        cuts = m_cuts;
        return m_result;
    }

private:
    std::vector<LONG> m_cuts;
    LONG m_result;
    std::vector<std::string>* m_seen;
};

// Tests describe a body in OpenTag, choose the cuts with UseCuts, and compare the items that Built
// returns. The factory is emptied before and after each test, because the one from UseCuts points
// to this fixture's seen list and must not outlive it.
class Build : public testing::Test {
protected:
    void SetUp() override
    {
        g_bCheckReporting = FALSE;
        SetOTFSplitterFactory({});
    }
    void TearDown() override
    {
        g_bCheckReporting = TRUE;
        SetOTFSplitterFactory({});
    }
    void UseCuts(std::vector<LONG> cuts, LONG result = 1)
    {
        // The cuts are captured by value, and a new splitter is made whenever one is asked for.
        // All of them write into the same seen list.
        SetOTFSplitterFactory([cuts, result, this] { return std::make_unique<FakeSplitter>(cuts, result, &seen); });
    }
    // Parses and builds; the items, or the error text.
    std::vector<std::string> Built(const std::string& body, const char* dataType = "RTF")
    {
        // Allows several calls to Built in one test. What seen recorded is not cleared between
        // them.
        list.RemoveAll();
        const std::string file = std::string("<file datatype=\"") + dataType + "\">\n" + body;
        COTFParser* raw = nullptr;
        const ParsedSnippet parsed = ParseSnippet(file, &raw, &list);
        parser.reset(raw);
        EXPECT_EQ(parsed.error, "");
        error.clear();
        try {
            // An SSException ends up in error and the items built so far are still returned, so
            // error tests read the member and ignore the result.
            parser->BuildSegments();
        } catch (const SSException& e) {
            error = static_cast<const char*>(e.GetText());
        }
        // An item reads as flags in hex, paragraph, tag id, segment number and text. "00000020 2 0
        // 2 Three." is text of paragraph 2 without a tag id, in segment 2.
        std::vector<std::string> items = Describe(list);
        items.erase(items.begin()); // the <file> item
        return items;
    }
    CList<CSegment, CSegment&> list;
    std::unique_ptr<COTFParser> parser;
    std::vector<std::string> seen;
    std::string error;
};

TEST_F(Build, WithoutComponentEachParagraphIsOneSegment)
{
    // SetUp leaves the factory empty, so CreateOTFSplitter tries the component itself. The whole
    // paragraph stays one segment when that cannot be created.
    const auto items = Built("<p id=\"1\">One. Two.</p>\n<p id=\"2\">Three.</p>\n");
    EXPECT_EQ(items, (std::vector<std::string>{
                         "00000008 1 0 1 <p id=\"1\">", "00000020 1 0 1 One. Two.", "80000008 1 0 1 </p>",
                         "00000008 2 0 2 <p id=\"2\">", "00000020 2 0 2 Three.", "80000008 2 0 2 </p>"}));
    EXPECT_EQ(parser->m_nSegments, 2);
}

TEST_F(Build, NumberingAndBlanksAtSegmentEdgesHidden)
{
    // "1. Press OK. " is 13 characters long, so the cut falls right before "2. Close.". The blank
    // at the end of the first segment and both labels are split off as items of their own and
    // hidden.
    UseCuts({13});
    const auto items = Built("<p id=\"1\">1. Press OK. 2. Close.</p>");
    EXPECT_EQ(seen, std::vector<std::string>{"1. Press OK. 2. Close."});
    // Tags and hidden labels in front of a segment's text belong to it.
    EXPECT_EQ(items, (std::vector<std::string>{"00000008 1 0 1 <p id=\"1\">", "20000020 1 0 1 1. ",
                                               "00000020 1 0 1 Press OK.", "20000020 1 0 1  ",
                                               "20000020 1 0 2 2. ", "00000020 1 0 2 Close.",
                                               "80000008 1 0 2 </p>"}));
}

TEST_F(Build, FootnoteMovesBehindItsParagraph)
{
    const auto items = Built("<p id=\"5\" type=\"fn\" rid=\"1\">Note.</p><p id=\"1\">See<rf type=\"fn\" rid=\"1\"/> here.</p>");
    // A marker without text, 60030000, stays where the footnote stood. The footnote comes after
    // the </p> of paragraph 1, and its text has a segment number of its own.
    EXPECT_EQ(items, (std::vector<std::string>{
                         "60030000 5 1 0 ",
                         "00000008 1 0 1 <p id=\"1\">", "00000020 1 0 1 See", "40040000 1 1 1 <rf type=\"fn\" rid=\"1\"/>",
                         "00000020 1 0 1  here.", "80000008 1 0 1 </p>",
                         "20210000 5 1 1 <p id=\"5\" type=\"fn\" rid=\"1\">", "00200020 5 0 2 Note.",
                         "A0210000 5 1 2 </p>"}));
}

TEST_F(Build, GenericOpenedAndClosedBecomesEmptyTag)
{
    const auto items = Built("<p id=\"1\">A<g id=\"3\" type=\"x\"></g>B</p>");
    // Items 0 and 1 are the paragraph tag and "A". The pair has become one item that keeps tag id
    // 3 and holds both tag texts.
    EXPECT_EQ(items[2], "40000000 1 3 1 <g id=\"3\" type=\"x\"></g>");
}

TEST_F(Build, BoldAroundWholeSegmentHiddenButNotInside)
{
    // The first digit shows the hiding: 0 becomes 2 on the opening and 8 becomes A on the closing.
    // In the second call " not" follows in the same segment, so both tags stay visible.
    const auto whole = Built("<p id=\"1\"><g type=\"bold\">All</g></p>");
    EXPECT_EQ(whole[1].substr(0, 8), "20000400");
    EXPECT_EQ(whole[3].substr(0, 8), "A0000400");
    const auto inside = Built("<p id=\"1\"><g type=\"bold\">Half</g> not</p>");
    EXPECT_EQ(inside[1].substr(0, 8), "00000400");
    EXPECT_EQ(inside[3].substr(0, 8), "80000400");
}

TEST_F(Build, EncodedGenericsCountInCuts)
{
    WriteCmnSettingsInt("DebugEncodeGenerics", 1);
    // With encoding on, a tag takes one position in the text: "Ab" is 2, the opening 3 and "c" 4.
    UseCuts({4});
    const auto items = Built("<p id=\"1\">Ab<g id=\"1\" type=\"x\">c</g>d. Ef.</p>");
    // The setting is not part of the fixture, so it is put back at once to keep other tests
    // unaffected.
    WriteCmnSettingsInt("DebugEncodeGenerics", 0);
    EXPECT_EQ(seen, std::vector<std::string>{"Ab\\uFFFCc\\uFFFCd. Ef."});
    // The cut after "Ab", the tag and "c" splits nothing inside a text item.
    EXPECT_NE(std::find(items.begin(), items.end(), "00000020 1 0 2 d. Ef."), items.end());
}

TEST_F(Build, WorkbenchFilesAreNotCut)
{
    // The cut would fall inside "Ab cd.", but the T4WIN value in the ts attribute keeps the
    // splitter from being asked, which the empty seen list shows.
    UseCuts({2});
    Built("<p id=\"1\" ts=\"T4WIN=&quot;Tran&quot;\">Ab cd.</p>");
    EXPECT_TRUE(seen.empty());
}

TEST_F(Build, ComponentErrors)
{
    // A negative result from the splitter reaches the caller as an SSException with a text for
    // that number.
    const struct {
        LONG result;
        const char* text;
    } cases[] = {{-1, "Segmentation Error: unable to load segmentation rules file"},
                 {-2, "Segmentation Error: language not supported by active rules"}};
    for (const auto& c : cases) {
        UseCuts({}, c.result);
        Built("<p id=\"1\">Text.</p>");
        EXPECT_EQ(error, c.text);
    }
}

TEST_F(Build, EmptyParagraphHidden)
{
    const auto items = Built("<p id=\"1\"> </p><p id=\"2\">Text</p>");
    // Both tags of the blank paragraph are hidden, and it uses up no segment number: the text of
    // paragraph 2 is in segment 1.
    EXPECT_EQ(items[0].substr(0, 8), "20000008");
    EXPECT_EQ(items[2].substr(0, 8), "A0000008");
    EXPECT_EQ(items[4], "00000020 2 0 1 Text");
}

} // namespace

namespace {

class Numbering : public Build, public testing::WithParamInterface<std::pair<const char*, std::vector<std::string>>> {};

// The visible and hidden texts of a one-paragraph file.
std::vector<std::string> Texts(const std::vector<std::string>& items)
{
    std::vector<std::string> texts;
    for (const std::string& item : items)
        if (item.compare(1, 7, "0000020") == 0)
            texts.push_back(item.substr(0, 1) + ":" + item.substr(item.find(' ', item.find(' ', item.find(' ', 9) + 1) + 1) + 1));
    return texts;
}

TEST_P(Numbering, LabelsAndBulletsHidden)
{
    const auto& [text, expected] = GetParam();
    EXPECT_EQ(Texts(Built(std::string("<p id=\"1\">") + text + "</p>")), expected) << text;
}

// A prefix of 2 marks hidden text, 0 visible text. A single number with a full stop, a bullet with
// its tab and leading blanks are split off. "1.2.", "10.5", "1.23." and a bare "1" stay part of
// the sentence.
INSTANTIATE_TEST_SUITE_P(
    Build, Numbering,
    testing::Values(std::make_pair("1. Go", std::vector<std::string>{"2:1. ", "0:Go"}),
                    std::make_pair("&#183;\tItem", std::vector<std::string>{"2:\\u00B7\\u0009", "0:Item"}),
                    std::make_pair("  Two", std::vector<std::string>{"2:  ", "0:Two"}),
                    std::make_pair("1.2. Go", std::vector<std::string>{"0:1.2. Go"}),
                    std::make_pair("10.5 Go", std::vector<std::string>{"0:10.5 Go"}),
                    std::make_pair("1 Go", std::vector<std::string>{"0:1 Go"}),
                    std::make_pair("1.23. Go", std::vector<std::string>{"0:1.23. Go"})));

TEST_F(Build, HelpFootnoteMarks)
{
    // A custom mark first: split off, and its footnote's text hidden; then
    // a K footnote whose keywords become a sentence of their own.
    const auto items = Built("<p id=\"1\">See<rf type=\"fn\" rid=\"1\"/> it.</p>"
                             "<p id=\"2\" type=\"fn\" rid=\"1\">* custom</p>"
                             "<p id=\"3\">More<rf type=\"fn\" rid=\"2\"/> text.</p>"
                             "<p id=\"4\" type=\"fn\" rid=\"2\"><g id=\"5\" type=\"x\">K</g> keyword</p>");
    // The parser is expected to recognise a help file from this input, on which the hiding of the
    // custom footnote depends.
    EXPECT_EQ(parser->m_bHelpFile, 1);
    auto has = [&](const std::string& flags, const std::string& text) {
        return std::any_of(items.begin(), items.end(), [&](const std::string& s) {
            // Compares the flags without their first digit, which holds the hidden and closing
            // bits, and then the end of the item. The blank at the start of a searched text is the
            // separator, so " *" means a text that is exactly "*".
            return s.compare(1, 7, flags, 1, 7) == 0 && s.size() >= text.size()
                   && s.compare(s.size() - text.size(), text.size(), text) == 0;
        });
    };
    EXPECT_TRUE(has("21200000", " <s>")) << testing::PrintToString(items);
    EXPECT_TRUE(has("A1200000", " </s>"));
    EXPECT_TRUE(has("20200020", " *"));
    EXPECT_TRUE(has("20200020", "  custom"));
    EXPECT_TRUE(has("00200020", " keyword"));
}

TEST_F(Build, MifTextRectangleFollowsItsAnchor)
{
    // The rectangle stands first in the file and shares rid 7 with paragraph 3, so it has to move
    // behind that paragraph and in front of "After.".
    const auto items = Built("<p id=\"1\" type=\"textrectout\" rid=\"7\">Inside.</p>"
                             "<p id=\"2\">Body.</p>"
                             "<p id=\"3\" type=\"textrectid\" rid=\"7\">Anchor.</p>"
                             "<p id=\"4\">After.</p>",
                             "MIF");
    std::vector<std::string> texts;
    // Keeps visible items without a tag id whose line contains a full stop, which leaves the four
    // texts. Each is a single word, so the part after the last blank is the whole text.
    for (const std::string& item : items)
        if (item.rfind("00", 0) == 0 && item.find(" 0 ") != std::string::npos && item.find('.') != std::string::npos)
            texts.push_back(item.substr(item.rfind(' ') + 1));
    EXPECT_EQ(texts, (std::vector<std::string>{"Body.", "Anchor.", "Inside.", "After."})) << testing::PrintToString(items);
}

} // namespace

namespace {

TEST_F(Build, NeighbourTagsMerged)
{
    // A placeholder right after a paragraph start joins it.
    const auto joined = Built("<p id=\"1\"><x id=\"1\"/>Text</p>");
    // The joined item keeps the paragraph's flags and simply gains the placeholder's text.
    EXPECT_EQ(joined[0], "00000008 1 0 1 <p id=\"1\"><x id=\"1\"/>");
    // A popup target written after its hot text moves into the hot text's tag.
    const auto popup = Built("<p id=\"1\">A <g type=\"underlined\">hot</g><x id=\"2\" ts=\"pop1\"/> b.</p>");
    EXPECT_NE(std::find_if(popup.begin(), popup.end(),
                           [](const std::string& s) {
                               return s.find("<g type=\"underlined\" ts=\"title=&quot;POPUP:&quot; pop1\">") != std::string::npos;
                           }),
              popup.end())
        << testing::PrintToString(popup);
    // What is left of the placeholder, now without its ts attribute, is attached to the closing
    // tag of the hot text.
    EXPECT_NE(std::find_if(popup.begin(), popup.end(),
                           [](const std::string& s) { return s.find("</g><x id=\"2\"/>") != std::string::npos; }),
              popup.end());
}

TEST_F(Build, EmptyTagBeforeParagraphEndJoinsItAndTheBlankIsHidden)
{
    const auto items = Built("<p id=\"1\">Text <x id=\"1\"/></p>");
    // The joined item has the flags of the paragraph end, 80000008, so the blank before it now
    // stands at the segment's edge and is split from "Text".
    EXPECT_EQ(items, (std::vector<std::string>{"00000008 1 0 1 <p id=\"1\">", "00000020 1 0 1 Text",
                                               "20000020 1 0 1  ", "80000008 1 0 1 <x id=\"1\"/></p>"}));
}

TEST_F(Build, EmptyTagAtCutSegmentEndHidden)
{
    // The tag takes one position here: 5 characters of "One. " and the tag make 6, so the cut
    // falls before "Two.". The tag is expected hidden and counted in segment 2, the blank hidden
    // in segment 1.
    UseCuts({6});
    const auto items = Built("<p id=\"1\">One. <x id=\"1\"/>Two.</p>");
    EXPECT_EQ(items, (std::vector<std::string>{"00000008 1 0 1 <p id=\"1\">", "00000020 1 0 1 One.",
                                               "20000020 1 0 1  ", "60000010 1 1 2 <x id=\"1\"/>",
                                               "00000020 1 0 2 Two.", "80000008 1 0 2 </p>"}));
}

} // namespace
