// Style strings of fonts.
#include "termbase/tbstylefont.h"

#include <cstdlib>
#include <cstring>

CStyleFont::CStyleFont() : m_LogFont{}, m_Color(0)
{
    m_LogFont.lfHeight = -12;
    m_LogFont.lfWeight = 400;
    m_LogFont.lfPitchAndFamily = 0x22;
    SetFaceName("Arial");
}

// Writes thirteen numbers, the face name and the colour, separated by commas. A newly constructed
// font gives "-12,0,0,0,400,0,0,0,0,0,0,0,34,Arial,0". FromString relies on this order.
CString CStyleFont::ToString() const
{
    const CStyleLogFont& lf = m_LogFont;
    CString style;
    style.Format("%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%s", static_cast<int>(lf.lfHeight),
                 static_cast<int>(lf.lfWidth), static_cast<int>(lf.lfEscapement), static_cast<int>(lf.lfOrientation),
                 static_cast<int>(lf.lfWeight), lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                 lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily, lf.lfFaceName);
    CString color;
    color.Format(",%u", static_cast<unsigned>(m_Color));
    return style + color;
}

// An empty string leaves the font as it is. Any other string replaces every value, and a missing
// number becomes 0.
void CStyleFont::FromString(const CString& style)
{
    if (style.IsEmpty())
        return;
    CString rest = style;
    CString tokens[14];
    // Takes the fourteen parts before the colour; what follows the last comma found stays in rest
    // and is read as the colour. So "-12,5" gives height -12, colour 5 and zeros or an empty face
    // for the others.
    for (CString& token : tokens) {
        const int comma = rest.Find(',');
        if (comma < 0)
            continue; // no comma left: an empty token, the rest stays
        token = rest.Left(comma);
        rest = rest.Mid(comma + 1);
    }
    CStyleLogFont& lf = m_LogFont;
    LONG* longs[] = {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation, &lf.lfWeight};
    for (int i = 0; i < 5; ++i)
        *longs[i] = std::atol(tokens[i]);
    BYTE* bytes[] = {&lf.lfItalic,       &lf.lfUnderline,     &lf.lfStrikeOut, &lf.lfCharSet,
                     &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *bytes[i] = static_cast<BYTE>(std::atoi(tokens[5 + i]));
    // Tokens 0 to 4 are the LONG values and 5 to 12 the BYTE values, which leaves 13 for the face.
    SetFaceName(tokens[13]);
    m_Color = static_cast<COLORREF>(std::atol(rest));
}

LONG CStyleFont::SetHeight(LONG height)
{
    const LONG old = m_LogFont.lfHeight;
    m_LogFont.lfHeight = height;
    return old;
}

BYTE CStyleFont::SetCharSet(BYTE charset)
{
    const BYTE old = m_LogFont.lfCharSet;
    m_LogFont.lfCharSet = charset;
    return old;
}

// Clears the whole buffer and copies at most its size less one, so a long name is cut and the text
// still ends in a zero. Null counts as an empty name.
void CStyleFont::SetFaceName(const char* face)
{
    std::memset(m_LogFont.lfFaceName, 0, sizeof m_LogFont.lfFaceName);
    std::strncpy(m_LogFont.lfFaceName, face != nullptr ? face : "", sizeof m_LogFont.lfFaceName - 1);
}

// Returns whether the font was bold before, counting weights from 500 up. A weight of 600 is
// reported as bold, and the call then replaces it with 700 or 400.
BOOL CStyleFont::SetBold(BOOL bold)
{
    const BOOL old = m_LogFont.lfWeight >= 500;
    m_LogFont.lfWeight = bold ? 700 : 400;
    return old;
}

BYTE CStyleFont::SetItalic(BOOL italic)
{
    const BYTE old = m_LogFont.lfItalic;
    m_LogFont.lfItalic = italic ? 1 : 0;
    return old;
}

COLORREF CStyleFont::SetColor(COLORREF color)
{
    const COLORREF old = m_Color;
    m_Color = color;
    return old;
}

CString StyleKey(const CString& style, int charset)
{
    CString key;
    key.Format("%s:%d", static_cast<LPCSTR>(style), charset);
    return key;
}
