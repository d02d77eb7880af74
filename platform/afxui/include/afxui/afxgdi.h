// The framework's drawing classes: CDC and its window forms (CPaintDC,
// CClientDC, CWindowDC), and the drawing objects (CPen, CBrush, CFont,
// CBitmap, CRgn). FromHandle gives a temporary object that lives as long as
// the handle does.
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "afxui/afxtypes.h"
#include "afxui/wingdi.h"

// Wraps Win32 drawing contexts and drawing objects in C++ classes built around a handle. A drawing
// object deletes the handle it holds, while a CDC deletes its context only if it made it; the
// window forms obtain a context for a window and keep the window's handle beside it. Objects are
// created, selected into a CDC and then used by its drawing calls, which also depend on the
// colours, modes, origins and clipping set there before. Implicit conversions let the wrappers be
// passed directly where a handle is expected.
class CWnd;
class CDC;

// Holds the one handle for the derived classes, which add typed creation and access but no data of
// their own.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject();
    ~CGdiObject() override; // deletes the object it holds

    // Public and untyped. The conversions in the derived classes cast it without a check, so a
    // handle of the wrong kind stored here goes unnoticed until it is used.
    HGDIOBJ m_hObject;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const;

    // Each derived class hides this with a version that returns its own type.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Hands the handle to this object, whose destructor will delete it. The caller must not delete
    // it too.
    BOOL Attach(HGDIOBJ hObject);
    // The way to keep a handle beyond the wrapper's life: the caller gets it back and has to
    // delete it.
    HGDIOBJ Detach();
    // A drawing object must not be deleted while it is selected into a context, so select the
    // former one back first.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int nIndex);
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen();
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    static CPen* FromHandle(HPEN hPen);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen);
    int GetLogPen(LOGPEN* pLogPen);
};

// Declared ahead because CBrush takes bitmap pointers before CBitmap is defined.
class CBitmap;

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush();
    // Explicit because COLORREF is a plain integer, which could otherwise turn into a brush
    // unnoticed.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    explicit CBrush(CBitmap* pBitmap);
    static CBrush* FromHandle(HBRUSH hBrush);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush);
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont();
    static CFont* FromHandle(HFONT hFont);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
    // Size in tenths of a point.
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = NULL);
    // The height in the LOGFONT is read in tenths of a point: 120 means 12 points, or 16 pixels at
    // 96 pixels per inch.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
    int GetLogFont(LOGFONT* pLogFont);
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap();
    static CBitmap* FromHandle(HBITMAP hBitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A bitmap resource (".bmp" data) along the resource chain.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // A literal 0 fits this overload and the name overload equally well and won't compile without
    // a cast.
    BOOL LoadBitmap(UINT nIDResource);
    int GetBitmap(BITMAP* pBitMap);
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette();
    static CPalette* FromHandle(HPALETTE hPalette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    int GetEntryCount();
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn();
    static CRgn* FromHandle(HRGN hRgn);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    // The right and bottom edges lie outside: a region from 0 to 10 contains x = 9 but not x = 10.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    // Changes the existing region in place, so one must have been created first.
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    // The result replaces this object's region, which must already exist; an empty one from
    // CreateRectRgn(0, 0, 0, 0) will do.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
    int CopyRgn(CRgn* pRgnSrc);
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
};

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC();
    ~CDC() override; // deletes a context it made (CreateCompatibleDC)

    HDC m_hDC;
    // Follows the MFC division: output goes to m_hDC, questions about attributes go here. That
    // lets a print preview draw on the screen while measuring for the printer.
    HDC m_hAttribDC;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const;

    static CDC* FromHandle(HDC hDC);
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    int SaveDC();
    // Takes the number returned by SaveDC, or -1 for the latest save. Restoring an older state
    // drops the ones saved after it.
    BOOL RestoreDC(int nSavedDC);
    CWnd* GetWindow() const;
    int GetDeviceCaps(int nIndex) const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // Selecting objects returns the one that was selected.
    CGdiObject* SelectStockObject(int nIndex);
    // Keep the result and select it back before the new pen is destroyed. It may be a temporary
    // object, so don't store it for longer.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    // Differs from its neighbours: it sets the clipping area and returns the kind of region, not
    // the former object. The context works with a copy, so the region may be deleted afterwards.
    int SelectObject(CRgn* pRgn);
    // The overload is chosen by the pointer's declared type, so a pen held as CGdiObject* comes
    // here and the result needs a cast.
    CGdiObject* SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    // Call it after SelectPalette; selecting alone does not map the colours to the device.
    UINT RealizePalette();
    // Extents count only in the isotropic and anisotropic modes, so set the mapping mode first.
    // With a window extent of 1000 and a viewport extent of 500, 200 logical units become 100
    // pixels.
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CSize GetWindowExt() const;
    CSize GetViewportExt() const;
    // Printing (a printer context).
    int StartDoc(LPDOCINFOA lpDocInfo);
    // Pages lie between StartDoc and EndDoc, each enclosed by StartPage and EndPage.
    int StartPage();
    int EndPage();
    int EndDoc();
    // Ends a failed or cancelled job in place of EndDoc.
    int AbortDoc();
    CPoint GetViewportOrg() const;
    // Adds to the present origin, while SetViewportOrg replaces it.
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point);
    CPoint GetWindowOrg() const;
    // Converts the points in place, using the mapping in force at that moment. In MM_TEXT with the
    // viewport origin at (10, 20) and the window origin at 0, device point (15, 25) becomes (5,
    // 5).
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    // Draws up to the end point without including it, and makes it the current position for the
    // next line.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* lpPoints, int nCount);
    // Closes the figure itself and fills it with the current brush, so the first point need not be
    // repeated.
    BOOL Polygon(const POINT* lpPoints, int nCount);
    // Takes two corners, outlines with the current pen and fills with the current brush.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    // Takes a size, not a second corner: x = 10 with cx = 30 ends at 40.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    // Drawn by inverting, so a second call with the same rectangle removes it.
    void DrawFocusRect(LPCRECT lpRect);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;

    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths);
    // The rectangle is not const because DT_CALCRECT writes the needed size into it, without
    // drawing.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    int GetTextFace(int nCount, LPSTR lpszFacename) const;
    int GetTextFace(CString& rString) const;

    // NULL removes the clipping region.
    int SelectClipRgn(CRgn* pRgn);
    // Can only make the clipping area smaller. To widen it again, restore a saved state or select
    // another region.
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL InvertRgn(CRgn* pRgn);

protected:
    BOOL m_bPrinting;
    BOOL m_bOwned; // made by CreateCompatibleDC: deleted with the object
};

// Painting in WM_PAINT: BeginPaint when made, EndPaint when gone.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    // Belongs in the WM_PAINT handler only. BeginPaint also validates the update area; without it
    // the window would keep receiving WM_PAINT.
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed unchanged by EndPaint. Its rcPaint is the area to redraw.
    PAINTSTRUCT m_ps;

protected:
    // Kept because EndPaint needs the window as well as the paint structure.
    HWND m_hWnd;
};

// Drawing in a window's client area at any time.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // The context is borrowed from the window, so make this object a short-lived local.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    // Win32 gives a window's context back together with the window handle.
    HWND m_hWnd;
};

// Covers the whole window with title bar and borders; (0, 0) is the window's corner, not the
// client area's.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
