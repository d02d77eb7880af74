// CBaseScribeView: the conversion states of an input-method composition
// drawn over the characters of a run: the target clause highlighted, the
// converted clauses with a solid line under them, the reading with a
// dotted one.
#include "views/basescribeview.h"

#include "views/textoutx.h"

void CBaseScribeView::IMEDrawFormatting(CDC* pDC, long x, long y, const WCHAR* pRun, int nRunOffset, int nFirst,
                                        int nLast)
{
    if (pDC == NULL || pRun == NULL || nLast <= nFirst)
        return;
    const int size = (int)m_arrIMEFormat.GetSize();
    int begin[3] = {-1, -1, -1};
    const BYTE bits[3] = {1, 2, 4};
    auto widthOf = [&](int from, int n) {
        SIZE extent{0, 0};
        if (n > 0)
            GetTextExtentX(pDC->GetSafeHdc(), pRun + from, n, &extent);
        return (int)extent.cx;
    };
    auto draw = [&](BYTE bit, int from, int to) {
        const int b = from - nRunOffset;
        const int n = to - from;
        const int x0 = b == 0 ? 0 : widthOf(0, b);
        if (bit == 1) {
            const COLORREF oldBk = pDC->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
            const COLORREF oldText = pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
            const int oldMode = pDC->SetBkMode(OPAQUE);
            ::TextOutW(pDC->GetSafeHdc(), (int)(x + x0), (int)y, pRun + b, n);
            pDC->SetBkMode(oldMode);
            pDC->SetTextColor(oldText);
            pDC->SetBkColor(oldBk);
            return;
        }
        const int w = widthOf(b, n);
        // Both lines invert what lies under them: a black pen would leave
        // the reading's dotted line invisible under XOR.
        CPen pen(bit == 2 ? PS_SOLID : PS_DOT, 1, RGB(255, 255, 255));
        CPen* pOldPen = pDC->SelectObject(&pen);
        const int oldRop = pDC->SetROP2(R2_XORPEN);
        const int lineY = (int)y + m_nLineHeight - 1;
        pDC->MoveTo((int)(x + x0), lineY);
        pDC->LineTo((int)(x + x0 + w), lineY);
        pDC->SetROP2(oldRop);
        pDC->SelectObject(pOldPen);
    };
    const int from = nRunOffset + nFirst, to = nRunOffset + nLast;
    for (int i = from; i <= to; i++) {
        // The last index closes every open range.
        const BYTE state = (i < to && i < size) ? m_arrIMEFormat.GetAt(i) : 0;
        for (int k = 0; k < 3; k++) {
            if ((state & bits[k]) && begin[k] < 0)
                begin[k] = i;
            else if (!(state & bits[k]) && begin[k] >= 0) {
                draw(bits[k], begin[k], i);
                begin[k] = -1;
            }
        }
    }
}
