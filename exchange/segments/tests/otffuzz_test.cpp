// The reader and the segment builder under mutated input: no crash, no
// hang, and every failure an SSException.
#include <gtest/gtest.h>

#include <random>

#include "exchange/otfsplitter.h"
#include "exchange/otfwriter.h"
#include "otfdoc.h"
#include "otftest.h"
#include "textcore/consistency.h"

namespace {

// Hands the builder cut lists that need not fit the text, so the code that applies cuts meets
// positions outside the text, repeated and out of order.
class RandomSplitter : public COTFSplitter {
public:
    // The generator is the test's own, taken by reference: cuts, pieces and edits all draw from
    // one sequence, and it must outlive the splitter.
    explicit RandomSplitter(std::mt19937& rng) : m_rng(rng) {}
    LONG SplitText(CUString& text, const CString&, const CString&, UINT, std::vector<LONG>& cuts) override
    {
        cuts.clear();
        const int n = static_cast<int>(m_rng() % 4);
        LONG at = 0;
        for (int i = 0; i < n; ++i) {
            // Each step is between -1 and the text length plus 0, so positions can repeat or step
            // back. With a length of 10, three steps range from -3 in total to 30.
            at += static_cast<LONG>(m_rng() % (text.GetLength() + 2)) - 1;
            cuts.push_back(at);
        }
        return n;
    }

private:
    std::mt19937& m_rng;
};

// Pieces are drawn independently, so tags cross, ends come without starts and references point at
// ids that may not be there.
const char* const kPieces[] = {
    "<p id=\"1\">", "<p id=\"2\" type=\"fn\" rid=\"1\">", "<p type=\"textrectout\" rid=\"3\">",
    "<p type=\"textrectid\" rid=\"3\">", "</p>", "<p>", "<g type=\"bold\">", "<g id=\"4\" type=\"jump\">",
    "<g>", "</g>", "<rf type=\"fn\" rid=\"1\"/>", "<rf type=\"aframe\" rid=\"3\"/>",
    "<rf type=\"frametextrect\" rid=\"3\" id=\"3\"/>", "<rf type=\"table\" rid=\"5\"/>", "<grp rid=\"5\">", "</grp>",
    "<ix rid=\"6\"/>", "<ixd rid=\"6\">", "</ixd>", "<x id=\"1\"/>", "<x type=\"lb\"/>", "<x type=\"pb\"/>", "<s>",
    "</s>", "&#150;", "&#x1F600;", "&amp;", "&", "1. ", "\xc2\xb7 ", "  ", "Text. ", "K", "$",
    "<x id=\"2\" ts=\"title=&quot;CROSS REFERENCE:&quot;\"/>", "<mrk ts=\"nocolour\">", "</mrk>", "\n", "<!-- c -->",
    "<unknown a='1'/>", "</unknown>",
};

TEST(OtfFuzz, ReaderAndBuilderSurviveMutatedFiles)
{
    g_bCheckReporting = FALSE;
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(1234);
    SetOTFSplitterFactory([&rng] { return std::make_unique<RandomSplitter>(rng); });
    const char* const types[] = {"RTF", "MIF", "HTML"};
    const std::string path = TestPath("fuzz.otf");
    for (int round = 0; round < 450; ++round) {
        // The prolog and the opening tags start out well formed, so the reader gets as far as the
        // pieces; no piece closes the file or opentag element.
        std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><opentag version=\"1.2\"><file lc=\"EN-US\" datatype=\"")
                            + types[round % 3] + "\">";
        const int pieces = 5 + static_cast<int>(rng() % 40);
        for (int i = 0; i < pieces; ++i)
            bytes += kPieces[rng() % std::size(kPieces)];
        // Zero to three bytes are overwritten. With zero, the disorder comes from the piece order
        // alone.
        const int edits = static_cast<int>(rng() % 4);
        for (int i = 0; i < edits; ++i)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        WriteBytes(path, bytes);
        g_mbcp = 0;
        CList<CSegment, CSegment&> list;
        COTFParser parser(path.c_str(), &list);
        // SSException is the one permitted failure; another exception type escapes and fails the
        // test.
        try {
            parser.parse();
        } catch (const SSException&) {
        }
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
            ASSERT_GE(list.GetNext(pos).m_nSegNum, 0);
        // Steps of four against three data types still reach each type: rounds 0, 4 and 8 use
        // types 0, 1 and 2.
        if (round % 4 == 0) {
            // The writer over whatever the builder made, highlighting on.
            TestDoc doc;
            doc.dataType = types[round % 3];
            static_cast<CUndoSegList::CBaseList&>(doc.tran).AddTail(&list);
            doc.Data(3, 0, 100.0);
            CString error;
            EXPECT_TRUE(DoFileSaveTran(doc.view, TestPath("fuzz-out.otf").c_str(), 6, 4, 2, 5, error));
        }
    }
    // The factory's lambda refers to the local generator, so it has to be removed before the test
    // returns.
    SetOTFSplitterFactory({});
    g_bCheckReporting = TRUE;
    g_mbcp = 0;
}

} // namespace
