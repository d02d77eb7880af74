// CSourceView: the source side of the document, painting, the first
// element of a segment (the top-position cache), size changes, update
// hints and the number cells.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "document/updatedata.h"
#include "imm/imm.h"
#include "textcore/cpcatalogue.h"
#include "views/appcolours.h"

#include "sourceview_edit_map.h"
#include "sourceview_ids.h"

#include <algorithm>

// Shows the source segments of a CK63SubstDoc on top of the layout loop in CScribeView. OnDraw has
// DrawLoadedSegments paint the rows, then inverts the selection and restores the caret over them.
// GetTopPosition turns the scroll position into a list position and keeps the result in m_posTop
// with the format and depth at that point, so scrolling need not walk the list from its head.
// OnUpdate sorts the document's hints into cell redraws, resets of one view and full refreshes,
// and clears m_posTop when the list may have changed.
IMPLEMENT_DYNCREATE(CSourceView, CScribeView)

BEGIN_MESSAGE_MAP(CSourceView, CView)
    SOURCEVIEW_EDIT_MESSAGE_ENTRIES()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    // Selection, clipboard, context menu, input method.
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_COPY_MULTIBYTE, OnEditCopyMultibyte)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_MULTIBYTE, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_COPY_SRC_TO_TRAN, OnEditCopySrcToTran)
    ON_COMMAND(ID_EDIT_COPY_SRC_FRMT_TO_TRAN, OnEditCopySrcFrmtToTran)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_SRC_TO_TRAN, OnUpdateEditCopySrcToTran)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_SRC_FRMT_TO_TRAN, OnUpdateEditCopySrcFrmtToTran)
    ON_COMMAND(ID_DEBUG_COUNT_WORDS, OnDebugCountWords)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateOvrIndicator)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_IME_COMPOSITION, OnImeCompositionMessage)
    ON_MESSAGE(WM_IME_NOTIFY, OnImeNotifyMessage)
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR TIP_TIMER = 3;
// Items of the application's colour table.
constexpr int COLOUR_SEGMENT_MARKER = 5;
// The first of six neighbouring entries, 10 to 15, that GetLevelColor cycles through; the next
// constant starts right behind them.
constexpr int COLOUR_FORMAT_LEVEL_1 = 10;
constexpr int COLOUR_FORMAT_PAINT_REQUIRED = 16;
// The widest score a number cell shows, and its room from the cell's edge.
constexpr char kWidestScore[] = "100%";
constexpr int kScoreInset = 2;

// Returns the charset of the first table entry with this code page. The table ends at an entry
// without a description, and the caller's fallback answers for an unknown code page.
BYTE CharsetOfCodePage(DWORD codePage, BYTE fallback)
{
    InitCodePageTable();
    for (CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; e++)
        if (e->uiCodePage == codePage)
            return e->bGDICharset;
    return fallback;
}

} // namespace

CSourceView::CSourceView()
    : m_bRTLCharset(FALSE), m_bHasFocus(FALSE), m_bCaretHidden(FALSE), m_posPrevCaret(NULL), m_nPrevCaretOffset(0),
      m_posSelStart(NULL), m_nSelStart(0), m_posSelEnd(NULL), m_nSelEnd(0), m_bMouseSelect(FALSE),
      m_bNumberSelect(FALSE), m_nSelFirstSeg(0), m_nSelLastSeg(0), m_nZoomLines(1), m_nTipTimer(0)
{
    // A source view takes part in the height alignment of its group.
    m_bAlignHeights = TRUE;
}

CSourceView::~CSourceView()
{
    // The document may be gone already: only the view's own fonts go here.
    CScribeView::ResetFontSettings();
}

CK63SubstDoc* CSourceView::GetSubstDoc() const
{
    return dynamic_cast<CK63SubstDoc*>(GetDocument());
}

BOOL CSourceView::IsScrollTogether()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL && pDoc->m_bScrollTogether;
}

BOOL CSourceView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CSourceView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    ImmRouteWindow(m_hWnd);
    // OnInitialUpdate can run more than once for a view, so the drop target is registered only
    // while it has no window.
    if (m_dropTarget.GetWnd() == NULL)
        m_dropTarget.Register(this);
    if (CK63SubstDoc* pDoc = GetSubstDoc())
        m_bStrictFit = pDoc->m_bExtraView;
    const BYTE charset = GetLogFont().lfCharSet;
    m_bRTLCharset = charset == HEBREW_CHARSET || charset == ARABIC_CHARSET;
    // The scroll bar counts segments from 1, and GetTopPosition reads its position back as a
    // segment number.
    SetScrollRange(SB_VERT, 1, std::max(GetNumSegments(), 1), TRUE);
    SetScrollPos(SB_VERT, 1, TRUE);
}

int CSourceView::GetNumSegments()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (int)pDoc->m_nSourceSegs : 0;
}

CUndoSegList& CSourceView::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_SourceSegList : empty;
}

CUndoSegList& CSourceView::GetUndoSegList()
{
    return GetSegList();
}

CString CSourceView::GetLC()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_strSourceLang : CString();
}

LOGFONTA& CSourceView::GetLogFont()
{
    static LOGFONTA fallback{};
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return fallback;
    if (pDoc->m_lfSource.lfFaceName[0] == 0)
        pDoc->LoadSourceFont();
    if (pDoc->m_lfSource.lfFaceName[0] != 0)
        return pDoc->m_lfSource;
    // The default font knows nothing of the document's language, so its copy gets the charset of
    // the source code page, or 0 if the table lacks that page.
    fallback = pDoc->m_lfDefault;
    fallback.lfCharSet = CharsetOfCodePage(GetCodePage(), 0);
    return fallback;
}

DWORD CSourceView::GetCodePage()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (DWORD)pDoc->m_nSourceCP : 0;
}

// Goes by way of the charset, so different code pages that share one end at the same Windows code
// page; charset 204, for instance, gives 1251. An unknown page gets charset 1, which falls through
// to 1252.
DWORD CSourceView::GetWinCodePage()
{
    switch (CharsetOfCodePage(GetCodePage(), 1)) {
    case 128: return 932;
    case 129: case 130: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1252;
    }
}

long CSourceView::GetViewType()
{
    return VIEW_SOURCE;
}

BOOL CSourceView::IsViewInSameScrollingGroup(CSourceView* pView)
{
    if (pView == NULL)
        return FALSE;
    const long a = GetViewType(), b = pView->GetViewType();
    // Each mask joins two view type bits, and two views belong together if both have a bit in the
    // same mask. Types 1 and 2 share 0x3 and match, while 2 and 4 fall into different masks and do
    // not.
    for (long group : {0x3L, 0xCL, 0x300L, 0xC00L})
        if ((a & group) && (b & group))
            return TRUE;
    return FALSE;
}

BOOL CSourceView::IsShowFormatting()
{
    return FALSE;
}

CUndoSegDataArr* CSourceView::GetSegDataArray()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? &pDoc->m_SegDataArr : NULL;
}

// Returns TRUE when the segments were painted, which OnDraw needs before it draws a selection or
// caret over them. A document that is not ready gets an empty scroll range and a plain background;
// the range is set again by a later OnUpdate without a hint object.
BOOL CSourceView::DrawLoadedSegments(CDC* pDC)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc != NULL)
        m_bStrictFit = pDoc->m_bExtraView;
    // The system draws the caret by inverting pixels, so it has to go before painting; otherwise
    // it could leave a mark behind.
    if (m_bHasFocus)
        ::DestroyCaret();
    if (pDoc == NULL || !pDoc->m_bDocReady) {
        SetScrollRange(SB_VERT, 0, 0, TRUE);
        CRect client;
        GetClientorPrintRect(&client);
        pDC->FillSolidRect(client, ::GetSysColor(COLOR_APPWORKSPACE));
        return FALSE;
    }
    if (m_bPrinting)
        return FALSE;
    GetDrawSize(pDC, NULL, NULL);
    return TRUE;
}

void CSourceView::OnDraw(CDC* pDC)
{
    if (!DrawLoadedSegments(pDC))
        return;
    CK63SubstDoc* pDoc = GetSubstDoc();
    if ((GetViewType() & 0x405) && pDoc->m_posFmtPaintStart != NULL && pDoc->m_posFmtPaintEnd != NULL)
        InvertText(pDC, pDoc->m_posFmtPaintStart, pDoc->m_posFmtPaintEnd, 0, 0, 0);
    if (m_posSelStart != NULL && m_posSelEnd != NULL)
        InvertText(pDC, m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd, 0);
    // A caret in a segment outside the visible range is left alone, as it has no place on the
    // screen.
    if (m_posCaret != NULL) {
        const int nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
        if (nSeg >= m_nFirstDrawn && nSeg <= GetLastVisibleSegment())
            OnSetCaret(0);
    }
}

void CSourceView::GetDrawSize(CDC* pDC, CObject* pHint, CRect* pRect)
{
    CScribeView::GetDrawSize(pDC, pHint, pRect);
    // Setting a timer with the same id replaces the running one, so each repaint starts the 500 ms
    // again.
    if (!m_bPrinting && GetSafeHwnd() != NULL)
        m_nTipTimer = SetTimer(TIP_TIMER, 500, NULL);
}

// Finds the first element of a segment and works out the format bits and tag depth that hold just
// before it. -1 asks for the segment to print, the one at the scroll position, or 1 without a
// window. The answer is cached together with that state, and setting m_posTop to NULL elsewhere is
// enough to discard the cache. Returns NULL if the list lacks the segment, in which case the next
// call searches from the head.
POSITION CSourceView::GetTopPosition(int nSeg)
{
    if (nSeg == -1)
        nSeg = m_bPrinting ? m_nPrintSegment : (GetSafeHwnd() != NULL ? GetScrollPos(SB_VERT) : 1);
    CUndoSegList& list = GetSegList();
    if (m_posTop == NULL || list.IsEmpty())
        m_nTopSegment = -1;
    DWORD format = m_dwTopFormat;
    int depth = m_nTopDepth;
    int previous = m_nSegBeforeTop;
    if (nSeg == m_nTopSegment)
        return m_posTop;
    bool backward = false;
    POSITION pos = NULL;
    if (m_nTopSegment < 0 || nSeg < m_nTopSegment) {
        // Picks the shorter way. With segment 100 cached, 60 is searched backward from there, 40
        // forward from the head with a fresh state, and 130 forward from the cached element.
        if (m_nTopSegment >= 0 && nSeg > m_nTopSegment / 2) {
            backward = true;
            pos = m_posTop;
        } else {
            pos = list.GetHeadPosition();
            format = 0;
            depth = 0;
            previous = -1;
        }
    } else {
        pos = m_posTop;
    }
    m_posTop = NULL;
    // The cached state is the one before this element, so its tag is not in it and must not be
    // undone.
    if (backward && pos != NULL)
        list.GetPrev(pos); // the cached element itself is passed over
    bool found = false;
    // The format bits a text item shows follow the tags around it; setting
    // them is display state, not an edit, so it bypasses the undo record.
    CUndoSegList::CBaseList& items = list;
    while (pos != NULL) {
        const POSITION here = pos;
        CSegment& item = backward ? items.GetPrev(pos) : items.GetNext(pos);
        if ((item.m_dwFlags & 0x20) && (item.m_dwFlags & 0x5400) != format)
            item.m_dwFlags = (item.m_dwFlags & ~0x5400u) | format;
        if (item.m_nSegNum == nSeg) {
            m_posTop = here;
            found = true;
            // Forward, the first hit is the first element of the segment. Backward, the hits come
            // last to first, so the walk goes on until another segment shows up, and m_posTop
            // keeps the earliest hit.
            if (!backward)
                break;
        } else if (backward && found) {
            previous = item.m_nSegNum;
            break;
        }
        previous = item.m_nSegNum;
        if (!(item.m_dwFlags & 0x20)) {
            // Forward, a tag without bit 0x80000000 opens and one with it closes. Walking backward
            // undoes tags, so the roles are exchanged: passing an opening tag takes its bits or
            // depth away again.
            const bool opens = !(item.m_dwFlags & 0x80000000) != backward;
            const DWORD bits = item.m_dwFlags & 0x5400;
            if (bits)
                format = opens ? (format | bits) : (format & ~bits);
            else if ((item.m_dwFlags & 0x6100022F) == 0) {
                // An id of 4 changes the depth by 4, while 12, 0 or a negative id changes it by 1.
                // In a cycle of six colours such as GetLevelColor's, a step by a multiple of six
                // would not change the colour.
                const int n = (item.m_nTagId < 1 || item.m_nTagId % 6 == 0) ? 1 : (int)item.m_nTagId;
                depth = opens ? depth + n : std::max(depth - n, 0);
            }
        }
    }
    if (!backward && m_posTop != NULL) {
        // The state before the segment: its first element is not counted.
        POSITION before = m_posTop;
        list.GetPrev(before);
        previous = before != NULL ? list.GetAt(before).m_nSegNum : -1;
    }
    m_dwTopFormat = format;
    m_nTopDepth = depth;
    m_nSegBeforeTop = previous;
    m_nTopSegment = nSeg;
    return m_posTop;
}

// A new width wraps the text anew and changes row heights. In an aligned group those heights
// depend on one another, so the cached positions of the whole group are dropped, this view's
// included.
void CSourceView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_bScrollTogether || !m_bAlignHeights)
        return;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView->m_bAlignHeights && (pView == this || IsViewInSameScrollingGroup(pView)))
            pView->RemoveCachedPositions();
    }
}

void CSourceView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // The low 16 bits address view types. 0 speaks to every view; otherwise a view whose type is
    // not fully contained in the mask ignores the hint.
    const long mask = (long)(lHint & 0xFFFF);
    if (mask != 0) {
        if ((mask & GetViewType()) != GetViewType())
            return;
        if ((lHint & HINT_SEGNUM) && pHint != NULL) {
            if (const CUpdateData* pData = dynamic_cast<const CUpdateData*>(pHint)) {
                // A last segment of 0 means a range of one: 5 and 0 redraw cell 5, while 5 and 7
                // redraw 5, 6 and 7. The text is not touched, so the method returns without
                // discarding any layout.
                const long last = pData->m_nLast == 0 ? pData->m_nFirst : pData->m_nLast;
                for (long n = pData->m_nFirst; n <= last; n++)
                    HighlightSegNum((int)n, 0);
            }
            return;
        }
        if (pHint == NULL) {
            m_posTop = NULL;
            CRect rect;
            GetSegSize(m_nLineSegment, &rect, NULL);
            // m_nLineHeight is 0 after ResetFontSettings, hence the test before dividing. The 2
            // added by GetSegSize normally vanishes in the division: 62 / 20 gives 3 lines.
            if (m_nLineHeight != 0)
                m_nZoomLines = rect.bottom / m_nLineHeight;
            SetScrollRange(SB_VERT, 1, std::max(m_bSingleSegment ? m_nZoomLines : GetNumSegments(), 1), TRUE);
            RemoveCachedPositions();
            Invalidate(TRUE);
            return;
        }
    }
    // The list may have changed, and a kept POSITION could then refer to an element that is gone.
    // The next GetTopPosition starts from the head.
    m_posTop = NULL;
    if (pHint == NULL) {
        SetScrollRange(SB_VERT, 1, std::max(m_bSingleSegment ? m_nZoomLines : GetNumSegments(), 1), TRUE);
        InvalidateViews(TRUE);
        return;
    }
    const long nSeg = HintSegment(pHint);
    CScribeView::OnUpdate(pSender, lHint, pHint);
    if (nSeg > 0 && !m_bSingleSegment) {
        DWORD colour = 0;
        double score = 0;
        // Changing a segment can also change the colour of its number cell. The cell is redrawn
        // when the new colour differs from the one DrawSegNum stored last.
        GetSegNumColour((int)nSeg, &colour, &score, 0);
        if (colour != GetCurSegNumColour(nSeg))
            HighlightSegNum((int)nSeg, 0);
    }
}

// Forgets everything that refers to the list: caret, selection and top-position cache hold
// POSITION values that must not outlive its elements. Counters and line mode values go back with
// them.
void CSourceView::OnDelete()
{
    CScribeView::OnDelete();
    m_ptCaret = CPoint(0, 0);
    m_posCaret = NULL;
    m_nCaretOffset = 0;
    m_nFirstDrawn = m_nLastDrawn = 0;
    m_dwTopFormat = 0;
    m_nTopDepth = 0;
    m_nSegBeforeTop = -1;
    m_nTopSegment = -1;
    m_posTop = NULL;
    m_ptSelStart = m_ptSelEnd = CPoint(0, 0);
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    m_bMouseSelect = FALSE;
    m_nSelFirstSeg = m_nSelLastSeg = 0;
    m_nLineSegment = 0;
    m_nZoomLines = 0;
    m_nFirstLine = 0;
    ResetFontSettings();
}

// Chooses the cell colour in a fixed order: the goto marker first, then the face colour for a
// segment without data, then the flag 0x1000. The bounds test must precede GetAt. The result 0
// tells DrawSegNum to show no score, and the score argument is left untouched.
int CSourceView::GetSegNumColour(int nSeg, DWORD* pColour, double*, int)
{
    CAppColours* pColours = GetAppColours();
    if (pColours == NULL || pColour == NULL) {
        // Outside the editor's frame the cell keeps the face colour.
        if (pColour != NULL)
            *pColour = ::GetSysColor(COLOR_3DFACE);
        return 0;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc != NULL && nSeg == pDoc->m_nSourceGotoMarker)
        *pColour = pColours->m_aColours[COLOUR_SEGMENT_MARKER];
    else if (pDoc == NULL || nSeg > pDoc->m_SegDataArr.GetUpperBound())
        *pColour = ::GetSysColor(COLOR_3DFACE);
    else if (pDoc->m_SegDataArr.GetAt(nSeg).m_nFlags & 0x1000)
        *pColour = pColours->m_aColours[COLOUR_FORMAT_PAINT_REQUIRED];
    else
        *pColour = ::GetSysColor(COLOR_3DFACE);
    return 0;
}

COLORREF CSourceView::GetLevelColor(int nLevel)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc != NULL && pDoc->m_bExtraView2)
        return ::GetSysColor(COLOR_WINDOW);
    CAppColours* pColours = GetAppColours();
    if (pColours == NULL)
        return CScribeView::GetLevelColor(nLevel);
    // Levels 1 to 6 use entries 10 to 15, level 7 starts again at 10, and levels below 1 count as
    // 1.
    return pColours->m_aColours[COLOUR_FORMAT_LEVEL_1 + (std::max(nLevel, 1) - 1) % 6];
}

void CSourceView::ResetFontSettings()
{
    CScribeView::ResetFontSettings();
    m_nLineHeight = 0;
    DeleteTextFonts();
    // The font is read through the document, so without one the charset falls back to 0 and the
    // view counts as left-to-right.
    const BYTE charset = GetDocument() != NULL ? GetLogFont().lfCharSet : 0;
    m_bRTLCharset = charset == HEBREW_CHARSET || charset == ARABIC_CHARSET;
}

void CSourceView::DrawSegNum(CDC* pDC, CRect& rect, int nSeg, int nHighlight)
{
    const UINT oldAlign = m_bRTLCharset ? pDC->SetTextAlign(TA_LEFT | TA_TOP) : pDC->GetTextAlign();
    DWORD colour = 0;
    double score = 0;
    const int show = GetSegNumColour(nSeg, &colour, &score, nHighlight);
    // Stored at drawing time, so that OnUpdate can compare it with a later colour.
    SetCurSegNumColour(nSeg, colour);
    CRect cell(rect.left, rect.top, rect.right, rect.bottom + 2);
    pDC->FillSolidRect(cell, colour);
    const COLORREF oldText = pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const COLORREF oldBk = pDC->SetBkColor(colour);
    // Score and number share the cell; a transparent background keeps the number's text box from
    // wiping out the score.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(GetNumFont());
    if (show) {
        cell.left -= 3;
        // The scores stand right-aligned in a column as wide as the widest
        // takes in this font, inside the cell: drawn from the cell's
        // shifted edge a full score loses its first figure.
        CString percent;
        percent.Format("%d%%", (int)score);
        const int widest = pDC->GetTextExtent(CString(kWidestScore)).cx;
        CRect column(rect.left + kScoreInset, cell.top, rect.left + kScoreInset + widest, cell.bottom);
        pDC->DrawText(percent, column, DT_RIGHT | DT_NOCLIP);
    }
    CString text;
    // In line mode the top line is appended, so segment 12 scrolled to its third line shows 12.3.
    if (m_bLineScroll && nSeg == m_nLineSegment)
        text.Format("%d.%d", nSeg, m_nFirstLine);
    else
        text.Format("%d", nSeg);
    CRect textRect(cell.left, cell.top, cell.right - 3, cell.bottom);
    pDC->DrawText(text, textRect, DT_RIGHT);
    pDC->Draw3dRect(cell, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBk);
    pDC->SetTextColor(oldText);
    pDC->SetTextAlign(oldAlign);
}

void CSourceView::HighlightSegNum(int nSeg, int nHighlight)
{
    CScribeView::HighlightSegNum(nSeg, nHighlight);
}

CRect CSourceView::GetViewsSegSize(int nSeg)
{
    // The row of a shown segment: its own height or, scrolling together,
    // the tallest of the group.
    CRect rect;
    GetSegSize(nSeg, &rect, NULL);
    const long row = GetGroupRowHeight(nSeg, NULL);
    if (row > rect.bottom)
        rect.bottom = (int)row;
    return rect;
}

// Puts the ends of a selection in order and moves them from tags to visible text before the base
// class does the inverting. A selection that contains no visible text is not drawn at all. From a
// tag before abc to a tag behind it, the range becomes the item abc from 0 to 3.
void CSourceView::InvertText(CDC* pDC, POSITION posFrom, POSITION posTo, int nFrom, int nTo, int bClear)
{
    if (posFrom == NULL || posTo == NULL)
        return;
    CUndoSegList& list = GetSegList();
    // The ends in list order.
    bool swap = false;
    if (posFrom != posTo) {
        const int a = list.GetAt(posFrom).m_nSegNum, b = list.GetAt(posTo).m_nSegNum;
        if (a != b)
            swap = a > b;
        else {
            // Within one segment the numbers do not tell the order. Walking on from posTo, meeting
            // posFrom proves that posTo comes first; reaching the end of the list proves the
            // opposite.
            POSITION walk = posTo;
            while (walk != NULL && walk != posFrom)
                list.GetNext(walk);
            swap = walk == posFrom;
        }
    } else {
        swap = nFrom > nTo;
    }
    if (swap) {
        std::swap(posFrom, posTo);
        std::swap(nFrom, nTo);
    }
    // A selection that begins or ends in a tag is painted from the first to
    // the last text item that shows.
    auto isText = [&](POSITION p) { return (list.GetAt(p).m_dwFlags & 0x20000020) == 0x20; };
    auto shows = [&](POSITION p) {
        CPoint tl, br;
        GetBothSegPositions(p, &tl, &br);
        // An item wrapped over several lines may end to the left of where it began, so its height
        // counts as well as its width.
        return br.x - tl.x > 1 || br.y - tl.y > m_nLineHeight;
    };
    if (!isText(posFrom) && !(list.GetAt(posFrom).m_dwFlags & 0x40000000)) {
        POSITION walk = posFrom;
        POSITION found = NULL;
        while (walk != NULL) {
            const POSITION here = walk;
            list.GetNext(walk);
            if (isText(here) && shows(here)) {
                found = here;
                break;
            }
            if (here == posTo)
                break;
        }
        if (found == NULL)
            return;
        posFrom = found;
        nFrom = 0;
    }
    if (list.GetAt(posTo).m_dwFlags & 0x40000000 && !isText(posTo)) {
        // An item with bit 0x40000000 stays an end of the selection itself and counts as one unit
        // long.
        nTo = 1;
    } else if (!isText(posTo)) {
        POSITION walk = posTo;
        // Searches backward for the last visible text item but stops at posFrom, so the end cannot
        // move before the start.
        while (walk != NULL && walk != posFrom && !(isText(walk) && shows(walk)))
            list.GetPrev(walk);
        if (walk == NULL)
            return;
        posTo = walk;
        nTo = list.GetAt(walk).m_strText.GetLength();
    }
    CScribeView::InvertText(pDC, posFrom, posTo, nFrom, nTo, bClear);
}
