// Segment tooltips: the descriptions of the tags around a text, decoded,
// one tool per display line and one over each stand-alone tag.
#include "source_fixture.h"
#include "ui_environment.h"

#include "../src/segment_tips.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Besides the entities, the cases cover what is left out of a tip: the title= name, the quotation
// marks and the highlight attribute. A line break becomes a blank. An & is doubled, since a
// tooltip control takes a single one as a prefix mark.
TEST(SegmentTips, DescriptionsAreReadAndDecoded)
{
    struct Case {
        const char* markup;
        const char* tip;
    } cases[] = {
        {"<b ts=\"A\">", "A"},
        {"<a ts=\"title=&quot;Link&quot; href=x\">", "Link href=x"},
        {"<a ts=\"R&amp;D\">", "R&&D"},
        {"<a ts=\"&lt;span highlight=&quot;nocolour&quot; id=1&gt;\">", "<span id=1>"},
        {"<a ts=\"two\nlines\">", "two lines"},
        {"<b>", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tip, TipText(TagDescription(CUString(c.markup)))) << c.markup;
}

TEST(SegmentTips, NestedTagsJoinTheirDescriptionsAndWrappedTextGetsATipPerLine)
{
    SourceViewFixture f(240, 300, false);
    f.AddTag(1, 0, "<p ts=\"A\">");
    // "inner" lies within both tags and "after" only within the first, so the two tips show that a
    // closing tag ends its own description and no other.
    f.AddText(1, u"outer ");
    f.AddTag(1, 0, "<q ts=\"B\">");
    const POSITION inner = f.AddText(1, u"inner");
    f.AddTag(1, SEG_CLOSING, "</q>");
    const POSITION after = f.AddText(1, u" after");
    f.AddTag(1, SEG_CLOSING, "</p>");
    f.AddTag(2, 0, "<p ts=\"C\">");
    f.AddText(2, u"A long text run that wraps over three lines of this narrow pane, or more.");
    f.AddTag(2, SEG_CLOSING, "</p>");
    f.AddTag(3, SEG_STANDALONE, "<x ts=\"Image\"/>");
    f.AddText(3, u"plain");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->GenerateToolTips();
    const std::vector<TipTool> tips = TipTools(v);
    auto tipAt = [&](POSITION pos) -> std::string {
        CPoint tl, br;
        v->GetBothSegPositions(pos, &tl, &br);
        // Two pixels in from the top left corner is inside the item's first line and off its
        // border.
        return TipAt(v, CPoint(tl.x + 2, tl.y + 2));
    };
    EXPECT_EQ("A B", tipAt(inner));
    EXPECT_EQ("A", tipAt(after));
    int wrapped = 0, image = 0;
    for (const auto& tool : tips) {
        if (tool.text == "C")
            wrapped++;
        if (tool.text == "Image")
            image++;
    }
    // Each display line has a tool of its own, so the wrapped run counts at least three times
    // under the same text.
    EXPECT_GE(wrapped, 3);
    EXPECT_EQ(1, image);
    // The first lines of the wrapped run reach the edge of the area.
    CRect area;
    v->GetDrawingArea(area);
    // The tools come in the order they were made, so the first "C" belongs to the top line of the
    // run. The later ones are not checked, as the last line may end earlier.
    for (const auto& tool : tips)
        if (tool.text == "C") {
            EXPECT_EQ(area.right, tool.rect.right);
            break;
        }
}

TEST(SegmentTips, TheToolUnderTheMouseShowsItsTipAndRebuildsRenumberTheTools)
{
    SourceViewFixture f(320, 160, false);
    f.AddText(1, u"Look at ");
    const POSITION picture = f.AddTag(1, SEG_STANDALONE, "<x ts=\"title=&quot;Image&quot; src=a.png\"/>");
    f.AddText(1, u" here");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->GenerateToolTips();
    v->GenerateToolTips(); // a rebuild replaces the tools, numbered from 1 again
    const std::vector<TipTool> tools = TipTools(v);
    // Two builds in a row still leave one tool; tools added on top of the old ones would make two.
    ASSERT_EQ(1u, tools.size());
    EXPECT_EQ(1u, tools[0].id);
    EXPECT_EQ("Image src=a.png", tools[0].text);

    // The user rests the mouse on the tag.
    v->m_toolTip.SetDelayTime(TTDT_INITIAL, 20);
    CPoint tl, br;
    v->GetBothSegPositions(picture, &tl, &br);
    const CPoint over((tl.x + br.x) / 2, (tl.y + br.y) / 2);
    QTest::mouseMove(uitest::Widget(v->m_hWnd), QPoint(over.x, over.y));
    uitest::ProcessEvents(150);
    TOOLINFOA shown{};
    shown.cbSize = sizeof shown;
    char text[256] = "";
    shown.lpszText = text;
    // The call also copies the tool's text into the buffer, which the next check reads.
    ASSERT_TRUE(::SendMessageA(v->m_toolTip.m_hWnd, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&shown)));
    EXPECT_STREQ("Image src=a.png", text);
    uitest::SaveScreenshot(v->m_toolTip.m_hWnd, "segment_tooltip");

    // A key hides it.
    f.Key(v, VK_RIGHT);
    // With no structure passed, the answer only tells whether a tool is current.
    EXPECT_FALSE(::SendMessageA(v->m_toolTip.m_hWnd, TTM_GETCURRENTTOOLA, 0, 0));
}

} // namespace

