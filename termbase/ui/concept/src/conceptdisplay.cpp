/*
 * Shows one concept entry as a table of captions and values, once as a child window for dialogs
 * and once as a scrolling view. Both hand the entry and a device context to a CConceptDisplayRows,
 * which lays the rows out for the client width, and later paint from those rows without reading
 * the entry again. The entry is borrowed, and the rows keep pointers to its field values, so it
 * has to outlive them. Layout needs a window: the viewer remembers an entry set earlier and fills
 * itself once its window exists.
 */
#include "termbase/concept/conceptdisplay.h"

#include "afxui/afxgdi.h"
#include "afxui/dataexchange.h"
#include "afxui/wingdi.h"
#include "termbase/concept/conceptdisplayrows.h"

#include <algorithm>

namespace {

constexpr char kViewerClass[] = "SimpleConceptViewer";

// Looks the class up first, because registering the same name a second time fails; so the call can
// be repeated for each viewer.
BOOL RegisterViewerClass()
{
    WNDCLASSA existing{};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kViewerClass, &existing))
        return TRUE;
    WNDCLASSA wndClass{};
    wndClass.style = CS_SAVEBITS | CS_DBLCLKS;
    wndClass.lpfnWndProc = ::DefWindowProcA;
    wndClass.hInstance = AfxGetInstanceHandle();
    wndClass.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
    wndClass.lpszClassName = kViewerClass;
    return ::RegisterClassA(&wndClass) != 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CSimpleConceptViewer, CWnd)

BEGIN_MESSAGE_MAP(CSimpleConceptViewer, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSimpleConceptViewer::CSimpleConceptViewer() : m_Rows(std::make_unique<CConceptDisplayRows>())
{
    // Registered this early so that a dialog template naming the class can create its control
    // while the viewer is still only a C++ object.
    RegisterViewerClass();
}

CSimpleConceptViewer::~CSimpleConceptViewer() = default;

BOOL CSimpleConceptViewer::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id)
{
    if (!RegisterViewerClass())
        return FALSE;
    return CWnd::CreateEx(0, kViewerClass, "", style, rect, pParent, id);
}

int CSimpleConceptViewer::GetCaptionWidth() const
{
    return m_Rows->GetCaptionWidth();
}

int CSimpleConceptViewer::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    Fill();
    return 0;
}

void CSimpleConceptViewer::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A control attached through DDX_Control exists already and gets no WM_CREATE, so OnCreate
    // does not run for it and the fill has to happen here.
    Fill();
}

void CSimpleConceptViewer::SetConcept(CSimpleConceptObject* pEntry)
{
    // A null entry leaves the rows standing, since Fill then returns early; RemoveAllLines is what
    // empties them.
    m_pEntry = pEntry;
    Fill();
}

void CSimpleConceptViewer::RemoveAllLines()
{
    m_Rows->RemoveAll();
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CSimpleConceptViewer::Fill()
{
    if (m_hWnd == nullptr || m_pEntry == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    CDC* pDC = GetDC();
    m_Rows->Fill(*m_pEntry, pDC, client.right);
    ReleaseDC(pDC);
    UpdateParentScrollBar();
    Invalidate(FALSE);
}

void CSimpleConceptViewer::UpdateParentScrollBar()
{
    CWnd* parent = GetParent();
    if (parent == nullptr || (parent->GetStyle() & WS_VSCROLL) == 0)
        return;
    const int rows = (int)m_Rows->GetRows().size();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = m_Rows->GetTotalHeight();
    // The page is the mean height of a row: five rows in 200 pixels give 40. SIF_POS is left out
    // of the mask, so no new position is set here.
    info.nPage = rows > 0 ? (UINT)(m_Rows->GetTotalHeight() / rows) : 0;
    parent->SetScrollInfo(SB_VERT, &info, TRUE);
}

BOOL CSimpleConceptViewer::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased without touching it: OnPaint covers the whole client area,
    // and erasing first would flicker.
    return TRUE;
}

void CSimpleConceptViewer::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    RECT clip{};
    dc.GetClipBox(&clip);
    // Drawn off screen and shown at once: no flicker while rows paint.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    // At least one pixel each way, because the client area can be empty.
    bitmap.CreateCompatibleBitmap(&dc, std::max(1, (int)client.right), std::max(1, (int)client.bottom));
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, RGB(255, 255, 255));
    memory.SetBkMode(OPAQUE);
    memory.SetBkColor(RGB(255, 255, 255));
    CWnd* parent = GetParent();
    // The parent's scroll bar is the only record of the position; the viewer itself stays put and
    // draws its rows that much higher.
    const int scroll = parent != nullptr && (parent->GetStyle() & WS_VSCROLL) != 0 ? parent->GetScrollPos(SB_VERT) : 0;
    m_Rows->Paint(&memory, clip, client.right, scroll);
    dc.BitBlt(0, 0, client.right, client.bottom, &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory context and cannot be deleted while selected, so
    // the old one goes back first.
    memory.SelectObject(oldBitmap);
    m_Painted = TRUE;
}

void DDX_ConceptViewer(CDataExchange* pDX, int nIDC, CSimpleConceptViewer& rViewer)
{
    DDX_Control(pDX, nIDC, rViewer);
}

IMPLEMENT_DYNCREATE(CSimpleConceptView2, CScrollView)

CSimpleConceptView2::CSimpleConceptView2() : m_Rows(std::make_unique<CConceptDisplayRows>())
{}
CSimpleConceptView2::~CSimpleConceptView2() = default;

void CSimpleConceptView2::SetConcept(CSimpleConceptObject* pEntry)
{
    m_pEntry = pEntry;
    // Without a window there is neither a width nor a device context to lay out with, so the entry
    // is only remembered.
    if (m_hWnd == nullptr || m_pEntry == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    CDC* pDC = GetDC();
    m_Rows->Fill(*m_pEntry, pDC, client.right);
    ReleaseDC(pDC);
    Invalidate(FALSE);
}

void CSimpleConceptView2::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    if (!m_SizesSet) {
        SetScrollSizes(MM_TEXT, CSize(3000, 3000));
        m_SizesSet = TRUE;
    }
}

void CSimpleConceptView2::OnDraw(CDC* pDC)
{
    RECT client{};
    GetClientRect(&client);
    RECT clip{};
    pDC->GetClipBox(&clip);
    pDC->SetBkMode(OPAQUE);
    // The offset is 0 because CScrollView has already moved the context's origin by the scroll
    // position; the clip box is in the same shifted coordinates as the rows.
    m_Rows->Paint(pDC, clip, client.right, 0);
}

BOOL CSimpleConceptView2::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CSimpleConceptView2::OnBeginPrinting(CDC*, CPrintInfo*)
{}
void CSimpleConceptView2::OnEndPrinting(CDC*, CPrintInfo*)
{}
