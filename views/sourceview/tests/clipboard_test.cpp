// The selected text of a segment view: copying it to the clipboard in both
// forms, the text itself with its separators, the point-in-selection test
// and the edit permission of a selection over locked segments.
#include "source_fixture.h"

#include "sourceview_ids.h"
#include "textcore/segdata.h"
#include "win/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Selects parts of a small document by item position and character offset, copies them and reads
// the clipboard back through the helpers below. The clipboard is shared by all tests, so each one
// either copies first or puts a known text there to see whether it survives. The remaining tests
// stay with the selection itself: its text, its order, the points inside it and whether it may be
// edited. Offsets count within one item, not within the segment, which matters wherever tags split
// a segment into several items.
std::vector<UINT> ClipboardFormats()
{
    std::vector<UINT> formats;
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f))
        formats.push_back(f);
    return formats;
}

bool Has(const std::vector<UINT>& formats, UINT format)
{
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// An empty result means that the clipboard could not be opened, that it has no such text, or that
// the text is empty. The characters are copied out before CloseClipboard, since the handle belongs
// to the clipboard.
std::u16string ClipboardUnicode()
{
    std::u16string text;
    if (!OpenClipboard(NULL))
        return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        text = static_cast<const char16_t*>(GlobalLock(h));
    CloseClipboard();
    return text;
}

std::string ClipboardBytes()
{
    std::string bytes;
    if (!OpenClipboard(NULL))
        return bytes;
    if (HANDLE h = GetClipboardData(CF_TEXT))
        bytes = static_cast<const char*>(GlobalLock(h));
    CloseClipboard();
    return bytes;
}

void PutOnClipboard(const char* text)
{
    OpenClipboard(NULL);
    EmptyClipboard();
    // Counts the terminating zero, which CF_TEXT needs: "kept" takes 5 bytes.
    const size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    // From here the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

struct Enabled : CCmdUI {
    // Stays -1 until a handler answers, which keeps "disabled" (0) apart from "nobody handled the
    // command".
    int state = -1;
    void Enable(BOOL bOn) override { state = bOn ? 1 : 0; }
};

// Segment 4 is three text items with a tag on either side of the middle one, and segment 5 is two
// text items around a break tag. The positions name text items only; a tag is reached by stepping
// on from its neighbour.
struct Doc {
    SourceViewFixture f{420, 260, false};
    POSITION one, three, four, bold, fourEnd, fiveA, fiveB;
    Doc()
    {
        one = f.AddText(1, u"First segment");
        f.AddText(2, u"Second segment");
        three = f.AddText(3, u"Third segment text");
        four = f.AddText(4, u"Fourth ");
        f.AddTag(4, 0x1000, "<b>");
        bold = f.AddText(4, u"bold", false, 0x1000);
        f.AddTag(4, 0x1000 | SEG_CLOSING, "</b>");
        fourEnd = f.AddText(4, u" end");
        fiveA = f.AddText(5, u"Line one");
        f.AddTag(5, 0x80, "<br>"); // a break inside one segment
        fiveB = f.AddText(5, u"line two");
        f.Open();
    }
    CSourceView* v() { return f.m_pSource; }
};

TEST(SourceViewClipboard, CopyPutsUnicodeAndTaggedEightBitTextWithBreaksBetweenSegments)
{
    Doc d;
    CSourceView* v = d.v();
    struct Case {
        POSITION from;
        int fromOffset;
        POSITION to;
        int toOffset;
        std::u16string text;
    };
    // In "Third segment text" the word "segment" covers offsets 6 to 13 and "text" starts at 14.
    // Offset 2 in " end" ends the selection after " e".
    const Case cases[] = {
        {d.three, 6, d.three, 13, u"segment"},                                  // inside one item
        {d.three, 14, d.fourEnd, 2, u"text\r\nFourth bold e"},                 // formatting tags add nothing
        {d.fourEnd, 2, d.three, 14, u"text\r\nFourth bold e"},                 // the ends in either order
        {d.fiveA, 5, d.fiveB, 4, u"one\r\nline"},                              // a break tag: one line break
        {d.one, 0, d.three, 5, u"First segment\r\nSecond segment\r\nThird"},
    };
    for (const Case& c : cases) {
        v->SetSelection(c.from, c.to, c.fromOffset, c.toOffset);
        ASSERT_TRUE(v->CopySelection(0));
        const std::vector<UINT> formats = ClipboardFormats();
        EXPECT_TRUE(Has(formats, CF_UNICODETEXT));
        EXPECT_TRUE(Has(formats, CF_TEXT));
        EXPECT_EQ(c.text, ClipboardUnicode());
        // The 8-bit form is the same text in the ANSI code page.
        const std::u16string back = [&] {
            const std::string bytes = ClipboardBytes();
            // No byte gives more than one UTF-16 unit, so this size is enough. The byte count is
            // passed explicitly, hence no terminator is written and the string is cut to n
            // afterwards.
            std::u16string w(bytes.size() + 1, u'\0');
            const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), (int)bytes.size(),
                                              reinterpret_cast<LPWSTR>(w.data()), (int)w.size());
            w.resize((size_t)n);
            return w;
        }();
        EXPECT_EQ(c.text, back);
        // The plain copy leaves the conversion code page at 0, unlike the multibyte copy in the
        // next test.
        EXPECT_EQ(0u, g_mbcp);
    }
    // The command goes through the view's message map too.
    v->SetSelection(d.one, d.one, 0, 5);
    v->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(u"First", ClipboardUnicode());
}

TEST(SourceViewClipboard, CopyMultibytePlacesOnlyTheViewsCodePageAndItReadsBack)
{
    SourceViewFixture f(420, 200, false, "Noto Sans CJK JP");
    f.m_doc->m_nSourceCP = 932;
    const std::u16string japanese = u"\u7FFB\u8A33\u30E1\u30E2\u30EA\u306E\u6587";
    const POSITION pos = f.AddText(1, japanese);
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetSelection(pos, pos, 0, (int)japanese.size());
    ASSERT_TRUE(v->CopySelection(1));
    EXPECT_EQ(932u, g_mbcp); // left set for the conversions that follow
    const std::vector<UINT> formats = ClipboardFormats();
    // The Unicode form is not listed, though the last check can still read one: it is converted
    // from CF_TEXT on request, guided by CF_LOCALE.
    EXPECT_FALSE(Has(formats, CF_UNICODETEXT));
    EXPECT_TRUE(Has(formats, CF_TEXT));
    EXPECT_TRUE(Has(formats, CF_LOCALE));
    std::string expected(32, '\0');
    // Each of the seven characters takes two bytes in code page 932, so the result is 14 bytes and
    // fits the 32.
    expected.resize((size_t)WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(japanese.c_str()),
                                                (int)japanese.size(), expected.data(), 32, NULL, NULL));
    EXPECT_EQ(expected, ClipboardBytes());
    // A reader of Unicode text gets the characters back through the tag.
    EXPECT_EQ(japanese, ClipboardUnicode());
}

TEST(SourceViewClipboard, AnEmptySelectionCopiesNothingAndDisablesTheCommands)
{
    Doc d;
    CSourceView* v = d.v();
    // A marker: a copy that emptied or filled the clipboard would lose it.
    PutOnClipboard("kept");
    Enabled copy;
    v->OnCmdMsg(ID_EDIT_COPY, CN_UPDATE_COMMAND_UI, &copy, NULL);
    EXPECT_EQ(0, copy.state);
    v->SetSelection(d.three, d.three, 4, 4);
    EXPECT_FALSE(v->CopySelection(0));
    EXPECT_FALSE(v->CopySelection(1));
    EXPECT_EQ("kept", ClipboardBytes());

    // A selection of tags only copies nothing either, with a beep.
    POSITION open = d.four;
    // GetNext moves the position on from "Fourth " to the <b> tag behind it.
    d.f.m_doc->m_SourceSegList.GetNext(open);
    v->SetSelection(open, open, 0, 1);
    EXPECT_FALSE(v->CopySelection(0));
    EXPECT_EQ("kept", ClipboardBytes());

    v->SetSelection(d.one, d.one, 0, 3);
    Enabled multibyte;
    v->OnCmdMsg(ID_EDIT_COPY_MULTIBYTE, CN_UPDATE_COMMAND_UI, &multibyte, NULL);
    EXPECT_EQ(1, multibyte.state);
}

TEST(SourceViewSelectedText, SeparatorsTrimmingAndTheSingleCharacter)
{
    Doc d;
    CSourceView* v = d.v();
    v->SetSelection(d.three, d.fourEnd, 14, 2);
    EXPECT_EQ(CUString(u"text\r\nFourth bold e"), v->GetSelectionString());
    // The same selection as above, but here the segments are joined by a space instead of a line
    // break.
    EXPECT_EQ(CUString(u"text Fourth bold e"), v->GetSelectedText(0));

    CUString messy(u"  word\t\n word2 ");
    // The blanks at both ends go, and of the run between the words only the tab is left.
    CSourceView::TrimSelectionString(messy);
    EXPECT_EQ(CUString(u"word\tword2"), messy);
    CUString blanks(u" \u00A0\r\n");
    CSourceView::TrimSelectionString(blanks);
    EXPECT_EQ(CUString(u""), blanks);

    v->SetSelection(d.bold, d.bold, 1, 2);
    EXPECT_EQ(u'o', v->GetSingleSelChar());
    // One character between two tags: from the end of "Fourth " over <b>.
    v->SetSelection(d.four, d.bold, 7, 1);
    EXPECT_EQ(u'b', v->GetSingleSelChar());
    v->SetSelection(d.bold, d.bold, 0, 2);
    EXPECT_EQ(0, v->GetSingleSelChar());
    v->SetSelection(NULL, NULL, 0, 0);
    EXPECT_EQ(0, v->GetSingleSelChar());
    EXPECT_EQ(CUString(u""), v->GetSelectedText(1));
}

TEST(SourceViewSelectedText, PointInSelectionCountsTheStartButNotTheEndAcrossItems)
{
    Doc d;
    CSourceView* v = d.v();
    // Gives a point one pixel into the character at the offset and halfway down its line, so that
    // the hit falls on that character and not on a border.
    auto at = [&](POSITION pos, int offset) {
        const CPoint pt = v->GetTextPos(pos, offset, 0);
        return CPoint(pt.x + 1, pt.y + v->m_nLineHeight / 2);
    };
    v->SetSelection(d.fourEnd, d.three, 2, 6); // given backwards
    EXPECT_TRUE(v->IsPointInSel(at(d.three, 6)));
    EXPECT_EQ(d.three, v->m_posSelStart); // put in order
    EXPECT_TRUE(v->IsPointInSel(at(d.bold, 2)));
    // Offset 2 of the last item is the selection's end, and across items the end no longer counts.
    EXPECT_FALSE(v->IsPointInSel(at(d.fourEnd, 2)));
    EXPECT_FALSE(v->IsPointInSel(at(d.three, 5)));
    EXPECT_FALSE(v->IsPointInSel(at(d.one, 3)));
    // Inside one item both ends count.
    v->SetSelection(d.one, d.one, 2, 6);
    EXPECT_TRUE(v->IsPointInSel(at(d.one, 2)));
    EXPECT_TRUE(v->IsPointInSel(at(d.one, 6)));
    EXPECT_FALSE(v->IsPointInSel(at(d.one, 7)));
}

TEST(SourceViewSelectedText, ALockedSegmentInsideTheSelectionForbidsEditing)
{
    Doc d;
    CSourceView* v = d.v();
    // The array is indexed by segment number, so segments 1 to 5 need six entries.
    d.f.m_doc->m_SegDataArr.SetSize(6);
    CSegData locked = d.f.m_doc->m_SegDataArr.GetAt(2);
    locked.m_nFlags |= 0x10000;
    // GetAt gave a copy, so the changed record has to be stored back.
    d.f.m_doc->m_SegDataArr.SetAt(2, locked);
    // Segments 1 and 3 are free; the locked segment 2 lies between the ends, so checking only the
    // ends would miss it.
    v->SetSelection(d.one, d.three, 0, 3);
    EXPECT_FALSE(v->CanEditSelection());
    v->SetSelection(d.three, d.fiveB, 0, 3);
    EXPECT_TRUE(v->CanEditSelection());
    // Without a selection the caret's segment decides.
    v->SetSelection(NULL, NULL, 0, 0);
    v->SetCaretSegment(2, 1);
    EXPECT_FALSE(v->CanEditSelection());
    EXPECT_FALSE(v->CanEditCurrent());
    v->SetCaretSegment(4, 1);
    EXPECT_TRUE(v->CanEditCurrent());
}

} // namespace
