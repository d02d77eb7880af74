// Creating, selecting and deleting drawing objects; the stock objects.
#include "gdi_objects.h"

#include "dc_record.h"
#include "temp_wrappers.h"

#include "uniscribe/uspdevice.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstring>
#include <unordered_set>

namespace afxui {

namespace {

// Implements drawing objects whose handles are simply the addresses of heap objects. A set of live
// addresses stands behind them: creation goes through AddGdi, which enters the object, and lookups
// test membership before touching the memory, so a deleted or foreign handle yields null. The
// typed lookups also compare the stored type before casting. Selecting a pen, brush, font or
// bitmap stores its handle in the context's state and returns the previous one, which callers put
// back before deleting their own. Stock objects are made on first request and survive deletion.
std::unordered_set<GdiObject*>& LiveObjects()
{
    // Allocated once and left until the process ends, so that handles used during static
    // destruction still find the set.
    static auto* live = new std::unordered_set<GdiObject*>;
    return *live;
}

template <class T>
T* LookupAs(HGDIOBJ h, DWORD type)
{
    GdiObject* object = LookupGdi(h);
    return object != nullptr && object->type == type ? static_cast<T*>(object) : nullptr;
}

HGDIOBJ MakePen(UINT style, int width, COLORREF color)
{
    auto* pen = new GdiPen;
    pen->log = LOGPEN{style, POINT{width, 0}, color};
    return AddGdi(pen);
}

HGDIOBJ MakeBrush(UINT style, COLORREF color, ULONG_PTR hatch)
{
    auto* brush = new GdiBrush;
    brush->log = LOGBRUSH{style, color, hatch};
    return AddGdi(brush);
}

HGDIOBJ MakeFont(const char* face, LONG height, bool fixed)
{
    LOGFONTA log{};
    log.lfHeight = height;
    log.lfWeight = FW_NORMAL;
    log.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    // The copy stops one byte short and the structure starts zeroed, so a long name still ends in
    // a null.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

HGDIOBJ MakeStock(int i)
{
    switch (i) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, RGB(255, 255, 255), 0);
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(192, 192, 192), 0);
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(128, 128, 128), 0);
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(64, 64, 64), 0);
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, RGB(0, 0, 0), 0);
    case NULL_BRUSH: return MakeBrush(BS_NULL, 0, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 0, 0);
    // Several identifiers share one description, yet each gets an object of its own, since
    // GetStockObject fills a slot per identifier.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return MakeFont("Courier New", -13, true);
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: return MakeFont("MS Sans Serif", -11, false);
    default: return nullptr;
    }
}

} // namespace

GdiObject* LookupGdi(HGDIOBJ h)
{
    // The pointer is only compared here, not followed, since a stale handle may point at freed
    // memory.
    GdiObject* object = static_cast<GdiObject*>(h);
    return object != nullptr && LiveObjects().count(object) != 0 ? object : nullptr;
}

GdiPen* LookupPen(HGDIOBJ h) { return LookupAs<GdiPen>(h, OBJ_PEN); }
GdiBrush* LookupBrush(HGDIOBJ h) { return LookupAs<GdiBrush>(h, OBJ_BRUSH); }
GdiFont* LookupFont(HGDIOBJ h) { return LookupAs<GdiFont>(h, OBJ_FONT); }
GdiBitmap* LookupBitmap(HGDIOBJ h) { return LookupAs<GdiBitmap>(h, OBJ_BITMAP); }
GdiRegion* LookupRegion(HGDIOBJ h) { return LookupAs<GdiRegion>(h, OBJ_REGION); }

HGDIOBJ AddGdi(GdiObject* object)
{
    LiveObjects().insert(object);
    return object;
}

QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

static bool ResolveFamily(const LOGFONTA& log, char* family, int capacity)
{
    UspFontDesc desc;
    std::memcpy(desc.face, log.lfFaceName, sizeof desc.face - 1);
    desc.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    desc.italic = log.lfItalic;
    desc.pitchAndFamily = log.lfPitchAndFamily;
    desc.charSet = log.lfCharSet;
    return UspResolveFamily(desc, family, capacity);
}

QFont FontFromLogFont(const LOGFONTA& log)
{
    QFont font;
    // The script layer picks the face (fontconfig's choice for the name,
    // weight and slant); naming that family here makes text measured and
    // drawn by these calls and by the script layer come from one face.
    char family[LF_FACESIZE * 4] = {};
    // Three steps: the family the script layer resolved, else the requested name as given, else,
    // for a nameless fixed-pitch request, the system's fixed font. That last one replaces the
    // whole QFont, so the attributes are set only afterwards.
    if (ResolveFamily(log, family, sizeof family))
        font.setFamily(QString::fromUtf8(family));
    else if (log.lfFaceName[0] != '\0')
        font.setFamily(QString::fromLocal8Bit(log.lfFaceName));
    else if ((log.lfPitchAndFamily & 0x3) == FIXED_PITCH)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The low two bits of this byte hold the pitch and the high four the family, hence the masks.
    font.setStyleHint((log.lfPitchAndFamily & 0xF0) == FF_ROMAN    ? QFont::Serif
                      : (log.lfPitchAndFamily & 0xF0) == FF_MODERN ? QFont::TypeWriter
                                                                   : QFont::SansSerif);
    // Negative heights give the character height, positive ones the cell
    // height (character plus internal leading); the display sizes by the
    // character height, so a cell height loses about a fifth.
    font.setPixelSize(UspPixelSize(log.lfHeight));
    // The weight is passed on as a number, so QFont has to use the LOGFONT scale, where 700 is
    // bold; 0 means no preference.
    font.setWeight(log.lfWeight == FW_DONTCARE ? QFont::Normal : static_cast<QFont::Weight>(log.lfWeight));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    // GDI does not kern text by itself, so pairs of characters must not move closer together here
    // either.
    font.setKerning(false);
    return font;
}

HFONT DefaultGuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace afxui

using namespace afxui;

HGDIOBJ GetStockObject(int i)
{
    // One slot per identifier, filled on first use. An identifier MakeStock does not know leaves
    // its slot null, and asking again gives null again.
    static HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
    if (i < 0 || i > DEFAULT_GUI_FONT)
        return nullptr;
    if (stock[i] == nullptr) {
        stock[i] = MakeStock(i);
        // The flag makes DeleteObject report success without freeing, so the cached handle remains
        // valid.
        if (GdiObject* object = LookupGdi(stock[i]))
            object->stock = true;
    }
    return stock[i];
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    return static_cast<HPEN>(MakePen((UINT)iStyle, cWidth, color));
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    return plpen != nullptr ? CreatePen((int)plpen->lopnStyle, plpen->lopnWidth.x, plpen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return static_cast<HBRUSH>(MakeBrush(BS_SOLID, color, 0));
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color)
{
    return static_cast<HBRUSH>(MakeBrush(BS_HATCHED, color, (ULONG_PTR)iHatch));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    return plbrush != nullptr ? static_cast<HBRUSH>(MakeBrush(plbrush->lbStyle, plbrush->lbColor, plbrush->lbHatch))
                              : nullptr;
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    GdiBitmap* bitmap = LookupBitmap(hbm);
    if (bitmap == nullptr)
        return nullptr;
    auto* brush = new GdiBrush;
    brush->log = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)};
    // The pixels are copied, so the pattern stays as it is when the bitmap is redrawn or deleted,
    // while the log still records the handle.
    brush->pattern = bitmap->image.copy();
    return static_cast<HBRUSH>(AddGdi(brush));
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (lplf == nullptr)
        return nullptr;
    auto* font = new GdiFont;
    // Both forms are kept: the log for GetObjectA to return unchanged, the QFont so that the face
    // is matched once, at creation.
    font->log = *lplf;
    font->font = FontFromLogFont(*lplf);
    return static_cast<HFONT>(AddGdi(font));
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (lplf == nullptr)
        return nullptr;
    LOGFONTA log{};
    // The two structures agree in layout up to the face name, so everything before it is copied as
    // bytes and only the name is converted.
    std::memcpy(&log, lplf, offsetof(LOGFONTA, lfFaceName));
    const QString face = QString::fromUtf16(lplf->lfFaceName);
    std::strncpy(log.lfFaceName, face.toLocal8Bit().constData(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA log{cHeight,         cWidth,           cEscapement,        cOrientation,
                 cWeight,         (BYTE)bItalic,    (BYTE)bUnderline,   (BYTE)bStrikeOut,
                 (BYTE)iCharSet,  (BYTE)iOutPrecision, (BYTE)iClipPrecision, (BYTE)iQuality,
                 (BYTE)iPitchAndFamily, {}};
    // A null face name leaves the zeroed array, an empty name, and the face is then chosen by the
    // other fields.
    if (pszFaceName != nullptr)
        std::strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT /*nPlanes*/, UINT nBitCount, const void* lpBits)
{
    if (nWidth <= 0 || nHeight <= 0)
        return nullptr;
    auto* bitmap = new GdiBitmap;
    bitmap->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    // Monochrome bitmaps also store 32 bits a pixel; the flag records the depth that GetObjectA
    // reports and CreateCompatibleBitmap passes on.
    bitmap->monochrome = nBitCount == 1;
    bitmap->image.fill(bitmap->monochrome ? Qt::black : Qt::black);
    if (lpBits != nullptr && nBitCount == 1) {
        // Rows of bits, each padded to a WORD, 1 is white.
        const BYTE* bits = static_cast<const BYTE*>(lpBits);
        // A width of 17 needs three bytes and is padded to four: (17 + 15) / 16 gives 2 words.
        const int stride = ((nWidth + 15) / 16) * 2;
        for (int y = 0; y < nHeight; y++) {
            for (int x = 0; x < nWidth; x++) {
                // The leftmost pixel is the high bit: x = 10 reads byte 1 and shifts it right by
                // 5.
                const bool white = (bits[y * stride + x / 8] >> (7 - x % 8)) & 1;
                bitmap->image.setPixel(x, y, white ? 0xFFFFFFFF : 0xFF000000);
            }
        }
    } else if (lpBits != nullptr && nBitCount == 32) {
        // One block suffices because rows of four-byte pixels carry no padding; the caller must
        // supply width times height times 4 bytes.
        std::memcpy(bitmap->image.bits(), lpBits, (size_t)nWidth * (size_t)nHeight * 4);
    }
    return static_cast<HBITMAP>(AddGdi(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    HDC__* dc = LookupDC(hdc);
    // A memory context's own bitmap is monochrome until another is selected.
    const bool mono = dc != nullptr && dc->kind == HDC__::MemoryDC && LookupBitmap(dc->state.bitmap) != nullptr &&
                      LookupBitmap(dc->state.bitmap)->monochrome;
    HBITMAP bitmap = CreateBitmap(cx, cy, 1, mono ? 1 : 32, nullptr);
    if (GdiBitmap* object = LookupBitmap(bitmap))
        object->image.fill(mono ? Qt::black : Qt::black);
    return bitmap;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    HDC__* dc = LookupDC(hdc);
    GdiObject* object = LookupGdi(h);
    if (dc == nullptr || object == nullptr)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->type) {
    case OBJ_PEN:
        previous = dc->state.pen;
        dc->state.pen = h;
        break;
    case OBJ_BRUSH:
        previous = dc->state.brush;
        dc->state.brush = h;
        break;
    case OBJ_FONT:
        previous = dc->state.font;
        dc->state.font = h;
        break;
    case OBJ_BITMAP: {
        if (dc->kind != HDC__::MemoryDC)
            return nullptr;
        GdiBitmap* bitmap = static_cast<GdiBitmap*>(object);
        // A bitmap belongs to at most one context at a time; the same context may select it again.
        if (bitmap->selectedInto != nullptr && bitmap->selectedInto != hdc)
            return nullptr;
        previous = dc->state.bitmap;
        // The old bitmap is released before the new one is marked. When both are the same, the
        // other order would leave it unmarked while selected, and DeleteObject would free it.
        if (GdiBitmap* old = LookupBitmap(previous))
            old->selectedInto = nullptr;
        bitmap->selectedInto = hdc;
        dc->state.bitmap = h;
        break;
    }
    case OBJ_REGION:
        // The region is copied into the clip rather than held, so there is no previous handle and
        // the caller may delete it at once.
        SelectClipRgn(hdc, static_cast<HRGN>(h));
        return reinterpret_cast<HGDIOBJ>((ULONG_PTR)SIMPLEREGION);
    default:
        return nullptr;
    }
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    HDC__* dc = LookupDC(hdc);
    if (dc == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ ho)
{
    GdiObject* object = LookupGdi(ho);
    if (object == nullptr)
        return FALSE;
    if (object->stock)
        return TRUE;
    // An object still selected into a context stays, as the system does.
    if (object->type == OBJ_BITMAP && static_cast<GdiBitmap*>(object)->selectedInto != nullptr)
        return FALSE;
    // Removed from the set first, so that from here on the handle fails the lookups; the virtual
    // destructor then frees the derived object's own data.
    LiveObjects().erase(object);
    ForgetTempWrapper(ho);
    delete object;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ h)
{
    if (LookupDC(static_cast<HDC>(h)) != nullptr)
        return static_cast<HDC>(h)->kind == HDC__::MemoryDC ? OBJ_MEMDC : OBJ_DC;
    GdiObject* object = LookupGdi(h);
    return object != nullptr ? object->type : 0;
}

int GetObjectA(HANDLE h, int c, LPVOID pv)
{
    GdiObject* object = LookupGdi(h);
    if (object == nullptr)
        return 0;
    // Without a buffer the answer is the size needed. With one it is the number of bytes copied,
    // cut to the caller's room: 16 bytes of data with c = 8 give 8.
    auto copy = [&](const void* data, int size) {
        if (pv == nullptr)
            return size;
        const int n = c < size ? c : size;
        std::memcpy(pv, data, (size_t)n);
        return n;
    };
    switch (object->type) {
    case OBJ_PEN: return copy(&static_cast<GdiPen*>(object)->log, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<GdiBrush*>(object)->log, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<GdiFont*>(object)->log, sizeof(LOGFONTA));
    case OBJ_BITMAP: {
        const GdiBitmap* bitmap = static_cast<GdiBitmap*>(object);
        // The row size follows the reported depth, not the image in memory: a width of 20 gives 4
        // bytes in monochrome and 80 otherwise. The pixel pointer stays null.
        BITMAP info{0,
                    bitmap->image.width(),
                    bitmap->image.height(),
                    bitmap->monochrome ? ((bitmap->image.width() + 15) / 16) * 2 : bitmap->image.width() * 4,
                    1,
                    (WORD)(bitmap->monochrome ? 1 : 32),
                    nullptr};
        return copy(&info, sizeof(BITMAP));
    }
    default: return 0;
    }
}
