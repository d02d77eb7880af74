// The edit control's changes to its text and its caret moves: deleting a
// selection, inserting, selecting all, and character, word and line moves.
#include "termbase/ui/ueditctrl.h"

namespace {

// Line breaks are not in this list, so MoveWord treats them as part of a word.
bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t' || ch == 0x00A0 || ch == 0x3000; }

} // namespace

// Puts two positions into text order. For different runs it searches outwards from the first in
// both directions at once: with runs A, B, C and D, first in C and last in A, the second step
// backwards finds A and the two are swapped. If the search runs off both ends, both positions are
// cleared and FALSE is returned, so callers must check the result.
BOOL CUEditCtrl::OrderPositions(CUEditPos& first, CUEditPos& last) const
{
    if (first.run == last.run) {
        if (last.offset < first.offset)
            std::swap(first.offset, last.offset);
        return TRUE;
    }
    const CTextRunList& runs = m_pText->GetRuns();
    POSITION forwards = first.run;
    POSITION backwards = first.run;
    while (forwards != nullptr || backwards != nullptr) {
        if (forwards != nullptr) {
            runs.GetNext(forwards);
            if (forwards == last.run)
                return TRUE;
        }
        if (backwards != nullptr) {
            runs.GetPrev(backwards);
            if (backwards == last.run) {
                std::swap(first, last);
                return TRUE;
            }
        }
    }
    first = last = CUEditPos{};
    return FALSE;
}

// Changes only the text and flags the shaped items of this run. The lines stay as they are until a
// later layout, so a caller has to follow up with Relayout.
void CUEditCtrl::DeleteRange(CTextRun& run, int from, int to)
{
    // The old shapes of the run no longer match its text.
    for (const std::unique_ptr<CTextLine>& line : m_pText->GetLines())
        for (const std::unique_ptr<CScriptItem>& item : line->m_Items)
            if (item->m_pRun == &run)
                item->m_Changed = 1;
    run.m_Text.Delete(from, to - from);
}

// Takes an emptied run out of the list, but never the only run left, since the caret needs a run
// to stand in. On removal the caret moves to the end of the run before; without one it is cleared,
// and DeleteSelection then puts it at the head.
BOOL CUEditCtrl::RemoveIfEmpty(POSITION run)
{
    CTextRunList& runs = m_pText->GetRuns();
    if (!runs.GetAt(run).m_Text.IsEmpty() || runs.GetCount() < 2)
        return FALSE;
    // The neighbour is looked up while the run is still in the list; after RemoveAt its position
    // can no longer be used.
    POSITION previous = run;
    runs.GetPrev(previous);
    if (previous != nullptr)
        m_Caret = CUEditPos{previous, runs.GetAt(previous).m_Text.GetLength()};
    else
        m_Caret = CUEditPos{};
    m_pText->DeleteLines(); // the lines point into the run
    runs.RemoveAt(run);
    return TRUE;
}

// Removes the selected text and sets the caret, but does not lay out again or clear the anchor and
// active end; that is left to the caller. The result is the run where the selection began, or the
// run before it if that one was removed, which is null at the head of the list. Null also means
// that nothing was deleted.
POSITION CUEditCtrl::DeleteSelection()
{
    if (m_pText == nullptr || !HasSelection())
        return nullptr;
    CUEditPos first = m_Anchor;
    CUEditPos last = m_ActiveEnd;
    if (!OrderPositions(first, last))
        return nullptr;
    CTextRunList& runs = m_pText->GetRuns();
    m_Caret = first;
    POSITION result = first.run;
    if (first.run == last.run) {
        DeleteRange(runs.GetAt(first.run), first.offset, last.offset);
        POSITION previous = first.run;
        runs.GetPrev(previous);
        if (RemoveIfEmpty(first.run))
            result = previous;
    } else {
        CTextRun& firstRun = runs.GetAt(first.run);
        DeleteRange(firstRun, first.offset, firstRun.m_Text.GetLength());
        POSITION pos = first.run;
        runs.GetNext(pos);
        while (pos != nullptr && pos != last.run) {
            POSITION between = pos;
            // The position is advanced before the run it named is removed.
            runs.GetNext(pos);
            runs.RemoveAt(between);
            m_pText->DeleteLines();
        }
        DeleteRange(runs.GetAt(last.run), 0, last.offset);
        // The last run goes before the first is tested. If three runs are selected completely, the
        // middle one is removed, then the emptied last one, and the emptied first one stays as the
        // only run.
        RemoveIfEmpty(last.run);
        POSITION previous = first.run;
        runs.GetPrev(previous);
        if (RemoveIfEmpty(first.run)) {
            result = previous;
        } else {
            // Removing the last run may have moved the caret, so it is set back to the start of
            // the selection.
            m_Caret = first;
        }
    }
    // The caret is null here when the removed run had no run before it; the new first run takes
    // it.
    if (m_Caret.run == nullptr)
        m_Caret = CUEditPos{runs.GetHeadPosition(), 0};
    Invalidate();
    return result;
}

void CUEditCtrl::DeleteSelectionAndRelayout()
{
    DeleteSelection();
    // Cleared before the layout, because the old ends may name runs that have just been removed.
    m_Anchor = m_ActiveEnd = CUEditPos{};
    Relayout(m_Caret, TRUE);
    UpdateCaret();
}

void CUEditCtrl::InsertChar(WCHAR ch)
{
    const WCHAR text[2] = {ch, 0};
    InsertText(CUString(text));
}

// Inserts at the caret and moves it past the new text. It clears the selection without deleting
// the selected text, so a caller that wants to replace it must delete it first.
void CUEditCtrl::InsertText(const CUString& text)
{
    if (m_pText == nullptr || m_Caret.run == nullptr)
        return;
    // The caret moves on below, but the layout must start where the text changed: inserting two
    // units at offset 3 leaves the caret at 5 and lays out from 3.
    const CUEditPos at = m_Caret;
    NoteInsert(at, text.GetLength());
    // Inserted text takes the markup of the run it goes into.
    m_pText->GetRuns().GetAt(m_Caret.run).m_Text.Insert(m_Caret.offset, text);
    m_Caret.offset += text.GetLength();
    m_Anchor = m_ActiveEnd = CUEditPos{};
    Relayout(at, FALSE);
    UpdateCaret();
}

// Works on copies of the ends, so the stored selection keeps its direction. Runs are joined
// without a separator: "abc", "def" and "ghi", selected from offset 1 of the first to offset 2 of
// the last, give "bcdefgh".
CUString CUEditCtrl::GetSelectedText() const
{
    if (m_pText == nullptr || !HasSelection())
        return CUString();
    CUEditPos first = m_Anchor;
    CUEditPos last = m_ActiveEnd;
    if (!OrderPositions(first, last))
        return CUString();
    const CTextRunList& runs = m_pText->GetRuns();
    if (first.run == last.run)
        return runs.GetAt(first.run).m_Text.Mid(first.offset, last.offset - first.offset);
    CUString text = runs.GetAt(first.run).m_Text.Mid(first.offset);
    POSITION pos = first.run;
    runs.GetNext(pos);
    while (pos != nullptr && pos != last.run)
        text += runs.GetNext(pos).m_Text;
    text += runs.GetAt(last.run).m_Text.Left(last.offset);
    return text;
}

void CUEditCtrl::SelectAll()
{
    if (m_pText == nullptr || m_pText->GetRuns().IsEmpty())
        return;
    // The composition is ended before the ends are read, so that they describe the text as it is
    // afterwards.
    CancelComposition();
    const CTextRunList& runs = m_pText->GetRuns();
    m_Anchor = CUEditPos{runs.GetHeadPosition(), 0};
    m_ActiveEnd = CUEditPos{runs.GetTailPosition(), runs.GetTail().m_Text.GetLength()};
    m_Caret = m_ActiveEnd;
    UpdateCaret();
    Invalidate();
}

void CUEditCtrl::MoveRight()
{
    const CTextRunList& runs = m_pText->GetRuns();
    if (m_Caret.offset < runs.GetAt(m_Caret.run).m_Text.GetLength()) {
        m_Caret.offset++;
        return;
    }
    POSITION next = m_Caret.run;
    runs.GetNext(next);
    // The end of one run and the start of the next are the same place in the text, so the caret
    // goes to offset 1 and really passes a character. From the end of "ab" it lands after the "c"
    // of "cd". An empty next run gives offset 0.
    if (next != nullptr)
        m_Caret = CUEditPos{next, std::min(1, runs.GetAt(next).m_Text.GetLength())};
}

void CUEditCtrl::MoveLeft()
{
    const CTextRunList& runs = m_pText->GetRuns();
    if (m_Caret.offset > 0) {
        m_Caret.offset--;
        return;
    }
    POSITION previous = m_Caret.run;
    runs.GetPrev(previous);
    // The mirror of MoveRight: from the start of "cd" the caret goes to offset 1 of "ab". The
    // lower bound of 0 covers an empty run.
    if (previous != nullptr)
        m_Caret = CUEditPos{previous, std::max(0, runs.GetAt(previous).m_Text.GetLength() - 1)};
}

// A word boundary is the place before a blank: forwards the caret stops
// before the blank after the next word, backwards before the blank in front
// of the current or previous word.
void CUEditCtrl::MoveWord(BOOL forwards)
{
    const CTextRunList& runs = m_pText->GetRuns();
    CUEditPos pos = m_Caret;
    auto charAt = [&](const CUEditPos& p) { return runs.GetAt(p.run).m_Text[p.offset]; };
    // Moves to the neighbouring character, crossing into other runs. While it returns true the
    // position is on a real character, which charAt needs. False means the text has ended in that
    // direction, and the position must not be read again.
    auto step = [&](CUEditPos& p) -> bool {
        if (forwards) {
            if (p.offset + 1 <= runs.GetAt(p.run).m_Text.GetLength() - 1) {
                p.offset++;
                return true;
            }
            POSITION next = p.run;
            runs.GetNext(next);
            // Empty runs are passed over because they have no character to stand on.
            while (next != nullptr && runs.GetAt(next).m_Text.IsEmpty())
                runs.GetNext(next);
            if (next == nullptr) {
                p.offset = runs.GetAt(p.run).m_Text.GetLength();
                return false;
            }
            p = CUEditPos{next, 0};
            return true;
        }
        if (p.offset > 0) {
            p.offset--;
            return true;
        }
        POSITION previous = p.run;
        runs.GetPrev(previous);
        while (previous != nullptr && runs.GetAt(previous).m_Text.IsEmpty())
            runs.GetPrev(previous);
        if (previous == nullptr)
            return false;
        p = CUEditPos{previous, runs.GetAt(previous).m_Text.GetLength() - 1};
        return true;
    };
    if (runs.GetAt(pos.run).m_Text.IsEmpty())
        return;
    if (forwards) {
        if (pos.offset >= runs.GetAt(pos.run).m_Text.GetLength())
            return;
        // The first step leaves the blank the caret already stands before. In "one two three" a
        // caret at 3 steps to 4, passes "two" and stops at 7.
        if (!step(pos)) {
            m_Caret = pos;
            return;
        }
        while (IsBlank(charAt(pos)))
            if (!step(pos)) {
                m_Caret = pos;
                return;
            }
        while (!IsBlank(charAt(pos)))
            if (!step(pos)) {
                m_Caret = pos;
                return;
            }
    } else {
        if (pos.offset == 0 && runs.GetAt(pos.run).m_Text.GetLength() > 0) {
            if (!step(pos))
                return;
        } else if (!step(pos)) {
            return;
        }
        // Backwards from 7 in "one two three", the first step reaches the end of "two" and the
        // caret stops at 3. From 3 no blank is left in front, so the caret goes to the start of
        // the run reached.
        while (IsBlank(charAt(pos)))
            if (!step(pos)) {
                m_Caret = CUEditPos{pos.run, 0};
                return;
            }
        while (!IsBlank(charAt(pos)))
            if (!step(pos)) {
                m_Caret = CUEditPos{pos.run, 0};
                return;
            }
    }
    m_Caret = pos;
}

void CUEditCtrl::MoveHome()
{
    CScriptItem* item = nullptr;
    int offset = 0;
    CTextLine* line = m_pText->FindItem(m_Caret.run, m_Caret.offset, item, offset);
    if (line == nullptr)
        return;
    // At a line wrap the same offset is both the end of one line and the start of the next;
    // m_Trailing tells that the caret is shown at the upper of the two.
    if (m_Trailing && m_Caret.offset == line->m_CharStart && m_Caret.run == line->m_RunPos) {
        // Drawn at the end of the line above: go to that line's start.
        const auto& lines = m_pText->GetLines();
        // The search starts at 1 because the first line has none above it. In that case the caret
        // just goes to the line's own start.
        for (size_t l = 1; l < lines.size(); l++)
            if (lines[l].get() == line) {
                m_Caret = CUEditPos{lines[l - 1]->m_RunPos, lines[l - 1]->m_CharStart};
                return;
            }
    }
    m_Caret = CUEditPos{line->m_RunPos, line->m_CharStart};
}

void CUEditCtrl::MoveEnd()
{
    CScriptItem* item = nullptr;
    int offset = 0;
    CTextLine* line = m_pText->FindItem(m_Caret.run, m_Caret.offset, item, offset);
    if (line == nullptr || line->m_Items.empty())
        return;
    if (m_Trailing && m_Caret.offset == line->m_CharStart && m_Caret.run == line->m_RunPos
        && line != m_pText->GetLines().front().get())
        return; // already drawn at the end of the line above
    const CScriptItem& last = *line->m_Items.back();
    // The caret is placed in the run of the line's last item, which may differ from the run the
    // line starts in. An item starting at 10 with 5 units gives offset 15.
    m_Caret = CUEditPos{last.m_RunPos, last.m_Start + last.m_Count};
}
