// The format-paint commands in the frame: the mode switch and the moves
// to the groups the translation still has to take over.
#include "docframe_fixture.h"
#include "textcore/segflags.h"

using editortest::DocFrameTest;

namespace {

// Drives the format-paint commands on a document whose second segment has a bold group in the
// source and none in the translation. FillBoldMiddle builds it, OpenBold saves and reopens it
// through DocFrameTest, and the tests then send commands and read their enabled and checked
// states. The outcome shows in m_posFmtPaintStart and m_posFmtPaintEnd, positions in the source
// list that are null when no group is selected. The mode has to be switched on before the moves do
// anything.
constexpr DWORD kOpenTag = 0;
constexpr DWORD kCloseTag = 0x80000000;

// Segment 2 holds a bold group; 1 and 3 are plain.
void FillBoldMiddle(CSubstDoc& doc)
{
    FillPairs(doc, {{"Plain one.", "Eins."}, {"Say ", "Zwei."}, {"Plain three.", "Drei."}});
    POSITION sayText = NULL;
    // GetNext advances pos through its reference parameter. The loop does not stop at a match, so
    // sayText ends on the last piece numbered 2.
    for (POSITION pos = doc.m_SourceSegList.GetHeadPosition(); pos != NULL; doc.m_SourceSegList.GetNext(pos))
        if (doc.m_SourceSegList.GetAt(pos).m_nSegNum == 2)
            sayText = pos;
    ASSERT_NE(sayText, nullptr);
    CSegment open, text, close;
    // All three pieces take number 2 to belong to the same segment as "Say ", and the two tags
    // share the id 7 as a pair.
    open.m_nSegNum = text.m_nSegNum = close.m_nSegNum = 2;
    open.m_dwFlags = kOpenTag;
    close.m_dwFlags = kCloseTag;
    open.m_nTagId = close.m_nTagId = 7;
    open.m_strText = CUString("<b>");
    close.m_strText = CUString("</b>");
    text.m_dwFlags = SEG_TEXT;
    text.m_strText = CUString("bold");
    // Each insert returns the new piece's position, and the next one goes after it, giving "Say ",
    // "<b>", "bold", "</b>". Inserting all of them after sayText would reverse the three.
    POSITION at = doc.m_SourceSegList.InsertAfter(sayText, open);
    at = doc.m_SourceSegList.InsertAfter(at, text);
    doc.m_SourceSegList.InsertAfter(at, close);
    // Comes after the last insert, so that the positions are built from the finished list.
    doc.BuidSegPositions();
}

class FmtPaint : public DocFrameTest {
protected:
    void OpenBold()
    {
        Open(FillBoldMiddle, "fmtpaint.duv");
        m_pDoc->m_bNextFmtPaintReq = 0;
    }
    long TranslationCaretSegment()
    {
        // With no caret there is no position to look up; -1 cannot be mistaken for the segment 2
        // that the tests expect.
        return m_pTran->m_posCaret == NULL ? -1 : m_pDoc->m_TranSegList.GetAt(m_pTran->m_posCaret).m_nSegNum;
    }
};

TEST_F(FmtPaint, WithTheModeOffTheMovesAreGreyedAndDoNothing)
{
    OpenBold();
    for (UINT nID : {ID_NEXT_FMT_PAINT, ID_PREV_FMT_PAINT}) {
        EXPECT_FALSE(State(nID).m_bOn) << nID;
        // Sent straight to the document, past the greyed state, to show that the handler itself
        // does nothing while the mode is off.
        m_pDoc->OnCmdMsg(nID, CN_COMMAND, NULL, NULL);
        EXPECT_EQ(nullptr, m_pDoc->m_posFmtPaintStart) << nID;
    }
    EXPECT_EQ(0, State(ID_FMT_PAINT_MODE).m_nCheck);
}

TEST_F(FmtPaint, NextAndPreviousSelectTheGroupAndPutTheTranslationCaretOnItsSegment)
{
    OpenBold();
    Command(ID_FMT_PAINT_MODE);
    EXPECT_EQ(1, State(ID_FMT_PAINT_MODE).m_nCheck);
    for (UINT nID : {ID_NEXT_FMT_PAINT, ID_PREV_FMT_PAINT}) {
        EXPECT_TRUE(State(nID).m_bOn) << nID;
        // Cleared in each round, so the second command cannot pass on the selection left by the
        // first. The source has one group, so both directions must arrive at it.
        m_pDoc->m_posFmtPaintStart = m_pDoc->m_posFmtPaintEnd = NULL;
        Command(nID);
        ASSERT_NE(nullptr, m_pDoc->m_posFmtPaintStart) << nID;
        const CSegment& start = m_pDoc->m_SourceSegList.GetAt(m_pDoc->m_posFmtPaintStart);
        const CSegment& end = m_pDoc->m_SourceSegList.GetAt(m_pDoc->m_posFmtPaintEnd);
        EXPECT_EQ(kOpenTag, start.m_dwFlags) << nID;
        EXPECT_EQ(kCloseTag, end.m_dwFlags) << nID;
        EXPECT_EQ(2, TranslationCaretSegment()) << nID;
    }
    EXPECT_FALSE(SawBox("")) << AllBoxes();
}

TEST_F(FmtPaint, SwitchingOffAndOnKeepsTheSourceCaretAndClearsThePaintSelection)
{
    OpenBold();
    Command(ID_FMT_PAINT_MODE);
    Command(ID_NEXT_FMT_PAINT);
    ASSERT_NE(nullptr, m_pDoc->m_posFmtPaintStart);
    // Taken after the move, so the comparison below covers the caret as the move left it.
    const POSITION caret = m_pSource->m_posCaret;
    const int offset = m_pSource->m_nCaretOffset;
    ASSERT_NE(nullptr, caret);
    Command(ID_FMT_PAINT_MODE);
    EXPECT_EQ(nullptr, m_pDoc->m_posFmtPaintStart);
    EXPECT_EQ(nullptr, m_pDoc->m_posFmtPaintEnd);
    // Switching on again must not bring the old selection back: the start is checked to be null
    // once more below.
    Command(ID_FMT_PAINT_MODE);
    EXPECT_EQ(caret, m_pSource->m_posCaret);
    EXPECT_EQ(offset, m_pSource->m_nCaretOffset);
    EXPECT_EQ(nullptr, m_pDoc->m_posFmtPaintStart);
    EXPECT_TRUE(m_pDoc->m_bFmtPaintMode);
}

TEST_F(FmtPaint, TheModeIsGreyedWhileTheTranslationFindDialogIsOpen)
{
    OpenBold();
    EXPECT_TRUE(State(ID_FMT_PAINT_MODE).m_bOn);
    // Only the pointer's presence is looked at; nothing runs in between.
    m_pTran->m_pFindDlg = reinterpret_cast<CFindReplaceDlg*>(m_pTran);
    // The state is kept in a variable so that the pointer is reset before anything is checked. It
    // points to a view, not a dialog, and must be gone before other code, such as the closing of
    // the frame, could use it.
    const BOOL whileFinding = State(ID_FMT_PAINT_MODE).m_bOn;
    m_pTran->m_pFindDlg = NULL;
    EXPECT_FALSE(whileFinding);
}

} // namespace
