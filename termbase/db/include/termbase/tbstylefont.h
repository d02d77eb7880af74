// The stored side of a font style: a font description with a colour and
// its one-line text form, the style string kept in GDUserLanguageFields.
// Fonts made from it for drawing belong to the display side.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

// The fourteen members of a font description.
struct CStyleLogFont {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32]; // at most 31 characters
};

class CStyleFont {
public:
    // Height -12, weight 400, pitch and family 0x22, "Arial", colour 0.
    CStyleFont();

    // "%i,...,%i,face,colour": the 13 numbers, the face name and the colour.
    CString ToString() const;
    // Reads a style string (and ignores a ":charset" key suffix); an empty
    // string changes nothing.
    void FromString(const CString& style);

    LONG SetHeight(LONG height);
    BYTE SetCharSet(BYTE charset);
    void SetFaceName(const char* face);
    // Weight 700 or 400; whether the old weight was 500 or more.
    BOOL SetBold(BOOL bold);
    BYTE SetItalic(BOOL italic);
    COLORREF SetColor(COLORREF color);
    COLORREF GetColor() const { return m_Color; }
    const CStyleLogFont* GetLogFont() const { return &m_LogFont; }

private:
    CStyleLogFont m_LogFont;
    COLORREF m_Color;
};

// The key under which a style is cached: the string and ":charset".
CString StyleKey(const CString& style, int charset);
