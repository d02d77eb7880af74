/*
 * Builds a frame window with one or two segment views over a single document and drives them with
 * window messages, so that tests see the views react as they would to a user. A test first fills
 * the lists with AddText and AddTag and then calls Open, which derives the segment counts from the
 * lists and lets the views initialise. Items added after Open are not counted. Key, Click and Drag
 * end in Paint, so pending drawing is done before a test looks at the result. TipTools and TipAt
 * ask the tooltip control itself, not the view's own data.
 */
#include "source_fixture.h"

#include "ui_environment.h"

#include <QApplication>
#include <QKeyEvent>

#include <cstring>
#include <utility>

// Gives 0 without a document; the two getters below have no such check and need a document
// attached.
int CTranPaneView::GetNumSegments()
{
    return GetSubstDoc() != NULL ? (int)GetSubstDoc()->m_nTranSegs : 0;
}

CUndoSegList& CTranPaneView::GetSegList()
{
    return GetSubstDoc()->m_TranSegList;
}

LOGFONTA& CTranPaneView::GetLogFont()
{
    return GetSubstDoc()->m_lfTran;
}

namespace {

void SetFace(LOGFONTA& lf, const char* face, LONG height)
{
    // Clearing the whole structure first also supplies the terminator: strncpy copies at most
    // LF_FACESIZE - 1 characters and adds none when the name fills that space.
    lf = LOGFONTA{};
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
}

// The document reaches the view through the create context, so it has to be set before Create. No
// caller deletes the view; as usual for MFC views, its life ends with its window.
CSourceView* MakePane(CSourceView* pView, CFrameWnd* pFrame, CDocument* pDoc, const CRect& rect, UINT id)
{
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    pView->Create(NULL, "", AFX_WS_DEFAULT_VIEW, rect, pFrame, id, &context);
    return pView;
}

} // namespace

SourceViewFixture::SourceViewFixture(int width, int height, bool twoPanes, const char* face, LONG size)
    : m_doc(std::make_unique<CK63SubstDoc>())
{
    // The fixture owns the document; closing the last view must not delete it.
    m_doc->m_bAutoDelete = FALSE;
    SetFace(m_doc->m_lfSource, face, size);
    SetFace(m_doc->m_lfTran, face, size);
    m_doc->m_nSourceCP = 1252;
    m_doc->m_nTargetCP = 1252;
    m_pFrame = new CFrameWnd;
    // Two panes of 300 ask for a frame 608 wide: the second starts at 304, after a gap of 4, and
    // ends at 604.
    m_pFrame->Create(NULL, "Segments", WS_OVERLAPPEDWINDOW, CRect(0, 0, twoPanes ? 2 * width + 8 : width + 8, height + 30));
    CRect client;
    m_pFrame->GetClientRect(client);
    m_pSource = MakePane(new CSourceView, m_pFrame, m_doc.get(), CRect(0, 0, width, height), AFX_IDW_PANE_FIRST);
    // With one pane m_pTran stays NULL, which is why Open and Paint test it.
    if (twoPanes)
        m_pTran = static_cast<CTranPaneView*>(
            MakePane(new CTranPaneView, m_pFrame, m_doc.get(), CRect(width + 4, 0, 2 * width + 4, height), AFX_IDW_PANE_FIRST + 1));
}

// The body runs before the members are destroyed, so the windows go while m_doc is still alive.
// The pending events are then handled before the document is freed.
SourceViewFixture::~SourceViewFixture()
{
    if (m_pFrame != NULL)
        m_pFrame->DestroyWindow();
    uitest::ProcessEvents(0);
}

// The item goes to the end of the list, so calls must come in document order. The returned
// position lets a test put the caret in this item.
POSITION SourceViewFixture::AddText(int nSeg, const std::u16string& text, bool bTran, DWORD format)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = SEG_TEXT | format;
    item.m_strText = CUString(text.c_str());
    return (bTran ? m_doc->m_TranSegList : m_doc->m_SourceSegList).AddTail(item);
}

// The flags are stored as given, without SEG_TEXT, which is what sets a tag apart from an item
// made by AddText.
POSITION SourceViewFixture::AddTag(int nSeg, DWORD flags, const char* markup, bool bTran)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = flags;
    item.m_strText = CUString(markup);
    return (bTran ? m_doc->m_TranSegList : m_doc->m_SourceSegList).AddTail(item);
}

void SourceViewFixture::Open()
{
    m_doc->m_nSourceSegs = CountSegments(m_doc->m_SourceSegList);
    m_doc->m_nTranSegs = CountSegments(m_doc->m_TranSegList);
    // Records are indexed by segment number and entry 0 is left over, so 3 segments need 4
    // entries. An array that is already larger is not cut.
    if (m_doc->m_SegDataArr.GetSize() <= m_doc->m_nSourceSegs)
        m_doc->m_SegDataArr.SetSize(m_doc->m_nSourceSegs + 1);
    // The counts, the records and the ready flag are all in place before the views initialise from
    // them.
    m_doc->m_bDocReady = 1;
    m_pSource->OnInitialUpdate();
    if (m_pTran != NULL)
        m_pTran->OnInitialUpdate();
    m_pFrame->ShowWindow(SW_SHOW);
    Paint();
}

void SourceViewFixture::Paint()
{
    m_pSource->UpdateWindow();
    if (m_pTran != NULL)
        m_pTran->UpdateWindow();
    uitest::ProcessEvents(0);
}

void SourceViewFixture::Key(CSourceView* pView, UINT vk, bool ctrl, bool shift, UINT repeat)
{
    // A plain key is sent straight to the view with the repeat count in lParam. With Ctrl or Shift
    // it goes through uitest::SendKey, and the repeat count is not passed on.
    if (!ctrl && !shift) {
        pView->SendMessage(WM_KEYDOWN, vk, (LPARAM)repeat);
        Paint();
        return;
    }
    uitest::SendKey(pView->m_hWnd, vk, ctrl, shift);
    Paint();
}

void SourceViewFixture::Click(CSourceView* pView, CPoint pt)
{
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Paint();
}

void SourceViewFixture::Drag(CSourceView* pView, CPoint from, CPoint to)
{
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // A move to the halfway point comes before the move to the end, so the view sees the mouse
    // travel with the button down.
    const CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
    pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Paint();
}

void SourceViewFixture::Save(const char* name)
{
    uitest::SaveScreenshot(m_pFrame->m_hWnd, name);
}

std::vector<TipTool> TipTools(CSourceView* pView)
{
    std::vector<TipTool> tools;
    const HWND hTip = pView->m_toolTip.GetSafeHwnd();
    for (int i = 0; i < (int)::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0); i++) {
        // The control writes the tool's text into this buffer, so lpszText must point to it before
        // each request.
        char text[1024] = "";
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.lpszText = text;
        if (::SendMessageA(hTip, TTM_ENUMTOOLSA, (WPARAM)i, reinterpret_cast<LPARAM>(&info)))
            tools.push_back(TipTool{info.uId, CRect(info.rect), text});
    }
    return tools;
}

// Takes client coordinates of the view, since the hit test is made against the view's window.
std::string TipAt(CSourceView* pView, CPoint pt)
{
    char text[1024] = "";
    TTHITTESTINFOA test{};
    test.hwnd = pView->m_hWnd;
    test.pt = pt;
    test.ti.cbSize = sizeof test.ti;
    test.ti.lpszText = text;
    if (!::SendMessageA(pView->m_toolTip.GetSafeHwnd(), TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&test)))
        return "<none>";
    return text;
}

