// Character sets, their code pages, and the characters of the selected font.
#include "afxui/glyphs.h"
#include "afxui/wingdi.h"

#include "uniscribe/usplink.h"
#include "uniscribe/uspdevice.h"

#include <vector>

namespace {

// Answers two questions about characters: which code page and signature bit belong to a character
// set, and which Unicode ranges the selected font covers. The first is a search of a fixed table
// by either number; the second asks the script layer about the font selected in the context. Both
// report failure through their return value, FALSE or 0.
struct CharsetCodePage {
    UINT charset;
    UINT codePage;
    int signatureBit; // the code page's bit in a font signature's fsCsb[0]
};

const CharsetCodePage kCharsets[] = {
    {ANSI_CHARSET, 1252, 0},
    {EASTEUROPE_CHARSET, 1250, 1},
    {RUSSIAN_CHARSET, 1251, 2},
    {GREEK_CHARSET, 1253, 3},
    {TURKISH_CHARSET, 1254, 4},
    {HEBREW_CHARSET, 1255, 5},
    {ARABIC_CHARSET, 1256, 6},
    {BALTIC_CHARSET, 1257, 7},
    {VIETNAMESE_CHARSET, 1258, 8},
    {THAI_CHARSET, 874, 16},
    {SHIFTJIS_CHARSET, 932, 17},
    {GB2312_CHARSET, 936, 18},
    {HANGEUL_CHARSET, 949, 19},
    {CHINESEBIG5_CHARSET, 950, 20},
    {JOHAB_CHARSET, 1361, 21},
};

} // namespace

BOOL TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags)
{
    if (lpCs == nullptr || (dwFlags != TCI_SRCCODEPAGE && dwFlags != TCI_SRCCHARSET))
        return FALSE;
    // The number itself travels in the pointer.
    const UINT source = (UINT) reinterpret_cast<UINT_PTR>(lpSrc);
    for (const CharsetCodePage& entry : kCharsets) {
        if ((dwFlags == TCI_SRCCODEPAGE ? entry.codePage : entry.charset) != source)
            continue;
        *lpCs = CHARSETINFO{};
        lpCs->ciCharset = entry.charset;
        lpCs->ciACP = entry.codePage;
        // Only this one bit is set and the rest of the signature stays zero: bit 17 for code page
        // 932 gives 0x20000.
        lpCs->fs.fsCsb[0] = 1u << entry.signatureBit;
        return TRUE;
    }
    return FALSE;
}

DWORD GetFontUnicodeRanges(HDC hdc, LPGLYPHSET lpgs)
{
    UspFontDesc desc;
    if (!AfxGetFontDescOfDC(hdc, &desc))
        return 0;
    const int count = UspFaceRanges(desc, nullptr, nullptr, 0);
    // GLYPHSET already holds one WCRANGE, so five ranges add four, and zero ranges add none rather
    // than minus one.
    const DWORD size = (DWORD)(sizeof(GLYPHSET) + (count > 1 ? count - 1 : 0) * sizeof(WCRANGE));
    // A null buffer asks for the size alone; the caller allocates that much and calls again.
    if (lpgs == nullptr)
        return size;
    std::vector<WCHAR> firsts((size_t)count);
    std::vector<WORD> counts((size_t)count);
    UspFaceRanges(desc, firsts.data(), counts.data(), count);
    lpgs->cbThis = size;
    lpgs->flAccel = 0;
    lpgs->cGlyphsSupported = 0;
    lpgs->cRanges = (DWORD)count;
    for (int i = 0; i < count; i++) {
        lpgs->ranges[i] = WCRANGE{firsts[(size_t)i], counts[(size_t)i]};
        lpgs->cGlyphsSupported += counts[(size_t)i];
    }
    return size;
}
