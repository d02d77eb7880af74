// The framework's drawing objects over the GDI handles.
#include "temp_wrappers.h"

#include "afx/resdata.h"
#include "afx/resources.h"
#include "afxui/afxgdi.h"

#include <cstring>

// Wraps GDI handles in objects that own them. The Create and Load methods get a handle from GDI
// and pass it to Attach, which turns a NULL from a failed creation into FALSE, and the destructor
// deletes whatever is still attached. An object holds one handle at a time, so it must be emptied
// with DeleteObject or Detach before it is given another. The FromHandle methods go the other way,
// from a bare handle to a wrapper obtained through TempWrapper.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// NULL gives NULL and makes no wrapper. The cast to T is unchecked, so the caller must pass a
// handle of the kind that T stands for.
template <class T>
T* Wrap(HGDIOBJ h)
{
    if (h == NULL)
        return NULL;
    return static_cast<T*>(afxui::TempWrapper(h, [h]() -> CObject* {
        auto* wrapper = new T;
        wrapper->m_hObject = h;
        return wrapper;
    }));
}

} // namespace

CGdiObject::CGdiObject() : m_hObject(NULL) {}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    // Callers ask NULL objects too; the volatile read keeps the test.
    const CGdiObject* volatile self = this;
    // C++ lets a compiler assume that this is never NULL and drop a plain test.
    return self == NULL ? NULL : self->m_hObject;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return Wrap<CGdiObject>(hObject);
}

// On success the object owns the handle and its destructor will delete it. On FALSE the object is
// unchanged and ownership stays with the caller.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == NULL || m_hObject != NULL)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

// Ownership passes to the caller; the destructor then finds nothing to delete.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detach empties the member before GDI deletes the handle, so the object keeps no dead handle
    // even if the deletion fails, and a second call returns FALSE.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

CPen::CPen() = default;

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor cannot return the result, so a failed creation shows only as a NULL handle
    // afterwards.
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen) { return Wrap<CPen>(hPen); }
// The :: is needed, as the plain name would find this member instead of the GDI function.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
int CPen::GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }

CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return Wrap<CBrush>(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
// The bitmap pointer is dereferenced, so it must not be NULL.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) { return Attach(::CreatePatternBrush(*pBitmap)); }
// The system colour is read once, here; the brush keeps it when the colour later changes and must
// then be made again.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::CreateSolidBrush(::GetSysColor(nIndex))); }
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

CFont::CFont() = default;
CFont* CFont::FromHandle(HFONT hFont) { return Wrap<CFont>(hFont); }
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // The height holds tenths of a point for now, 90 for 9 points; CreatePointFontIndirect
    // converts it.
    logFont.lfHeight = nPointSize;
    // The structure starts zeroed and the last byte is never written, so a long name is cut but
    // still ends in a null.
    if (lpszFaceName != NULL)
        std::strncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC*)
{
    // lfHeight is in tenths of a point; the display has 96 dots per inch.
    LOGFONT logFont = *lpLogFont;
    // 720 is 72 points per inch times ten: 90 gives 90 * 96 / 720 = 12, stored as -12. The minus
    // sign asks GDI for character height rather than cell height. The work is done on a copy, so
    // the caller's structure keeps its value.
    logFont.lfHeight = -MulDiv(lpLogFont->lfHeight, 96, 720);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }

CBitmap::CBitmap() = default;
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return Wrap<CBitmap>(hBitmap); }

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // A NULL pDC goes on as a NULL device context instead of being dereferenced.
    return Attach(::CreateCompatibleBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    // The module that holds the bitmap is looked up first, so it need not be in the program's own
    // resources.
    return Attach(::LoadBitmapA(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

CRgn::CRgn() = default;
CRgn* CRgn::FromHandle(HRGN hRgn) { return Wrap<CRgn>(hRgn); }
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
// This reshapes a region that already exists; one of the Create methods must have run before.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
void CRgn::SetRectRgn(LPCRECT lpRect) { ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
// The result replaces the shape held here, so this object needs a region beforehand, even an empty
// one. Either operand may be NULL, as RGN_COPY uses only the first.
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(*this, pRgn1 != NULL ? (HRGN)*pRgn1 : NULL, pRgn2 != NULL ? (HRGN)*pRgn2 : NULL, nCombineMode);
}
// Only the shape is copied; both objects keep their own handles. The source must not be NULL.
int CRgn::CopyRgn(CRgn* pRgnSrc) { return ::CombineRgn(*this, *pRgnSrc, NULL, RGN_COPY); }
int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
int CRgn::OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }

CPalette::CPalette() = default;
CPalette* CPalette::FromHandle(HPALETTE hPalette) { return Wrap<CPalette>(hPalette); }
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
// Asked with a NULL array, GDI copies nothing and returns the number of entries in the palette.
int CPalette::GetEntryCount() { return (int)::GetPaletteEntries(*this, 0, 0, NULL); }
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
{
    // The array must have room for nNumEntries entries; the return value says how many were
    // copied.
    return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
