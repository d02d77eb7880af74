// Keeping the edit control's layout up to date after an edit: only the
// lines the edit can change are rebuilt, unchanged shaped items are reused,
// and the rebuilding stops at the first line that ends as before; the
// control then takes the height of its text and tells its host.
#include "termbase/ui/ueditctrl.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"

#include <algorithm>
#include <cstdint>

namespace {

// Brings the laid-out lines back in step with the text after an edit. NoteInsert moves the
// recorded character positions; Relayout then looks up the edit by those positions, picks the
// first line it can affect and has RelayoutLines rebuild from there until Itemize reports no
// further change. Lines below that point are merely moved up or down, and ApplyHeight passes a new
// total height to the host and the window. When no starting line is found, FullLayout lays out the
// whole text instead.
void SetVerticalPosition(CTextLine& line, int top, int height)
{
    line.m_Rect.top = top;
    line.m_Rect.bottom = top + height;
    for (const std::unique_ptr<CScriptItem>& item : line.m_Items) {
        item->m_Rect.top = top;
        item->m_Rect.bottom = top + height;
    }
}

void Shift(CScriptItem& item, int n)
{
    item.m_Start += n;
    item.m_Changed = 1;
}

} // namespace

void CUEditCtrl::NoteInsert(CUEditPos pos, int n)
{
    if (m_pText == nullptr || pos.run == nullptr || n == 0)
        return;
    CScriptItem* item = nullptr;
    int offset = 0;
    int itemIndex = 0;
    int lineIndex = 0;
    if (m_pText->FindItem(pos.run, pos.offset, item, offset, &itemIndex, &lineIndex) == nullptr || item == nullptr)
        return;
    // The item that takes the new text keeps its start and only grows; later items of the same run
    // are moved by ShiftItemsAfterInsert, hence itemIndex + 1 below.
    item->m_Count += n;
    item->m_Changed = 1;
    ShiftItemsAfterInsert(pos.run, (size_t)lineIndex, (size_t)itemIndex + 1, n);
}

// m_Start counts from the beginning of the run, so the shift ends at the first item of another
// run. With items starting at 0 and 5, two characters inserted into the first move the second to
// 7.
void CUEditCtrl::ShiftItemsAfterInsert(POSITION run, size_t line, size_t item, int n)
{
    auto& lines = m_pText->GetLines();
    if (n == 0 || line >= lines.size())
        return;
    auto& first = lines[line]->m_Items;
    for (size_t i = item; i < first.size(); i++) {
        if (first[i]->m_RunPos != run)
            return;
        Shift(*first[i], n);
    }
    for (size_t l = line + 1; l < lines.size(); l++) {
        // Itemize resumes from a line's run and m_CharStart, so a line that begins inside the
        // edited run must move along with its items.
        if (lines[l]->m_RunPos == run)
            lines[l]->m_CharStart += n;
        for (const std::unique_ptr<CScriptItem>& next : lines[l]->m_Items) {
            if (next->m_RunPos != run)
                return;
            Shift(*next, n);
        }
    }
}

CTextLine* CUEditCtrl::FindLine(POSITION run, int offset, size_t& line) const
{
    const auto& lines = m_pText->GetLines();
    for (size_t l = 0; l < lines.size(); l++) {
        const auto& items = lines[l]->m_Items;
        for (size_t i = 0; i < items.size(); i++) {
            if (items[i]->m_RunPos != run)
                continue;
            const int end = items[i]->m_Start + items[i]->m_Count;
            if (offset < end || (offset == end && (i + 1 < items.size() || l + 1 == lines.size()))) {
                line = l;
                return lines[l].get();
            }
        }
    }
    return nullptr;
}

CTextLine* CUEditCtrl::FindRelayoutStart(POSITION run, int offset, size_t& line)
{
    CTextLine* found = FindLine(run, offset, line);
    if (found == nullptr || line == 0)
        return found;
    // Text after the edit may move up onto the line above, or a deletion
    // may have shortened it: probe it.
    CTextLine* above = m_pText->GetLines()[line - 1].get();
    CDC* pDC = GetDC();
    BOOL changed = FALSE;
    POSITION runPos = above->m_RunPos;
    int charIndex = above->m_CharStart;
    const RECT& rect = m_pText->GetRect();
    // A trial on copies of the line's start: the returned line is dropped, and just changed and
    // runPos are looked at.
    m_pText->Itemize(pDC, above, changed, runPos, charIndex, rect.right - rect.left, TRUE);
    m_pText->SelectVariant(pDC, static_cast<DWORD>(-1));
    ReleaseDC(pDC);
    if (changed || runPos == nullptr) {
        line -= 1;
        return above;
    }
    return found;
}

void CUEditCtrl::Relayout(CUEditPos pos, BOOL deleteRest)
{
    if (m_pText == nullptr)
        return;
    size_t line = 0;
    CTextLine* start = pos.run != nullptr ? FindRelayoutStart(pos.run, pos.offset, line) : nullptr;
    if (start == nullptr) {
        FullLayout();
        return;
    }
    RelayoutLines(line, start->m_RunPos, start->m_CharStart, deleteRest);
}

void CUEditCtrl::FullLayout()
{
    CDC* pDC = GetDC();
    m_pText->Layout(pDC);
    const auto& lines = m_pText->GetLines();
    ApplyHeight(pDC, lines.empty() ? 0 : lines.back()->m_Rect.bottom);
    ReleaseDC(pDC);
    m_Repaint = RepaintRange{};
    Invalidate();
}

void CUEditCtrl::RelayoutLines(size_t first, POSITION run, int offset, BOOL deleteRest)
{
    CDC* pDC = GetDC();
    if (m_Focused)
        ::DestroyCaret();
    auto& lines = m_pText->GetLines();
    const RECT rect = m_pText->GetRect();
    const int width = rect.right - rect.left;
    int y = first < lines.size() ? lines[first]->m_Rect.top : (lines.empty() ? 0 : lines.back()->m_Rect.bottom);
    m_pText->SelectVariant(nullptr, static_cast<DWORD>(-1));
    if (m_pText->GetLineHeight() <= 0)
        m_pText->MeasureLineHeight(pDC);

    BOOL changed = TRUE;
    BOOL made = TRUE;
    POSITION runPos = run;
    int charIndex = offset;
    size_t at = first;
    while (changed && runPos != nullptr) {
        CTextLine* old = at < lines.size() ? lines[at].get() : nullptr;
        std::unique_ptr<CTextLine> line = m_pText->Itemize(pDC, old, changed, runPos, charIndex, width, FALSE);
        made = line != nullptr;
        if (!made)
            break;
        if (old != nullptr)
            lines[at] = std::move(line);
        else
            lines.push_back(std::move(line));
        m_pText->PositionLine(*lines[at], width, y);
        at++;
    }
    // With no text left, the lines from at onwards are leftovers of the longer text. The min keeps
    // the erase within the vector.
    if (runPos == nullptr || (deleteRest && !made))
        lines.erase(lines.begin() + (std::ptrdiff_t)std::min(at, lines.size()), lines.end());
    // The lines that stand only move.
    const size_t kept = at;
    const int height = m_pText->GetLineHeight();
    for (size_t l = kept; l < lines.size(); l++) {
        SetVerticalPosition(*lines[l], y, height);
        y += height;
    }
    m_pText->SelectVariant(pDC, static_cast<DWORD>(-1));
    ApplyHeight(pDC, lines.empty() ? 0 : lines.back()->m_Rect.bottom);
    // Set before RedrawWindow, whose RDW_UPDATENOW paints before it returns. The range runs from
    // first up to but not including stop; SIZE_MAX means that no kept line follows.
    m_Repaint.active = TRUE;
    m_Repaint.first = first;
    m_Repaint.stop = kept < lines.size() ? kept : SIZE_MAX;
    ReleaseDC(pDC);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CUEditCtrl::ApplyHeight(CDC* pDC, int newHeight)
{
    RECT rect = m_pText->GetRect();
    const int oldHeight = rect.bottom - rect.top;
    if (newHeight == oldHeight)
        return;
    RECT client{};
    GetClientRect(&client);
    // SetWindowPos below runs with SWP_NOREDRAW, so the strip under a shorter text is cleared
    // here.
    if (client.bottom > newHeight)
        pDC->FillSolidRect(0, newHeight, client.right, client.bottom - newHeight, ::GetSysColor(COLOR_WINDOW));
    auto* listener = dynamic_cast<IUEditHeightListener*>(m_pNotify);
    const int delta = newHeight - oldHeight;
    if (listener != nullptr) {
        HideCaret();
        // A shrinking control takes its height first, so that the host
        // moves the rows below up against it; a growing one afterwards.
        if (delta < 0) {
            rect.bottom = rect.top + newHeight;
            m_pText->SetRect(rect);
        }
        listener->OnEditHeightChanged(this, m_Cookie, newHeight, delta);
        if (delta > 0) {
            rect.bottom = rect.top + newHeight;
            m_pText->SetRect(rect);
        }
        ShowCaret();
    } else {
        rect.bottom = rect.top + newHeight;
        m_pText->SetRect(rect);
    }
    // The window stops growing at kMaxEditWindowHeight, while the text rectangle and the listener
    // get the full height.
    SetWindowPos(nullptr, 0, 0, rect.right - rect.left, std::min(newHeight, kMaxEditWindowHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_FRAMECHANGED);
}
