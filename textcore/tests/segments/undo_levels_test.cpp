// Undo levels: empty levels, collapsing a typing run's levels, and a
// document's three containers kept in step, with the oldest levels dropped
// while their memory together exceeds the undo size.
#include "seglist_builder.h"
#include "undo_inspect.h"

#include <gtest/gtest.h>

namespace {

TEST(UndoLevelsTest, MarkingAnEmptyHistoryCountsAHeadLevel)
{
    CInspectableSegList list;
    BuildList(list, {{1, SEG_TEXT, u"a"}});
    list.EnableUndo(TRUE);
    EXPECT_EQ(list.MarkUndoLevel(), 1);
    EXPECT_EQ(list.MarkUndoLevel(), 1);
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.CanRedo());
    EXPECT_TRUE(list.CanRemoveLevel()); // two head levels

    CInspectableDataArr arr;
    arr.EnableUndo(TRUE);
    EXPECT_EQ(arr.MarkUndoLevel(), 1);
    EXPECT_FALSE(arr.CanUndo());
}

TEST(UndoLevelsTest, ASingleDoneLevelCannotBeRemoved)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u"a"}});
    list.EnableUndo(TRUE);
    list.TypeChar(pos[0], 1, u'b');
    list.MarkUndoLevel();
    EXPECT_FALSE(list.CanRemoveLevel());
    list.TypeChar(pos[0], 0, u'c');
    list.MarkUndoLevel();
    EXPECT_TRUE(list.CanRemoveLevel());

    // Dropping the oldest level drops its record: what is left undoes the
    // newer level only.
    list.RemoveLevel();
    EXPECT_EQ(list.Records().size(), 1u);
    EXPECT_EQ(list.GetMemUsage(), 46);
    EXPECT_EQ(UserUndo(list).result, 1);
    EXPECT_EQ(TextOf(list.GetAt(pos[0])), u"ab");
    EXPECT_EQ(UserUndo(list).result, 0);
}

TEST(UndoLevelsTest, SetLastUndoLevelCollapsesATypingRun)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u""}});
    list.EnableUndo(TRUE);
    list.TypeChar(pos[0], 0, u'a');
    list.MarkUndoLevel();
    list.TypeChar(pos[0], 1, u'b');
    EXPECT_EQ(list.MarkUndoLevel(), 2);
    list.SetLastUndoLevel(1);

    int segNum, offset, textEdit;
    POSITION at;
    EXPECT_EQ(list.Undo(segNum, at, offset, textEdit), 1); // no empty level left
    EXPECT_EQ(TextOf(list.GetAt(pos[0])), u"");
}

TEST(UndoLevelsTest, ANewChangeDropsWhatWasUndone)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u"abc"}});
    list.EnableUndo(TRUE);
    list.DelChar(pos[0], 0);
    list.MarkUndoLevel();
    list.InsertBlock(pos[0], 0, CUString(u"xy"));
    list.MarkUndoLevel();
    UserUndo(list);
    EXPECT_TRUE(list.CanRedo());

    list.TypeChar(pos[0], 0, u'z');
    list.MarkUndoLevel();
    EXPECT_FALSE(list.CanRedo());
    EXPECT_EQ(list.Kinds(), std::vector<int>({UNDO_DELCHAR, UNDO_TYPE}));
    EXPECT_EQ(list.GetMemUsage(), 46 + 46);
}

TEST(UndoLevelsTest, ClearUndoBufferStartsAFreshHistory)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u"a"}});
    CInspectableDataArr arr;
    arr.SetSize(2);
    list.EnableUndo(TRUE);
    arr.EnableUndo(TRUE);
    list.MarkUndoLevel(); // a head level
    arr.MarkUndoLevel();
    for (int i = 0; i < 2; ++i) {
        list.TypeChar(pos[0], 0, u'x');
        arr.WriteElementAt(i).m_nFlags = SD_EDITED;
        list.MarkUndoLevel();
        arr.MarkUndoLevel();
    }
    UserUndo(list);
    int index, structural;
    arr.Undo(index, structural);

    list.ClearUndoBuffer();
    arr.ClearUndoBuffer();
    EXPECT_FALSE(list.CanUndo() || list.CanRedo() || list.CanRemoveLevel());
    EXPECT_FALSE(arr.CanUndo() || arr.CanRedo() || arr.CanRemoveLevel());
    EXPECT_EQ(list.GetMemUsage() + arr.GetMemUsage(), 0);
    EXPECT_TRUE(list.Records().empty());
    EXPECT_EQ(arr.RecordCount(), 0);

    // What is done now undoes by itself, and nothing older comes back.
    list.DelChar(pos[0], 0);
    list.MarkUndoLevel();
    EXPECT_FALSE(list.CanRemoveLevel());
    EXPECT_EQ(UserUndo(list).result, 1);
    EXPECT_EQ(UserUndo(list).result, 0);
    EXPECT_EQ(TextOf(list.GetAt(pos[0])), u"xa");
}

// A document's source list, translation list and data array, driven the way
// the document drives them.
class DocumentUndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        src = BuildList(source, {{1, SEG_TEXT, u"one"}, {2, SEG_TEXT, u"two"}});
        trn = BuildList(trans, {{1, SEG_TEXT, u""}, {2, SEG_TEXT, u""}});
        data.SetSize(3);
        source.EnableUndo(TRUE);
        trans.EnableUndo(TRUE);
        data.EnableUndo(TRUE);
    }

    int MemUsage() const { return source.GetMemUsage() + trans.GetMemUsage() + data.GetMemUsage(); }

    // After every user action: one level in all three, then the oldest
    // levels go while the history is over the undo size.
    void EndAction()
    {
        source.MarkUndoLevel();
        trans.MarkUndoLevel();
        data.MarkUndoLevel();
        while (MemUsage() > maxUndoMem
               && (source.CanRemoveLevel() || trans.CanRemoveLevel() || data.CanRemoveLevel())) {
            source.RemoveLevel();
            trans.RemoveLevel();
            data.RemoveLevel();
        }
    }

    // One user undo: all three, repeated while none replays anything.
    bool UserUndoAll()
    {
        for (int i = 0; i < 20; ++i) {
            int segNum, offset, textEdit, index, structural;
            POSITION at;
            int replayed = source.Undo(segNum, at, offset, textEdit);
            replayed |= trans.Undo(segNum, at, offset, textEdit);
            replayed |= data.Undo(index, structural);
            if (replayed)
                return true;
        }
        return false;
    }

    void RedoAll()
    {
        int segNum, offset, textEdit, index, structural;
        POSITION at;
        source.Redo(segNum, at, offset, textEdit);
        trans.Redo(segNum, at, offset, textEdit);
        data.Redo(index, structural);
    }

    std::string State()
    {
        std::string out = Picture(source) + " | " + Picture(trans) + " |";
        for (int i = 0; i < data.StoredSize(); ++i)
            out += " " + std::to_string(data.ElementAt(i).m_nFlags);
        return out;
    }

    CInspectableSegList source, trans;
    CInspectableDataArr data;
    std::vector<POSITION> src, trn;
    int maxUndoMem = 0x100000;
};

TEST_F(DocumentUndoTest, LevelsStayInStepAcrossTheThreeContainers)
{
    std::vector<std::string> states{State()};
    // Translate segment 1 by typing; the first keystroke marks it edited.
    for (int i = 0; i < 3; ++i) {
        trans.TypeChar(trn[0], i, u"uno"[i]);
        if (i == 0)
            data.WriteElementAt(1).m_nFlags = SD_EDITED;
        EndAction();
    }
    states.push_back(State());
    // Confirm it.
    data.WriteElementAt(1).m_nFlags = SD_ACCEPTED;
    EndAction();
    states.push_back(State());
    // Change the source text of segment 2 and lock it.
    source.WriteGetAt(src[1]).m_strText = u"deux";
    data.WriteElementAt(2).m_nFlags = SD_LOCKED;
    EndAction();
    states.push_back(State());

    EXPECT_TRUE(UserUndoAll());
    EXPECT_EQ(State(), states[2]);
    EXPECT_TRUE(UserUndoAll());
    EXPECT_EQ(State(), states[1]);
    EXPECT_TRUE(UserUndoAll()); // the typing run goes as a whole
    EXPECT_EQ(State(), states[0]);
    EXPECT_FALSE(source.CanUndo() || trans.CanUndo() || data.CanUndo());

    RedoAll();
    EXPECT_EQ(State(), states[1]);
}

TEST_F(DocumentUndoTest, OldestLevelsAreDroppedOverTheUndoSize)
{
    // Each action costs 102 bytes: a block of one unit (44 + 2) and a data
    // record (56). Two levels fit into 300 bytes, three do not.
    maxUndoMem = 300;
    for (int i = 0; i < 10; ++i) {
        trans.InsertBlock(trn[1], 0, CUString(u"x"));
        CSegData value = data.ElementAt(2);
        value.m_dwWords = static_cast<DWORD>(i + 1);
        data.SetAt(2, value);
        EndAction();
        EXPECT_LE(MemUsage(), maxUndoMem) << i;
    }
    EXPECT_EQ(MemUsage(), 2 * 102);

    EXPECT_TRUE(UserUndoAll());
    EXPECT_TRUE(UserUndoAll());
    EXPECT_FALSE(UserUndoAll());
    EXPECT_EQ(TextOf(trans.GetAt(trn[1])), u"xxxxxxxx");
    EXPECT_EQ(data.ElementAt(2).m_dwWords, 8u);
}

// An action that changes only some containers leaves a level before the
// first record in the others; undo and redo must pass it in step with the
// containers that replay something at that level.
TEST_F(DocumentUndoTest, LevelsBeforeTheFirstRecordStayInStep)
{
    std::vector<std::string> states{State()};
    trans.InsertBlock(trn[0], 0, CUString(u"uno"));
    EndAction();
    states.push_back(State());
    data.WriteElementAt(1).m_nFlags = SD_ACCEPTED;
    EndAction();
    states.push_back(State());

    EXPECT_TRUE(UserUndoAll());
    EXPECT_EQ(State(), states[1]);
    EXPECT_TRUE(UserUndoAll());
    EXPECT_EQ(State(), states[0]);
    EXPECT_FALSE(data.CanUndo());
    EXPECT_TRUE(data.CanRedo());

    RedoAll(); // the data array only passes its level before the first record
    EXPECT_EQ(State(), states[1]);
    RedoAll();
    EXPECT_EQ(State(), states[2]);
    EXPECT_FALSE(source.CanRedo() || trans.CanRedo() || data.CanRedo());
}

// The trimming goes on while any container can drop a level, so it can take
// a container's only record while that record is the last one done.
TEST_F(DocumentUndoTest, TrimmingCanDropTheLastDoneRecord)
{
    maxUndoMem = 120;
    data.WriteElementAt(1).m_nFlags = SD_EDITED; // 56 bytes
    EndAction();
    for (char16_t ch : {u'x', u'y'}) { // 46 bytes each
        trans.InsertBlock(trn[0], 0, CUString(ch, 1));
        EndAction();
    }
    EXPECT_EQ(data.RecordCount(), 0);
    ASSERT_FALSE(data.HasDoneRecord()); // else the history would walk a freed record
    EXPECT_EQ(MemUsage(), 92);

    // The array records afresh; undo puts back that change only.
    data.WriteElementAt(2).m_nFlags = SD_LOCKED;
    EndAction();
    EXPECT_EQ(data.RecordCount(), 1);
    EXPECT_EQ(data.GetMemUsage(), 56);
    EXPECT_TRUE(UserUndoAll());
    EXPECT_EQ(data.ElementAt(2).m_nFlags, 0);
    EXPECT_EQ(data.ElementAt(1).m_nFlags, SD_EDITED);
}

} // namespace
