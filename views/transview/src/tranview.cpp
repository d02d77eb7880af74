// CTranView: the translation side of the document, its drawing and font,
// the mouse, and the colours of its number cells.
#include "views/tranview.h"

#include "document/k63substdoc.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "views/appcolours.h"
#include "win/codepage.h"
#include "tranview_case_ids.h"

#include "tranview_cmd_entries.h"
#include "tranview_spell_entries.h"

// Makes the source view work on the translation: the overrides hand the base class the document's
// target segments, language, code page, font and marker, so that its drawing and editing run on
// those. The data stays in the document, and each accessor has a neutral answer for a view without
// one. Mouse messages pass through CView and then the shared button methods, where a double click
// selects a word, brings the other views of the group to the same segment and may paint a pending
// format. The message map also takes in the entry macros of the clipboard and spelling commands.
IMPLEMENT_DYNCREATE(CTranView, CSourceView)

BEGIN_MESSAGE_MAP(CTranView, CSourceView)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_CREATE()
    ON_MESSAGE(WM_INPUTLANGCHANGE, OnInputLangChange)
    ON_MESSAGE(WM_IME_SETCONTEXT, OnIMESetContext)
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnIMEStartComposition)
    ON_MESSAGE(WM_IME_COMPOSITION, OnIMECompositionMsg)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnIMEEndComposition)
    ON_MESSAGE(WM_IME_NOTIFY, OnIMENotifyMsg)
    ON_MESSAGE(WM_IME_CONTROL, OnIMEControl)
    ON_COMMAND_RANGE(ID_FORMAT_CASE_SENTENCE, ID_FORMAT_CASE_TRADITIONAL, OnFormatCase)
    ON_COMMAND_RANGE(ID_TOOLS_AUTOMATCH, ID_TOOLS_AUTOMATCH, OnFormatCase)
    ON_COMMAND(ID_FORMAT_CASE_CYCLE, OnFormatCaseCycle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FORMAT_CASE_SENTENCE, ID_FORMAT_CASE_CYCLE, OnUpdateFormatCase)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_AUTOMATCH, OnUpdateFormatCaseAutoMatch)
    TRANVIEW_CLIPBOARD_LOCK_ENTRIES()
    TRANVIEW_SPELL_ENTRIES()
END_MESSAGE_MAP()

namespace {

// Items of the application's colour table.
constexpr int COLOUR_SEGMENT_MARKER = 5;
constexpr int COLOUR_ACCEPTED = 8;
constexpr int COLOUR_FULL_MATCH = 17;
constexpr int COLOUR_FUZZY_MATCH = 18;
constexpr int COLOUR_PROPAGATED_FULL = 27;
constexpr int COLOUR_PROPAGATED_FUZZY = 28;
constexpr int COLOUR_MACHINE = 30;

// The table ends at the entry without a description. A code page that is not listed gives 0, which
// is ANSI_CHARSET.
BYTE CharsetOfCodePage(DWORD codePage)
{
    InitCodePageTable();
    for (CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; e++)
        if (e->uiCodePage == codePage)
            return e->bGDICharset;
    return 0;
}

} // namespace

CTranView::CTranView()
    : m_nLastLookupSeg(-1), m_nLookupTimer(0), m_bCharProduced(FALSE), m_nKeyboardCP(GetACP()),
      m_bWordDblClk(FALSE), m_bSynchronised(TRUE)
{
}

CTranView::~CTranView() = default;

int CTranView::GetNumSegments()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (int)pDoc->m_nTranSegs : 0;
}

long CTranView::GetMaxSegments()
{
    return GetNumSegments();
}

// Without a document the caller gets one static empty list, shared by all such views. It comes
// back as a writable reference, so callers must not add to it.
CUndoSegList& CTranView::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_TranSegList : empty;
}

// Text and undo go through the same list here, so a change made through either accessor is seen by
// both.
CUndoSegList& CTranView::GetUndoSegList()
{
    return GetSegList();
}

CString CTranView::GetLC()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_strTargetLang : CString();
}

// Without a document the result is 0, which Windows conversion calls take as the system's ANSI
// code page (CP_ACP).
DWORD CTranView::GetCodePage()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (DWORD)pDoc->m_nTargetCP : 0;
}

long CTranView::GetViewType()
{
    return VIEW_TRAN;
}

LOGFONTA& CTranView::GetLogFont()
{
    // Shared by every view without a translation font of its own: the
    // source font in the translation code page's character set.
    static LOGFONTA fallback{};
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return fallback;
    // An empty face name means that no translation font is set yet, so the document is asked to
    // load one. The name is tested again afterwards, because it may still be empty, and then the
    // fallback is built anew from the current source font.
    if (pDoc->m_lfTran.lfFaceName[0] == 0)
        pDoc->LoadTranFont();
    if (pDoc->m_lfTran.lfFaceName[0] != 0)
        return pDoc->m_lfTran;
    fallback = pDoc->m_lfSource;
    fallback.lfCharSet = CharsetOfCodePage(GetCodePage());
    return fallback;
}

void CTranView::OnDraw(CDC* pDC)
{
    // Unlike the source view: no pending source format, and the caret is
    // always placed again.
    if (!DrawLoadedSegments(pDC))
        return;
    // The highlight is an inversion of what is on the screen, so it has to follow the drawing of
    // the text, and both ends must be set.
    if (m_posSelStart != NULL && m_posSelEnd != NULL)
        InvertText(pDC, m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd, 0);
    OnSetCaret(0);
}

long CTranView::GetSegGotoMarker()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_nTranGotoMarker : -1;
}

void CTranView::SetSegGotoMarker(long nSeg)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL)
        return;
    pDoc->m_nTranGotoMarker = nSeg;
    // The marker is kept in the document, so moving it counts as a change to be saved.
    pDoc->SetModifiedFlag(TRUE);
}

// The colour goes out through pColour and the return value is 0 on every path; with no colour
// table, no document or a null pColour nothing is written. The first test that fits decides:
// marker, no data for the segment, accepted, unmatched, machine, then the score. A propagated
// match with a score of 85 takes item 28 and one with 100 takes item 27, but once accepted both
// take item 8.
int CTranView::GetSegNumColour(int nSeg, DWORD* pColour, double*, int)
{
    CAppColours* pColours = GetAppColours();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pColours == NULL || pColour == NULL || pDoc == NULL)
        return 0;
    const COLORREF* table = pColours->m_aColours;
    // Tested before the range, so a marked segment shows its marker even when it has no entry in
    // the data array.
    if (nSeg == GetSegGotoMarker()) {
        *pColour = table[COLOUR_SEGMENT_MARKER];
        return 0;
    }
    if (nSeg > pDoc->m_SegDataArr.GetUpperBound() || nSeg < 0) {
        *pColour = ::GetSysColor(COLOR_3DFACE);
        return 0;
    }
    const CSegData& data = pDoc->m_SegDataArr.ElementAt(nSeg);
    const bool propagated = (data.m_nFlags & SD_PROPAGATED) != 0;
    if (data.m_nFlags & SD_ACCEPTED)
        *pColour = table[COLOUR_ACCEPTED];
    else if (!(data.m_nFlags & SD_MATCHED))
        *pColour = ::GetSysColor(COLOR_3DFACE);
    else if (data.m_nFlags & SD_MT)
        *pColour = table[COLOUR_MACHINE];
    else if (data.m_dScore < 100.0)
        *pColour = table[propagated ? COLOUR_PROPAGATED_FUZZY : COLOUR_FUZZY_MATCH];
    else
        *pColour = table[propagated ? COLOUR_PROPAGATED_FULL : COLOUR_FULL_MATCH];
    return 0;
}

void CTranView::SetTextLockColour(CDC* pDC, long nSeg)
{
    // A segment outside the data array counts as unlocked and takes the normal text colour.
    CUndoSegDataArr* pData = GetSegDataArray();
    const bool locked = pData != NULL && nSeg >= 0 && nSeg <= pData->GetUpperBound()
        && (pData->ElementAt((int)nSeg).m_nFlags & SD_LOCKED) != 0;
    pDC->SetTextColor(::GetSysColor(locked ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

// The class must be exactly CTranView; a view of a derived class gives 0.
int CTranView::GetPrintSide()
{
    return GetRuntimeClass() == RUNTIME_CLASS(CTranView) ? 1 : 0;
}

void CTranView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // CView is called directly, past the handler of CSourceView, and the shared OnLRButtonDown
    // then does the work. The release and the double click follow the same pattern.
    CView::OnLButtonDown(nFlags, point);
    OnLRButtonDown(nFlags, point);
}

void CTranView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CView::OnLButtonUp(nFlags, point);
    OnLRButtonUp(nFlags, point);
}

void CTranView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CView::OnLButtonDblClk(nFlags, point);
    OnLRButtonDblClk(nFlags, point);
}

// The right button never moves the caret or the selection here.
void CTranView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CView::OnRButtonDown(nFlags, point);
}

void CTranView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CView::OnRButtonUp(nFlags, point);
}

void CTranView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CView::OnRButtonDblClk(nFlags, point);
}

void CTranView::OnLRButtonDown(UINT nFlags, CPoint point)
{
    CSourceView::OnLRButtonDown(nFlags, point);
}

void CTranView::OnLRButtonUp(UINT nFlags, CPoint point)
{
    CSourceView::OnLRButtonUp(nFlags, point);
    CK63SubstDoc* pDoc = GetSubstDoc();
    // While format painting is on, letting go of the button applies the pending format to the
    // selection. Windows sends one more release after a double click; m_bWordDblClk keeps that one
    // from painting, since OnLRButtonDblClk has its own rule, and is cleared for the next click.
    if (HasPendingFormat() && CanEditSelection() && pDoc->m_bFmtPaintMode && !pDoc->m_bEnterConfFP &&
        !m_bWordDblClk) {
        InvertSelection(FALSE);
        PasteNextFormat(0, FALSE);
    }
    m_bWordDblClk = FALSE;
}

void CTranView::OnLRButtonDblClk(UINT, CPoint)
{
    SetCodePage();
    OnDblClkSelectWord();
    m_bWordDblClk = TRUE;
    CK63SubstDoc* pDoc = GetSubstDoc();
    // A view that is not synchronised leaves the others where they are, just as the loop below
    // leaves such views alone.
    if (pDoc == NULL || m_posCaret == NULL || !m_bSynchronised)
        return;
    // The other side of the material shows the same segment.
    const long nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        // GetNextView moves pos on before the tests, so each continue goes to the next view.
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView == NULL || pView == this || !IsViewInSameScrollingGroup(pView))
            continue;
        if (auto* pTran = dynamic_cast<CTranView*>(pView); pTran != NULL && !pTran->m_bSynchronised)
            continue;
        pView->DisplaySegment(nSeg);
    }
    if (HasPendingFormat() && pDoc->m_bFmtPaintMode && pDoc->m_bDblClkPaint) {
        InvertSelection(FALSE);
        PasteNextFormat(FALSE, FALSE);
    }
}
