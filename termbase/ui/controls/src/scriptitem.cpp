/*
 * Turns character offsets in a shaped piece of text into caret points and inverted selection
 * areas, and finds pieces of a line that can be used again. Points and areas are in the
 * coordinates of m_Rect, so callers add the text's origin or move the viewport. The two line
 * searches share IsSameAs and skip items marked as changed.
 */
#include "termbase/ui/scriptitem.h"

#include "afxui/afxgdi.h"
#include "afxui/wingdi.h"

#include <algorithm>

BOOL CScriptItem::IsSameAs(const CScriptItem& other) const
{
    // The characters themselves are not compared, so an edit that keeps length, flags, start and
    // run shows only through m_Changed.
    return m_Count == other.m_Count && m_Flags == other.m_Flags && m_Start == other.m_Start
           && m_pRun == other.m_pRun;
}

POINT CScriptItem::GetCaretPoint(int offset, BOOL trailing) const
{
    if (m_Count == 0)
        return POINT{m_Rect.left + (m_Rect.right - m_Rect.left) / 2, m_Rect.top};
    int x = 0;
    if (m_GlyphCount > 0 && offset < m_Count) {
        ScriptCPtoX(offset, trailing, m_Count, m_GlyphCount, m_Clusters.data(), m_VisAttrs.data(), m_Advances.data(),
                    &m_Analysis, &x);
    } else {
        // With no glyphs, or at an offset past the last character, the caret goes to the logical
        // end: the left edge in right-to-left text, the right edge otherwise.
        x = IsRightToLeft() ? 0 : m_Width;
    }
    return POINT{m_Rect.left + x, m_Rect.top};
}

void CScriptItem::InvertPart(CDC* pDC, int x, BOOL fromStart, BOOL whole) const
{
    const int height = m_Rect.bottom - m_Rect.top;
    int from = m_Rect.left;
    int to = m_Rect.right;
    if (!whole) {
        // For an item from 10 to 50 and x at 30, fromStart covers 10 to 30 in left-to-right text
        // and 30 to 50 in right-to-left text.
        const int logicalStart = IsRightToLeft() ? m_Rect.right : m_Rect.left;
        const int logicalEnd = IsRightToLeft() ? m_Rect.left : m_Rect.right;
        from = std::min(fromStart ? logicalStart : x, fromStart ? x : logicalEnd);
        to = std::max(fromStart ? logicalStart : x, fromStart ? x : logicalEnd);
    }
    pDC->PatBlt(from, m_Rect.top, to - from, height, DSTINVERT);
}

void CScriptItem::InvertSpan(CDC* pDC, POINT start, int endX) const
{
    const int from = std::min<int>(start.x, endX);
    const int to = std::max<int>(start.x, endX);
    pDC->PatBlt(from, start.y, to - from, m_Rect.bottom - m_Rect.top, DSTINVERT);
}

const CScriptItem* CTextLine::FindMatchingItem(const CScriptItem& item) const
{
    for (const std::unique_ptr<CScriptItem>& candidate : m_Items)
        if (candidate->m_Changed == 0 && candidate->IsSameAs(item))
            return candidate.get();
    return nullptr;
}

std::unique_ptr<CScriptItem> CTextLine::TakeMatchingItem(const CScriptItem& item)
{
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it)
        if ((*it)->m_Changed == 0 && (*it)->IsSameAs(item)) {
            // Ownership moves out before the erase, which would otherwise destroy the item. The
            // erase also invalidates the iterator, so the loop has to end here.
            std::unique_ptr<CScriptItem> taken = std::move(*it);
            m_Items.erase(it);
            return taken;
        }
    return nullptr;
}
