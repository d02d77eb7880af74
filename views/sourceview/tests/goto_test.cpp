// Going to a segment by the state of its translation, the goto marker,
// the alignment go-to and the modeless go-to dialog.
#include "source_fixture.h"

#include "dialogs_editor.h"
#include "sourceview_edit_ids.h"
#include "textcore/segnav.h"
#include "ui_environment.h"
#include "views/gotodlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Six segments: untranslated, fuzzy, 100% (not confirmed), confirmed at
// 100, confirmed at 50, untranslated but edited.
class GotoTest : public testing::Test {
protected:
    // The texts are added before the view opens and the records are filled in afterwards. Records
    // are indexed by segment number, from 1, so segment n takes row n - 1 of the table.
    GotoTest()
    {
        for (int n = 1; n <= 6; n++) {
            f.AddText(n, u"Source text");
            f.AddText(n, u"Translation", true);
        }
        f.Open();
        const struct {
            LONG flags;
            double score;
        } records[] = {{0, 0}, {SD_MATCHED, 80}, {SD_MATCHED, 100}, {SD_ACCEPTED, 100}, {SD_ACCEPTED, 50}, {SD_EDITED, 0}};
        for (int n = 1; n <= 6; n++) {
            CSegData& d = const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(n));
            d.m_nFlags = records[n - 1].flags;
            d.m_dScore = records[n - 1].score;
        }
        f.m_boxes.Clear(); // the document's own start-up message
    }

    // Returns 0 when there is no caret, which no segment here can be mistaken for, as their
    // numbers start at 1.
    long CaretSegment(CSourceView* pView)
    {
        return pView->m_posCaret != NULL ? pView->GetSegList().GetAt(pView->m_posCaret).m_nSegNum : 0;
    }

    // Sets the caret fields directly, without a click or a scroll. The offset is reset too,
    // because the old one was counted in another element.
    void PutCaret(CSourceView* pView, long nSeg)
    {
        pView->m_posCaret = FindSegment(pView->GetSegList(), NULL, nSeg);
        pView->m_nCaretOffset = 0;
    }

    SourceViewFixture f{300, 200, true};
};

TEST_F(GotoTest, EachKindFindsTheNextSegmentOfItsState)
{
    const struct {
        WORD kind;
        int bForward;
        long from;
        // Both the number returned and the segment the caret must be in afterwards.
        long expected;
    } cases[] = {
        {CSourceView::GOTO_UNTRANSLATED, 1, 1, 6}, // segment 1 itself is passed over
        {CSourceView::GOTO_UNTRANSLATED, 1, 6, 1}, // wraps round to the first one
        {CSourceView::GOTO_UNTRANSLATED, 0, 6, 1},
        {CSourceView::GOTO_FUZZY, 1, 1, 2},
        {CSourceView::GOTO_EXACT, 1, 1, 3},        // exactly 100 and not confirmed
        {CSourceView::GOTO_TRANSLATED, 1, 1, 4},   // confirmed, whatever the score
        {CSourceView::GOTO_TRANSLATED, 0, 4, 5},
        {CSourceView::GOTO_EDITED, 1, 1, 6},
        {CSourceView::GOTO_FUZZY | CSourceView::GOTO_TRANSLATED, 0, 2, 5},
    };
    // Kinds combine as bits, and a segment matching one of them is enough. In the last row the
    // search goes back from 2: segment 1 is untranslated, the wrap leads to 6, which is edited but
    // not confirmed, and 5 is confirmed, so it stops there.
    for (const auto& c : cases) {
        PutCaret(f.m_pTran, c.from);
        EXPECT_EQ(c.expected, f.m_pTran->GotoNext(c.kind, c.bForward, 0, 0)) << c.kind << " from " << c.from;
        EXPECT_EQ(c.expected, CaretSegment(f.m_pTran));
    }
}

TEST_F(GotoTest, TheSourceViewAsksTheTranslationAndBothGoThere)
{
    PutCaret(f.m_pSource, 1);
    EXPECT_EQ(2, f.m_pSource->GotoNext(CSourceView::GOTO_FUZZY, 1, 0, 0));
    EXPECT_EQ(2, CaretSegment(f.m_pSource));
}

TEST_F(GotoTest, NothingFoundReturnsNoneAndTheCaretStaysWhereItWas)
{
    // Confirming each record leaves no untranslated segment, not even 1 and 6. The flag is added
    // to the others, so the scores and the edited state stay as they were.
    for (int n = 1; n <= 6; n++)
        const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(n)).m_nFlags |= SD_ACCEPTED;
    PutCaret(f.m_pSource, 3);
    EXPECT_EQ(0, f.m_pSource->GotoNext(CSourceView::GOTO_UNTRANSLATED, 1, 0, 0));
    EXPECT_EQ(3, CaretSegment(f.m_pSource));
    // Long strings are looked for in MIF documents only.
    EXPECT_EQ(0, f.m_pTran->GotoNext(CSourceView::GOTO_LONG_STRING, 1, 0, 0));
}

TEST_F(GotoTest, TheMarkerTogglesOnTheCaretSegmentAndIsJumpedTo)
{
    PutCaret(f.m_pSource, 4);
    f.m_pSource->OnGotoMarker(); // no marker: nothing happens
    EXPECT_EQ(4, CaretSegment(f.m_pSource));
    // Cleared first, so that the check below proves that setting the marker alone modifies the
    // document.
    f.m_doc->SetModifiedFlag(FALSE);
    f.m_pSource->OnMarkGoto();
    EXPECT_EQ(4, f.m_doc->m_nSourceGotoMarker);
    EXPECT_TRUE(f.m_doc->IsModified());
    // The caret has to leave segment 4, or the jump back to it would show nothing.
    PutCaret(f.m_pSource, 1);
    f.m_pSource->OnGotoMarker();
    EXPECT_EQ(4, CaretSegment(f.m_pSource));
    f.m_pSource->OnMarkGoto(); // on the marked segment: cleared
    // -1 stands for no marker; otherwise the field holds the number of the marked segment.
    EXPECT_EQ(-1, f.m_doc->m_nSourceGotoMarker);
}

TEST_F(GotoTest, TheCommandsRepeatTheLastGoToAndNeedBothLists)
{
    struct RecordingCmdUI : CCmdUI {
        // Starts at -1, neither on nor off, so a handler that never calls Enable fails the check
        // as well.
        int enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn; }
    } ui;
    ui.m_nID = ID_EDIT_GOTO_NEXT;
    f.m_pSource->OnCmdMsg(ID_EDIT_GOTO_NEXT, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, NULL);
    EXPECT_EQ(1, ui.enabled);
    f.m_pSource->m_wGotoKinds = CSourceView::GOTO_FUZZY;
    // From 4 the search passes 5, which is confirmed, then 6 and 1, which are untranslated, and
    // ends at 2. The mark command that follows therefore stores 2.
    PutCaret(f.m_pSource, 4);
    f.m_pSource->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_GOTO_NEXT, 0), 0);
    EXPECT_EQ(2, CaretSegment(f.m_pSource)); // round the end to the fuzzy one
    f.m_pSource->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_MARK_GOTO, 0), 0);
    EXPECT_EQ(2, f.m_doc->m_nSourceGotoMarker);
}

TEST_F(GotoTest, AlignGoToBeyondTheLastSegmentGoesToTheLast)
{
    // Numbers are limited at both ends: 5000 leads to segment 6, and 0 to segment 1.
    f.m_pSource->AlignGoto(5000);
    EXPECT_EQ(6, CaretSegment(f.m_pSource));
    f.m_pSource->AlignGoto(0);
    EXPECT_EQ(1, CaretSegment(f.m_pSource));
}

// In a MIF document text inside a string tag may not exceed 255 bytes.
TEST(GotoLongString, FindsTheSegmentWhereAStringGrowsPast255Bytes)
{
    SourceViewFixture f(300, 200, true);
    const DWORD stringTag = 0x80000;
    for (int n = 1; n <= 4; n++)
        f.AddText(n, u"Source");
    f.AddText(1, u"Short.", true);
    // The string opens in segment 2 and closes in 3, so its length has to be added up across the
    // segment boundary. The 200 characters of segment 2 still fit; the 60 of segment 3 make 260,
    // more than 255, and so 3 is the one reported.
    f.AddTag(2, stringTag, "<String>", true);
    f.AddText(2, std::u16string(200, u'a'), true);
    f.AddText(3, std::u16string(60, u'b'), true); // 260 bytes in the string
    f.AddTag(3, stringTag | SEG_CLOSING, "</String>", true);
    f.AddText(4, std::u16string(300, u'c'), true); // long, but outside a string
    f.Open();
    f.m_pTran->m_posCaret = FindSegment(f.m_doc->m_TranSegList, NULL, 1);
    EXPECT_EQ(0, f.m_pTran->GotoNext(CSourceView::GOTO_LONG_STRING, 1, 1, 0)); // not a MIF document
    // The same list now gives a result: the data type alone decides whether long strings are
    // searched for.
    f.m_doc->m_strDataType = "MIF";
    EXPECT_EQ(3, f.m_pTran->GotoNext(CSourceView::GOTO_LONG_STRING, 1, 1, 0));
}

class GotoDialogTest : public GotoTest {
protected:
    // Returns a borrowed pointer: the view owns the dialog, so a test must not delete it. Events
    // are run once so that the dialog is up before it is used.
    CGotoDlg* Open()
    {
        f.m_pSource->DisplayGotoDialog();
        uitest::ProcessEvents(10);
        return f.m_pSource->m_pGotoDlg.get();
    }
    // Types through key events, as a user would. The old number is deleted first, so an empty text
    // leaves the field empty instead of unchanged.
    void Type(CGotoDlg* pDlg, const char* text)
    {
        auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(pDlg->m_hWnd, IDC_GOTO_SEGMENT));
        ASSERT_NE(nullptr, edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void Click(CGotoDlg* pDlg, int id)
    {
        QTest::mouseClick(uitest::DialogItemWidget(pDlg->m_hWnd, id), Qt::LeftButton);
        uitest::ProcessEvents(10);
    }
    bool Enabled(CGotoDlg* pDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(pDlg->m_hWnd, id)) != FALSE; }
};

TEST_F(GotoDialogTest, ANumberBeyondTheLastSegmentGoesToTheLastAndTheDialogStays)
{
    CGotoDlg* pDlg = Open();
    ASSERT_NE(nullptr, pDlg);
    EXPECT_TRUE(Enabled(pDlg, IDC_GOTO_SEGMENT));
    // The direction matters only when searching by kind, so it is disabled while a number is asked
    // for.
    EXPECT_FALSE(Enabled(pDlg, IDC_GOTO_UP));
    uitest::SaveScreenshot(pDlg->m_hWnd, "goto_dialog");
    Type(pDlg, "5000");
    Click(pDlg, IDOK);
    EXPECT_EQ(6, CaretSegment(f.m_pSource));
    // The segment reached is remembered, 6, and not the 5000 typed. Kinds of 0 mark the last go-to
    // as one by number, which is what Go To Next repeats below.
    EXPECT_EQ(6, f.m_pSource->m_nGotoSegment);
    EXPECT_EQ(0, f.m_pSource->m_wGotoKinds);
    EXPECT_FALSE(::IsWindowVisible(pDlg->m_hWnd));
    EXPECT_EQ(pDlg, f.m_pSource->m_pGotoDlg.get()); // the view keeps it

    // Go To Next repeats the jump by number.
    PutCaret(f.m_pSource, 2);
    f.m_pSource->OnGotoNext();
    EXPECT_EQ(6, CaretSegment(f.m_pSource));
}

// The number field has the focus, its number selected: a number typed
// replaces it, and Enter goes there.
TEST_F(GotoDialogTest, ItOpensWithTheNumberSelectedSoThatTypingAndEnterGoThere)
{
    PutCaret(f.m_pSource, 1);
    CGotoDlg* pDlg = Open();
    ASSERT_NE(nullptr, pDlg);
    const HWND hNumber = ::GetDlgItem(pDlg->m_hWnd, IDC_GOTO_SEGMENT);
    // The focus may arrive only after some events, and keys pressed before that would miss the
    // field.
    ASSERT_TRUE(uitest::FocusComesTo(hNumber, "the focus in the segment number"));
    DWORD start = 0, end = 0;
    ::SendMessageA(hNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ((DWORD)::GetWindowTextLengthA(hNumber), end);
    uitest::SaveScreenshot(pDlg->m_hWnd, "goto_dialog_opened");
    ASSERT_TRUE(uitest::PressKey(hNumber, Qt::Key_3));
    ASSERT_TRUE(uitest::PressKey(hNumber, Qt::Key_Return));
    EXPECT_FALSE(::IsWindowVisible(pDlg->m_hWnd));
    EXPECT_EQ(3, CaretSegment(f.m_pSource));
}

TEST_F(GotoDialogTest, NoNumberKeepsTheDialogOpenAndTheCaretWhereItWas)
{
    PutCaret(f.m_pSource, 3);
    CGotoDlg* pDlg = Open();
    Type(pDlg, "");
    Click(pDlg, IDOK);
    // The fixture cleared the start-up message, so the one box counted here comes from pressing OK
    // without a number.
    EXPECT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_TRUE(::IsWindowVisible(pDlg->m_hWnd));
    EXPECT_EQ(3, CaretSegment(f.m_pSource));
}

TEST_F(GotoDialogTest, AKindGoesToItsNextSegmentInTheChosenDirection)
{
    PutCaret(f.m_pSource, 1);
    CGotoDlg* pDlg = Open();
    // Choosing a kind swaps the controls: the number field goes off and the direction comes on.
    Click(pDlg, IDC_GOTO_TRANSLATED);
    EXPECT_FALSE(Enabled(pDlg, IDC_GOTO_SEGMENT));
    EXPECT_TRUE(Enabled(pDlg, IDC_GOTO_UP));
    Click(pDlg, IDOK);
    EXPECT_EQ(4, CaretSegment(f.m_pSource));
    EXPECT_EQ(CSourceView::GOTO_TRANSLATED, f.m_pSource->m_wGotoKinds);
    // The kind stays stored in the view, so both commands work without the dialog. The confirmed
    // segments are 4 and 5: next goes from 4 to 5, previous back to 4.
    f.m_pSource->OnGotoNext();
    EXPECT_EQ(5, CaretSegment(f.m_pSource));
    f.m_pSource->OnGotoPrev();
    EXPECT_EQ(4, CaretSegment(f.m_pSource));
}

TEST(GotoDialogWithoutTranslation, OnlyTheSegmentNumberCanBeChosen)
{
    SourceViewFixture f(300, 200, true);
    f.AddText(1, u"Only a source");
    f.Open();
    f.m_pSource->DisplayGotoDialog();
    uitest::ProcessEvents(10);
    const HWND hDlg = f.m_pSource->m_pGotoDlg->m_hWnd;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_GOTO_BY_NUMBER)));
    // These kinds are judged by the state of the translation, and this document has source text
    // only.
    for (int id : {IDC_GOTO_UNTRANSLATED, IDC_GOTO_FUZZY, IDC_GOTO_100, IDC_GOTO_TRANSLATED})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, id))) << id;
}

} // namespace
