// The caret and the selection moved by keys and the mouse over segments
// of Latin, CJK and right-to-left text, and the screenshot of both panes.
#include "source_fixture.h"

#include <gtest/gtest.h>

namespace {

struct Doc {
    SourceViewFixture f{420, 260, true};
    POSITION hello, abc, def, cjk, hebrew, last;
    Doc()
    {
        hello = f.AddText(1, u"Hello world");
        abc = f.AddText(2, u"abc");
        f.AddTag(2, 0x1000, "<b>");
        def = f.AddText(2, u"def", false, 0x1000);
        f.AddTag(2, 0x1000 | SEG_CLOSING, "</b>");
        cjk = f.AddText(3, u"\u7FFB\u8BD1\u8BB0\u5FC6\u5E93\u4E2D\u7684\u53E5\u5B50");
        hebrew = f.AddText(4, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
        last = f.AddText(5, u"The end.");
        f.AddText(1, u"Bonjour le monde", true);
        f.AddText(2, u"abc def", true);
        f.AddText(3, u"\u8FD9\u662F\u4E2D\u6587", true);
        f.AddText(4, u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", true);
        f.AddText(5, u"Fin.", true);
        f.Open();
        f.m_pSource->SetFocus();
        f.Paint();
    }
    CSourceView* v() { return f.m_pSource; }
    // Where the caret stands: element and offset.
    std::pair<POSITION, int> Caret() { return {v()->m_posCaret, v()->m_nCaretOffset}; }
};

using Place = std::pair<POSITION, int>;

TEST(SourceViewCaret, KeysMoveTheCaretWhereATranslatorExpects)
{
    Doc d;
    CSourceView* v = d.v();
    EXPECT_EQ(Place(d.hello, 0), d.Caret());
    d.f.Key(v, VK_RIGHT, false, false, 3); // the repeat count counts for arrows
    EXPECT_EQ(Place(d.hello, 3), d.Caret());
    d.f.Key(v, VK_END);
    EXPECT_EQ(Place(d.hello, 11), d.Caret());
    d.f.Key(v, VK_HOME);
    EXPECT_EQ(Place(d.hello, 0), d.Caret());
    d.f.Key(v, VK_LEFT); // at the very start nothing moves
    EXPECT_EQ(Place(d.hello, 0), d.Caret());

    // Down goes to the next row; from the end of "abc" Right passes the
    // bold tag: the end of one element and the start of the next are one
    // place, so the caret lands after the first character of "def".
    d.f.Key(v, VK_DOWN);
    EXPECT_EQ(d.abc, v->m_posCaret);
    d.f.Key(v, VK_END); // the end of the line is the end of "def"
    EXPECT_EQ(Place(d.def, 3), d.Caret());
    d.f.Key(v, VK_HOME);
    EXPECT_EQ(Place(d.abc, 0), d.Caret());
    d.f.Key(v, VK_RIGHT, false, false, 3);
    EXPECT_EQ(Place(d.abc, 3), d.Caret());
    d.f.Key(v, VK_RIGHT);
    EXPECT_EQ(Place(d.def, 1), d.Caret());
    d.f.Key(v, VK_LEFT); // and back: the end of "abc"
    EXPECT_EQ(Place(d.abc, 3), d.Caret());

    d.f.Key(v, VK_DOWN, true); // Ctrl+Down: start of the next segment
    EXPECT_EQ(Place(d.cjk, 0), d.Caret());
    d.f.Key(v, VK_RIGHT, false, false, 2);
    EXPECT_EQ(Place(d.cjk, 2), d.Caret());
    d.f.Key(v, VK_UP, true); // Ctrl+Up: start of the segment before
    EXPECT_EQ(Place(d.abc, 0), d.Caret());
    d.f.Key(v, VK_END, true);
    EXPECT_EQ(Place(d.last, 8), d.Caret());
    d.f.Key(v, VK_RIGHT); // at the very end nothing moves
    EXPECT_EQ(Place(d.last, 8), d.Caret());
    d.f.Key(v, VK_DOWN, true); // Ctrl+Down in the last segment stays
    EXPECT_EQ(Place(d.last, 8), d.Caret());
    d.f.Key(v, VK_NEXT); // Page Down at the end does nothing harmful
    EXPECT_EQ(d.last, v->m_posCaret);
    d.f.Key(v, VK_HOME, true);
    EXPECT_EQ(Place(d.hello, 0), d.Caret());

    // The caret stands where the character is drawn.
    d.f.Key(v, VK_RIGHT, false, false, 5);
    const CPoint at = v->GetTextPos(d.hello, 5, 1);
    EXPECT_EQ(at, v->m_ptCaret);
    EXPECT_GT(at.x, NUMBER_COLUMN_WIDTH);
}

TEST(SourceViewCaret, ClicksPlaceTheCaretAndDragsSelectAcrossSegments)
{
    Doc d;
    CSourceView* v = d.v();
    // A click on the drawn point of a character puts the caret before it,
    // in Latin, CJK and right-to-left text alike.
    for (auto [pos, offset] : std::vector<Place>{{d.hello, 6}, {d.cjk, 4}, {d.def, 2}}) {
        const CPoint pt = v->GetTextPos(pos, offset, 0);
        ASSERT_NE(CPoint(-1, -1), pt);
        d.f.Click(v, CPoint(pt.x + 1, pt.y + v->m_nLineHeight / 2));
        EXPECT_EQ(Place(pos, offset), d.Caret()) << "offset " << offset;
    }
    const CPoint heb = v->GetTextPos(d.hebrew, 2, 0);
    d.f.Click(v, CPoint(heb.x, heb.y + v->m_nLineHeight / 2));
    EXPECT_EQ(d.hebrew, v->m_posCaret);

    // A click in a number cell: the start of that segment.
    const CPoint cjk = v->GetTextPos(d.cjk, 3, 0);
    d.f.Click(v, CPoint(10, cjk.y + 2));
    EXPECT_EQ(Place(d.cjk, 0), d.Caret());

    // A drag from the first segment into the third selects across them.
    const CPoint from = v->GetTextPos(d.hello, 6, 0);
    const CPoint to = v->GetTextPos(d.cjk, 3, 0);
    d.f.Drag(v, CPoint(from.x + 1, from.y + 4), CPoint(to.x + 1, to.y + 4));
    EXPECT_EQ(Place(d.hello, 6), Place(v->m_posSelStart, v->m_nSelStart));
    EXPECT_EQ(Place(d.cjk, 3), Place(v->m_posSelEnd, v->m_nSelEnd));
    EXPECT_EQ(Place(d.cjk, 3), d.Caret());
    d.f.Save("sourceview_mixed_scripts");

    // Shift+Right extends the selection from the keyboard.
    d.f.Key(v, VK_HOME, true);
    d.f.Key(v, VK_RIGHT, false, true);
    EXPECT_EQ(Place(d.hello, 0), Place(v->m_posSelStart, v->m_nSelStart));
    EXPECT_EQ(Place(d.hello, 1), Place(v->m_posSelEnd, v->m_nSelEnd));
}

TEST(SourceViewCaret, PageKeysScrollAndTheCaretFollows)
{
    SourceViewFixture f(300, 120, false);
    for (int n = 1; n <= 40; n++)
        f.AddText(n, u"Segment text");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetFocus();
    f.Paint();
    f.Key(v, VK_NEXT);
    const int top = v->GetScrollPos(SB_VERT);
    EXPECT_GT(top, 1);
    EXPECT_EQ(top, v->m_nFirstDrawn);
    EXPECT_EQ(top, v->GetSegList().GetAt(v->m_posCaret).m_nSegNum);
    f.Key(v, VK_NEXT, true); // Ctrl+Page Down: the last full line shown
    const int seg = v->GetSegList().GetAt(v->m_posCaret).m_nSegNum;
    EXPECT_GE(seg, v->m_nLastDrawn - 1);
    EXPECT_EQ(top, v->GetScrollPos(SB_VERT));
    // Up from the top row scrolls one segment back and the caret follows.
    f.Key(v, VK_HOME, true);
    f.Key(v, VK_NEXT);
    const int shown = v->GetScrollPos(SB_VERT);
    ASSERT_EQ(shown, v->GetSegList().GetAt(v->m_posCaret).m_nSegNum);
    f.Key(v, VK_UP);
    EXPECT_EQ(shown - 1, v->GetScrollPos(SB_VERT));
    EXPECT_EQ(shown - 1, v->GetSegList().GetAt(v->m_posCaret).m_nSegNum);
    // Down from the last row shown scrolls one segment on.
    const int bottom = v->m_nLastDrawn;
    while (v->GetSegList().GetAt(v->m_posCaret).m_nSegNum < bottom - 1)
        f.Key(v, VK_DOWN);
    const int before = v->GetScrollPos(SB_VERT);
    for (int i = 0; i < 3; i++)
        f.Key(v, VK_DOWN);
    EXPECT_GT(v->GetScrollPos(SB_VERT), before);
    EXPECT_LE(v->GetSegList().GetAt(v->m_posCaret).m_nSegNum, v->m_nLastDrawn);
    f.Key(v, VK_HOME, true);
    EXPECT_EQ(1, v->GetScrollPos(SB_VERT));
    f.Key(v, VK_END, true); // the caret's segment is brought into view
    EXPECT_EQ(40, v->m_nLastDrawn);
}

TEST(SourceViewCaret, ASegmentTallerThanTheWindowIsShownFromItsTop)
{
    SourceViewFixture f(300, 120, false);
    std::u16string tall;
    for (int i = 0; i < 40; i++)
        tall += u"A long segment that wraps over many lines. ";
    for (int n = 1; n <= 12; n++)
        f.AddText(n, n == 8 ? tall : u"Segment text");
    f.Open();
    CSourceView* v = f.m_pSource;
    f.Paint();
    ASSERT_GT(v->GetViewsSegSize(8).bottom, 120);
    v->DisplaySegment(8);
    f.Paint();
    EXPECT_EQ(8, v->GetScrollPos(SB_VERT));
    EXPECT_EQ(8, v->m_nFirstDrawn);
}

} // namespace

namespace {

TEST(SourceViewCaret, RightToLeftPaneAlignsRightAndClicksFindTheCharacter)
{
    SourceViewFixture f(360, 160, true);
    f.m_doc->m_lfSource.lfCharSet = HEBREW_CHARSET;
    f.m_doc->m_lfTran.lfCharSet = ARABIC_CHARSET;
    const POSITION heb = f.AddText(1, u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    f.AddText(2, u"\u05D6\u05D9\u05DB\u05E8\u05D5\u05DF \u05EA\u05E8\u05D2\u05D5\u05DD 2026");
    f.AddText(1, u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", true);
    f.AddText(2, u"\u0630\u0627\u0643\u0631\u0629 \u0627\u0644\u062A\u0631\u062C\u0645\u0629", true);
    f.Open();
    CSourceView* v = f.m_pSource;
    EXPECT_LT(v->m_nReadingOrder, 0);
    // The start of a right-to-left line is at its right.
    const CPoint start = v->GetTextPos(heb, 0, 0);
    const CPoint end = v->GetTextPos(heb, 9, 1);
    EXPECT_GT(start.x, end.x);
    EXPECT_GT(start.x, 360 - 40);
    const CPoint third = v->GetTextPos(heb, 3, 0);
    f.Click(v, CPoint(third.x - 1, third.y + 4));
    EXPECT_EQ(heb, v->m_posCaret);
    EXPECT_EQ(3, v->m_nCaretOffset);
    f.Save("sourceview_right_to_left");
}

} // namespace
