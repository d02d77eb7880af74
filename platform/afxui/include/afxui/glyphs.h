// Glyph runs on a device context: what the script layer draws with. The
// font a context has selected is described for the script layer, which
// resolves it to the same face as the display's own text calls; a run of
// glyphs of that face is drawn at the advances the script layer placed.
#pragma once

#include "afxui/wingdi.h"

struct UspFontDesc;
struct UspGlyphRun;

// The description of a font, as the script layer resolves it to a face;
// FALSE when hFont is no font.
BOOL AfxGetFontDesc(HFONT hFont, UspFontDesc* desc);
// The same for the font selected into hdc (the default font when none
// is); FALSE when hdc is no device context.
BOOL AfxGetFontDescOfDC(HDC hdc, UspFontDesc* desc);
// Draws the run at (x, y) with the context's text alignment, text and
// background colours and background mode, like ExtTextOutW.
BOOL AfxDrawGlyphRun(HDC hdc, int x, int y, UINT options, const RECT* clip, const UspGlyphRun* run);
