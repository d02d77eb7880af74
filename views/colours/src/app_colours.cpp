// The application colour table, its settings and its palette.
#include "views/appcolours.h"

#include "textcore/cmnsettings.h"
#include "views/extframe.h"

#include <vector>

namespace {

// Palette-relative, as every colour of the table is kept.
constexpr COLORREF Pal(BYTE r, BYTE g, BYTE b)
{
    // The top byte 2 marks a palette-relative colour, and red is the lowest byte: Pal(0, 128, 192)
    // is 0x02C08000.
    return 0x02000000 | RGB(r, g, b);
}

// The position is the item number, which is also part of the name in the settings. Inserting an
// entry in the middle would give stored colours to other items.
constexpr COLORREF kDefaults[CAppColours::kCount] = {
    Pal(0, 0, 0),       Pal(255, 255, 255), Pal(255, 0, 0),     Pal(0, 128, 192),   Pal(132, 132, 132),
    Pal(220, 0, 0),     Pal(180, 0, 0),     Pal(79, 79, 79),    Pal(0, 192, 192),   Pal(255, 255, 255),
    Pal(191, 255, 255), Pal(255, 191, 255), Pal(191, 191, 255), Pal(255, 255, 191), Pal(191, 255, 191),
    Pal(255, 191, 191), Pal(0, 192, 0),     Pal(192, 192, 0),   Pal(0, 192, 0),     Pal(255, 0, 0),
    Pal(0, 0, 0),       Pal(64, 0, 0),      Pal(0, 64, 0),      Pal(64, 64, 0),     Pal(0, 0, 64),
    Pal(64, 0, 64),     Pal(0, 64, 64),     Pal(192, 192, 0),   Pal(0, 192, 0),     Pal(128, 128, 192),
    Pal(183, 119, 225), Pal(0, 0, 0),       Pal(255, 0, 0),
};

// Items 0 to 2 are fixed; the others come from the settings.
constexpr int kFirstStored = 3;

// NULL while there is no main window or when no frame from it upwards owns a palette; the callers
// below check for that.
CExtPaletteOwner* MainFrame()
{
    return ExtFrameOf(AfxGetMainWnd());
}

} // namespace

// Here rather than with the frame base, so that the segment views' painting
// reaches the colour table without bringing in the frame and its document.
CExtPaletteOwner* ExtFrameOf(CWnd* pWnd)
{
    // Starts with the window itself, then climbs from frame to frame. The dynamic_cast finds the
    // owner interface on whichever frame class implements it.
    for (CWnd* pFrame = pWnd; pFrame != NULL; pFrame = pFrame->GetParentFrame()) {
        if (auto* pOwner = dynamic_cast<CExtPaletteOwner*>(pFrame))
            return pOwner;
    }
    return NULL;
}

// Fills the table without touching the settings, so it has usable colours before GetPaletteColours
// is called.
CAppColours::CAppColours()
{
    for (int i = 0; i < kCount; i++)
        m_aColours[i] = kDefaults[i];
}

COLORREF CAppColours::DefaultColour(int nItem)
{
    // An item outside the table gives 0, plain black without the palette mark.
    return nItem >= 0 && nItem < kCount ? kDefaults[nItem] : 0;
}

COLORREF CAppColours::GetRegColour(int nItem, COLORREF crDefault)
{
    CString name;
    // Two digits at least, so item 7 is ColourValue07. WriteRegColour must build the same name, or
    // stored colours won't be found again.
    name.Format("ColourValue%02d", nItem);
    return (COLORREF)GetCmnSettingsInt(name, (int)crDefault);
}

void CAppColours::WriteRegColour(int nItem, COLORREF cr)
{
    CString name;
    name.Format("ColourValue%02d", nItem);
    WriteCmnSettingsInt(name, (int)cr);
}

// Replaces the whole table, so changes that weren't written before are lost. The fixed items
// return to their defaults.
void CAppColours::GetPaletteColours()
{
    for (int i = 0; i < kCount; i++)
        m_aColours[i] = i < kFirstStored ? kDefaults[i] : GetRegColour(i, kDefaults[i]);
}

// Writes each item from kFirstStored on, changed or not, including those that the dialog doesn't
// offer.
void CAppColours::WritePaletteColours()
{
    for (int i = kFirstStored; i < kCount; i++)
        WriteRegColour(i, m_aColours[i]);
}

// Builds a palette with one entry for each different colour; the 33 defaults share some and give
// 25 entries. The palette passed in must not hold a GDI object yet, since CreatePalette attaches a
// new one.
void CAppColours::LoadPalette(CPalette* pPalette)
{
    std::vector<COLORREF> distinct;
    for (COLORREF colour : m_aColours) {
        bool seen = false;
        // Compares the whole value, top byte included.
        for (COLORREF known : distinct)
            seen = seen || known == colour;
        if (!seen)
            distinct.push_back(colour);
    }
    // LOGPALETTE ends in an array that already has one entry, so the block has room for one more
    // than needed and is large enough for the header in any case.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + distinct.size() * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = (WORD)distinct.size();
    for (size_t i = 0; i < distinct.size(); i++)
        logPalette->palPalEntry[i] =
            PALETTEENTRY{GetRValue(distinct[i]), GetGValue(distinct[i]), GetBValue(distinct[i]), 0};
    pPalette->CreatePalette(logPalette);
}

// Points to the frame's own table, not a copy: a change made through it is seen by the next
// painting. NULL without a main frame.
CAppColours* GetAppColours()
{
    CExtPaletteOwner* pFrame = MainFrame();
    return pFrame != NULL ? &pFrame->AppColours() : NULL;
}

CPalette* GetAppPalette()
{
    CExtPaletteOwner* pFrame = MainFrame();
    return pFrame != NULL ? pFrame->GetAppPalette() : NULL;
}

// Passes the request to the main frame; without one nothing happens.
void SetAppPalette()
{
    if (CExtPaletteOwner* pFrame = MainFrame())
        pFrame->SetAppPalette();
}
