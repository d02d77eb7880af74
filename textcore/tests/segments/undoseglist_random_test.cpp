// Random runs of edits, insertions, removals and moves with undo, redo and
// the dropping of old levels in between: whatever was undone and redone, the list must read as it did
// after that level. Moves take and free list nodes in an order of their own,
// so records not yet redone must still find their items; under the
// sanitizers a record that reached a freed node fails the run.
#include "seglist_builder.h"
#include "undo_inspect.h"

#include "textcore/segnav.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class RandomSession {
public:
    explicit RandomSession(unsigned seed)
        : m_rng(seed)
    {
        for (LONG seg = 0; seg < 6; ++seg) {
            AddItem(seg, SEG_TEXT, u"t");
            if (seg % 2 == 1)
                AddItem(seg, SEG_BOLD, u"<b>");
        }
        m_list.EnableUndo(TRUE);
        m_states.push_back(Picture(m_list));
    }

    // One step: undo, redo, or a change followed by a level mark.
    void Step()
    {
        int choice = Pick(0, 9);
        if (choice < 2 && m_current > 0) {
            UserUndo(m_list);
            --m_current;
            m_log += "undo ";
        } else if (choice < 4 && m_current + 1 < m_states.size()) {
            EXPECT_EQ(UserRedo(), 1);
            ++m_current;
            m_log += "redo ";
        } else if (choice == 4 && m_current >= 2 && m_list.CanRemoveLevel()) {
            // The document drops the oldest level when its undo memory is full.
            const size_t before = m_list.Records().size();
            m_list.RemoveLevel();
            if (m_list.Records().size() < before) {
                m_states.erase(m_states.begin());
                --m_current;
            }
            m_log += "trim ";
        } else {
            if (!Change())
                return;
            // A keystroke next to the last one joins its record, and one user
            // undo takes back the whole run.
            bool bMerged = m_list.Records().back().m_nLevelCount > 0;
            m_list.MarkUndoLevel();
            m_states.resize(m_current + 1);
            if (bMerged) {
                m_states.back() = Picture(m_list);
            } else {
                m_states.push_back(Picture(m_list));
                ++m_current;
            }
        }
    }

    std::string Expected() const { return m_states[m_current]; }
    std::string Actual() { return Picture(m_list); }
    std::string Log() const { return m_log; }
    // Records whose positions name no item of the list (and no record that
    // removed it): such a record would replay into a freed node.
    std::string DanglingRecords()
    {
        std::string out;
        std::vector<CUndoItem> records = m_list.Records();
        for (size_t i = 0; i < records.size(); ++i) {
            const CUndoItem& rec = records[i];
            if (rec.m_nKind == UNDO_MOVE)
                continue;
            if (Dangles(rec.m_posFirst, rec.m_nMarks & UNDO_MARK_FIRST))
                out += "record " + std::to_string(i) + " first; ";
            if (Dangles(rec.m_posSecond, rec.m_nMarks & UNDO_MARK_SECOND))
                out += "record " + std::to_string(i) + " second; ";
        }
        return out;
    }

    // Undoes to the start and redoes to the end, checking every level.
    void WalkWholeHistory()
    {
        while (m_current > 0) {
            UserUndo(m_list);
            --m_current;
            ASSERT_EQ(Actual(), Expected()) << m_log;
        }
        while (m_current + 1 < m_states.size()) {
            UserRedo();
            ++m_current;
            ASSERT_EQ(Actual(), Expected()) << m_log;
        }
    }

private:
    // Redo skips the empty levels that a joined run left, as undo does.
    int UserRedo()
    {
        int result = 0;
        for (int i = 0; i < 20 && !result; ++i)
            result = ListRedo(m_list).result;
        return result;
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    void AddItem(LONG seg, DWORD flags, const char16_t* text)
    {
        CSegment item;
        item.m_nSegNum = seg;
        item.m_dwFlags = flags;
        item.m_strText = text;
        m_list.AddTail(item);
    }

    bool Dangles(POSITION pos, bool bNamesRecord)
    {
        if (pos == NULL || bNamesRecord)
            return false;
        for (POSITION item = m_list.GetHeadPosition(); item != NULL; m_list.GetNext(item))
            if (item == pos)
                return false;
        return true;
    }

    int SegmentCount() const { return m_list.GetTail().m_nSegNum + 1; }

    POSITION RandomItem()
    {
        POSITION pos = m_list.FindIndex(Pick(0, m_list.GetCount() - 1));
        return pos;
    }

    // Changes that keep segment numbers consecutive and every segment
    // starting with a visible text run, as a document's list does.
    // A level that records nothing would be skipped by a user's undo.
    bool Change()
    {
        switch (Pick(0, 6)) {
        case 0: {
            POSITION pos = RandomItem();
            int offset = Pick(0, m_list.GetAt(pos).m_strText.GetLength());
            m_list.TypeChar(pos, offset, static_cast<WCHAR>(u'a' + Pick(0, 25)));
            m_log += "type ";
            break;
        }
        case 1: {
            POSITION pos = RandomItem();
            if (m_list.GetAt(pos).m_strText.GetLength() == 0)
                return false;
            m_list.DelChar(pos, 0);
            m_log += "del ";
            break;
        }
        case 2: {
            POSITION pos = RandomItem();
            CSegment item;
            item.m_nSegNum = m_list.GetAt(pos).m_nSegNum;
            item.m_dwFlags = SEG_BOLD;
            item.m_strText = u"<i>";
            m_list.InsertAfter(pos, item);
            m_log += "insert ";
            break;
        }
        case 3: {
            // Only an item that is not its segment's first text.
            POSITION pos = RandomItem();
            POSITION prev = pos;
            m_list.GetPrev(prev);
            if (prev == NULL || m_list.GetAt(prev).m_nSegNum != m_list.GetAt(pos).m_nSegNum)
                return false;
            m_list.RemoveAt(pos);
            m_log += "remove ";
            break;
        }
        case 4: {
            CSegment item;
            item.m_nSegNum = SegmentCount();
            item.m_dwFlags = SEG_TEXT;
            item.m_strText = u"n";
            m_list.AddTail(item);
            m_log += "addtail ";
            break;
        }
        case 5: {
            POSITION pos = RandomItem();
            m_list.WriteGetAt(pos).m_strText += u"w";
            m_log += "write ";
            break;
        }
        default: {
            int segments = SegmentCount();
            int first = Pick(0, segments - 1);
            int last = Pick(first, std::min(segments - 1, first + 2));
            int count = last - first + 1;
            if (count >= segments)
                return false;
            int dest = Pick(-1, segments - 1 - count);
            m_list.MoveSegments(first, last, dest);
            m_log += "move(" + std::to_string(first) + "," + std::to_string(last) + "," + std::to_string(dest) + ") ";
            break;
        }
        }
        return true;
    }

    std::mt19937 m_rng;
    CInspectableSegList m_list;
    std::vector<std::string> m_states;
    size_t m_current = 0;
    std::string m_log;
};

TEST(UndoListRandomTest, UndoAndRedoAcrossMovesRestoreEveryLevel)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RandomSession session(seed);
        for (int step = 0; step < 60; ++step) {
            session.Step();
            ASSERT_EQ(session.Actual(), session.Expected()) << "seed " << seed << ": " << session.Log();
            ASSERT_EQ(session.DanglingRecords(), "") << session.Log();
        }
        session.WalkWholeHistory();
        if (HasFatalFailure())
            FAIL() << "seed " << seed;
    }
}

} // namespace
