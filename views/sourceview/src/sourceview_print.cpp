// CSourceView: printing the document as a two-column table, the source
// on the left and the translation on the right, each segment starting at
// the same height in both columns, with a title, the two languages and a
// footer around a frame. Whichever segment view prints, the two column
// views draw the page with their own drawing code inside their column.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "textcore/languages.h"
#include "views/printpages.h"

#include "sourceview_edit_ids.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// The height of the header and footer lines (the bold Courier number font).
constexpr int LINE_HEIGHT = 18;

struct Columns {
    CSourceView* pSource = NULL;
    CSourceView* pTran = NULL;
    bool Complete() const { return pSource != NULL && pTran != NULL; }
};

// The first view found for each side wins, and views of side 0 are passed over. Either pointer can
// stay NULL, so callers test Complete or each pointer.
Columns FindColumns(CDocument* pDoc)
{
    Columns c;
    for (POSITION pos = pDoc != NULL ? pDoc->GetFirstViewPosition() : NULL; pos != NULL && !c.Complete();) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView == NULL)
            continue;
        const int side = pView->GetPrintSide();
        if (side == -1 && c.pSource == NULL)
            c.pSource = pView;
        else if (side == 1 && c.pTran == NULL)
            c.pTran = pView;
    }
    return c;
}

// While measuring and printing both columns lay every segment out as tall
// as in both and strictly to their width; the document's switches are
// put back afterwards.
class CPrintLayout {
public:
    // Both columns must exist, as they are used unchecked. The old values are saved in the
    // initializer list, before the body changes them. Measuring in OnBeginPrinting and drawing in
    // OnPrint both run under this object, so the drawn heights agree with the page breaks.
    CPrintLayout(CK63SubstDoc* pDoc, const Columns& c)
        : m_pDoc(pDoc), m_c(c), m_bExtraView(pDoc->m_bExtraView), m_bScrollTogether(pDoc->m_bScrollTogether),
          m_bSourceFit(c.pSource->m_bStrictFit), m_bTranFit(c.pTran->m_bStrictFit)
    {
        pDoc->m_bExtraView = 1;
        pDoc->m_bScrollTogether = 1;
        c.pSource->m_bStrictFit = c.pTran->m_bStrictFit = TRUE;
    }
    ~CPrintLayout()
    {
        m_pDoc->m_bExtraView = m_bExtraView;
        m_pDoc->m_bScrollTogether = m_bScrollTogether;
        m_c.pSource->m_bStrictFit = m_bSourceFit;
        m_c.pTran->m_bStrictFit = m_bTranFit;
    }
    // A copy would put the switches back a second time, at the wrong moment.
    CPrintLayout(const CPrintLayout&) = delete;
    CPrintLayout& operator=(const CPrintLayout&) = delete;

private:
    CK63SubstDoc* m_pDoc;
    Columns m_c;
    int m_bExtraView, m_bScrollTogether;
    BOOL m_bSourceFit, m_bTranFit;
};

CString FormatNow()
{
    char text[128] = "";
    const std::time_t now = std::time(NULL);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

} // namespace

// Gives the first segment of each page and, as the last entry, the one after the end: page n holds
// pages[n - 1] to pages[n] - 1. Three segments of 40 between 0 and 100 give {1, 3, 4}, two pages.
// No segments give {1}, which is no page.
std::vector<long> PaginateSegments(long nSegments, int nTop, int nBottom, const std::function<int(long)>& rowHeight)
{
    std::vector<long> pages{1};
    long y = nTop;
    long firstOnPage = 1;
    for (long s = 1; s <= nSegments;) {
        const int height = rowHeight(s);
        // The comparison is strict: a segment that would end exactly at nBottom goes to the next
        // page.
        if (y + height < nBottom) {
            y += height;
            s++;
            continue;
        }
        // Too tall for what is left: a new page, on which a segment taller
        // than the whole text area stands alone.
        if (s == firstOnPage)
            s++;
        pages.push_back(s);
        firstOnPage = s;
        y = nTop;
    }
    // False when the last segment stood alone, as its end was already stored then.
    if (firstOnPage <= nSegments)
        pages.push_back(nSegments + 1);
    return pages;
}

int CSourceView::GetPrintSide()
{
    // The exact class is compared, so a view of a derived class gets 0 from this code.
    return GetRuntimeClass() == RUNTIME_CLASS(CSourceView) ? -1 : 0;
}

// Layout code that asks here for its area works unchanged on screen and on paper.
void CSourceView::GetClientorPrintRect(RECT* pRect)
{
    if (m_bPrinting)
        *pRect = m_rectPrintColumn;
    else
        GetClientRect(pRect);
}

BOOL CSourceView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CSourceView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // Without print information the context is not for printing, and the mapping stays as it is.
    if (pInfo == NULL)
        return;
    // One logical unit is one screen pixel: the page looks as on screen.
    CClientDC screen(this);
    // The mode must be set before the extents, which the fixed modes ignore, and the window extent
    // before the viewport extent. With 96 dots per inch on screen and 600 on the printer, a page
    // 4800 dots wide becomes 768 units.
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(screen.GetDeviceCaps(LOGPIXELSX), screen.GetDeviceCaps(LOGPIXELSY));
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
    m_rectPrintPage.SetRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    pDC->DPtoLP(&m_rectPrintPage);
    m_rectPrintPage.left += 1;
    m_rectPrintPage.right -= 1;
    const UINT page = pInfo->m_nCurPage;
    // Pages count from 1 and the list has one entry more than there are pages: {1, 3, 4} allows
    // pages 1 and 2. The page rectangle is already set at this point, which OnBeginPrinting relies
    // on when it calls here before it has counted the pages.
    if (m_arrPageStart.size() < 2 || page >= m_arrPageStart.size()) {
        pInfo->m_bContinuePrinting = FALSE;
        return;
    }
    pInfo->m_bContinuePrinting = TRUE;
    const Columns c = FindColumns(GetDocument());
    // Both columns get the page's segments, whichever view is running the print job.
    for (CSourceView* pView : {c.pSource, c.pTran})
        if (pView != NULL) {
            pView->m_nPrintSegment = (int)m_arrPageStart[page - 1];
            pView->m_nLastPrintSegment = (int)m_arrPageStart[page] - 1;
        }
}

// Sets the page up, gives each column its rectangle, measures all segments and stores the page
// breaks. OnPrepareDC has to run first: it supplies the page rectangle in the units used for
// measuring.
void CSourceView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_bPrinting = TRUE;
    if (pInfo == NULL)
        return;
    OnPrepareDC(pDC, pInfo);
    CK63SubstDoc* pDoc = GetSubstDoc();
    const Columns c = FindColumns(GetDocument());
    m_arrPageStart.clear();
    m_nPageCount = 0;
    if (pDoc != NULL && c.Complete()) {
        std::unique_ptr<CFont> font(pDoc->GetCourierFont());
        CFont* pOldFont = pDC->SelectObject(font.get());
        const int h = LINE_HEIGHT;
        const CRect page = m_rectPrintPage;
        // Three lines are kept free above for the title and languages, two below for the footer: a
        // page from 0 to 1000 gives 54 to 964.
        const int top = page.top + 3 * h, bottom = page.bottom - 2 * h;
        const int middle = (page.left + page.right) / 2;
        c.pSource->m_rectPrintColumn.SetRect(page.left, top, middle, bottom);
        c.pTran->m_rectPrintColumn.SetRect(page.right - middle, top, page.right, bottom);
        for (CSourceView* pView : {c.pSource, c.pTran}) {
            if (pView->GetSafeHwnd() != NULL)
                pView->SetRedraw(FALSE);
            pView->m_bPrinting = TRUE;
        }
        {
            CPrintLayout layout(pDoc, c);
            for (CSourceView* pView : {c.pSource, c.pTran}) {
                // Fonts and positions worked out for the screen would give wrong heights on the
                // printer context.
                pView->ResetFontSettings();
                pView->RemoveCachedPositions();
            }
            // The side with more segments decides, so none is left out when the counts differ.
            const long nSegs = std::max(pDoc->m_nSourceSegs, pDoc->m_nTranSegs);
            m_arrPageStart = PaginateSegments(nSegs, top, bottom, [&](long s) {
                CRect a, b;
                c.pSource->GetSegSize((int)s, &a, pDC);
                c.pTran->GetSegSize((int)s, &b, pDC);
                // The taller of the two cells sets the row height, so both columns can start the
                // next segment level.
                return std::max(a.Height(), b.Height());
            });
        }
        m_nPageCount = (int)m_arrPageStart.size() - 1;
        if (pOldFont != NULL)
            pDC->SelectObject(pOldFont);
    }
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage((UINT)std::max(m_nPageCount, 0));
    pInfo->m_bContinuePrinting = m_nPageCount > 0;
}

// Prints one page: title, languages and footer first, then the two columns, and the frame last, on
// top of them. The segments to print were set for this page by OnPrepareDC.
void CSourceView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    const Columns c = FindColumns(GetDocument());
    if (pDoc == NULL || !c.Complete() || pInfo == NULL)
        return;
    std::unique_ptr<CFont> font(pDoc->GetCourierFont());
    CFont* pOldFont = pDC->SelectObject(font.get());
    // The frame's own pen: the columns' drawing makes and drops its pens.
    CPen framePen;
    framePen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    CPen* pOldPen = pDC->SelectObject(&framePen);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const COLORREF oldBk = pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    const int h = LINE_HEIGHT;
    const CRect page = m_rectPrintPage;
    const int L = page.left, R = page.right, middle = (page.left + page.right) / 2;
    const int top = page.top + 3 * h - 1, bottom = page.bottom - 2 * h + 3;

    CString title;
    if (CDocTemplate* pTemplate = pDoc->GetDocTemplate())
        pTemplate->GetDocString(title, CDocTemplate::windowTitle);
    if (!title.IsEmpty())
        title += " - ";
    title += pDoc->GetTitle();
    // Two and a half lines above the frame: with the frame at 53 the title takes 8 to 26 and the
    // languages 26 to 44, which leaves a gap of 9.
    const int titleTop = top - (5 * h) / 2;
    CRect line(L, titleTop, R, titleTop + h);
    pDC->DrawText(title, line, DT_CENTER | DT_SINGLELINE);
    line.OffsetRect(0, h);
    CRect left(L, line.top, middle, line.bottom), right(middle, line.top, R, line.bottom);
    pDC->DrawText(GetLangDescription(pDoc->m_strSourceLang), left, DT_CENTER | DT_SINGLELINE);
    pDC->DrawText(GetLangDescription(pDoc->m_strTargetLang), right, DT_CENTER | DT_SINGLELINE);

    const int footerBottom = bottom + (3 * h) / 2;
    CRect footer(L, footerBottom - h, R, footerBottom);
    // The path and the page number share one rectangle, one aligned left and the other right.
    pDC->DrawText(pDoc->GetPathName() + " - " + FormatNow(), footer, DT_LEFT | DT_SINGLELINE);
    CString format, pageText;
    format.LoadString(IDS_PRINT_PAGE);
    pageText.Format(format, pInfo->m_nCurPage, (UINT)m_nPageCount);
    pDC->DrawText(pageText, footer, DT_RIGHT | DT_SINGLELINE);

    {
        // The scope ends right after the columns, so the document's switches are back before the
        // frame is drawn.
        CPrintLayout layout(pDoc, c);
        c.pSource->GetDrawSize(pDC, NULL, NULL);
        c.pTran->GetDrawSize(pDC, NULL, NULL);
    }
    // The columns select their own objects into the context, so the font, pen and brush are chosen
    // again. The empty brush keeps the rectangle from painting over the text.
    pDC->SelectObject(font.get());
    pDC->SelectObject(&framePen);
    pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(L, top, R, bottom - 2);
    pDC->MoveTo(middle, top);
    pDC->LineTo(middle, bottom - 2);

    // The old objects go back in before font and framePen are destroyed at the end of the
    // function, as a GDI object must not be deleted while selected.
    pDC->SetBkColor(oldBk);
    if (pOldBrush != NULL)
        pDC->SelectObject(pOldBrush);
    if (pOldPen != NULL)
        pDC->SelectObject(pOldPen);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}

// Undoes for each column what OnBeginPrinting changed. The printing flag is cleared before the
// fonts are reset and the window is repainted, so both work for the screen again.
void CSourceView::OnEndPrinting(CDC*, CPrintInfo*)
{
    const Columns c = FindColumns(GetDocument());
    for (CSourceView* pView : {c.pSource, c.pTran}) {
        if (pView == NULL)
            continue;
        pView->m_bPrinting = FALSE;
        pView->ResetFontSettings();
        if (pView->GetSafeHwnd() != NULL) {
            pView->SetRedraw(TRUE);
            pView->Invalidate(TRUE);
        }
    }
    // The view that ran the job need not be one of the two columns, so its own flag is cleared
    // separately.
    m_bPrinting = FALSE;
}
