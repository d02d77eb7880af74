// The drawing state of device contexts: colours, modes, alignment, origins.
#include "dc_record.h"

using namespace afxui;

namespace {

// Stores value in the field and returns what the field held before, so a caller can restore the
// old setting with a second call. An unknown context changes nothing and yields failure, which
// each setter picks for its own range. T is named at the call and Field is deduced from the member
// pointer, so the record may keep a setting in a type of its own.
template <class T, class Field>
T Swap(HDC hdc, Field DcState::*field, T value, T failure)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return failure;
    const T previous = (T)(dc->state.*field);
    dc->state.*field = value;
    return previous;
}

// The read-only partner of Swap: the same lookup and the same failure value, with the field left
// as it is.
template <class T, class Field>
T Read(HDC hdc, Field DcState::*field, T failure)
{
    HDC__* dc = LookupDC(hdc);
    return dc != nullptr ? (T)(dc->state.*field) : failure;
}

// Writes the old origin to lppt before replacing it. A null lppt only means the caller doesn't
// want the old value.
BOOL SetOrigin(HDC hdc, QPoint DcState::*field, int x, int y, LPPOINT lppt)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    if (lppt != nullptr)
        *lppt = POINT{(dc->state.*field).x(), (dc->state.*field).y()};
    dc->state.*field = QPoint(x, y);
    return TRUE;
}

// Here a null lppt is a failure, because the origin has no other way out.
BOOL GetOrigin(HDC hdc, QPoint DcState::*field, LPPOINT lppt)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lppt == nullptr)
        return FALSE;
    *lppt = POINT{(dc->state.*field).x(), (dc->state.*field).y()};
    return TRUE;
}

} // namespace

// CLR_INVALID has all bits set and lies outside the 0x00bbggrr colours, so a failed call can't be
// mistaken for a previous colour.
COLORREF SetTextColor(HDC hdc, COLORREF color) { return Swap<COLORREF>(hdc, &DcState::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read<COLORREF>(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Swap<COLORREF>(hdc, &DcState::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read<COLORREF>(hdc, &DcState::bkColor, CLR_INVALID); }
// Zero can report failure here because the background modes start at TRANSPARENT, which is 1.
int SetBkMode(HDC hdc, int mode) { return Swap<int>(hdc, &DcState::bkMode, mode, 0); }
int GetBkMode(HDC hdc) { return Read<int>(hdc, &DcState::bkMode, 0); }
int SetROP2(HDC hdc, int rop2) { return Swap<int>(hdc, &DcState::rop2, rop2, 0); }
int GetROP2(HDC hdc) { return Read<int>(hdc, &DcState::rop2, 0); }
// Zero is a real alignment (left, top, position not updated), so failure is reported with all bits
// set instead.
UINT SetTextAlign(HDC hdc, UINT align) { return Swap<UINT>(hdc, &DcState::textAlign, align, 0xFFFFFFFF); }
UINT GetTextAlign(HDC hdc) { return Read<UINT>(hdc, &DcState::textAlign, 0xFFFFFFFF); }

// The mapping mode scales what is drawn (LogicalToDevice).
int SetMapMode(HDC hdc, int iMode) { return Swap<int>(hdc, &DcState::mapMode, iMode, 0); }
int GetMapMode(HDC hdc) { return Read<int>(hdc, &DcState::mapMode, 0); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetOrigin(hdc, &DcState::viewportOrg, x, y, lppt); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) { return GetOrigin(hdc, &DcState::viewportOrg, lppoint); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetOrigin(hdc, &DcState::windowOrg, x, y, lppt); }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) { return GetOrigin(hdc, &DcState::windowOrg, lppoint); }

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    // The sum is passed as an absolute origin, so lppt receives the origin from before the move:
    // (10, 20) offset by (5, -5) stores (15, 15) and reports (10, 20).
    return SetViewportOrgEx(hdc, dc->state.viewportOrg.x() + x, dc->state.viewportOrg.y() + y, lppt);
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lppt == nullptr)
        return FALSE;
    // Inverting the transform that LPtoDP uses keeps the two conversions consistent for every
    // mapping mode and origin.
    const QTransform toLogical = LogicalToDevice(dc).inverted();
    for (int i = 0; i < c; i++) {
        // Points are mapped in floating point and rounded once, in place. A round trip can lose
        // detail: at a scale of 1/4, logical 5 becomes 1.25, then device 1, and comes back as 4.
        const QPoint point = toLogical.map(QPointF(lppt[i].x, lppt[i].y)).toPoint();
        lppt[i] = POINT{point.x(), point.y()};
    }
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lppt == nullptr)
        return FALSE;
    const QTransform toDevice = LogicalToDevice(dc);
    for (int i = 0; i < c; i++) {
        const QPoint point = toDevice.map(QPointF(lppt[i].x, lppt[i].y)).toPoint();
        lppt[i] = POINT{point.x(), point.y()};
    }
    return TRUE;
}

// Reports the old extents and returns TRUE even when the mapping mode makes it ignore the new
// ones, so SetMapMode has to come before the extents are set.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    if (lpsz != nullptr)
        *lpsz = SIZE{dc->state.windowExt.width(), dc->state.windowExt.height()};
    // Fixed-scale modes keep their extents.
    if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC)
        dc->state.windowExt = QSize(x, y);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return FALSE;
    if (lpsz != nullptr)
        *lpsz = SIZE{dc->state.viewportExt.width(), dc->state.viewportExt.height()};
    // The same rule as in SetWindowExtEx: only the two modes with free scales take new extents.
    if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC)
        dc->state.viewportExt = QSize(x, y);
    return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE lpsize)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lpsize == nullptr)
        return FALSE;
    *lpsize = SIZE{dc->state.windowExt.width(), dc->state.windowExt.height()};
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE lpsize)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr || lpsize == nullptr)
        return FALSE;
    *lpsize = SIZE{dc->state.viewportExt.width(), dc->state.viewportExt.height()};
    return TRUE;
}

// Computes nNumber * nNumerator / nDenominator on magnitudes and puts the sign back last, so both
// signs round alike. For -7 * 1 / 2 the product is -7, half is 1, the magnitude is 8, and 8 / 2
// gives 4, returned as -4. A zero denominator returns -1, which can also be an ordinary result.
int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // Rounded half away from zero, in 64 bits.
    const long long product = (long long)nNumber * nNumerator;
    const long long half = (nDenominator < 0 ? -nDenominator : nDenominator) / 2;
    const bool negative = (product < 0) != (nDenominator < 0);
    const long long magnitude = (product < 0 ? -product : product) + half;
    const long long result = magnitude / (nDenominator < 0 ? -nDenominator : nDenominator);
    return (int)(negative ? -result : result);
}
