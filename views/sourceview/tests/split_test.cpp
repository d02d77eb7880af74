// The split and join commands of the segment views: the other list and
// the data records follow, one undo level restores all three, the result
// panes' hit lists are left alone, and locks and paragraphs are obeyed.
#include "source_fixture.h"

#include "textcore/segnav.h"

#include "sourceview_edit_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes the text items as "segment:text" joined by "|", with "h" after the number of a hidden
// item. Tags are skipped and characters from 0x80 up become "?", so a hidden run of two spaces in
// segment 1 reads "1h:  ".
std::string Dump(CUndoSegList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& s = list.GetNext(pos);
        if (!(s.m_dwFlags & SEG_TEXT))
            continue;
        if (!out.empty())
            out += "|";
        out += std::to_string(s.m_nSegNum) + ((s.m_dwFlags & SEG_HIDDEN) ? "h:" : ":");
        for (int i = 0; i < s.m_strText.GetLength(); i++)
            out += s.m_strText[i] < 0x80 ? (char)s.m_strText[i] : '?';
    }
    return out;
}

// The records as "score/flags" from segment 1 to the last segment.
std::string Records(CK63SubstDoc& doc)
{
    // The score is cut to a whole number: a record with score 80 and flags 32 reads "80/32". The
    // loop runs to the document's source count, so the result also shows whether that count
    // changed.
    std::string out;
    for (long n = 1; n <= doc.m_nSourceSegs; n++) {
        const CSegData& d = doc.m_SegDataArr.ElementAt((int)n);
        out += (n > 1 ? " " : "") + std::to_string((int)d.m_dScore) + "/" + std::to_string(d.m_nFlags);
    }
    return out;
}

// A result pane over the memory hits, numbered by hit.
class HitPane : public CSourceView {
public:
    // The hits carry numbers 1 and 2, just like the first two segments, so a split that wrongly
    // renumbered this list would show up in its dump.
    CUndoSegList& GetSegList() override { return GetSubstDoc()->m_TMHitList; }
    int GetNumSegments() override { return 2; }
    long GetViewType() override { return 64; }
};

// A zoom pane over the source list: not a view of the source or the
// translation type, yet a split in it must move the whole document.
class ZoomPane : public CSourceView {
public:
    long GetViewType() override { return 16; }
};

// Each test starts with three segments in both lists, two memory hits, a source, a translation and
// a hit pane, and undo switched on.
class SplitJoinCommands : public testing::Test {
protected:
    SplitJoinCommands()
    {
        m_split = f.AddText(1, u"First sentence.  Second sentence.");
        f.AddText(2, u"Third.");
        f.AddText(3, u"Fourth.");
        f.AddText(1, u"Erster Satz. Zweiter Satz.", true);
        f.AddText(2, u"Dritter.", true);
        f.AddText(3, u"Vierter.", true);
        for (long hit = 1; hit <= 2; hit++) {
            CSegment item;
            item.m_nSegNum = hit;
            item.m_dwFlags = SEG_TEXT;
            item.m_strText = CUString(hit == 1 ? "hit one" : "hit two");
            f.m_doc->m_TMHitList.AddTail(item);
        }
        // The text must be in the lists by now, because Open counts the segments and sizes the
        // record array that is filled below.
        f.Open();
        m_pane = new HitPane;
        CCreateContext context;
        context.m_pCurrentDoc = f.m_doc.get();
        m_pane->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(0, 200, 300, 260), f.m_pFrame, AFX_IDW_PANE_FIRST + 2,
                       &context);
        m_pane->OnInitialUpdate();
        // Entry 0 only pads the array so that the index equals the segment number: segment 1 gets
        // 100, segment 2 gets 80 and segment 3 gets 60.
        const double scores[] = {0, 100, 80, 60};
        for (int n = 1; n <= 3; n++) {
            CSegData& d = const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(n));
            d.m_dScore = scores[n];
            d.m_nFlags = SD_MATCHED;
        }
        f.m_boxes.Clear(); // the document's own start-up message
        // Undo is enabled once the lists and records are filled, so undoing a test's first command
        // leads back to this state and not into the setup.
        f.m_doc->EnableUndo(1);
        f.m_doc->MarkUndoLevel();
        f.m_doc->m_nJoinSegsAddSpace = 1; // never
    }

    // Views must not keep places in items an undo takes away.
    void Undo()
    {
        // Selection and caret are dropped in all three panes before the undo runs, while the items
        // they refer to still exist.
        for (CSourceView* v : {f.m_pSource, (CSourceView*)f.m_pTran, (CSourceView*)m_pane}) {
            v->ClearSelection(0);
            v->m_posCaret = NULL;
        }
        f.m_doc->Undo();
    }

    SourceViewFixture f{300, 200, true};
    HitPane* m_pane = NULL;
    POSITION m_split = NULL;
};

TEST_F(SplitJoinCommands, SplitMovesBothListsAndTheRecordsAndUndoPutsThemBack)
{
    const std::string source = Dump(f.m_doc->m_SourceSegList), tran = Dump(f.m_doc->m_TranSegList);
    const std::string records = Records(*f.m_doc);
    f.m_pSource->m_posCaret = m_split;
    // "First sentence." has 15 characters and two spaces follow, so offset 17 is the "S" of
    // "Second".
    f.m_pSource->m_nCaretOffset = 17; // before "Second"
    f.m_pSource->OnEditSplitSeg();

    // The two spaces at the cut stay in segment 1 as a hidden item, so no text is lost. The
    // translation is not cut; it gets an empty segment 2, which keeps the later pairs together
    // under the same numbers.
    EXPECT_EQ("1:First sentence.|1h:  |2:Second sentence.|3:Third.|4:Fourth.", Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ("1:Erster Satz. Zweiter Satz.|2:|3:Dritter.|4:Vierter.", Dump(f.m_doc->m_TranSegList));
    EXPECT_EQ(4, f.m_doc->m_nSourceSegs);
    EXPECT_EQ(4, f.m_doc->m_nTranSegs);
    // Segment 1 lost its match; the new segment 2 has an empty record; the
    // records of the later segments moved with them.
    EXPECT_EQ("0/64 0/0 80/32 60/32", Records(*f.m_doc));
    f.Paint();
    f.Save("split_segment");

    // A single undo has to bring back both lists and the records; a part recorded in a level of
    // its own would stay behind and fail one of the three checks.
    Undo();
    EXPECT_EQ(source, Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ(tran, Dump(f.m_doc->m_TranSegList));
    EXPECT_EQ(records, Records(*f.m_doc));
}

TEST_F(SplitJoinCommands, JoinNeverAddingSpacesRestoresTheSplitTextAndRecords)
{
    f.m_pSource->m_posCaret = m_split;
    f.m_pSource->m_nCaretOffset = 17;
    f.m_pSource->OnEditSplitSeg();
    const std::string splitSource = Dump(f.m_doc->m_SourceSegList), splitTran = Dump(f.m_doc->m_TranSegList);

    // The caret position from before the split is not reused; the first item of segment 1 is
    // looked up again in the changed list.
    f.m_pSource->m_posCaret = FindSegment(f.m_doc->m_SourceSegList, NULL, 1);
    f.m_pSource->m_nCaretOffset = 0;
    f.m_pSource->OnEditJoinSeg(); // forward: segments 1 and 2
    // The hidden spaces are visible text again, so the double space returns although the join
    // itself adds none.
    EXPECT_EQ("1:First sentence.  Second sentence.|2:Third.|3:Fourth.", Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ("1:Erster Satz. Zweiter Satz.|2:Dritter.|3:Vierter.", Dump(f.m_doc->m_TranSegList));
    // The join does not bring back the match that the split removed: segment 1 stays at 0/64
    // instead of 100/32. Only undo restores that.
    EXPECT_EQ("0/64 80/32 60/32", Records(*f.m_doc));

    // This takes back the join alone, so the state to compare with is the one after the split,
    // with four records.
    Undo();
    EXPECT_EQ(splitSource, Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ(splitTran, Dump(f.m_doc->m_TranSegList));
    EXPECT_EQ("0/64 0/0 80/32 60/32", Records(*f.m_doc));
}

TEST_F(SplitJoinCommands, SplitAndJoinLeaveTheResultPanesHitListsAlone)
{
    f.m_pSource->m_posCaret = m_split;
    f.m_pSource->m_nCaretOffset = 17;
    f.m_pSource->OnEditSplitSeg();
    EXPECT_EQ(4, f.m_doc->m_nSourceSegs);
    // Had the split renumbered this list too, "hit two" would now carry number 3.
    EXPECT_EQ("1:hit one|2:hit two", Dump(f.m_doc->m_TMHitList));
    f.m_pSource->m_posCaret = FindSegment(f.m_doc->m_SourceSegList, NULL, 1);
    f.m_pSource->OnEditJoinSeg();
    EXPECT_EQ(3, f.m_doc->m_nSourceSegs);
    EXPECT_EQ("1:hit one|2:hit two", Dump(f.m_doc->m_TMHitList));
}

TEST_F(SplitJoinCommands, ASplitInTheZoomPaneMovesTheTranslationAndTheRecordsAlike)
{
    auto* zoom = new ZoomPane;
    CCreateContext context;
    context.m_pCurrentDoc = f.m_doc.get();
    zoom->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(300, 200, 600, 260), f.m_pFrame, AFX_IDW_PANE_FIRST + 3, &context);
    zoom->OnInitialUpdate();
    // The zoom pane shows the same source list, so a position taken from that list is valid here
    // as well.
    zoom->m_posCaret = m_split;
    zoom->m_nCaretOffset = 17;
    zoom->OnEditSplitSeg();
    EXPECT_EQ("1:First sentence.|1h:  |2:Second sentence.|3:Third.|4:Fourth.", Dump(f.m_doc->m_SourceSegList));
    // The results match those of a split in the source pane, though this view reports type 16.
    EXPECT_EQ("1:Erster Satz. Zweiter Satz.|2:|3:Dritter.|4:Vierter.", Dump(f.m_doc->m_TranSegList));
    EXPECT_EQ("0/64 0/0 80/32 60/32", Records(*f.m_doc));
}

TEST_F(SplitJoinCommands, ASecondViewOfTheJoinedListKeepsNoPlaceInAMergedItem)
{
    auto* zoom = new ZoomPane;
    CCreateContext context;
    context.m_pCurrentDoc = f.m_doc.get();
    zoom->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(300, 200, 600, 260), f.m_pFrame, AFX_IDW_PANE_FIRST + 3, &context);
    zoom->OnInitialUpdate();
    CUndoSegList& list = f.m_doc->m_SourceSegList;
    // The caret is put inside an item that the join in the other view removes, which would leave
    // this view with a position to nothing.
    zoom->m_posCaret = FindSegment(list, NULL, 3); // "Fourth.": merged into "Third." by the join
    zoom->m_nCaretOffset = 4;
    f.m_pSource->m_posCaret = FindSegment(list, NULL, 2);
    f.m_pSource->OnEditJoinSeg();
    EXPECT_EQ("1:First sentence.  Second sentence.|2:Third.Fourth.", Dump(list));
    // The caret is expected at the start of the merged segment, not at the matching character
    // within "Third.Fourth.".
    EXPECT_EQ(FindSegment(list, NULL, 2), zoom->m_posCaret);
    EXPECT_EQ(0, zoom->m_nCaretOffset);
    f.Paint();
    zoom->UpdateWindow();
}

TEST_F(SplitJoinCommands, AutoDetectAddsSpacesOnlyForLanguagesThatUseThem)
{
    // With value 2 each list follows its own language: the English source gets a space between the
    // sentences and the Japanese translation gets none.
    f.m_doc->m_nJoinSegsAddSpace = 2;
    f.m_doc->m_strSourceLang = "EN-US";
    f.m_doc->m_strTargetLang = "JA";
    f.m_pSource->m_posCaret = FindSegment(f.m_doc->m_SourceSegList, NULL, 2);
    f.m_pSource->m_nCaretOffset = 0;
    f.m_pSource->OnEditJoinSeg();
    EXPECT_EQ("1:First sentence.  Second sentence.|2:Third. Fourth.", Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ("1:Erster Satz. Zweiter Satz.|2:Dritter.Vierter.", Dump(f.m_doc->m_TranSegList));
}

TEST_F(SplitJoinCommands, ALockedSegmentOrAnotherParagraphRefusesTheJoin)
{
    const std::string source = Dump(f.m_doc->m_SourceSegList), tran = Dump(f.m_doc->m_TranSegList);
    // The lock is on segment 3 while the caret is in segment 2, so the join has to check its
    // partner as well as the segment it starts from.
    const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(3)).m_nFlags |= SD_LOCKED;
    f.m_pSource->m_posCaret = FindSegment(f.m_doc->m_SourceSegList, NULL, 2);
    f.m_pSource->OnEditJoinSeg();
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ("Unable to join segments: locked segments may not be joined", f.m_boxes.Boxes()[0].text);

    // Segments 1 and 2 are not locked, so the second refusal can only come from the paragraph
    // number changed below.
    f.m_pSource->m_posCaret = FindSegment(f.m_doc->m_SourceSegList, NULL, 1);
    CUndoSegList::CBaseList& items = f.m_doc->m_SourceSegList;
    items.GetAt(FindSegment(f.m_doc->m_SourceSegList, NULL, 2)).m_nPara = 2;
    f.m_pSource->OnEditJoinSeg();
    // The boxes add up within a test, so the second refusal is entry 1. A find result of 0 means
    // that the message begins with this text.
    ASSERT_EQ(2u, f.m_boxes.Boxes().size());
    EXPECT_EQ(0u, f.m_boxes.Boxes()[1].text.find("Unable to join segments: The joining of segments is"));

    EXPECT_EQ(source, Dump(f.m_doc->m_SourceSegList));
    EXPECT_EQ(tran, Dump(f.m_doc->m_TranSegList));
    // A refused command must leave no undo level, or the user's next undo would appear to do
    // nothing.
    EXPECT_FALSE(f.m_doc->CanUndo());
}

TEST_F(SplitJoinCommands, ALockedSegmentIsNotSplit)
{
    const_cast<CSegData&>(f.m_doc->m_SegDataArr.ElementAt(1)).m_nFlags |= SD_LOCKED;
    f.m_pSource->m_posCaret = m_split;
    f.m_pSource->m_nCaretOffset = 17;
    f.m_pSource->OnEditSplitSeg();
    // Checking the size with ASSERT stops the test before Boxes()[0] is read from an empty list.
    ASSERT_EQ(1u, f.m_boxes.Boxes().size());
    EXPECT_EQ("Unable to split segments: locked segments may not be split", f.m_boxes.Boxes()[0].text);
    EXPECT_EQ(3, f.m_doc->m_nSourceSegs);
    EXPECT_FALSE(f.m_doc->CanUndo());
}

// The value stays -1 when no handler calls Enable, which keeps "not handled" apart from
// "disabled", which is 0.
struct RecordingCmdUI : CCmdUI {
    int enabled = -1;
    void Enable(BOOL bOn) override { enabled = bOn; }
};

// Sends the same update request that a menu sends before it opens, so the view's own handler
// decides without a menu being needed.
int Enabled(CSourceView* pView, UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    pView->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, NULL);
    return ui.enabled;
}

TEST_F(SplitJoinCommands, TheCommandsAreOfferedByViewTypeAndNeverWhileTheMemoryIsBusy)
{
    auto* zoom = new ZoomPane;
    CCreateContext context;
    context.m_pCurrentDoc = f.m_doc.get();
    zoom->Create(NULL, "", AFX_WS_DEFAULT_VIEW, CRect(300, 200, 600, 260), f.m_pFrame, AFX_IDW_PANE_FIRST + 3, &context);
    // The translation pane may join but not split, the zoom pane may do both, and the hit pane
    // neither.
    const struct {
        CSourceView* view;
        int split, join;
    } cases[] = {{f.m_pSource, 1, 1}, {f.m_pTran, 0, 1}, {zoom, 1, 1}, {m_pane, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.split, Enabled(c.view, ID_EDIT_SPLIT_SEG)) << c.view->GetViewType();
        EXPECT_EQ(c.join, Enabled(c.view, ID_EDIT_JOIN_SEG)) << c.view->GetViewType();
    }
    // The source pane offered both commands a moment ago, so the busy flag alone turns them off
    // here.
    f.m_doc->m_bTMBusy = 1;
    EXPECT_EQ(0, Enabled(f.m_pSource, ID_EDIT_SPLIT_SEG));
    EXPECT_EQ(0, Enabled(f.m_pSource, ID_EDIT_JOIN_SEG));
}

TEST_F(SplitJoinCommands, TheMenuCommandReachesTheView)
{
    f.m_pSource->m_posCaret = m_split;
    f.m_pSource->m_nCaretOffset = 17;
    // A zero high word and a zero lParam mark the message as coming from a menu, so this runs
    // through the command routing instead of calling the handler directly.
    f.m_pSource->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_SPLIT_SEG, 0), 0);
    EXPECT_EQ(4, f.m_doc->m_nSourceSegs);
    // The caret is not moved between the commands, so the join must work from the place where the
    // split left it.
    f.m_pSource->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_JOIN_SEG, 0), 0);
    EXPECT_EQ(3, f.m_doc->m_nSourceSegs);
}

} // namespace
