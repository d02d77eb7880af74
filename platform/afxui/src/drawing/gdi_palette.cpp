// Palettes: kept entries; the display needs none to show colours.
#include "dc_record.h"
#include "gdi_objects.h"

#include "afxui/wingdi.h"

#include <algorithm>

namespace afxui {

// Keeps palettes as plain lists of entries under ordinary object handles, so they share the
// registry used by pens and brushes. Selecting one only swaps the handle in the context's state,
// and realizing reports that nothing changed. Entries are copied in at creation and copied out on
// request.
GdiPalette* LookupPalette(HGDIOBJ h)
{
    GdiObject* object = LookupGdi(h);
    return object != nullptr && object->type == OBJ_PAL ? static_cast<GdiPalette*>(object) : nullptr;
}

} // namespace afxui

HPALETTE CreatePalette(const LOGPALETTE* plpal)
{
    if (plpal == nullptr || plpal->palVersion != 0x300)
        return nullptr;
    auto* palette = new GdiPalette;
    // LOGPALETTE declares a single trailing entry; the caller has to supply palNumEntries of them
    // in memory.
    palette->entries.assign(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(afxui::AddGdi(palette));
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    GdiPalette* palette = afxui::LookupPalette(hpal);
    if (palette == nullptr)
        return 0;
    const UINT count = (UINT)palette->entries.size();
    if (pPalEntries == nullptr)
        return count;
    if (iStart >= count)
        return 0;
    // Starting at 250 of 256 and asking for 16 copies 6. The check above keeps the subtraction
    // from wrapping below zero.
    const UINT copied = std::min(cEntries, count - iStart);
    std::copy_n(palette->entries.begin() + iStart, copied, pPalEntries);
    return copied;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    HDC__* dc = afxui::LookupDC(hdc);
    // Null is accepted and leaves no palette selected; another handle has to name a live palette.
    if (dc == nullptr || (hPal != nullptr && afxui::LookupPalette(hPal) == nullptr))
        return nullptr;
    HGDIOBJ previous = dc->state.palette;
    dc->state.palette = hPal;
    return static_cast<HPALETTE>(previous);
}

UINT RealizePalette(HDC hdc)
{
    // Every colour shows as it is: no entry had to change.
    return afxui::LookupDC(hdc) != nullptr ? 0 : (UINT)-1;
}
