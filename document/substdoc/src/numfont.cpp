// The fonts of the segment-number column.
#include "document/k63substdoc.h"

#include <cstring>

#include "afxui/afxgdi.h"

namespace {

// Makes the bold Courier New fonts for the segment numbers, which differ in height. GetNumFont
// keeps its font in the document and reuses it until told to make it again, while GetCourierFont
// makes a new one for each call. Both set m_nNumRowHeight.
LOGFONT CourierLogFont(LONG height)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = height;
    lf.lfWeight = 700;
    lf.lfCharSet = 1; // DEFAULT_CHARSET
    lf.lfPitchAndFamily = 0x21;
    std::strcpy(lf.lfFaceName, "Courier New");
    return lf;
}

} // namespace

CFont* CK63SubstDoc::GetNumFont(int bRecreate)
{
    if (bRecreate)
        m_pNumFont.reset();
    if (m_pNumFont)
        return m_pNumFont.get();
    // Ends up between -12 and -10: 0 becomes -10, -20 becomes -12 and -11 stays.
    LONG height = m_nNumFontHeight;
    if (height >= 0)
        height = -10;
    else if (height < -12)
        height = -12;
    const LOGFONT lf = CourierLogFont(height);
    m_pNumFont = std::make_unique<CFont>();
    m_pNumFont->CreateFontIndirect(&lf);
    CWindowDC screen(NULL);
    CFont* previous = screen.SelectObject(m_pNumFont.get());
    m_nNumRowHeight = screen.GetTextExtent(CString("W")).cy;
    screen.SelectObject(previous);
    return m_pNumFont.get();
}

CFont* CK63SubstDoc::GetCourierFont()
{
    const LOGFONT lf = CourierLogFont(-12);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&lf);
    m_nNumRowHeight = 18;
    // The caller owns this font and must delete it.
    return font.release();
}
