// CScribeFontSet: the fonts of one style of a view (key 0 = the style's
// variant of the base font; other keys = linked faces by script, a null
// font where no face has the script's letters) and one script cache per font.
#pragma once

#include "afxui/afxwin.h"
#include "uniscribe/usp10.h"

struct IMLangFontLink2;

class CScribeFontSet : public CMapWordToPtr {
public:
    explicit CScribeFontSet(IMLangFontLink2* pFontLink);
    ~CScribeFontSet() override;
    CScribeFontSet(const CScribeFontSet&) = delete;
    CScribeFontSet& operator=(const CScribeFontSet&) = delete;

    HFONT FontOf(WORD key) const;
    // The cache under key, else under key 0, else a new empty one under key 0.
    SCRIPT_CACHE* CacheOf(WORD key);

    CMap<WORD, WORD, SCRIPT_CACHE*, SCRIPT_CACHE*> m_mapCaches;
    IMLangFontLink2* m_pFontLink; // the view's, a reference held (may be null)
};
