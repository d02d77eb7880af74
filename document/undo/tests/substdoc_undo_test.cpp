// The document's undo history over the source list, the translation list
// and the data array.
#include <gtest/gtest.h>

#include "../../substdoc/tests/test_doc.h"
#include "afx/file.h"

namespace {

// Fixture around a document that FillDocument has filled before each test body runs. A test edits
// through the Write accessors, closes the edit with MarkUndoLevel and compares State() strings
// taken before and after Undo or Redo.
class DocUndo : public ::testing::Test {
protected:
    DocUndo() { FillDocument(doc); }

    // GetNext returns the item at pos and moves pos on, so the position is saved in here first.
    // The result is the first item of seg, or NULL if there is none; callers pass it on unchecked,
    // so seg has to exist.
    POSITION TranItem(long seg)
    {
        for (POSITION pos = doc.m_TranSegList.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            if (doc.m_TranSegList.GetNext(pos).m_nSegNum == seg)
                return here;
        }
        return NULL;
    }
    POSITION SourceItem(long seg)
    {
        for (POSITION pos = doc.m_SourceSegList.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            if (doc.m_SourceSegList.GetNext(pos).m_nSegNum == seg)
                return here;
        }
        return NULL;
    }

    // One user action: the translation of seg becomes text and its record
    // is confirmed with score.
    void Translate(long seg, const char* text, double score)
    {
        // The text and the record change in different containers, but a single MarkUndoLevel
        // follows both, which makes them one step for Undo.
        doc.m_TranSegList.WriteGetAt(TranItem(seg)).m_strText = CUString(text);
        CSegData& data = doc.m_SegDataArr.WriteElementAt(static_cast<int>(seg));
        data.m_nFlags |= SD_ACCEPTED;
        data.m_dScore = score;
        doc.MarkUndoLevel();
    }

    // Joins the text of both lists with flags and score of records 1 and 2. The score is cut to an
    // integer, so two states differing only in the fraction of a score compare equal.
    std::string State()
    {
        std::string s = ListText(doc.m_SourceSegList) + ListText(doc.m_TranSegList);
        for (int i = 1; i <= 2; ++i)
            s += std::to_string(doc.m_SegDataArr.GetAt(i).m_nFlags) + "/"
                + std::to_string(static_cast<int>(doc.m_SegDataArr.GetAt(i).m_dScore)) + ";";
        return s;
    }

    // Declared before doc, so it is constructed first and still exists while doc is destroyed.
    CMessageBoxCapture boxes;
    CTestDoc doc;
};

TEST_F(DocUndo, UndoAndRedoKeepTheThreeContainersInStep)
{
    const std::string s0 = State();
    Translate(1, "Eins.", 100);
    const std::string s1 = State();
    Translate(2, "Zwei.", 80);
    const std::string s2 = State();

    doc.Undo();
    EXPECT_EQ(s1, State());
    doc.Undo();
    EXPECT_EQ(s0, State());
    // Two actions and two undos: filling the document in the fixture has left no level of its own.
    EXPECT_FALSE(doc.CanUndo());
    doc.Redo();
    EXPECT_EQ(s1, State());
    doc.Redo();
    EXPECT_EQ(s2, State());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocUndo, LevelThatChangedOnlyTheSourceGoesWithTheNextOlderLevel)
{
    const std::string s0 = State();
    Translate(1, "Eins.", 100);
    doc.m_SourceSegList.WriteGetAt(SourceItem(2)).m_strText = CUString("Edited source.");
    doc.MarkUndoLevel();
    // A single Undo crosses both marks: the source edit of segment 2 and the translation of
    // segment 1 below it.
    doc.Undo();
    EXPECT_EQ(s0, State());
}

TEST_F(DocUndo, LimitBelowOneLevelKeepsOnlyTheNewestLevel)
{
    Translate(1, "Eins.", 100);
    Translate(2, "Zwei.", 80);
    const std::string s2 = State();
    // The limit is lowered only after two levels exist; the next mark has to drop both and still
    // keep its own, although that one alone is larger than the limit.
    doc.m_nMaxUndoMem = 1;
    Translate(1, "Noch eins.", 90);
    EXPECT_GT(doc.GetUndoBufferSize(), 1);
    doc.Undo();
    EXPECT_EQ(s2, State());
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(DocUndo, LimitDropsWholeOldestLevelsInAllThreeContainers)
{
    const std::string s0 = State();
    Translate(1, "Eins.", 100);
    const std::string s1 = State();
    const int oneLevel = doc.GetUndoBufferSize();
    // Room for two and a half levels, measured on a real one. If one level took 200, the limit
    // would be 500: two levels fit, the third pushes out the oldest.
    doc.m_nMaxUndoMem = oneLevel * 2 + oneLevel / 2;
    Translate(2, "Zwei.", 80);
    Translate(1, "Eins!", 70);
    EXPECT_LE(doc.GetUndoBufferSize(), doc.m_nMaxUndoMem);
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(s1, State());
    EXPECT_FALSE(doc.CanUndo());
    // Shows that the first translation did change the state, so the match with s1 above really
    // means that its level can't be undone any more.
    EXPECT_NE(s0, State());
}

TEST_F(DocUndo, UndoingALockRecountsTheLockedSegments)
{
    CSegData& data = doc.m_SegDataArr.WriteElementAt(2);
    data.m_nFlags |= SD_LOCKED;
    doc.MarkUndoLevel();
    // The flag was written directly into the record, so the count needs an explicit call here.
    // After Undo and Redo below no such call is made: they must bring the count up to date
    // themselves.
    doc.RecountLocked();
    EXPECT_EQ(1, doc.m_nLockedSegs);
    doc.Undo();
    EXPECT_EQ(0, doc.m_nLockedSegs);
    EXPECT_FALSE(doc.m_bHasLockedSegs);
    doc.Redo();
    EXPECT_EQ(1, doc.m_nLockedSegs);
}

TEST_F(DocUndo, UndoOrRedoOfALockMadeBeforeASaveMarksTheDocumentModifiedSoClosingAsks)
{
    CSegData& data = doc.m_SegDataArr.WriteElementAt(2);
    data.m_nFlags |= SD_LOCKED;
    doc.MarkUndoLevel();
    // The first pass undoes the lock and the second redoes it, each starting from a cleared
    // modified flag.
    for (const bool bUndo : {true, false}) {
        doc.SetModifiedFlag(FALSE); // saved
        if (bUndo)
            doc.Undo();
        else
            doc.Redo();
        EXPECT_TRUE(doc.IsModified()) << (bUndo ? "undo" : "redo");
        boxes.Clear();
        // The queued answer cancels the question, which makes SaveModified return false; the box
        // count then proves that it asked exactly once in this pass.
        boxes.QueueAnswer(IDCANCEL);
        EXPECT_FALSE(doc.SaveModified());
        EXPECT_EQ(1u, boxes.Boxes().size());
    }
}

TEST_F(DocUndo, UndoingTheLastUnlockGuardsTheSegmentWithThePasswordAgain)
{
    // Locking as the translation view does: the first lock sets the password.
    auto setLock = [&](bool bLock) {
        // Flag, count and password mark are set by hand and closed as one level, so locking and
        // unlocking leave two levels behind.
        CSegData& data = doc.m_SegDataArr.WriteElementAt(2);
        data.m_nFlags = bLock ? (data.m_nFlags | SD_LOCKED) : (data.m_nFlags & ~SD_LOCKED);
        doc.m_nLockedSegs = bLock ? 1 : 0;
        doc.m_dwPasswordSet = bLock ? 1 : 0;
        doc.MarkUndoLevel();
    };
    doc.m_strLockPassword = "secret";
    setLock(true);
    setLock(false);
    ASSERT_EQ(0u, doc.m_dwPasswordSet);

    // Starting unlocked after lock and unlock: undoing the unlock locks, undoing the lock unlocks,
    // the two redos repeat this forwards, and a last undo locks again.
    const struct {
        bool bUndo;
        bool bLocked;
    } steps[] = {{true, true}, {true, false}, {false, true}, {false, false}, {true, true}};
    for (const auto& step : steps) {
        if (step.bUndo)
            doc.Undo();
        else
            doc.Redo();
        EXPECT_EQ(step.bLocked, (doc.m_SegDataArr.GetAt(2).m_nFlags & SD_LOCKED) != 0);
        EXPECT_EQ(step.bLocked, doc.m_bHasLockedSegs != 0);
        EXPECT_EQ(step.bLocked ? 1u : 0u, doc.m_dwPasswordSet) << (step.bUndo ? "undo" : "redo");
    }
    EXPECT_EQ("secret", std::string(doc.m_strLockPassword));
}

TEST_F(DocUndo, TypedCharactersAreOneLevelAndTheViewsHearOfTheSegment)
{
    struct CRecordingView : ISegmentViewSink {
        // Starting values that no real call would pass for segment 2, so the checks below fail if
        // ShowUndone isn't called.
        long shownTran = -1;
        POSITION shownPos = NULL;
        void ShowUndone(long, long nTranSeg, long, POSITION pos, int) override
        {
            shownTran = nTranSeg;
            shownPos = pos;
        }
    } view;
    doc.SetViewSink(&view);
    const std::string before = State();
    const POSITION item = TranItem(2);
    // Two separate insertions before one mark; a single Undo must remove both characters.
    doc.m_TranSegList.TypeChar(item, 0, u'X');
    doc.m_TranSegList.TypeChar(item, 1, u'Y');
    doc.MarkUndoLevel();
    EXPECT_EQ("XYTwo translated.", Text(doc.m_TranSegList.GetAt(item).m_strText));
    doc.Undo();
    EXPECT_EQ(before, State());
    EXPECT_EQ(2, view.shownTran);
    // The item has to keep its list position through the undo, since the view is given that
    // position to find it.
    EXPECT_EQ(item, view.shownPos);
    // view is a local and goes before the fixture's doc does, so the document must not keep a
    // pointer to it.
    doc.SetViewSink(nullptr);
}

TEST_F(DocUndo, UndoWithNothingToUndoStillMarksTheDocumentModified)
{
    doc.SetModifiedFlag(FALSE);
    doc.Undo();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocUndo, LoadingDropsTheHistory)
{
    // Gives the document one level, so that the empty history after loading is a result of the
    // load.
    Translate(1, "Eins.", 100);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    // Storing left the file position at the end; loading has to start from the beginning.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    ar.Close();
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(0, doc.GetUndoBufferSize());
}

} // namespace
