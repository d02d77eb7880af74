// The tag consistency check: what it reports, when, and the hidden flags it
// evens out within pairs.
#include "textcore/consistency.h"

#include "afx/msgbox_capture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Feeds lists of text and tag segments to ConsistencyCheck, then looks at the message boxes it
// raised and the SEG_HIDDEN flags it changed in the list. Fill() turns the short Item rows into
// CSegments. The fixture's Check() sets the align mode, runs the check on its own list and returns
// the box texts; tests that need the flags afterwards keep a list and call ConsistencyCheck
// themselves. Align mode and reporting are globals that outlast a call, so the fixture sets both
// before and after each test.
typedef CList<CSegment, CSegment&> CSegmentList;

struct Item {
    LONG nSegNum;
    DWORD dwFlags;
    // 0 on the opening tag lets it pair by flags alone, whatever number the closing tag has.
    // Otherwise the numbers must agree: 1 against 2 is a fault.
    LONG nTagId;
    const char16_t* text;
};

constexpr DWORD B = SEG_BOLD;
constexpr DWORD I = SEG_ITALIC;
constexpr DWORD N = SEG_NUMBERED;
constexpr DWORD C = SEG_CLOSING;
constexpr DWORD H = SEG_HIDDEN;
constexpr DWORD T = SEG_TEXT;

void Fill(CSegmentList& list, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        CSegment seg;
        seg.m_nSegNum = item.nSegNum;
        seg.m_dwFlags = item.dwFlags;
        seg.m_nTagId = item.nTagId;
        seg.m_strText = item.text;
        list.AddTail(seg);
    }
}

std::vector<DWORD> FlagsOf(CSegmentList& list)
{
    std::vector<DWORD> flags;
    // GetNext returns the element at pos and moves pos on, to NULL after the last one, so the loop
    // has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        flags.push_back(list.GetNext(pos).m_dwFlags);
    return flags;
}

// The wording must equal the box text to the letter. The tag text goes in as 8-bit characters.
std::string Report(int nSegNum, const std::string& text)
{
    return "File Consistency Error: segment=" + std::to_string(nSegNum) + " format=\"" + text +
           "\"\nPlease contact Support\n\nDo you wish to continue checking for errors?";
}

class ConsistencyCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_bCheckAlignMode = TRUE;
        g_bCheckReporting = TRUE;
    }
    void TearDown() override
    {
        g_bCheckAlignMode = TRUE;
        g_bCheckReporting = TRUE;
    }

    // The texts of the boxes shown by one check of the items.
    std::vector<std::string> Check(const std::vector<Item>& items, int alignMode)
    {
        CSegmentList list;
        Fill(list, items);
        SetCheckAlignMode(alignMode);
        // Drops the boxes of an earlier Check in the same test. Answers already queued have to
        // survive this, since the test of the No button queues them before it calls Check.
        m_boxes.Clear();
        ConsistencyCheck(list);
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    CMessageBoxCapture m_boxes;
};

TEST_F(ConsistencyCheckTest, ReportsTheFirstFaultOnly)
{
    // With align mode off, a closing tag without an open one and a tag left open are faults too;
    // with it on, both pass. In the crossed row <i> is the innermost open tag when </b> arrives,
    // so </b> is reported and the later </i> is not. Of two tags left open, the one opened last is
    // named.
    struct Case {
        const char* name;
        std::vector<Item> items;
        int alignMode;
        // Holds at most one text, because the check ends at its first fault even if there are
        // more.
        std::vector<std::string> expected;
    } cases[] = {
        {"no tags", {{1, T, 0, u"plain"}, {2, T, 0, u"text"}}, TRUE, {}},
        {"sound pair", {{1, B, 0, u"<b>"}, {1, T, 0, u"x"}, {1, B | C, 0, u"</b>"}}, FALSE, {}},
        {"closing first, aligned", {{1, B | C, 0, u"</b>"}}, TRUE, {}},
        {"closing first", {{1, T, 0, u"x"}, {1, B | C, 0, u"</b>"}}, FALSE, {Report(1, "</b>")}},
        {"crossed",
         {{2, B, 0, u"<b>"}, {2, I, 0, u"<i>"}, {2, B | C, 0, u"</b>"}, {2, I | C, 0, u"</i>"}},
         TRUE,
         {Report(2, "</b>")}},
        {"numbers differ", {{3, N, 1, u"<1>"}, {3, N | C, 2, u"</2>"}}, TRUE, {Report(3, "</2>")}},
        {"number 0 pairs on flags", {{3, N, 0, u"<0>"}, {3, N | C, 2, u"</2>"}}, TRUE, {}},
        {"only colour differs", {{1, B | SEG_NOCOLOUR, 4, u"<b>"}, {1, B | C, 4, u"</b>"}}, TRUE, {}},
        {"unpaired kinds are passed over",
         {{1, SEG_STANDALONE | C, 0, u"<br/>"}, {1, SEG_MARK80 | C, 0, u"<m>"}, {1, SEG_PAGEBREAK | C, 0, u"<pb>"},
          {1, SEG_XMLDECL | C, 0, u"<?xml?>"}},
         FALSE,
         {}},
        {"two faults", {{1, B | C, 0, u"</b>"}, {2, I | C, 0, u"</i>"}}, FALSE, {Report(1, "</b>")}},
        {"pair across segments, aligned", {{1, B, 0, u"<b>"}, {2, B | C, 0, u"</b>"}}, TRUE, {}},
        {"pair across segments", {{1, B, 0, u"<b>"}, {2, B | C, 0, u"</b>"}}, FALSE, {}},
        {"left open, aligned", {{1, B, 0, u"<b>"}, {1, I, 0, u"<i>"}}, TRUE, {}},
        {"left open", {{1, B, 0, u"<b>"}, {1, I, 0, u"<i>"}}, FALSE, {Report(1, "<i>")}},
        {"left open after a fault", {{1, B, 0, u"<b>"}, {1, I | C, 0, u"</i>"}}, FALSE, {Report(1, "</i>")}},
        {"tag text in code page 1252", {{7, I | C, 0, u"</caf\u00e9 \u65e5>"}}, FALSE, {Report(7, "</caf\xe9 ?>")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Check(c.items, c.alignMode)) << c.name;
}

TEST_F(ConsistencyCheckTest, AsksWithYesAndNoButtonsOnly)
{
    // Align mode has to be off here, as a lone closing tag raises no box otherwise.
    Check({{1, B | C, 0, u"</b>"}}, FALSE);
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), m_boxes.Boxes()[0].type);
}

TEST_F(ConsistencyCheckTest, HidesBothTagsOfAPairWhenOneIsHidden)
{
    CSegmentList list;
    // One pair is hidden by its opening tag and the nested one by its closing tag, so the flag
    // must travel both ways. The numbered pair and the hidden plain text must stay as they are.
    Fill(list, {{1, B | H, 5, u"<b>"},
                {1, I, 0, u"<i>"},
                {1, T, 0, u"x"},
                {1, I | C | H, 0, u"</i>"},
                {1, B | C, 5, u"</b>"},
                {1, N, 1, u"<1>"},
                {1, N | C, 1, u"</1>"},
                {1, T | H, 0, u"y"}});
    SetCheckAlignMode(TRUE);
    ConsistencyCheck(list);

    EXPECT_TRUE(m_boxes.Boxes().empty());
    const std::vector<DWORD> expected = {B | H, I | H, T, I | C | H, B | C | H, N, N | C, T | H};
    EXPECT_EQ(expected, FlagsOf(list));
    EXPECT_EQ(8, list.GetCount());
}

TEST_F(ConsistencyCheckTest, StopsHidingAtTheFault)
{
    CSegmentList list;
    // The fault at </i> comes before the numbered pair, so the hidden flag of <1> never reaches
    // </1>, the item at index 3.
    Fill(list, {{1, B, 0, u"<b>"}, {1, I | C, 0, u"</i>"}, {1, N | H, 1, u"<1>"}, {1, N | C, 1, u"</1>"}});
    ConsistencyCheck(list);
    EXPECT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(N | C, FlagsOf(list)[3]);
}

TEST_F(ConsistencyCheckTest, NoStopsReportingForGoodButNotTheCheck)
{
    // The hidden pair stands before the fault, so its flags show whether the check ran even when
    // no box appears.
    const std::vector<Item> faulty = {{1, N | H, 1, u"<1>"}, {1, N | C, 1, u"</1>"}, {2, B | C, 0, u"</b>"}};

    // Yes leaves reporting on, so the second call shows a box again. No turns it off, and the
    // third call is silent.
    m_boxes.QueueAnswer(IDYES);
    EXPECT_EQ(1u, Check(faulty, FALSE).size());
    m_boxes.QueueAnswer(IDNO);
    EXPECT_EQ(1u, Check(faulty, FALSE).size());
    EXPECT_TRUE(Check(faulty, FALSE).empty());

    // Still checked: pairs before the fault are evened out.
    CSegmentList list;
    Fill(list, faulty);
    // Setting the align mode does not turn reporting back on; the empty box list below depends on
    // that.
    SetCheckAlignMode(FALSE);
    ConsistencyCheck(list);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(N | C | H, FlagsOf(list)[1]);
}

} // namespace
