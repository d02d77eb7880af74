// The base view's life: construction, the layout cache and its clearing.
#include "views/basescribeview.h"

#include "scribe_fontset.h"

#include "mlang/mlang.h"

#include <cstdlib>

CBaseScribeView::CBaseScribeView()
    : m_lfFound{}, m_pSelDC(NULL), m_pSearchItem(NULL), m_nBestCover(0), m_nSelStyle(-1), m_nSelLink(-1),
      m_apFontSets{}, m_pMultiLanguage(NULL), m_pFontLink(NULL), m_hOrigFont(NULL), m_pNumFont(NULL), m_crOldBk(0),
      m_crOldText(0), m_nOldBkMode(0), m_nOldTextAlign(0), m_nPrevLevel(0), m_listLayouts(10), m_nCharHeight(0),
      m_nReadingOrder(1), m_posDepthCache(NULL), m_nDepthCacheSeg(-1), m_nDepthCache(0), m_sizeTab{}, m_sizeNbsp{},
      m_sizeLineSep{}, m_pOldPen(NULL), m_pSymbolPen(NULL), m_pSeparatorPen(NULL), m_bLineScroll(FALSE),
      m_bSingleSegment(FALSE), m_nFirstLine(1), m_bStrictFit(TRUE), m_nLineHeight(0), m_nLineSegment(0),
      m_bAlignHeights(FALSE), m_posCaret(NULL), m_nCaretOffset(0), m_bCaretTrailing(FALSE), m_ptCaret(0, 0),
      m_nFirstDrawn(0), m_nLastDrawn(0), m_nIMEStart(0), m_nIMEEnd(0), m_nIMERunOffset(0), m_bPrinting(FALSE),
      // Every system here measures a wide string's partial extents in one call.
      m_bWideExtents(TRUE), m_pnExtents(static_cast<int*>(std::malloc(1024 * sizeof(int)))), m_nExtentsMax(1024)
{
    // The table of script properties is process-wide and made on first use;
    // asking once here keeps that cost out of the first painting.
    const SCRIPT_PROPERTIES** properties = NULL;
    int count = 0;
    ScriptGetProperties(&properties, &count);
    // Without the multi-language component the view works alone; only the
    // font-linking helpers need it.
    if (SUCCEEDED(MLangCreateInstance(CLSID_CMultiLanguage, IID_IMultiLanguage2,
                                      reinterpret_cast<void**>(&m_pMultiLanguage))) &&
        FAILED(m_pMultiLanguage->QueryInterface(IID_IMLangFontLink2, reinterpret_cast<void**>(&m_pFontLink))))
        m_pFontLink = NULL;
}

CBaseScribeView::~CBaseScribeView()
{
    if (m_pFontLink != NULL)
        m_pFontLink->Release();
    m_pFontLink = NULL;
    if (m_pMultiLanguage != NULL)
        m_pMultiLanguage->Release();
    m_pMultiLanguage = NULL;
    std::free(m_pnExtents);
    m_pnExtents = NULL;
    CBaseScribeView::OnDelete();
    m_listLayouts.RemoveAll();
}

BOOL CBaseScribeView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CView::PreCreateWindow(cs);
}

void CBaseScribeView::OnDraw(CDC* /*pDC*/)
{
    // The views above draw every segment themselves.
}

void CBaseScribeView::RemoveCachedPositions()
{
    m_nSelStyle = m_nSelLink = -1;
    m_listLayouts.RemoveAll();
    m_posDepthCache = NULL;
    m_nDepthCacheSeg = -1;
    m_nDepthCache = 0;
    m_nCharHeight = 0;
    m_nLineHeight = 0;
}

void CBaseScribeView::OnDelete()
{
    RemoveCachedPositions();
    ResetFontSettings();
    m_listLayouts.RemoveAll();
}

BOOL CBaseScribeView::IsShowFormatting()
{
    return FALSE;
}

CUndoSegDataArr* CBaseScribeView::GetSegDataArray()
{
    return NULL;
}

CSegUniData* CBaseScribeView::FindSegUData(int nSeg, POSITION* pPos)
{
    // The cache is in ascending segment order: stop at the first greater one.
    POSITION pos = m_listLayouts.GetHeadPosition();
    while (pos != NULL) {
        const POSITION here = pos;
        CSegUniData& ud = m_listLayouts.GetNext(pos);
        if (ud.m_nSegment > nSeg)
            return NULL;
        if (ud.m_nSegment == nSeg) {
            if (pPos != NULL)
                *pPos = here;
            return &ud;
        }
    }
    return NULL;
}

void CBaseScribeView::InvalidateAllViews(BOOL bErase)
{
    CDocument* pDoc = GetDocument();
    if (pDoc == NULL)
        return;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = pDoc->GetNextView(pos);
        if (pView != NULL && pView->GetSafeHwnd() != NULL)
            pView->Invalidate(bErase);
    }
}

int FindTabOrNBSOrNL(const WCHAR* p, int n)
{
    if (p == NULL || n < 1)
        return -1;
    for (int i = 0; i < n; i++)
        if (p[i] == 0x0009 || p[i] == 0x00A0 || p[i] == 0x2028)
            return i;
    return -1;
}
