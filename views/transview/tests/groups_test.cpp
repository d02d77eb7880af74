// Scrolling groups: which views move together, and the source and
// translation views scrolling together with rows of equal height while the
// translator types; the number-cell colours; the side-by-side screenshots.
#include "tran_fixture.h"

#include "views/appcolours.h"

#include "ui_environment.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A source view that reports whatever type number the test gives it, so any pair of types can be
// compared without building the real views.
class CTypedView : public CSourceView {
public:
    explicit CTypedView(long type) : m_type(type) {}
    long GetViewType() override { return m_type; }
    long m_type;
};

// The related pairs are 1 with 2, 4 with 8, 256 with 512 and 1024 with 2048. Equal types are not
// enough by themselves: 1 with 1 and 2 with 2 move together, 16 with 16 and 64 with 64 do not.
TEST(ScrollingGroups, ViewsOfOneGroupAndNoOthersMoveTogether)
{
    struct Case {
        long a, b;
        BOOL together;
    } cases[] = {
        {1, 2, TRUE},        {2, 2, TRUE},      {1, 1, TRUE},      {4, 8, TRUE},       {256, 512, TRUE},
        {1024, 2048, TRUE},  {1, 256, FALSE},   {2, 512, FALSE},   {16, 16, FALSE},    {64, 64, FALSE},
        {128, 2, FALSE},     {64, 128, FALSE},  {8, 1024, FALSE},
    };
    // Each pair is asked from both sides, since the answer must not depend on which view does the
    // asking.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        CTypedView a(c.a), b(c.b);
        EXPECT_EQ(c.together, a.IsViewInSameScrollingGroup(&b));
        EXPECT_EQ(c.together, b.IsViewInSameScrollingGroup(&a));
    }
    // A missing partner is a plain no. The real translation view then has to accept type 1, which
    // ties the bare numbers above to an actual view class.
    CTypedView lone(1);
    EXPECT_FALSE(lone.IsViewInSameScrollingGroup(NULL));
    CTranView tran;
    EXPECT_TRUE(tran.IsViewInSameScrollingGroup(&lone));
}

// Searches the view's layout cache from the head for a segment and returns the cache's own entry,
// not a copy. The result is NULL when that segment has no layout at the moment, so callers assert
// on it before reading a field.
CSegUniData* Layout(CSourceView* v, int nSeg)
{
    POSITION pos = v->GetLayoutCache().GetHeadPosition();
    while (pos != NULL) {
        CSegUniData& ud = v->GetLayoutCache().GetNext(pos);
        if (ud.m_nSegment == nSeg)
            return &ud;
    }
    return NULL;
}

// A translation that grows to several lines must push down the rows below it in both views, though
// the source text beside it is still one short line.
TEST(ScrollingGroups, TypingKeepsTheRowsOfBothViewsAlignedAndTheyScrollTogether)
{
    TranViewFixture f(260, 300);
    f.m_doc->m_bScrollTogether = 1;
    POSITION second = NULL;
    // The digit is the segment number modulo 10, so segments 2, 12 and 22 all read "Short 2".
    for (int n = 1; n <= 30; n++) {
        f.Add(n, u"Source line " + std::u16string(1, u'0' + n % 10), false);
        POSITION p = f.Add(n, u"Short " + std::u16string(1, u'0' + n % 10), true);
        if (n == 2)
            second = p;
    }
    // Records are indexed by segment number, so 30 segments need 31 entries, 0 to 30.
    f.m_doc->m_SegDataArr.SetSize(31);
    f.Open();
    // Offset 7 is the end of "Short 2", so the typed text is appended to it.
    f.PlaceCaret(second, 7);
    f.Type(" grows in the translation pane while the translator types on and on");
    CSegUniData* s2 = Layout(f.m_pSource, 2);
    CSegUniData* t2 = Layout(f.m_pTran, 2);
    ASSERT_TRUE(s2 && t2);
    // Proves that the text really wrapped. Without a taller row 2, the equal positions checked
    // next would hold trivially.
    EXPECT_GE(t2->m_nHeight, 3 * f.m_pTran->m_nCharHeight);
    // These rows lie below the one that grew, so their tops agree only if the source view gave row
    // 2 the same height.
    for (int n = 3; n <= 6; n++) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(Layout(f.m_pSource, n) && Layout(f.m_pTran, n));
        EXPECT_EQ(Layout(f.m_pSource, n)->m_y, Layout(f.m_pTran, n)->m_y);
    }
    f.Save("transview_rows_aligned");

    // Only the translation view is told to scroll. The check that it left position 1 comes first,
    // because two views that both stayed put would also compare equal.
    f.m_pTran->DoVScroll(SB_PAGEDOWN);
    f.Paint();
    EXPECT_GT(f.m_pTran->GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(f.m_pTran->GetScrollPos(SB_VERT), f.m_pSource->GetScrollPos(SB_VERT));
    EXPECT_EQ(f.m_pTran->m_nFirstDrawn, f.m_pSource->m_nFirstDrawn);
}

TEST(TranViewColours, NumberCellsShowWhereEachTranslationCameFrom)
{
    TranViewFixture f(260, 200);
    for (int n = 1; n <= 9; n++) {
        f.Add(n, u"source", false);
        f.Add(n, u"translation", true);
    }
    f.m_doc->m_SegDataArr.SetSize(9); // segment 9 has no record
    f.Open();
    const COLORREF* table = GetAppColours()->m_aColours;
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    // The rows differ in one property at a time where they can: a score of 85 instead of 100
    // changes entry 17 to 18, and propagation changes 17 to 27 and 18 to 28. Segment 1 shows that
    // acceptance outranks a full match, segment 3 that SD_MT does.
    struct Case {
        int seg;
        LONG flags;
        double score;
        COLORREF want;
    } cases[] = {
        {1, SD_ACCEPTED | SD_MATCHED, 100.0, table[8]},
        {2, 0, 0.0, face},
        {3, SD_MATCHED | SD_MT, 100.0, table[30]},
        {4, SD_MATCHED, 85.0, table[18]},
        {5, SD_MATCHED | SD_PROPAGATED, 85.0, table[28]},
        {6, SD_MATCHED, 100.0, table[17]},
        {7, SD_MATCHED | SD_PROPAGATED, 100.0, table[27]},
        {8, SD_ACCEPTED, 0.0, table[5]}, // the go-to marker wins
        {9, 0, 0.0, face},
    };
    // The marker is set before the loop overwrites the flags of segment 8, and its colour must
    // still be found afterwards. Setting it also counts as a change to the document.
    f.m_pTran->SetSegGotoMarker(8);
    EXPECT_TRUE(f.m_doc->IsModified());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seg);
        // The array ends at index 8, so segment 9 has no record to fill. It must still get the
        // plain face colour.
        if (c.seg < 9) {
            f.Record(c.seg).m_nFlags = c.flags;
            f.Record(c.seg).m_dScore = c.score;
        }
        DWORD colour = 0;
        double score = 0;
        f.m_pTran->GetSegNumColour(c.seg, &colour, &score, 0);
        EXPECT_EQ(c.want, colour);
    }
}

TEST(TranViewMouse, ADoubleClickBringsTheSameSegmentIntoTheSourceViewAndTheRightButtonMovesNothing)
{
    TranViewFixture f(260, 200);
    // This vector starts at 0, so items[29] is segment 30 and items[31] is segment 32.
    std::vector<POSITION> items;
    for (int n = 1; n <= 40; n++) {
        f.Add(n, u"Source", false);
        items.push_back(f.Add(n, u"Translation", true));
    }
    f.m_doc->m_SegDataArr.SetSize(41);
    f.Open();
    // Brings segment 30 into the translation view alone. The source view has to be still at its
    // start, or finding segment 30 there later would prove nothing about the double click.
    f.m_pTran->DisplaySegment(30);
    f.Paint();
    ASSERT_EQ(1, f.m_pSource->GetScrollPos(SB_VERT)); // not scrolling together
    const CPoint pt = f.m_pTran->GetTextPos(items[29], 3, 0);
    const LPARAM at = MAKELPARAM(pt.x, pt.y + 4);
    // The messages follow the order Windows uses for a double click: down, up, double click, up.
    // The caret is checked after the first click, before the second one moves the source view.
    f.m_pTran->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    f.m_pTran->SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_EQ(items[29], f.m_pTran->m_posCaret);
    f.m_pTran->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    f.m_pTran->SendMessage(WM_LBUTTONUP, 0, at);
    f.Paint();
    EXPECT_LE(f.m_pSource->m_nFirstDrawn, 30);
    EXPECT_GE(f.m_pSource->m_nLastDrawn, 30);

    // Read after the double click, so that only a change made by the right button can make the
    // comparison fail.
    const int offset = f.m_pTran->m_nCaretOffset;
    const CPoint other = f.m_pTran->GetTextPos(items[31], 1, 0);
    // The right button is aimed at another segment than the caret's, so a caret that followed it
    // would show up.
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK})
        f.m_pTran->SendMessage(message, MK_RBUTTON, MAKELPARAM(other.x, other.y + 4));
    EXPECT_EQ(items[29], f.m_pTran->m_posCaret);
    EXPECT_EQ(offset, f.m_pTran->m_nCaretOffset);
}

TEST(TranViewFont, WithoutATranslationFontTheSourceFaceIsShownInTheTranslationCharacterSet)
{
    TranViewFixture f(260, 200);
    // Clearing the whole structure leaves the face name empty, which is how the document has no
    // translation font. The character set then has to come from the target language and code page.
    f.m_doc->m_lfTran = LOGFONTA{};
    f.m_doc->m_strTargetLang = "HE";
    f.m_doc->m_nTargetCP = 1255;
    const LOGFONTA& font = f.m_pTran->GetLogFont();
    EXPECT_STREQ("Liberation Sans", font.lfFaceName);
    EXPECT_EQ(HEBREW_CHARSET, font.lfCharSet);
    EXPECT_EQ(0, f.m_doc->m_lfSource.lfCharSet); // the source font itself is untouched
}

TEST(TranViewPaint, WithNothingLoadedTheViewShowsTheWorkspaceColourAndNoScrollRange)
{
    // Nothing is added and Open is not called, so the frame has to be shown by hand.
    TranViewFixture f(200, 120);
    f.m_pFrame->ShowWindow(SW_SHOW);
    f.m_pTran->Invalidate(TRUE);
    f.Paint();
    // Both start at -1, so the zeros below must have been written by the call.
    int low = -1, high = -1;
    f.m_pTran->GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(0, high);
    const QImage shot = uitest::Widget(f.m_pTran->m_hWnd)->grab().toImage();
    const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are taken
    // out and reassembled before comparing.
    EXPECT_EQ(qRgb(GetRValue(workspace), GetGValue(workspace), GetBValue(workspace)), shot.pixel(60, 60));
}

TEST(TranViewScreens, SourceAndTranslationSideBySideMidTranslation)
{
    struct Script {
        const char* name;
        const char* face;
        const char* source;
        const char* lang;
        UINT cp;
        BYTE charset;
        std::u16string segments[4];
        std::u16string translations[4];
        // UTF-8 bytes, unlike the UTF-16 texts above. The Latin string is split before "cken"
        // because the compiler would read the c as one more digit of the hex escape.
        const char* typed;
    } scripts[] = {
        {"transview_latin", "Liberation Sans", "EN-US", "DE", 1252, ANSI_CHARSET,
         {u"The printer is out of paper.", u"Please load paper into tray 2 and press the green button to resume printing.",
          u"Printing resumes automatically.", u"Contact your administrator if the problem persists."},
         {u"Der Drucker hat kein Papier.", u"Bitte legen Sie Papier in Fach 2 ein und ", u"", u""},
         "dr\xC3\xBC" "cken Sie die gr\xC3\xBCne Taste"},
        {"transview_cjk", "Noto Sans CJK SC", "EN-US", "ZH-CN", 936, GB2312_CHARSET,
         {u"The printer is out of paper.", u"Please load paper into tray 2 and press the green button.",
          u"Printing resumes automatically.", u"Contact your administrator."},
         {u"\u6253\u5370\u673A\u7F3A\u7EB8\u3002", u"\u8BF7\u5728\u7EB8\u76D2", u"", u""},
         "\x32\xE4\xB8\xAD\xE8\xA3\x85\xE7\xBA\xB8"},
        {"transview_rtl", "Noto Sans Hebrew", "EN-US", "HE", 1255, HEBREW_CHARSET,
         {u"The printer is out of paper.", u"Please load paper into tray 2.", u"Printing resumes automatically.",
          u"Contact your administrator."},
         {u"\u05D1\u05DE\u05D3\u05E4\u05E1\u05EA \u05D0\u05D9\u05DF \u05E0\u05D9\u05D9\u05E8.", u"\u05E0\u05D0 ", u"", u""},
         "\xD7\x9C\xD7\x98\xD7\xA2\xD7\x95\xD7\x9F"},
    };
    // Each script gets a fresh fixture, so no font, code page or text carries over into the next
    // screenshot.
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        TranViewFixture f(330, 220, "Liberation Sans");
        // strncpy fills the rest of the copied length with zeros, so nothing remains of a longer
        // face name set before.
        std::strncpy(f.m_doc->m_lfTran.lfFaceName, s.face, LF_FACESIZE - 1);
        f.m_doc->m_lfTran.lfCharSet = s.charset;
        f.m_doc->m_nTargetCP = s.cp;
        f.m_doc->m_bScrollTogether = 1;
        f.m_doc->m_strTargetLang = s.lang;
        POSITION typing = NULL;
        for (int n = 1; n <= 4; n++) {
            f.Add(n, s.segments[n - 1], false);
            POSITION p = f.Add(n, s.translations[n - 1], true);
            if (n == 2)
                typing = p;
        }
        f.m_doc->m_SegDataArr.SetSize(5);
        f.Open();
        // Different flags and scores give the number cells something to show in the picture.
        f.Record(1).m_nFlags = SD_ACCEPTED;
        f.Record(3).m_nFlags = SD_MATCHED;
        f.Record(3).m_dScore = 80.0;
        // The caret goes to the end of the unfinished translation; offsets count UTF-16 units, as
        // size() does.
        f.PlaceCaret(typing, (int)s.translations[1].size());
        f.Type(s.typed);
        // Checks only that typing reached the segment; the exact look is left to the screenshot.
        EXPECT_GT(f.TranText(2).size(), s.translations[1].size());
        f.Save(s.name);
    }
}

} // namespace
