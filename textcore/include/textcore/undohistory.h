// CUndoHistory: the level model that the undoable containers share. Each
// container keeps the history's state as members of its own (derived classes
// and the document reach them by name) and makes a CUndoHistory over them
// when it needs one; what stays with the container is its record kinds and
// how they replay.
//
// A record type has an int m_nLevelCount and these members:
//   bool EndsLevel() const   the record ends a level
//   void MarkLevelEnd()      makes it end one
//   int Charge() const       the bytes it costs now
#pragma once

#include "afx/collections.h"

template <typename TRecord>
class CUndoHistory {
public:
    typedef CList<TRecord, TRecord&> CRecordList;

    // records: oldest first; current: the last done record (NULL: none);
    // pending: empty levels stacked on it that are still done; levels: done
    // levels that end on a record; headLevels: done levels before the first.
    CUndoHistory(CRecordList& records, POSITION& current, int& pending, int& memory, int& levels, int& headLevels)
        : m_records(records)
        , m_current(current)
        , m_pending(pending)
        , m_memory(memory)
        , m_levels(levels)
        , m_headLevels(headLevels)
    {
    }

    // The newest record, or NULL.
    TRecord* Newest() { return m_records.IsEmpty() ? NULL : &m_records.GetTail(); }

    // Appends a record, charges it and makes it the last done one.
    POSITION Append(TRecord& rec)
    {
        m_current = m_records.AddTail(rec);
        m_memory += rec.Charge();
        return m_current;
    }

    void Remove(POSITION pos)
    {
        m_memory -= m_records.GetAt(pos).Charge();
        m_records.RemoveAt(pos);
    }

    // Takes back the newest record as if it had never been made.
    void CancelNewest()
    {
        Remove(m_records.GetTailPosition());
        m_current = m_records.IsEmpty() ? NULL : m_records.GetTailPosition();
    }

    // Drops the records that Redo could replay: a new change forks the history.
    void DropUndone()
    {
        if (m_current == NULL) {
            m_records.RemoveAll();
            m_pending = 0;
            m_memory = 0;
            return;
        }
        POSITION after = m_current;
        m_records.GetNext(after);
        while (after != NULL) {
            POSITION recPos = after;
            m_records.GetNext(after);
            Remove(recPos);
        }
    }

    // Whether a record of the open level (newer than the newest level end)
    // matches.
    template <typename Match>
    bool OpenLevelHas(Match match)
    {
        for (POSITION pos = m_records.GetTailPosition(); pos != NULL;) {
            const TRecord& rec = m_records.GetPrev(pos);
            if (rec.EndsLevel())
                return false;
            if (match(rec))
                return true;
        }
        return false;
    }

    // Closes the open level; marking again without new records stacks empty
    // levels on the same record. Returns the newest record's level count.
    int MarkLevel()
    {
        DropUndone();
        TRecord* pNewest = Newest();
        if (pNewest == NULL) {
            ++m_headLevels;
            return 1;
        }
        pNewest->MarkLevelEnd();
        ++pNewest->m_nLevelCount;
        m_pending = pNewest->m_nLevelCount - 1;
        ++m_levels;
        return pNewest->m_nLevelCount;
    }

    void SetLastLevel(int nLevels)
    {
        TRecord* pNewest = Newest();
        if (pNewest == NULL)
            return;
        m_pending += nLevels - pNewest->m_nLevelCount;
        pNewest->m_nLevelCount = nLevels;
    }

    // Undoes one level, newest record first. replay(POSITION, TRecord&) puts
    // one record back and says whether it replayed anything; an empty level
    // replays no record. Returns 1 when a record was replayed.
    template <typename Replay>
    int UndoLevel(Replay replay)
    {
        if (m_levels != 0)
            --m_levels;
        else if (m_headLevels != 0)
            --m_headLevels;
        if (m_pending > 0 || m_current == NULL) {
            --m_pending;
            return 0;
        }

        int result = 0;
        bool bFirstTaken = true;
        while (m_current != NULL) {
            POSITION recPos = m_current;
            TRecord& rec = m_records.GetAt(recPos);
            if (rec.EndsLevel() && !bFirstTaken) {
                m_pending = rec.m_nLevelCount - 1;
                return result;
            }
            bFirstTaken = false;
            m_records.GetPrev(m_current);
            if (replay(recPos, rec))
                result = 1;
        }
        return result;
    }

    // Redoes one level, oldest record first, the same way.
    template <typename Replay>
    int RedoLevel(Replay replay)
    {
        if (m_current == NULL)
            ++m_headLevels;
        else
            ++m_levels;
        // Empty levels come back before the records after them; before the
        // first record a negative pending counts the empty levels undone there.
        bool bEmptyLevel = m_current == NULL ? m_pending < 0
                                             : m_pending < m_records.GetAt(m_current).m_nLevelCount - 1;
        if (bEmptyLevel) {
            ++m_pending;
            return 0;
        }

        POSITION next = m_current;
        if (next != NULL)
            m_records.GetNext(next);
        else
            next = m_records.GetHeadPosition();
        int result = 0;
        while (next != NULL) {
            POSITION recPos = next;
            TRecord& rec = m_records.GetNext(next);
            m_current = recPos;
            m_pending = 0;
            if (replay(recPos, rec))
                result = 1;
            if (rec.EndsLevel())
                break;
        }
        return result;
    }

    int CanUndo() const { return !m_records.IsEmpty() && m_current != NULL; }

    int CanRedo() const
    {
        if (m_records.IsEmpty())
            return FALSE;
        if (m_current == NULL)
            return TRUE;
        return m_current != m_records.GetTailPosition();
    }

    void Clear()
    {
        m_records.RemoveAll();
        m_current = NULL;
        m_pending = 0;
        m_memory = 0;
        m_levels = 0;
        m_headLevels = 0;
    }

    // One level must stay for the document's trimming to leave anything to
    // undo.
    int CanRemoveLevel() const { return m_levels + m_headLevels >= 2; }

    // Drops the oldest level: a head level, else the records up to and
    // including the first that ends a level.
    void RemoveOldestLevel()
    {
        if (m_headLevels >= 1) {
            --m_headLevels;
            return;
        }
        while (!m_records.IsEmpty()) {
            POSITION oldest = m_records.GetHeadPosition();
            const TRecord& rec = m_records.GetHead();
            bool bEndsLevel = rec.EndsLevel();
            if (bEndsLevel) {
                m_levels -= rec.m_nLevelCount;
                m_headLevels = rec.m_nLevelCount - 1;
            }
            if (oldest == m_current)
                m_current = NULL;
            Remove(oldest);
            if (bEndsLevel)
                break;
        }
    }

private:
    CRecordList& m_records;
    POSITION& m_current;
    int& m_pending;
    int& m_memory;
    int& m_levels;
    int& m_headLevels;
};
