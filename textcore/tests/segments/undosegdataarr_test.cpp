// The segment data array with undo: logical size, whole-element records,
// structural changes, what Undo and Redo report, the archive form, and that
// cached positions and tokenizers stay with their elements.
#include "archive_bytes.h"
#include "undo_inspect.h"

#include "textcore/delimsets.h"
#include "textcore/segtok.h"
#include "empty_tok.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A stream over no text: all that a record needs to own one.
CSegData Data(LONG flags, double score = 0.0)
{
    CSegData data;
    data.m_nFlags = flags;
    data.m_dScore = score;
    // The word count is the score cut to a whole number, so 30.0 gives 30 words. The archive test
    // relies on this to derive both stored fields from one value.
    data.m_dwWords = static_cast<DWORD>(score);
    return data;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // compare clips the range to the length of text, so a text shorter than the prefix compares
    // unequal and the result is false.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "flags/score" of every stored element.
std::string Picture(CInspectableDataArr& arr)
{
    std::string out;
    // The loop runs over the stored size, not the logical one, so elements hidden by a smaller
    // logical size still show up. Flags print in decimal, which is why the expected strings hold
    // values such as 32/77, and scores lose their fraction.
    for (int i = 0; i < arr.StoredSize(); ++i) {
        const CSegData& data = arr.GetData()[i];
        out += (i ? " " : "") + std::to_string(data.m_nFlags) + "/" + std::to_string(static_cast<int>(data.m_dScore));
    }
    return out;
}

// Five stored elements i with flags 0 and score 10 * i, undo enabled.
class UndoDataArrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        arr.SetSize(5);
        for (int i = 0; i < 5; ++i) {
            CSegData data = Data(0, 10.0 * i);
            arr.SetAt(i, data);
        }
        // Undo is switched on only after the elements are filled, so the fixture starts with an
        // empty history and record counts in the tests begin at 0.
        arr.EnableUndo(TRUE);
    }

    CInspectableDataArr arr;
};

TEST_F(UndoDataArrTest, CountsOtherThanOneChangeNothing)
{
    CSegData data = Data(SD_ACCEPTED, 99.0);
    const std::string before = Picture(arr);
    // Each call is a silent no-op because its count is 2 or 0. Callers that want several elements
    // inserted or removed must loop, one element per call.
    arr.InsertAt(1, data, 2);
    arr.RemoveAt(1, 2);
    arr.InsertAt(1, data, 0);
    EXPECT_EQ(Picture(arr), before);
    EXPECT_EQ(arr.RecordCount(), 0);
    EXPECT_EQ(arr.GetMemUsage(), 0);
}

TEST_F(UndoDataArrTest, ShrinkingTheLogicalSizeKeepsTheStoredElements)
{
    // With undo on, a size below the logical one lowers only the logical size and leaves all 5
    // elements stored.
    arr.SetSize(3);
    EXPECT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr.GetUpperBound(), 2);
    EXPECT_EQ(arr.StoredSize(), 5);
    // The comparison is with the logical size 3, not the stored size 5. So 4 counts as growth and
    // sets the store to exactly 4, which drops the fifth element although the call looks like an
    // enlargement.
    arr.SetSize(4); // above the logical size: the store is resized
    EXPECT_EQ(arr.StoredSize(), 4);
    arr.SetSize(8);
    EXPECT_EQ(arr.GetSize(), 8);
    EXPECT_EQ(arr.StoredSize(), 8);
    // Without undo nothing has to be kept for a later replay, so the same kind of shrink now cuts
    // the store as well.
    arr.EnableUndo(FALSE);
    arr.SetSize(2);
    EXPECT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(arr.StoredSize(), 2);
}

TEST_F(UndoDataArrTest, IndexesOutsideTheElementsNeitherReadNorWriteAroundThem)
{
    // A damaged file's segment numbers reached the views as indexes: -1
    // wrote before the array's memory, the stored size past its end.
    const std::string before = Picture(arr);
    // The two negative values lie before the array, 5 is the first index past the five elements
    // and 1000 is far beyond them.
    for (int index : {-1, -100, 5, 1000}) {
        SCOPED_TRACE(index);
        // A write through a bad index must not show up in later reads through a bad index either.
        // The three reads below therefore expect flags 0 right after SD_LOCKED was written, also
        // on the later rounds of the loop.
        arr.WriteElementAt(index).m_nFlags = SD_LOCKED;
        EXPECT_EQ(arr.ElementAt(index).m_nFlags, 0);
        EXPECT_EQ(arr[index].m_nFlags, 0);
        EXPECT_EQ(arr.GetAt(index).m_nFlags, 0);
        CSegData data = Data(SD_LOCKED);
        // Only negative indexes are tried here. For 5 or 1000 SetAtGrow would rightly enlarge the
        // array and make the comparison with the earlier picture fail.
        if (index < 0)
            arr.SetAtGrow(index, data);
    }
    EXPECT_EQ(Picture(arr), before);
    EXPECT_EQ(arr.RecordCount(), 0);
}

TEST_F(UndoDataArrTest, WriteElementAtRecordsAnElementOncePerLevel)
{
    // The first write saves the whole element as it was, flags 0 and score 20. The second write
    // finds that record in the open level and adds none, so one undo has to bring back both
    // fields.
    arr.WriteElementAt(2).m_nFlags = SD_EDITED;
    arr.WriteElementAt(2).m_dScore = 55.0;
    EXPECT_EQ(arr.RecordCount(), 1);
    EXPECT_EQ(arr.GetMemUsage(), 56);
    arr.MarkUndoLevel();
    // The mark opened a new level, so the same element needs a second record, this time holding
    // SD_EDITED and 55. Memory doubles from 56 to 112 bytes.
    arr.WriteElementAt(2).m_nFlags = SD_ACCEPTED;
    EXPECT_EQ(arr.RecordCount(), 2);
    EXPECT_EQ(arr.GetMemUsage(), 112);
    arr.MarkUndoLevel();

    // Both outputs start at -5, which is neither an element index nor the -1 reported for several
    // elements.
    int index = -5, structural = -5;
    EXPECT_EQ(arr.Undo(index, structural), 1);
    EXPECT_EQ(arr.ElementAt(2).m_nFlags, SD_EDITED);
    EXPECT_EQ(arr.Undo(index, structural), 1);
    EXPECT_EQ(arr.ElementAt(2).m_nFlags, 0);
    EXPECT_EQ(arr.ElementAt(2).m_dScore, 20.0);
    // Both levels are used up, and 0 tells the caller that nothing was undone.
    EXPECT_EQ(arr.Undo(index, structural), 0);
}

// Whether a write makes a record depends on what the open level holds after
// every kind of history change: undone records dropped by the write, a level
// marked, records inserted or removed, the history cleared or trimmed.
TEST_F(UndoDataArrTest, WriteElementAtFollowsTheOpenLevelThroughHistoryChanges)
{
    int index = 0, structural = 0;
    // The steps run in order on one array, so each count builds on the last. After "undone, then
    // written" it stays 3: the write drops the undone record and adds its own. Trimming takes the
    // oldest level with its two records, for elements 1 and 3, so 6 falls to 4, and the write that
    // follows reuses the open level's record of element 2. Inserting or reordering a step changes
    // the counts after it.
    const struct {
        const char* step;
        std::function<void(CUndoSegDataArr&)> change;
        // Total number of records after the step, not the number the step adds.
        int records;
    } steps[] = {
        {"first write", [](CUndoSegDataArr& a) { a.WriteElementAt(1).m_dScore = 1.0; }, 1},
        {"again, same level", [](CUndoSegDataArr& a) { a.WriteElementAt(1).m_dScore = 2.0; }, 1},
        {"another element", [](CUndoSegDataArr& a) { a.WriteElementAt(3).m_dScore = 3.0; }, 2},
        {"after a mark", [](CUndoSegDataArr& a) { a.MarkUndoLevel(); a.WriteElementAt(1).m_dScore = 4.0; }, 3},
        {"undone, then written", [&](CUndoSegDataArr& a) { a.Undo(index, structural); a.WriteElementAt(1).m_dScore = 5.0; }, 3},
        {"same level after that", [](CUndoSegDataArr& a) { a.WriteElementAt(1).m_dScore = 6.0; }, 3},
        {"a removal is a record of its index",
         [](CUndoSegDataArr& a) { a.MarkUndoLevel(); a.RemoveAt(3); a.WriteElementAt(3).m_dScore = 7.0; }, 4},
        {"an insertion too",
         [](CUndoSegDataArr& a) { a.MarkUndoLevel(); CSegData d = Data(0); a.InsertAt(2, d); a.WriteElementAt(2).m_dScore = 8.0; }, 5},
        {"an empty level undone and redone",
         [&](CUndoSegDataArr& a) { a.MarkUndoLevel(); a.Undo(index, structural); a.Redo(index, structural); a.WriteElementAt(2).m_dScore = 9.0; }, 6},
        {"the oldest level trimmed", [](CUndoSegDataArr& a) { a.RemoveLevel(); a.WriteElementAt(2).m_dScore = 1.0; }, 4},
        {"cleared", [](CUndoSegDataArr& a) { a.ClearUndoBuffer(); a.WriteElementAt(2).m_dScore = 2.0; a.WriteElementAt(2).m_dScore = 3.0; }, 1},
    };
    // The array is deliberately not reset between steps.
    for (const auto& s : steps) {
        s.change(arr);
        EXPECT_EQ(arr.RecordCount(), s.records) << s.step;
    }
}

TEST_F(UndoDataArrTest, UndoReportsTheIndexAndWhetherTheChangeWasStructural)
{
    struct Case {
        const char* name;
        std::function<void(CUndoSegDataArr&)> change;
        // The index is that of the one element touched, or -1 when the level touched several. Undo
        // and redo have separate expectations because they replay a level in opposite orders.
        int undoIndex;
        int redoIndex;
        // Expected to be 1 when elements were inserted or removed or when SD_LOCKED changed, and 0
        // for scores and other flags. The same value must come from undo and redo.
        int structural;
    } cases[] = {
        {"one element", [](CUndoSegDataArr& a) { a.WriteElementAt(3).m_dScore = 1.0; }, 3, 3, 0},
        {"two elements",
         [](CUndoSegDataArr& a) {
             a.WriteElementAt(3).m_dScore = 1.0;
             a.WriteElementAt(4).m_dScore = 1.0;
         },
         -1, -1, 0},
        // Undo replays newest first: element 0 leaves the index free for 3.
        {"index 0 replayed first",
         [](CUndoSegDataArr& a) {
             // Redo runs oldest first, so it meets 3 and then 0, sees two different indexes and
             // reports -1. Undo meets 0 first and ends with 3.
             a.WriteElementAt(3).m_dScore = 1.0;
             a.WriteElementAt(0).m_dScore = 1.0;
         },
         3, -1, 0},
        {"locking", [](CUndoSegDataArr& a) { a.WriteElementAt(1).m_nFlags |= SD_LOCKED; }, 1, 1, 1},
        {"other flags", [](CUndoSegDataArr& a) { a.WriteElementAt(1).m_nFlags |= SD_ACCEPTED; }, 1, 1, 0},
        {"insert", [](CUndoSegDataArr& a) { CSegData d = Data(0); a.InsertAt(2, d); }, 2, 2, 1},
        {"remove", [](CUndoSegDataArr& a) { a.RemoveAt(4); }, 4, 4, 1},
    };
    for (const Case& c : cases) {
        // Every case gets an array of its own, so its change is the only level in the history and
        // one Undo returns exactly that change.
        CInspectableDataArr a;
        a.SetSize(5);
        a.EnableUndo(TRUE);
        c.change(a);
        a.MarkUndoLevel();
        int index = -5, structural = -5;
        EXPECT_EQ(a.Undo(index, structural), 1) << c.name;
        EXPECT_EQ(index, c.undoIndex) << c.name;
        EXPECT_EQ(structural, c.structural) << c.name;
        EXPECT_EQ(a.Redo(index, structural), 1) << c.name;
        EXPECT_EQ(index, c.redoIndex) << "redo " << c.name;
        EXPECT_EQ(structural, c.structural) << "redo " << c.name;
    }
}

TEST_F(UndoDataArrTest, UnlockingIsStructuralOnUndo)
{
    arr.WriteElementAt(1).m_nFlags = SD_LOCKED;
    arr.MarkUndoLevel();
    // Locking and unlocking sit in separate levels. The single Undo replays only the second one
    // and sets the lock again, so a changed SD_LOCKED bit must count in either direction, not only
    // when the current element carries it.
    arr.WriteElementAt(1).m_nFlags = 0; // cleared
    arr.MarkUndoLevel();
    int index = 0, structural = 0;
    arr.Undo(index, structural);
    EXPECT_EQ(structural, 1);
    EXPECT_EQ(arr.ElementAt(1).m_nFlags, SD_LOCKED);
}

TEST_F(UndoDataArrTest, StructuralChangesUndoAndRedo)
{
    struct Case {
        const char* name;
        std::function<void(CUndoSegDataArr&)> change;
        const char* after;
        // An insertion or removal changes the store, to 6 or 4 elements here, but not the logical
        // size, which stays 5. Only SetAtGrow past the end raises it: index 6 gives size 7, with a
        // default element 0/0 filling index 5.
        int logicalAfter;
    } cases[] = {
        {"insert", [](CUndoSegDataArr& a) { CSegData d = Data(SD_MATCHED, 77.0); a.InsertAt(2, d); },
         "0/0 0/10 32/77 0/20 0/30 0/40", 5},
        {"remove", [](CUndoSegDataArr& a) { a.RemoveAt(1); }, "0/0 0/20 0/30 0/40", 5},
        {"set inside", [](CUndoSegDataArr& a) { CSegData d = Data(SD_MT, 60.0); a.SetAtGrow(4, d); },
         "0/0 0/10 0/20 0/30 131072/60", 5},
        {"grow", [](CUndoSegDataArr& a) { CSegData d = Data(SD_ACCEPTED, 90.0); a.SetAtGrow(6, d); },
         "0/0 0/10 0/20 0/30 0/40 0/0 16/90", 7},
    };
    for (const Case& c : cases) {
        CInspectableDataArr a;
        a.SetSize(5);
        for (int i = 0; i < 5; ++i) {
            CSegData d = Data(0, 10.0 * i);
            a.SetAt(i, d);
        }
        a.EnableUndo(TRUE);
        const std::string before = Picture(a);
        c.change(a);
        a.MarkUndoLevel();
        EXPECT_EQ(Picture(a), c.after) << c.name;
        EXPECT_EQ(a.GetSize(), c.logicalAfter) << c.name;

        int index = 0, structural = 0;
        EXPECT_EQ(a.Undo(index, structural), 1) << c.name;
        // A grown store stays grown: only the element's value comes back.
        EXPECT_TRUE(StartsWith(Picture(a), before)) << c.name << ": " << Picture(a);
        // Redo has to match the whole picture, not just its beginning, because the store is then
        // exactly as large as the change had made it.
        EXPECT_EQ(a.Redo(index, structural), 1) << c.name;
        EXPECT_EQ(Picture(a), c.after) << c.name;
    }
}

TEST_F(UndoDataArrTest, RemoveAllIsUndoneWhileTheLogicalSizeStaysZero)
{
    const std::string before = Picture(arr);
    // RemoveAll leaves the elements in the store and records each of them, which costs 5 * 56 =
    // 280 bytes. Only the logical size drops to 0.
    arr.RemoveAll();
    arr.MarkUndoLevel();
    EXPECT_EQ(arr.GetSize(), 0);
    EXPECT_EQ(arr.StoredSize(), 5);
    EXPECT_EQ(arr.RecordCount(), 5);
    EXPECT_EQ(arr.GetMemUsage(), 5 * 56);

    int index = 0, structural = 0;
    EXPECT_EQ(arr.Undo(index, structural), 1);
    // All five elements belong to one level, so a single Undo restores them and no single index
    // can be reported.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Picture(arr), before);
    EXPECT_EQ(arr.GetSize(), 0); // the document sets it again
    arr.SetSize(5);
    EXPECT_EQ(arr.GetSize(), 5);
}

TEST_F(UndoDataArrTest, UndoAndRedoAcrossLevels)
{
    std::vector<std::function<void()>> steps = {
        [&] { arr.WriteElementAt(1).m_nFlags = SD_ACCEPTED; },
        [&] { arr.RemoveAt(0); },
        [&] {
            CSegData d = Data(SD_MATCHED, 80.0);
            arr.InsertAt(3, d);
            // This write follows the insertion at the same index in the same level, so undoing
            // that one level has to take back both the element and its lock.
            arr.WriteElementAt(3).m_nFlags |= SD_LOCKED;
        },
        [&] { CSegData d = Data(SD_EDITED, 5.0); arr.SetAtGrow(8, d); },
    };
    // states[0] is the untouched array and states[i] the picture after step i, so undoing level i
    // must lead to states[i - 1].
    std::vector<std::string> states{Picture(arr)};
    for (auto& step : steps) {
        step();
        arr.MarkUndoLevel();
        states.push_back(Picture(arr));
    }
    // The store that step 4 grew stays grown, so earlier states are compared
    // on the elements they had.
    int index = 0, structural = 0;
    for (size_t i = states.size() - 1; i > 0; --i) {
        EXPECT_EQ(arr.Undo(index, structural), 1) << i;
        EXPECT_TRUE(StartsWith(Picture(arr), states[i - 1])) << i << ": " << Picture(arr);
    }
    EXPECT_FALSE(arr.CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_EQ(arr.Redo(index, structural), 1) << i;
        EXPECT_TRUE(StartsWith(Picture(arr), states[i])) << i << ": " << Picture(arr);
    }
    // With every level redone the store has its final 9 elements again, so the full picture can be
    // compared and not only its beginning.
    EXPECT_EQ(Picture(arr), states.back());
    EXPECT_FALSE(arr.CanRedo());
}

// The stored size is what is archived, whatever the logical size says.
TEST_F(UndoDataArrTest, ArchivesTheStoredElements)
{
    // Undo is on, so this lowers only the logical size. The archive must still hold the count 5
    // and all five elements.
    arr.SetSize(2);
    Bytes expected;
    PutWord(expected, 5);
    for (int i = 0; i < 5; ++i) {
        PutDword(expected, static_cast<DWORD>(10 * i)); // words = score
        PutDword(expected, 0);
        PutDword(expected, 0);
        // The score goes in as the 8 raw bytes of the double. With the three DWORDs before it an
        // element takes 20 bytes, the figure the next test multiplies by.
        Bytes score(8);
        double value = 10.0 * i;
        std::memcpy(score.data(), &value, 8);
        expected.insert(expected.end(), score.begin(), score.end());
    }
    EXPECT_EQ(StoredBytes([&](CArchive& ar) { arr.Serialize(ar); }), expected);
}

TEST(UndoDataArrArchiveTest, CountFormsAndLoadingKeepsTheCaches)
{
    for (const CountForm& c : CountForms()) {
        CUndoSegDataArr arr;
        arr.SetSize(c.count);
        // Only the last element gets a score. It comes back as 42 only if the count and every
        // element before it were read with the right length.
        arr.WriteElementAt(c.count - 1).m_dScore = 42.0;
        Bytes bytes = StoredBytes([&](CArchive& ar) { arr.Serialize(ar); });
        // A fatal check, because the next line copies prefix.size() bytes and would run past the
        // end of a shorter buffer.
        ASSERT_GE(bytes.size(), c.prefix.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.count;
        EXPECT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.count) * 20) << c.count;

        // Loading grows the array; elements already there keep their caches.
        CInspectableDataArr loaded;
        // Two elements exist before loading, and the one at index 1 carries the caches checked
        // below. That check needs every tested count to be at least 2.
        loaded.SetSize(2);
        CSegTok* tok = NewEmptyTok();
        loaded.WriteElementAt(1).m_pTok = tok;
        // A made-up position used only as a mark to compare. The test never follows it.
        loaded.WriteElementAt(1).m_posSource = reinterpret_cast<POSITION>(0x40);
        LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        EXPECT_EQ(loaded.GetSize(), c.count);
        EXPECT_EQ(loaded.ElementAt(c.count - 1).m_dScore, 42.0);
        EXPECT_EQ(loaded.ElementAt(1).m_pTok, tok);
        EXPECT_EQ(loaded.ElementAt(1).m_posSource, reinterpret_cast<POSITION>(0x40));
        EXPECT_EQ(loaded.RecordCount(), 0);
    }
}

// The framework moved array elements byte for byte, caches included; the
// cached tokenizer of a segment must not end up on another segment.
TEST_F(UndoDataArrTest, CachedTokenizersMoveWithTheirElements)
{
    // Kept only to compare addresses. The array owns the tokenizers once they are stored, so the
    // test must not delete them, nor use toks[0] after its element is removed.
    CSegTok* toks[5];
    for (int i = 0; i < 5; ++i) {
        toks[i] = NewEmptyTok();
        arr.WriteElementAt(i).m_pTok = toks[i];
    }
    CSegData inserted = Data(SD_MATCHED, 70.0);
    arr.InsertAt(1, inserted);
    EXPECT_EQ(arr.ElementAt(1).m_pTok, nullptr);
    EXPECT_EQ(arr.ElementAt(2).m_pTok, toks[1]);
    EXPECT_EQ(arr.ElementAt(5).m_pTok, toks[4]);

    arr.RemoveAt(0); // deletes toks[0] with its element
    // The inserted element, which has no tokenizer, moved from index 1 to 0. toks[1] went from 1
    // to 2 and back to 1, and toks[4] from 4 to 5 and back to 4.
    EXPECT_EQ(arr.ElementAt(0).m_pTok, nullptr);
    EXPECT_EQ(arr.ElementAt(1).m_pTok, toks[1]);

    arr.SetSize(200); // reallocates the store
    EXPECT_EQ(arr.ElementAt(1).m_pTok, toks[1]);
    EXPECT_EQ(arr.ElementAt(4).m_pTok, toks[4]);
    // Score 40 belonged to the original element 4, so data and tokenizer are still together after
    // the reallocation.
    EXPECT_EQ(arr.ElementAt(4).m_dScore, 40.0);
}

} // namespace
