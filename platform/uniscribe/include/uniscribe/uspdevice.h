// What the script layer asks of the display: the font a device context has
// selected, and drawing a run of glyphs at given advances. The display
// layer installs these calls once; without them a device context has no
// font (ScriptShape answers E_PENDING) and nothing is drawn.
// Fonts are resolved here, once, for both layers: the display's own text
// calls name the face this layer shapes with, so measured and painted text
// agree.
#pragma once

#include "afx/windef.h"

// A font as a device context describes it (the LOGFONT fields that choose
// a face and a size).
struct UspFontDesc {
    char face[32] = {};  // family, or a generic name ("sans-serif", "serif", "monospace"); empty = by pitch
    LONG height = 0;     // negative: character height; positive: cell height; 0: the default size
    LONG weight = 400;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE pitchAndFamily = 0;
    // DEFAULT_CHARSET (1): the face as named; another character set: a
    // face with that set's letters when the named one lacks them.
    BYTE charSet = 1;
};

// One run of glyphs in one face, in visual order, left to right.
struct UspGlyphRun {
    const char* fontFile;
    int faceIndex;
    const char* family; // the face's family, as the display names it
    int weight;
    bool italic;
    int pixelSize;
    int ascent;   // pixels above the baseline of the line cell
    int descent;  // pixels below it
    bool underline;
    bool strikeOut;
    int count;
    const WORD* glyphs;
    const int* advances;
    const LONG* offsets; // du, dv pairs, or null
};

struct UspDevice {
    // The font selected into hdc; FALSE when hdc is no device context.
    BOOL (*fontOf)(HDC hdc, UspFontDesc* desc);
    // Draws at (x, y) with the context's alignment, colours and mode.
    BOOL (*drawGlyphs)(HDC hdc, int x, int y, UINT options, const RECT* clip, const UspGlyphRun* run);
};

void UspSetDevice(const UspDevice* device);

// The pixel size of the em square for a LOGFONT height.
int UspPixelSize(LONG height);
// The family fontconfig picks for the desc (what the display must name to
// draw with the same face); empty when no font is installed at all.
bool UspResolveFamily(const UspFontDesc& desc, char* family, int capacity);
