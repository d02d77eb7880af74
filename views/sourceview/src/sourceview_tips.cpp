// CSourceView: the tooltips that show the descriptions of the tags around
// the text under the mouse, rebuilt a moment after each redraw.
#include "views/sourceview.h"

#include "segment_tips.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Rebuilds the tooltip rectangles when the tip timer fires. GenerateToolTips walks the list from
// the top position to the last drawn segment, keeping a stack with one entry per open tag. Text
// items get the joined tips of the open tags, one rectangle per row, and standalone tags get their
// own tip. The tool ids must stay an unbroken run from 1, since the next rebuild deletes the old
// tools by counting.
constexpr UINT TIP_TIMER = 3;
constexpr int MIN_TIP_WIDTH = 5;

// The non-empty entries from the oldest to the newest, joined by spaces.
std::string Joined(const std::vector<std::string>& stack)
{
    std::string text;
    for (const std::string& entry : stack) {
        // Tags without a tip stay on the stack as empty entries; skipping them avoids double
        // spaces, so "a", "" and "b" give "a b".
        if (entry.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += entry;
    }
    return text;
}

} // namespace

void CSourceView::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == TIP_TIMER) {
        // The timer is stopped on its first tick, so one start gives one rebuild.
        if (m_nTipTimer != 0)
            KillTimer(TIP_TIMER);
        m_nTipTimer = 0;
        GenerateToolTips();
    }
    if (nIDEvent == 1 || nIDEvent == 2)
        OnAutoScrollTimer(nIDEvent);
    CView::OnTimer(nIDEvent);
}

void CSourceView::GenerateToolTips()
{
    if (m_bPrinting)
        return;
    CRect area;
    GetDrawingArea(area);
    // The tools are numbered from 1 in the order they are made.
    const bool hasControl = m_toolTip.GetSafeHwnd() != NULL;
    if (hasControl) {
        m_toolTip.Activate(TRUE);
        for (int id = m_toolTip.GetToolCount(); id >= 1; id--)
            m_toolTip.DelTool(this, (UINT_PTR)id);
    }
    UINT_PTR nextId = 1;
    auto addTool = [&](const CRect& r, const std::string& text) {
        if (hasControl)
            m_toolTip.AddTool(this, text.c_str(), &r, nextId);
        nextId++;
    };
    std::vector<std::string> stack; // the newest at the back
    std::string current;
    const bool rtl = m_nReadingOrder < 0;
    // In right-to-left text the start lies to the right of the end, so left can exceed right. The
    // width is therefore compared by its absolute value and the edges are put in order last.
    auto widen = [rtl](CRect& r) {
        if (std::abs(r.Width()) < MIN_TIP_WIDTH) {
            if (rtl)
                r.left = r.right - MIN_TIP_WIDTH;
            else
                r.right = r.left + MIN_TIP_WIDTH;
        }
        r.NormalizeRect();
    };
    CUndoSegList& list = GetSegList();
    POSITION pos = GetTopPosition(m_bSingleSegment ? m_nLineSegment : -1);
    // At least 1, otherwise the row loop below would not advance.
    const int h = std::max(m_nLineHeight, 1);
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum > m_nLastDrawn)
            break;
        if ((item.m_dwFlags & 0x20000020) == 0x20 && !current.empty()) {
            CPoint tl, br;
            GetBothSegPositions(here, &tl, &br);
            CPoint start = tl;
            for (int top = tl.y; top < br.y; top += h) {
                CRect r(start.x, top, br.x, br.y);
                // Every row but the last runs to the edge of the drawing area. With h 20 and y
                // from 0 to 60, the rows at 0 and 20 are extended and the row at 40 ends at br.x.
                if (br.y - top > h) {
                    r.right = rtl ? area.left : area.right;
                    r.bottom = top + h;
                }
                widen(r);
                addTool(r, current);
                start.x = rtl ? area.right : area.left;
            }
            continue;
        }
        if (item.m_dwFlags & 0x20)
            continue;
        const bool standalone = (item.m_dwFlags & 0x40000000) != 0;
        const bool closing = (item.m_dwFlags & 0x80000000) != 0;
        if (!standalone) {
            // Pushed before the description is known, so that each closing tag pops the entry of
            // its own opening tag even when that one has no tip.
            if (!closing)
                stack.emplace_back();
            else {
                current.clear();
                // The walk starts with an empty stack, so a closing tag may belong to a tag opened
                // above the top position.
                if (!stack.empty())
                    stack.pop_back();
                current = Joined(stack);
            }
        }
        const std::string description = TagDescription(item.m_strText);
        if (description.empty())
            continue;
        const std::string tip = TipText(description);
        if (tip.empty())
            continue;
        if (!standalone && !closing) {
            // The entry pushed for this same item above, now given its tip.
            stack.back() = tip;
            current = Joined(stack);
        } else if (standalone) {
            CPoint tl, br;
            GetBothSegPositions(here, &tl, &br);
            CRect r(tl, br);
            widen(r);
            addTool(r, tip);
        }
    }
    if (hasControl)
        m_toolTip.Activate(TRUE);
}
