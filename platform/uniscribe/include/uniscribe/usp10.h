// The script layer: itemising, breaking, shaping, placing, ordering and
// drawing of text in any script, with the calls and records the segment
// views are written against. Script numbers (eScript) index the table of
// ScriptGetProperties; 0 is the undefined script (shaped glyph by glyph).
// A SCRIPT_CACHE holds one font; it is filled from the font selected into
// the device context on first use and freed with ScriptFreeCache.
#pragma once

#include "afx/windef.h"

#define SCRIPT_UNDEFINED 0

// Both codes have the top bit set, so they test as failures like any other error HRESULT.
// E_PENDING is also what ScriptShape answers while no device calls are installed.
#define USP_E_SCRIPT_NOT_IN_FONT ((HRESULT)0x80040200L)
#define E_PENDING ((HRESULT)0x8000000AL)

// Opaque to callers. The calls take the address of a SCRIPT_CACHE, so they can fill it in place on
// first use. Keep one for each font, because the glyphs and widths it serves belong to that font
// alone.
typedef void* SCRIPT_CACHE;
typedef void* SCRIPT_STRING_ANALYSIS;

// Sixteen bits of language, nine flags and seven reserved bits fill exactly one 32-bit word. A new
// flag has to come out of fReserved.
typedef struct tag_SCRIPT_CONTROL {
    DWORD uDefaultLanguage : 16;
    DWORD fContextDigits : 1;
    DWORD fInvertPreBoundDir : 1;
    DWORD fInvertPostBoundDir : 1;
    DWORD fLinkStringBefore : 1;
    DWORD fLinkStringAfter : 1;
    DWORD fNeutralOverride : 1;
    DWORD fNumericOverride : 1;
    DWORD fLegacyBidiClass : 1;
    DWORD fMergeNeutralItems : 1;
    DWORD fReserved : 7;
} SCRIPT_CONTROL;

typedef struct tag_SCRIPT_STATE {
    // Five bits hold levels 0 to 31. As in the Unicode bidirectional algorithm, an even level runs
    // left to right and an odd one right to left.
    WORD uBidiLevel : 5;
    WORD fOverrideDirection : 1;
    WORD fInhibitSymSwap : 1;
    WORD fCharShape : 1;
    WORD fDigitSubstitute : 1;
    WORD fInhibitLigate : 1;
    WORD fDisplayZWG : 1;
    WORD fArabicNumContext : 1;
    WORD fGcpClusters : 1;
    WORD fReserved : 1;
    WORD fEngineReserved : 2;
} SCRIPT_STATE;

// Four bytes: runs are compared as a whole word when a layout is reused.
typedef struct tag_SCRIPT_ANALYSIS {
    // Ten bits limit script numbers to 0 to 1023. With the six flags after it this fills the first
    // 16 bits, and the state s fills the other 16.
    WORD eScript : 10;
    WORD fRTL : 1;
    WORD fLayoutRTL : 1;
    WORD fLinkBefore : 1;
    WORD fLinkAfter : 1;
    WORD fLogicalOrder : 1;
    WORD fNoGlyphIndex : 1;
    SCRIPT_STATE s;
} SCRIPT_ANALYSIS;
// Comparing runs as one word works only while no padding or extra field is added. A wider record
// would leave part of itself out of the comparison.
static_assert(sizeof(SCRIPT_ANALYSIS) == 4, "an analysis is one 32-bit word");

// An item records only where it starts. Its length is the next item's iCharPos less its own, so
// items starting at 0 and 5 give a first run of 5 characters.
typedef struct tag_SCRIPT_ITEM {
    int iCharPos;
    SCRIPT_ANALYSIS a;
} SCRIPT_ITEM;

typedef struct tag_SCRIPT_LOGATTR {
    // Set on the character after the opportunity: the line may break before it. For "ab cd"
    // ScriptBreak sets it at index 3, the "c". Index 0 does not get it.
    BYTE fSoftBreak : 1;
    BYTE fWhiteSpace : 1;
    // Set where a user-perceived character begins. A combining mark that follows its base letter
    // has it clear, so a caret should not stop there.
    BYTE fCharStop : 1;
    BYTE fWordStop : 1;
    BYTE fInvalid : 1;
    BYTE fReserved : 3;
} SCRIPT_LOGATTR;
// ScriptBreak writes one element for each character, so its output array needs at least cChars of
// them.
static_assert(sizeof(SCRIPT_LOGATTR) == 1, "one byte a character");

typedef struct tag_SCRIPT_VISATTR {
    WORD uJustification : 4;
    WORD fClusterStart : 1;
    WORD fDiacritic : 1;
    WORD fZeroWidth : 1;
    WORD fReserved : 1;
    WORD fShapeReserved : 8;
} SCRIPT_VISATTR;

// Two LONGs, du then dv, the same layout as the pairs that UspGlyphRun takes as offsets.
typedef struct tagGOFFSET {
    LONG du;
    LONG dv;
} GOFFSET;

// The advance is abcA + abcB + abcC. The outer two are signed because ink may overhang the cell:
// -1, 9 and 1 make an advance of 9 with one pixel sticking out on the left.
typedef struct _ABC {
    int abcA;
    UINT abcB;
    int abcC;
} ABC;

typedef struct {
    int cBytes;
    WORD wgBlank;
    WORD wgDefault;
    WORD wgInvalid;
    WORD wgKashida;
    int iKashidaWidth;
} SCRIPT_FONTPROPERTIES;

// The fields need 37 bits, so they spill over one DWORD: the first 32 end with fInvalidGlyph, and
// fInvalidLogAttr opens a second.
typedef struct {
    DWORD langid : 16;
    DWORD fNumeric : 1;
    DWORD fComplex : 1;
    DWORD fNeedsWordBreaking : 1;
    DWORD fNeedsCaretInfo : 1;
    DWORD bCharSet : 8;
    DWORD fControl : 1;
    DWORD fPrivateUseArea : 1;
    DWORD fNeedsCharacterJustify : 1;
    DWORD fInvalidGlyph : 1;
    DWORD fInvalidLogAttr : 1;
    DWORD fCDM : 1;
    DWORD fAmbiguousCharSet : 1;
    DWORD fClusterSizeVaries : 1;
    DWORD fRejectInvalid : 1;
} SCRIPT_PROPERTIES;

// ScriptTextOut options (ETO_ values of the display layer).
#ifndef ETO_CLIPPED
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#endif

// ScriptStringAnalyse flags.
#define SSA_PASSWORD 0x00000001
// Each flag is a bit of its own, so flags are combined with a bitwise or in dwFlags.
#define SSA_TAB 0x00000002
#define SSA_CLIP 0x00000004
#define SSA_FIT 0x00000008
#define SSA_DZWG 0x00000010
#define SSA_FALLBACK 0x00000020
#define SSA_BREAK 0x00000040
#define SSA_GLYPHS 0x00000080
#define SSA_RTL 0x00000100
#define SSA_GCP 0x00000200
#define SSA_HOTKEY 0x00000400
#define SSA_METAFILE 0x00000800
#define SSA_LINK 0x00001000

HRESULT ScriptGetProperties(const SCRIPT_PROPERTIES*** ppSp, int* piNumScripts);
HRESULT ScriptItemize(const WCHAR* pwcInChars, int cInChars, int cMaxItems, const SCRIPT_CONTROL* psControl,
                      const SCRIPT_STATE* psState, SCRIPT_ITEM* pItems, int* pcItems);
// Returns E_INVALIDARG for an empty run or a null pointer, psa included. Every element of psla is
// cleared before its flags are set, so the caller need not initialise the array.
HRESULT ScriptBreak(const WCHAR* pwcChars, int cChars, const SCRIPT_ANALYSIS* psa, SCRIPT_LOGATTR* psla);
// pwLogClust has one entry for each character, while pwOutGlyphs and psva have one for each glyph.
// The two counts can differ, since ligatures merge characters and marks or split letters add
// glyphs.
HRESULT ScriptShape(HDC hdc, SCRIPT_CACHE* psc, const WCHAR* pwcChars, int cChars, int cMaxGlyphs,
                    SCRIPT_ANALYSIS* psa, WORD* pwOutGlyphs, WORD* pwLogClust, SCRIPT_VISATTR* psva,
                    int* pcGlyphs);
HRESULT ScriptPlace(HDC hdc, SCRIPT_CACHE* psc, const WORD* pwGlyphs, int cGlyphs, const SCRIPT_VISATTR* psva,
                    SCRIPT_ANALYSIS* psa, int* piAdvance, GOFFSET* pGoffset, ABC* pABC);
HRESULT ScriptGetFontProperties(HDC hdc, SCRIPT_CACHE* psc, SCRIPT_FONTPROPERTIES* sfp);
HRESULT ScriptGetLogicalWidths(const SCRIPT_ANALYSIS* psa, int cChars, int cGlyphs, const int* piGlyphWidth,
                               const WORD* pwLogClust, const SCRIPT_VISATTR* psva, int* piDx);
// Works on whole runs, given one embedding level for each. Levels 0, 1, 1, 0 swap the middle two,
// so the visual order is runs 0, 2, 1, 3.
HRESULT ScriptLayout(int cRuns, const BYTE* pbLevel, int* piVisualToLogical, int* piLogicalToVisual);
HRESULT ScriptCPtoX(int iCP, BOOL fTrailing, int cChars, int cGlyphs, const WORD* pwLogClust,
                    const SCRIPT_VISATTR* psva, const int* piAdvance, const SCRIPT_ANALYSIS* psa, int* piX);
HRESULT ScriptXtoCP(int iX, int cChars, int cGlyphs, const WORD* pwLogClust, const SCRIPT_VISATTR* psva,
                    const int* piAdvance, const SCRIPT_ANALYSIS* psa, int* piCP, int* piTrailing);
HRESULT ScriptTextOut(HDC hdc, SCRIPT_CACHE* psc, int x, int y, UINT fuOptions, const RECT* lprc,
                      const SCRIPT_ANALYSIS* psa, const WCHAR* pwcReserved, int iReserved, const WORD* pwGlyphs,
                      int cGlyphs, const int* piAdvance, const int* piJustify, const GOFFSET* pGoffset);
HRESULT ScriptFreeCache(SCRIPT_CACHE* psc);

// Whole strings: analysed, broken at a width, measured and drawn at once.
HRESULT ScriptStringAnalyse(HDC hdc, const void* pString, int cString, int cGlyphs, int iCharset, DWORD dwFlags,
                            int iReqWidth, SCRIPT_CONTROL* psControl, SCRIPT_STATE* psState, const int* piDx,
                            const void* pTabdef, const BYTE* pbInClass, SCRIPT_STRING_ANALYSIS* pssa);
HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS* pssa);
HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS ssa, int icp, BOOL fTrailing, int* pX);
HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS ssa, int iX, int* piCh, int* piTrailing);
HRESULT ScriptStringGetLogicalWidths(SCRIPT_STRING_ANALYSIS ssa, int* piDx);
HRESULT ScriptStringOut(SCRIPT_STRING_ANALYSIS ssa, int iX, int iY, UINT uOptions, const RECT* prc, int iMinSel,
                        int iMaxSel, BOOL fDisable);
// This and the size below point into the analysis, so use them before ScriptStringFree and do not
// free them.
const int* ScriptString_pcOutChars(SCRIPT_STRING_ANALYSIS ssa);
const SIZE* ScriptString_pSize(SCRIPT_STRING_ANALYSIS ssa);
