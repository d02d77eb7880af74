// CDC and its window forms over the device-context calls.
#include "temp_wrappers.h"

#include "afxui/afxgdi.h"
#include "afxui/wnd.h"

namespace {

// The handle of a drawing object the caller may not have (NULL selects nothing).
HGDIOBJ SafeHandle(const CGdiObject* pObject)
{
    return pObject != NULL ? pObject->GetSafeHandle() : NULL;
}

} // namespace

// CDC can be created from its runtime class because it has a constructor without arguments. The
// three window forms take a window when constructed, so they get type information only.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE), m_bOwned(FALSE) {}

// Deletes only a DC this object created itself, the case CreateCompatibleDC marks in m_bOwned. An
// attached handle stays with whoever supplied it, and the window forms have already released
// theirs in their own destructors.
CDC::~CDC()
{
    if (m_bOwned)
        DeleteDC();
}

HDC CDC::GetSafeHdc() const
{
    // A compiler may take this to be non-null and drop the test below. Going through a volatile
    // pointer makes it compare a value it has to load.
    const CDC* volatile self = this;
    return self == NULL ? NULL : self->m_hDC;
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (hDC == NULL)
        return NULL;
    // The lambda tells how to build the wrapper if one has to be made. It uses Attach, which
    // leaves m_bOwned FALSE, so deleting the wrapper doesn't delete the DC.
    return static_cast<CDC*>(afxui::TempWrapper(hDC, [hDC]() -> CObject* {
        auto* pDC = new CDC;
        pDC->Attach(hDC);
        return pDC;
    }));
}

// Refuses NULL and refuses to replace a handle already held; call Detach first. Ownership isn't
// taken.
BOOL CDC::Attach(HDC hDC)
{
    if (hDC == NULL || m_hDC != NULL)
        return FALSE;
    // One handle serves for output (m_hDC) and for queries (m_hAttribDC).
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

// Also gives up ownership, so the destructor won't delete the handle afterwards; the caller now
// has to. Returns NULL if none was attached.
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    m_bOwned = FALSE;
    return hDC;
}

// Call it on an object that holds no DC yet, since Attach takes no second one. A NULL pDC gives a
// memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (!Attach(::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL)))
        return FALSE;
    // Marked only after Attach has succeeded; from here on the destructor deletes the DC.
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    // Detach empties the object before the handle is deleted, so neither a second call nor the
    // destructor can delete it again. m_bOwned isn't asked: an attached DC is deleted too.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }
// Capabilities are read from the attribute DC, like the colours, modes and text metrics below;
// output goes to m_hDC.
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // Returns the object selected before, to be selected back later. Stock objects belong to the
    // system and need no deleting.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

// Keep the returned pen and select it back before pPen is destroyed, because GDI doesn't properly
// delete a pen still selected into a DC. The same goes for brushes, fonts and bitmaps.
CPen* CDC::SelectObject(CPen* pPen)
{
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, SafeHandle(pPen))));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, SafeHandle(pBrush))));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, SafeHandle(pFont))));
}

// Works on memory DCs only, and a bitmap can be selected into just one DC at a time. A failed call
// therefore often means that the bitmap is still selected elsewhere.
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, SafeHandle(pBitmap))));
}

// Unlike its namesakes it returns the kind of region that results, not the previous object. GDI
// clips with a copy, so pRgn may be destroyed right afterwards.
int CDC::SelectObject(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    return ::SelectObject(m_hDC, hObject);
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }

// Like the other origin and extent setters it returns the former setting, which a caller can pass
// back to undo the change.
CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint previous;
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }

CPoint CDC::GetViewportOrg() const
{
    CPoint origin;
    ::GetViewportOrgEx(m_hAttribDC, &origin);
    return origin;
}

// Adds to the present origin instead of replacing it: from (10, 10), an offset of (5, 0) leads to
// (15, 10), and (10, 10) is returned.
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint previous;
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    CPoint previous;
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }

CPoint CDC::GetWindowOrg() const
{
    CPoint origin;
    ::GetWindowOrgEx(m_hAttribDC, &origin);
    return origin;
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is laid out as two points, left-top and right-bottom, so both corners convert in one
// call. The result isn't put in order: in a mapping mode whose y axis points up, top comes out
// greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// Draws nothing; it sets where the next LineTo starts and returns the position before.
CPoint CDC::MoveTo(int x, int y)
{
    CPoint previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
// The end point itself isn't drawn: from (0, 0) to (10, 0) the pixels are x = 0 to 9. The current
// position still moves to the end point.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }

CPoint CDC::GetCurrentPosition() const
{
    CPoint position;
    ::GetCurrentPositionEx(m_hAttribDC, &position);
    return position;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
// Closes the figure from the last point to the first and fills it with the current brush, while
// Polyline above does neither.
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
// Uses the brush passed in and leaves the selected one alone. The right and bottom edges aren't
// filled.
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(SafeHandle(pBrush))); }

// An opaque text call without characters paints just the rectangle in the background colour, so no
// brush has to be made. Code that draws opaque text afterwards must set its own background colour.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // The background colour becomes clr, as the framework leaves it.
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // cx or cy may be negative, which gives a rectangle running back from x or y. Draw3dRect uses
    // this for its right and bottom edges.
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(SafeHandle(pBrush))); }
// Inverting the same rectangle twice restores the pixels.
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
// Drawn by XOR, so a second call with the same rectangle removes the focus mark.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

// Four one-pixel strips make the frame, and the inside is left as it was. The last strip leaves
// clrBottomRight as the DC's background colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // One pixel short, which leaves the top right corner to the other colour. For a box 3 by 20 at
    // (2, 3) this strip covers x = 2 and 3.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // Width -1 from the outer edge covers the last column inside the box: with x = 2 and cx = 3,
    // the strip from 5 back to 4 is column 4.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }

// pSrcDC supplies the pixels; operations that use no source ignore it.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

// Returns the colour really set, which may be the nearest one the device has, or -1 if the point
// lies outside the clipping region.
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths)
{
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str, (UINT)str.GetLength(), lpDxWidths);
}

// With DT_CALCRECT in nFormat nothing is drawn, and lpRect is changed to the size the text needs.
// With nCount -1 the string must end in a terminator.
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    // Starts at zero, so a failed call gives an empty size and not random numbers.
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }

// Measures on the output DC, where GetTextExtent asks the attribute DC. While one handle serves as
// both, the two agree.
CSize CDC::GetOutputTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent(str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
int CDC::GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }

int CDC::GetTextFace(CString& rString) const
{
    // LF_FACESIZE counts the terminator, so a longer face name is cut. If the call fails, rString
    // becomes empty.
    char face[LF_FACESIZE] = "";
    const int n = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

// NULL removes the clipping region, which opens the whole surface to drawing again.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, pRgn != NULL ? static_cast<HRGN>(SafeHandle(pRgn)) : NULL);
}

// Can only narrow the present clipping region. To widen it again, restore a saved DC state or
// select another region.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn)), static_cast<HBRUSH>(SafeHandle(pBrush)));
}

BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, static_cast<HRGN>(SafeHandle(pRgn))); }

// For use while handling WM_PAINT: BeginPaint also marks the window's update region as painted,
// without which Windows would go on sending the message. m_hWnd is kept for the matching EndPaint.
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(AfxGetSafeHwnd(pWnd))
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back, so the handle is only forgotten here.
    Detach();
}

// Without a window the handle is NULL, and GetDC then returns a DC for the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd))
{
    Attach(::GetDC(m_hWnd));
}

// A DC from GetDC must be released, not deleted. Detach hands over the handle and leaves the base
// destructor nothing to do.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// Covers the whole window, caption and borders included, with the origin at the window's top left
// corner instead of the client area's.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(AfxGetSafeHwnd(pWnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// Takes effect only in the MM_ISOTROPIC and MM_ANISOTROPIC mapping modes. In MM_ISOTROPIC set this
// before the viewport extent, which is adjusted to keep both axes to the same scale.
CSize CDC::SetWindowExt(int cx, int cy)
{
    CSize previous;
    ::SetWindowExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    CSize previous;
    ::SetViewportExtEx(m_hDC, cx, cy, &previous);
    return previous;
}

CSize CDC::GetWindowExt() const
{
    CSize size;
    ::GetWindowExtEx(m_hDC, &size);
    return size;
}

CSize CDC::GetViewportExt() const
{
    CSize size;
    ::GetViewportExtEx(m_hDC, &size);
    return size;
}

// Opens a print job. Each page then goes between StartPage and EndPage, and EndDoc or AbortDoc
// closes the job. A result of zero or less means failure.
int CDC::StartDoc(LPDOCINFOA lpDocInfo)
{
    return ::StartDocA(m_hDC, lpDocInfo);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

// Ends the job and drops what it can of the output, where EndDoc lets the job finish printing.
int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}

// Palettes have a call of their own because the general SelectObject doesn't accept them. Returns
// the palette selected before; the new colours take effect with RealizePalette.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, pPalette != NULL ? static_cast<HPALETTE>(pPalette->m_hObject) : NULL, bForceBackground));
}

// Returns how many palette entries were mapped to different system colours; above zero, the window
// usually needs repainting.
UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}
