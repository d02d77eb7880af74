// Text edits of the segment list with undo: the records they make, how runs
// of keystrokes merge, and what undo and redo put back (text and caret).
#include "seglist_builder.h"
#include "undo_inspect.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs text edits on the second of two list items, then checks the text, the records made, their
// memory charge and the caret that undo and redo report. Start has to run first in a test: it
// builds the list, keeps the positions and only then turns undo on. Two derived fixtures take
// their edits from tables. One undoes and redoes each edit and compares text and caret, while the
// other compares only the kinds of record left behind.
class UndoTextTest : public ::testing::Test {
protected:
    void Start(const char16_t* text)
    {
        pos = BuildList(list, {{1, SEG_TEXT, u"head"}, {2, SEG_TEXT, text}});
        item = pos[1];
        // Switched on after the build, so that the record counts and memory totals cover only the
        // edits under test.
        list.EnableUndo(TRUE);
    }
    std::u16string Text() const { return TextOf(list.GetAt(item)); }

    CInspectableSegList list;
    std::vector<POSITION> pos;
    POSITION item = NULL;
};

// The view marks a level after every keystroke; the run becomes one record
// and the document's repeated undo removes it in one go.
TEST_F(UndoTextTest, TypingAbcWithLevelMarksIsOneRecordUndoneByThreeCalls)
{
    Start(u"");
    const char16_t typed[] = u"abc";
    for (int i = 0; i < 3; ++i) {
        // The offset grows with the text (0, 1, 2), so each key lands right behind the previous
        // one, which a merge requires.
        list.TypeChar(item, i, typed[i]);
        EXPECT_EQ(list.MarkUndoLevel(), i + 1);
    }
    EXPECT_EQ(Text(), u"abc");
    auto records = list.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_nKind, UNDO_TYPE);
    EXPECT_EQ(records[0].m_nLevelCount, 3);
    EXPECT_EQ(TextOf(records[0].m_seg), u"abc");
    // One record is charged 44 plus two bytes per UTF-16 unit of its text, here 50.
    EXPECT_EQ(list.GetMemUsage(), 44 + 2 * 3);

    // Starting values that no expected result equals, so the checks below prove that Undo filled
    // them in.
    int segNum = -1, offset = -1, textEdit = -1;
    POSITION at = NULL;
    // Each call uses up one of the three level marks. The first two return 0 and leave the text
    // alone; the third returns 1 and removes the whole run.
    EXPECT_EQ(list.Undo(segNum, at, offset, textEdit), 0);
    EXPECT_EQ(list.Undo(segNum, at, offset, textEdit), 0);
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(list.Undo(segNum, at, offset, textEdit), 1);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(segNum, 2);
    EXPECT_EQ(at, item);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(textEdit, 1);
    EXPECT_FALSE(list.CanUndo());

    ListUndoOutputs redo = ListRedo(list);
    EXPECT_EQ(redo.result, 1);
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(redo.nOffset, 3);
}

// One run of edits with the text before and after it, and the caret offsets that undo and redo
// must report.
struct EditCase {
    const char* name;
    const char16_t* before;
    std::function<void(CUndoSegList&, POSITION)> edit; // marks its own levels
    const char16_t* after;
    int undoCaret;
    int redoCaret;
};

// Marks a level after each key, because without marks even adjacent keys stay separate records.
// The keys run before this returns, so lambdas capturing the caller's arguments by reference stay
// valid.
void KeyRun(CUndoSegList& list, std::initializer_list<std::function<void()>> keys)
{
    for (const auto& key : keys) {
        key();
        list.MarkUndoLevel();
    }
}

class UndoTextEditTest : public UndoTextTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UndoTextEditTest, UndoRestoresTextAndRedoRepeatsIt)
{
    const EditCase& c = GetParam();
    Start(c.before);
    c.edit(list, item);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(list.Records().size(), 1u) << "one record per run";

    ListUndoOutputs undo = UserUndo(list);
    EXPECT_EQ(undo.result, 1);
    EXPECT_EQ(Text(), c.before);
    EXPECT_EQ(undo.pos, item);
    EXPECT_EQ(undo.nOffset, c.undoCaret);
    EXPECT_EQ(undo.bTextEdit, 1);
    EXPECT_EQ(undo.nSegNum, 2);

    ListUndoOutputs redo = ListRedo(list);
    EXPECT_EQ(redo.result, 1);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(redo.nOffset, c.redoCaret);

    // A second round trip gives the same again.
    EXPECT_EQ(UserUndo(list).result, 1);
    EXPECT_EQ(Text(), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoTextEditTest,
    ::testing::Values(
        EditCase{"TypeRun", u"ab",
                 [](CUndoSegList& l, POSITION p) {
                     // "ab" becomes "axb", then "axyb". Undo puts the caret where the run began,
                     // at 1, and redo puts it behind the last key, at 3.
                     KeyRun(l, {[&] { l.TypeChar(p, 1, u'x'); }, [&] { l.TypeChar(p, 2, u'y'); }});
                 },
                 u"axyb", 1, 3},
        EditCase{"OverTypeRun", u"abcd",
                 [](CUndoSegList& l, POSITION p) {
                     KeyRun(l, {[&] { l.OverTypeChar(p, 1, u'X'); }, [&] { l.OverTypeChar(p, 2, u'Y'); }});
                 },
                 u"aXYd", 1, 3},
        EditCase{"OverTypePastTheEnd", u"ab",
                 [](CUndoSegList& l, POSITION p) {
                     // X replaces b, but offset 2 is then the end of the text, so Y is appended.
                     // Undo must therefore restore one character and drop another.
                     KeyRun(l, {[&] { l.OverTypeChar(p, 1, u'X'); }, [&] { l.OverTypeChar(p, 2, u'Y'); }});
                 },
                 u"aXY", 1, 3},
        EditCase{"DelCharRun", u"abcd",
                 [](CUndoSegList& l, POSITION p) {
                     // The offset stays at 1 because the text closes up after each deletion: first
                     // b goes, then c.
                     KeyRun(l, {[&] { l.DelChar(p, 1); }, [&] { l.DelChar(p, 1); }});
                 },
                 u"ad", 1, 1},
        // Backspacing from offset 3: the record keeps the rightmost offset.
        EditCase{"BackspaceRun", u"abcd",
                 [](CUndoSegList& l, POSITION p) {
                     // BsChar takes the offset of the character to remove, which is one less than
                     // the caret before the key: 2 removes c, then 1 removes b.
                     KeyRun(l, {[&] { l.BsChar(p, 2); }, [&] { l.BsChar(p, 1); }});
                 },
                 u"ad", 3, 1},
        EditCase{"InsertBlock", u"ab",
                 [](CUndoSegList& l, POSITION p) {
                     // Redo leaves the caret behind the block, at 1 + 3 = 4.
                     l.InsertBlock(p, 1, CUString(u"xyz"));
                     l.MarkUndoLevel();
                 },
                 u"axyzb", 1, 4},
        EditCase{"DeleteBlockCaretAtStart", u"abcd",
                 [](CUndoSegList& l, POSITION p) {
                     l.DeleteBlock(p, 1, 2, TRUE);
                     l.MarkUndoLevel();
                 },
                 u"ad", 1, 1},
        EditCase{"DeleteBlockCaretAtEnd", u"abcd",
                 [](CUndoSegList& l, POSITION p) {
                     // Differs from the case above only in the last argument, which makes undo
                     // report the block's end, 1 + 2 = 3, instead of its start.
                     l.DeleteBlock(p, 1, 2, FALSE);
                     l.MarkUndoLevel();
                 },
                 u"ad", 3, 1}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

struct MergeCase {
    const char* name;
    std::function<void(CUndoSegList&, POSITION, POSITION)> edit;
    // Expected record kinds, oldest first.
    std::vector<int> kinds;
};

class UndoMergeTest : public UndoTextTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(UndoMergeTest, RecordsMade)
{
    const MergeCase& c = GetParam();
    Start(u"hello");
    c.edit(list, item, pos[0]);
    EXPECT_EQ(list.Kinds(), c.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, UndoMergeTest,
    ::testing::Values(
        MergeCase{"AdjacentKeystrokesMerge",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      KeyRun(l, {[&] { l.TypeChar(p, 0, u'x'); }, [&] { l.TypeChar(p, 1, u'y'); }});
                  },
                  {UNDO_TYPE}},
        MergeCase{"NonAdjacentOffsetStartsANewRecord",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      KeyRun(l, {[&] { l.TypeChar(p, 0, u'x'); }, [&] { l.TypeChar(p, 3, u'y'); }});
                  },
                  {UNDO_TYPE, UNDO_TYPE}},
        MergeCase{"AnotherItemStartsANewRecord",
                  [](CUndoSegList& l, POSITION p, POSITION other) {
                      // Offset 1 would continue the run in the same item, so the change of item
                      // alone prevents the merge.
                      KeyRun(l, {[&] { l.TypeChar(p, 0, u'x'); }, [&] { l.TypeChar(other, 1, u'y'); }});
                  },
                  {UNDO_TYPE, UNDO_TYPE}},
        MergeCase{"NoMergeWithoutALevelPerKeystroke",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      // The same offsets as in the merging case; only the level mark between the
                      // keys is absent.
                      l.TypeChar(p, 0, u'x');
                      l.TypeChar(p, 1, u'y');
                  },
                  {UNDO_TYPE, UNDO_TYPE}},
        MergeCase{"DelCharAtTheEndRecordsNothing",
                  [](CUndoSegList& l, POSITION p, POSITION) { l.DelChar(p, 5); }, {}},
        MergeCase{"EmptyBlocksRecordNothing",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      l.InsertBlock(p, 1, CUString());
                      l.DeleteBlock(p, 1, 0, TRUE);
                  },
                  {}},
        MergeCase{"DeleteBlockCancelsTheBlockJustInserted",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      // "hello" becomes "hxyello" and then "hello" again. The deletion covers
                      // exactly the inserted block within the same level, so the insertion's
                      // record goes and none is added.
                      l.InsertBlock(p, 1, CUString(u"xy"));
                      l.DeleteBlock(p, 1, 2, TRUE);
                  },
                  {}},
        MergeCase{"DeleteBlockAfterALevelMarkIsRecorded",
                  [](CUndoSegList& l, POSITION p, POSITION) {
                      l.InsertBlock(p, 1, CUString(u"xy"));
                      // The mark closes the insertion's level, so the same deletion no longer
                      // cancels it and gets its own record. The second deletion follows without a
                      // mark and is still recorded separately.
                      l.MarkUndoLevel();
                      l.DeleteBlock(p, 1, 2, TRUE);
                      l.DeleteBlock(p, 0, 1, FALSE);
                  },
                  {UNDO_INSBLOCK, UNDO_DELBLOCK_START, UNDO_DELBLOCK_END}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST_F(UndoTextTest, CancelledBlockLeavesTextAndHistoryAsBefore)
{
    Start(u"hello");
    list.InsertBlock(item, 1, CUString(u"xy"));
    list.DeleteBlock(item, 1, 2, TRUE);
    EXPECT_EQ(Text(), u"hello");
    EXPECT_EQ(list.GetMemUsage(), 0);
    EXPECT_FALSE(list.CanUndo());
}

TEST_F(UndoTextTest, WriteGetAtCopiesAnItemOncePerLevel)
{
    Start(u"abc");
    // The old item is saved before the caller writes through the reference. The second call finds
    // a copy already made in this level, so text and flag share one record.
    list.WriteGetAt(item).m_strText = u"abcdef";
    list.WriteGetAt(item).m_dwFlags |= SEG_BOLD;
    EXPECT_EQ(list.Kinds(), std::vector<int>({UNDO_COPY}));
    EXPECT_EQ(list.GetMemUsage(), 44 + 2 * 3); // the copy holds the old text
    list.MarkUndoLevel();

    CSegment replacement = list.GetAt(item);
    replacement.m_strText = u"z";
    // SetAt saves the old item in the same way, and the mark above makes this a new level with a
    // second copy.
    list.SetAt(item, replacement);
    EXPECT_EQ(list.Kinds(), std::vector<int>({UNDO_COPY, UNDO_COPY}));
    list.MarkUndoLevel();

    // Undo exchanges item and copy; the charge follows the text it now holds.
    EXPECT_EQ(UserUndo(list).result, 1);
    EXPECT_EQ(Text(), u"abcdef");
    // The older record still holds "abc" (50), while the newer one has taken "z" in exchange for
    // "abcdef" (46).
    EXPECT_EQ(list.GetMemUsage(), (44 + 2 * 3) + (44 + 2 * 1));
    ListUndoOutputs undo = UserUndo(list);
    EXPECT_EQ(Text(), u"abc");
    // The bold flag is gone too, so the exchange covers the whole segment and not just its text.
    EXPECT_EQ(list.GetAt(item).m_dwFlags, SEG_TEXT);
    EXPECT_EQ(undo.nSegNum, 2);
    EXPECT_EQ(undo.pos, nullptr); // not a text edit
    EXPECT_EQ(undo.bTextEdit, 0);
    // Now the older record holds "abcdef" (56) and the newer one still "z" (46).
    EXPECT_EQ(list.GetMemUsage(), (44 + 2 * 6) + (44 + 2 * 1));

    EXPECT_EQ(ListRedo(list).result, 1);
    EXPECT_EQ(ListRedo(list).result, 1);
    EXPECT_EQ(Text(), u"z");
}

TEST_F(UndoTextTest, DisabledListEditsWithoutRecords)
{
    Start(u"abc");
    list.EnableUndo(FALSE);
    list.TypeChar(item, 3, u'd');
    // Even write access through WriteGetAt makes no copy while undo is off.
    list.WriteGetAt(item).m_nTagId = 4;
    list.DeleteBlock(item, 0, 1, TRUE);
    EXPECT_EQ(Text(), u"bcd");
    EXPECT_TRUE(list.Records().empty());
    EXPECT_EQ(list.GetMemUsage(), 0);
}

} // namespace
