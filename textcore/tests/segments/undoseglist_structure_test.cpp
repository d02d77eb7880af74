// Structural changes of the segment list with undo: inserting and removing
// items (records name removed items until they come back), moving and
// renumbering segments, and the list's archive form.
#include "archive_bytes.h"
#include "seglist_builder.h"
#include "undo_inspect.h"

#include "textcore/segnav.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

CSegment TextItem(LONG segNum, const char16_t* text)
{
    CSegment seg;
    seg.m_nSegNum = segNum;
    seg.m_dwFlags = SEG_TEXT;
    seg.m_strText = text;
    return seg;
}

// Runs each step with a level mark after it, then undoes back to the start
// and redoes to the end twice, comparing the list with what it was after
// each step.
void CheckUndoRedoAcrossLevels(CInspectableSegList& list, std::vector<std::function<void()>> steps)
{
    // Holds one picture more than there are steps: states[0] is the start, states[i] the list
    // after step i. The steps themselves run only once; after that the list changes through undo
    // and redo alone.
    std::vector<std::string> states{Picture(list)};
    for (auto& step : steps) {
        step();
        list.MarkUndoLevel();
        states.push_back(Picture(list));
    }
    // The second round replays the history after it has been undone and redone once, so it fails
    // if the first round left a record that no longer finds its item.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = states.size() - 1; i > 0; --i) {
            EXPECT_EQ(UserUndo(list).result, 1) << "undo of step " << i;
            EXPECT_EQ(Picture(list), states[i - 1]) << "undo of step " << i << ", round " << round;
        }
        EXPECT_FALSE(list.CanUndo());
        for (size_t i = 1; i < states.size(); ++i) {
            EXPECT_EQ(ListRedo(list).result, 1) << "redo of step " << i;
            EXPECT_EQ(Picture(list), states[i]) << "redo of step " << i << ", round " << round;
        }
        EXPECT_FALSE(list.CanRedo());
    }
}

TEST(UndoListStructureTest, EditsOfItemsThatComeAndGoReplayInBothDirections)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u"A"}, {1, SEG_TEXT, u"B"}, {2, SEG_TEXT, u"C"}});
    list.EnableUndo(TRUE);
    // The first step fills this in and later steps use it. It is captured by reference, so it must
    // outlive the steps and cannot be read before the first one has run.
    POSITION inserted = NULL;
    // The steps lead from "1:A 1:B 2:C" to "0:H 1:A 3:T". X is inserted, becomes Xy, then Z, and
    // is removed; C becomes cC before it is removed as the tail. Undo must therefore bring removed
    // items back before it replays the older edits made to them.
    CheckUndoRedoAcrossLevels(
        list, {
                  [&] { inserted = list.InsertAfter(pos[1], TextItem(1, u"X")); },
                  [&] { list.TypeChar(inserted, 1, u'y'); },
                  [&] { list.RemoveAt(pos[1]); },
                  [&] { list.WriteGetAt(inserted).m_strText = u"Z"; },
                  [&] { list.InsertBefore(pos[0], TextItem(0, u"H")); },
                  [&] { list.RemoveAt(inserted); },
                  [&] { list.TypeChar(pos[2], 0, u'c'); },
                  [&] { list.RemoveTail(); },
                  [&] { list.AddTail(TextItem(3, u"T")); },
              });
}

TEST(UndoListStructureTest, RemoveAllIsUndoneInOrder)
{
    CInspectableSegList list;
    BuildList(list, {{1, SEG_TEXT, u"a"}, {1, SEG_BOLD, u"<b>"}, {2, SEG_TEXT, u"c"}, {3, SEG_TEXT, u"d"}});
    const std::string before = Picture(list);
    list.EnableUndo(TRUE);
    list.RemoveAll();
    list.MarkUndoLevel();
    EXPECT_TRUE(list.IsEmpty());
    // Four records of 44 bytes plus 2 bytes for each character of the removed texts, which are 1,
    // 3, 1 and 1 characters long: 176 + 12 = 188.
    EXPECT_EQ(list.GetMemUsage(), 4 * 44 + 2 * (1 + 3 + 1 + 1));

    ListUndoOutputs undo = UserUndo(list);
    // The four removals share one level, so one undo restores them all, and their order has to be
    // the original one.
    EXPECT_EQ(undo.result, 1);
    EXPECT_EQ(undo.bTextEdit, 0);
    EXPECT_EQ(Picture(list), before);
    EXPECT_EQ(ListRedo(list).result, 1);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(UndoListStructureTest, AddingAListRecordsEachItem)
{
    CSegmentList other;
    BuildList(other, {{5, SEG_TEXT, u"x"}, {6, SEG_TEXT, u"y"}});
    CInspectableSegList list;
    BuildList(list, {{1, SEG_TEXT, u"m"}});
    list.EnableUndo(TRUE);
    // The source list is not emptied, as the next call adds the same two items again at the other
    // end. Its items keep their order at the head too: 5:x comes before 6:y.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Picture(list), "5:x 6:y 1:m 5:x 6:y");
    // Two calls with two items each give four insert records. They lie in one level, so the single
    // undo below leaves only the original item.
    EXPECT_EQ(list.Kinds(), std::vector<int>(4, UNDO_INSERT));
    list.MarkUndoLevel();
    UserUndo(list);
    EXPECT_EQ(Picture(list), "1:m");
}

// Eleven segments, each one visible text run named by its number.
std::vector<POSITION> ElevenSegments(CUndoSegList& list)
{
    static const char16_t* names[] = {u"s0", u"s1", u"s2", u"s3", u"s4", u"s5",
                                      u"s6", u"s7", u"s8", u"s9", u"s10"};
    std::vector<POSITION> pos;
    // Items are added in number order, so pos[i] is the position of segment i until a change moves
    // or removes it.
    for (LONG i = 0; i <= 10; ++i)
        pos.push_back(list.AddTail(TextItem(i, names[i])));
    return pos;
}

TEST(UndoListMoveTest, MoveSegmentsOrderRecordAndUndo)
{
    CInspectableSegList list;
    ElevenSegments(list);
    const std::string before = Picture(list);
    list.EnableUndo(TRUE);

    // The destination counts segments as they are numbered with the block taken out. Without s3
    // and s4, number 7 is s9, so the block lands behind s9 and starts at 7 + 1 = 8.
    list.MoveSegments(3, 4, 7);
    const std::string moved = "0:s0 1:s1 2:s2 3:s5 4:s6 5:s7 6:s8 7:s9 8:s3 9:s4 10:s10";
    EXPECT_EQ(Picture(list), moved);
    auto records = list.Records();
    // Fatal, because the checks below read records[0].
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_nKind, UNDO_MOVE);
    // The record describes the inverse move.
    EXPECT_EQ(records[0].m_nNumber, 8);
    // The block now occupies 8 to 9. Its way back is behind segment 2, since 2 + 1 = 3 is where it
    // started.
    EXPECT_EQ(records[0].m_nMoveLast, 9);
    EXPECT_EQ(records[0].m_nMoveDest, 2);
    // A move saves no text, so its cost is one bare record however many items it shifts.
    EXPECT_EQ(list.GetMemUsage(), 44);
    list.MarkUndoLevel();

    ListUndoOutputs undo = UserUndo(list);
    EXPECT_EQ(undo.result, 1);
    EXPECT_EQ(undo.nSegNum, 3); // the new first after the inverse move
    EXPECT_EQ(undo.pos, nullptr);
    EXPECT_EQ(Picture(list), before);
    EXPECT_EQ(ListRedo(list).result, 1);
    EXPECT_EQ(Picture(list), moved);
}

TEST(UndoListMoveTest, MovesBehindTheLastVisibleSegment)
{
    struct Case {
        const char* name;
        // The destination is again counted without the block. Both -1 and a number past the last
        // text segment put the block behind that segment.
        int first, last, dest;
        const char* expected;
    } cases[] = {
        {"forward", 1, 2, 4, "0:a 1:d 2:e 3:b 4:c 5:<t>"},
        {"backward", 3, 4, 0, "0:a 1:d 2:e 3:b 4:c 5:<t>"},
        {"behind the last text", 1, 1, -1, "0:a 1:c 2:d 3:e 4:b 5:<t>"},
        {"past the last text", 1, 1, 4, "0:a 1:c 2:d 3:e 4:b 5:<t>"},
    };
    for (const Case& c : cases) {
        CInspectableSegList list;
        // Segment 5 has no visible text, only a standalone tag, and must stay last in every case.
        // In "past the last text" the tag itself is number 4 once b is out, yet b goes in front of
        // it.
        BuildList(list, {{0, SEG_TEXT, u"a"}, {1, SEG_TEXT, u"b"}, {2, SEG_TEXT, u"c"},
                         {3, SEG_TEXT, u"d"}, {4, SEG_TEXT, u"e"}, {5, SEG_STANDALONE, u"<t>"}});
        const std::string before = Picture(list);
        list.EnableUndo(TRUE);
        list.MoveSegments(c.first, c.last, c.dest);
        EXPECT_EQ(Picture(list), c.expected) << c.name;
        list.MarkUndoLevel();
        UserUndo(list);
        // Undo has to work from where the block really landed, which for -1 and for the
        // destinations past the last text is not the number passed in.
        EXPECT_EQ(Picture(list), before) << c.name;
    }
}

TEST(UndoListMoveTest, EditsMadeBeforeAMoveStillUndo)
{
    CInspectableSegList list;
    auto pos = ElevenSegments(list);
    list.EnableUndo(TRUE);
    CheckUndoRedoAcrossLevels(list, {
                                        [&] { list.TypeChar(pos[3], 2, u'x'); },
                                        // Moves count on consecutive numbers, as the
                                        // document keeps them.
                                        [&] {
                                            // Removal and renumbering form one step and so one
                                            // level. Removing s6 leaves a gap, and numbering from
                                            // s7 with 6 closes it, so the segments run from 0 to 9
                                            // before the move.
                                            list.RemoveAt(pos[6]);
                                            list.RenumberSegments(pos[7], 6);
                                        },
                                        [&] { list.MoveSegments(2, 3, 6); },
                                        // s3 moved to a node of its own: find it again.
                                        [&] { list.TypeChar(FindSegment(list, NULL, 8), 0, u'y'); },
                                    });
}

// Undoing a move takes list nodes that records not yet redone still name
// (the item typed into below); redoing them must reach the right items.
TEST(UndoListMoveTest, RecordsNotYetRedoneKeepTheirItemsAcrossAMove)
{
    CInspectableSegList list;
    BuildList(list, {{0, SEG_TEXT, u"AA"}, {1, SEG_TEXT, u"BB"}, {1, SEG_BOLD, u"<b>"},
                     {2, SEG_TEXT, u"CC"}, {3, SEG_TEXT, u"DD"}, {3, SEG_BOLD, u"<b>"},
                     {4, SEG_TEXT, u"EE"}, {5, SEG_TEXT, u"FF"}, {5, SEG_BOLD, u"<b>"}});
    list.EnableUndo(TRUE);
    // Set by the second step and used by the third, so it is captured by reference like the steps'
    // other state.
    POSITION added = NULL;
    CheckUndoRedoAcrossLevels(list, {
                                        [&] { list.MoveSegments(3, 3, 5); },
                                        [&] { added = list.AddTail(TextItem(6, u"n")); },
                                        [&] { list.TypeChar(added, 0, u's'); },
                                    });
    // Both rounds end with everything redone. DD moved behind FF together with its <b> item, EE
    // and FF moved up by one, and the s typed at offset 0 stands before the n of the added item.
    EXPECT_EQ(Picture(list), "0:AA 1:BB 1:<b> 2:CC 3:EE 4:FF 4:<b> 5:DD 5:<b> 6:sn");
}

// The inverse of moving the first segment puts it back in front, not behind
// the last segment.
TEST(UndoListMoveTest, MovingTheFirstSegmentUndoes)
{
    CInspectableSegList list;
    BuildList(list, {{0, SEG_TEXT, u"A"}, {1, SEG_TEXT, u"B"}, {2, SEG_TEXT, u"C"}, {3, SEG_TEXT, u"D"}});
    list.EnableUndo(TRUE);
    // With A taken out, D is number 2, so A lands behind it as number 3. Counting the way back as
    // first minus one gives -1, the value that in a direct call means behind the last text, so
    // undo has to keep the two meanings apart.
    list.MoveSegments(0, 0, 2);
    EXPECT_EQ(Picture(list), "0:B 1:C 2:D 3:A");
    list.MarkUndoLevel();
    EXPECT_EQ(UserUndo(list).result, 1);
    EXPECT_EQ(Picture(list), "0:A 1:B 2:C 3:D");
    EXPECT_EQ(ListRedo(list).result, 1);
    EXPECT_EQ(Picture(list), "0:B 1:C 2:D 3:A");
}

TEST(UndoListMoveTest, DisabledMoveMakesNoRecord)
{
    CInspectableSegList list;
    ElevenSegments(list);
    // The same move as in the test with undo, with the same resulting order: recording must not
    // influence where the segments go.
    list.MoveSegments(3, 4, 7);
    EXPECT_EQ(Picture(list), "0:s0 1:s1 2:s2 3:s5 4:s6 5:s7 6:s8 7:s9 8:s3 9:s4 10:s10");
    EXPECT_TRUE(list.Records().empty());
}

TEST(UndoListRenumberTest, RenumbersFromAnItemAndUndoes)
{
    CInspectableSegList list;
    auto pos = BuildList(list, {{1, SEG_TEXT, u"a"}, {2, SEG_TEXT, u"b"}, {2, SEG_TEXT, u"c"},
                                {4, SEG_TEXT, u"d"}, {7, SEG_TEXT, u"e"}});
    list.EnableUndo(TRUE);
    // Items that share a number go on sharing one, and each change of number counts up by one.
    // From b on, 2 2 4 7 becomes 10 10 11 12; the item before the start keeps its 1.
    list.RenumberSegments(pos[1], 10);
    EXPECT_EQ(Picture(list), "1:a 10:b 10:c 11:d 12:e");
    list.MarkUndoLevel();

    ListUndoOutputs undo = UserUndo(list);
    // The reported number is the one the first renumbered item had before the replay: 10 on undo,
    // and 2 on the redo that follows.
    EXPECT_EQ(undo.nSegNum, 10);
    // Undo renumbers consecutively from the old number.
    EXPECT_EQ(Picture(list), "1:a 2:b 2:c 3:d 4:e");
    ListUndoOutputs redo = ListRedo(list);
    EXPECT_EQ(redo.nSegNum, 2);
    EXPECT_EQ(Picture(list), "1:a 10:b 10:c 11:d 12:e");
}

TEST(UndoListArchiveTest, ListArchivesAsCountThenItems)
{
    CUndoSegList list;
    BuildList(list, {{1, SEG_TEXT, u"a"}, {2, SEG_STANDALONE, u""}});
    Bytes expected;
    PutWord(expected, 2);
    // A '\0' in the third field stands for an empty text, which is stored as length 0 with no
    // characters after it.
    for (auto [segNum, flags, text] : {std::tuple{1, SEG_TEXT, 'a'}, std::tuple{2, SEG_STANDALONE, '\0'}}) {
        PutDword(expected, 0);
        PutDword(expected, flags);
        PutDword(expected, 0);
        PutDword(expected, static_cast<DWORD>(segNum));
        for (BYTE b : {0xFF, 0xFE, 0xFF})
            expected.push_back(b);
        // The length counts characters, not bytes; each character then follows as one 16-bit word.
        expected.push_back(text ? 1 : 0);
        if (text)
            PutWord(expected, static_cast<WORD>(text));
    }
    EXPECT_EQ(StoredBytes([&](CArchive& ar) { list.Serialize(ar); }), expected);
}

TEST(UndoListArchiveTest, CountFormsAndLoadingMakesNoRecords)
{
    for (const CountForm& c : CountForms()) {
        CUndoSegList list;
        CSegment seg;
        // The text stays empty, so each item takes four DWORDs, the three marker bytes and a zero
        // length, 20 bytes in all. The size check below depends on that.
        seg.m_dwFlags = SEG_TEXT;
        for (int i = 0; i < c.count; ++i) {
            seg.m_nSegNum = i;
            list.AddTail(seg);
        }
        Bytes bytes = StoredBytes([&](CArchive& ar) { list.Serialize(ar); });
        ASSERT_GE(bytes.size(), c.prefix.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.count;
        EXPECT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.count) * 20) << c.count;

        CUndoSegList loaded;
        // Undo is on before loading starts. Otherwise an empty history afterwards would say
        // nothing about whether Serialize records the items it adds.
        loaded.EnableUndo(TRUE);
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.GetCount(), c.count);
        // The last item carries number count - 1, so this also shows that the items were read in
        // order to the end of the data.
        EXPECT_EQ(loaded.GetTail().m_nSegNum, c.count - 1);
        EXPECT_FALSE(loaded.CanUndo());
        EXPECT_EQ(loaded.GetMemUsage(), 0);
    }
}

} // namespace
