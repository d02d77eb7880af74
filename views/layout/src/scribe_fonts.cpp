// The eight style fonts of a view and their script caches.
#include "views/basescribeview.h"

#include "scribe_fontset.h"

#include "mlang/mlang.h"

#include <cstring>

// Picks the GDI font and Uniscribe script cache for a run and makes them on first use. A run's
// flags give a style index, the index leads to a font set, and the run's font key picks the base
// font (key 0) or a linked face in it. SelectFont remembers style, key and context to skip
// repeated selections, so code that changes the context's font directly must reset or update those
// members. CreateLinkFont adds linked faces to the same sets, and ResetFontSettings drops the sets
// together with the layouts shaped from them.
CScribeFontSet::CScribeFontSet(IMLangFontLink2* pFontLink) : m_mapCaches(10), m_pFontLink(pFontLink)
{
    if (m_pFontLink != NULL)
        m_pFontLink->AddRef();
}

CScribeFontSet::~CScribeFontSet()
{
    POSITION pos = GetStartPosition();
    while (pos != NULL) {
        WORD key = 0;
        void* font = NULL;
        GetNextAssoc(pos, key, font);
        if (font != NULL)
            ::DeleteObject(static_cast<HGDIOBJ>(font));
    }
    RemoveAll();
    pos = m_mapCaches.GetStartPosition();
    while (pos != NULL) {
        WORD key = 0;
        SCRIPT_CACHE* cache = NULL;
        m_mapCaches.GetNextAssoc(pos, key, cache);
        // Uniscribe's own data behind the cache goes first, then the SCRIPT_CACHE variable, which
        // came from new.
        if (cache != NULL && *cache != NULL)
            ScriptFreeCache(cache);
        delete cache;
    }
    m_mapCaches.RemoveAll();
    if (m_pFontLink != NULL)
        m_pFontLink->Release();
}

HFONT CScribeFontSet::FontOf(WORD key) const
{
    void* font = NULL;
    return Lookup(key, font) ? static_cast<HFONT>(font) : NULL;
}

SCRIPT_CACHE* CScribeFontSet::CacheOf(WORD key)
{
    SCRIPT_CACHE* cache = NULL;
    // A script remembered without a font has no cache of its own and shares the one under key 0,
    // just as SelectFont falls back to the base font for it. A cache holds data of one font, so
    // the two lookups must agree.
    if (m_mapCaches.Lookup(key, cache) || m_mapCaches.Lookup(0, cache))
        return cache;
    cache = new SCRIPT_CACHE(NULL);
    m_mapCaches.SetAt(0, cache);
    return cache;
}

int CBaseScribeView::StyleIndexOf(const CSItem* pRun)
{
    if (pRun == NULL)
        return 0;
    // The three flags become bits 0 to 2, which SelectFont reads as bold, italic and underline:
    // flags 0x5000 give 2 + 4 = 6, italic and underlined.
    return ((pRun->m_dwFlags & 0x400) ? 1 : 0) + ((pRun->m_dwFlags & 0x1000) ? 2 : 0) +
           ((pRun->m_dwFlags & 0x4000) ? 4 : 0);
}

CScribeFontSet* CBaseScribeView::FontSetOf(int nStyle)
{
    if (m_apFontSets[nStyle] == NULL)
        m_apFontSets[nStyle] = new CScribeFontSet(m_pFontLink);
    return m_apFontSets[nStyle];
}

void CBaseScribeView::SelectFont(CDC* pDC, CSItem* pRun)
{
    if (pRun != NULL && pRun->m_bKind != RUN_TEXT)
        return;
    const int style = StyleIndexOf(pRun);
    CScribeFontSet* set = FontSetOf(style);
    if (set->FontOf(0) == NULL) {
        LOGFONTA lf = GetLogFont();
        lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & 2) ? 1 : 0;
        lf.lfUnderline = (style & 4) ? 1 : 0;
        set->SetAt(0, ::CreateFontIndirectA(&lf));
        // The remembered selection may name a font deleted by ResetFontSettings, so a new base
        // font forces a real selection below.
        m_nSelStyle = m_nSelLink = -1;
    }
    const WORD key = pRun != NULL ? pRun->m_wFontKey : 0;
    if (style != m_nSelStyle || (pRun != NULL && key != m_nSelLink) || pDC != m_pSelDC) {
        HFONT font = NULL;
        if (pRun != NULL && set->FontOf(key) != NULL) {
            font = set->FontOf(key);
            m_nSelLink = key;
        } else {
            font = set->FontOf(0);
            m_nSelLink = 0;
        }
        // A failed font leaves the context's font as it was.
        if (font != NULL) {
            HGDIOBJ previous = ::SelectObject(pDC->GetSafeHdc(), font);
            // Only the first font replaced is kept, since later ones are the view's own;
            // RestoreDrawingObjects puts it back.
            if (m_hOrigFont == NULL)
                m_hOrigFont = previous;
        }
        m_nSelStyle = style;
        m_pSelDC = pDC;
    }
}

SCRIPT_CACHE* CBaseScribeView::GetCache(CSItem* pRun)
{
    return FontSetOf(StyleIndexOf(pRun))->CacheOf(pRun != NULL ? pRun->m_wFontKey : 0);
}

int CBaseScribeView::GetLineHeight(CDC* pDC)
{
    // Forces SelectFont to select the base font even if it is remembered as selected.
    m_nSelStyle = -1;
    SelectFont(pDC, NULL);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(pDC->GetSafeHdc(), &tm);
    int height = tm.tmHeight;
    const HGDIOBJ base = FontSetOf(0)->FontOf(0);
    // The height is that of the tallest font made so far in any style, so a linked face added
    // later can raise it on the next call.
    for (CScribeFontSet* set : m_apFontSets) {
        if (set == NULL)
            continue;
        POSITION pos = set->GetStartPosition();
        while (pos != NULL) {
            WORD key = 0;
            void* font = NULL;
            set->GetNextAssoc(pos, key, font);
            if (font == NULL)
                continue;
            ::SelectObject(pDC->GetSafeHdc(), static_cast<HGDIOBJ>(font));
            ::GetTextMetricsA(pDC->GetSafeHdc(), &tm);
            if (tm.tmHeight > height)
                height = tm.tmHeight;
        }
    }
    if (base != NULL)
        ::SelectObject(pDC->GetSafeHdc(), base);
    // The loop selected fonts without SelectFont, so the remembered state is set to match the base
    // font put back above.
    m_nSelStyle = 0;
    m_nSelLink = 0;
    m_pSelDC = pDC;
    return height;
}

BOOL CBaseScribeView::CreateLinkFont(CDC* pDC, CSItem* pRun)
{
    // A linked font is kept in the style's set under the run's script: one
    // search per face and script, whatever the runs.
    if (pRun == NULL || pRun->m_bKind != RUN_TEXT || pRun->m_nScript == SCRIPT_UNDEFINED || pRun->m_cChars < 1)
        return FALSE;
    CScribeFontSet* set = FontSetOf(StyleIndexOf(pRun));
    // SCRIPT_UNDEFINED is 0 and was turned away above, so a script's key cannot overwrite the base
    // font.
    const WORD key = pRun->m_nScript;
    void* known = NULL;
    if (!set->Lookup(key, known)) {
        const int style = StyleIndexOf(pRun);
        LOGFONTA lf = GetLogFont();
        lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style & 2) ? 1 : 0;
        lf.lfUnderline = (style & 4) ? 1 : 0;
        const LOGFONTA base = lf;
        LOGFONTA found{};
        HFONT font = NULL;
        if (FindInRangeFont(pDC, lf, set->FontOf(0), pRun, found) &&
            std::strncmp(found.lfFaceName, base.lfFaceName, LF_FACESIZE) != 0)
            font = ::CreateFontIndirectA(&found);
        // A script no face has is remembered too (as no font), so it is
        // not searched for again.
        set->SetAt(key, font);
        if (font != NULL)
            set->m_mapCaches.SetAt(key, new SCRIPT_CACHE(NULL));
        known = font;
    }
    if (known == NULL)
        return FALSE;
    pRun->m_wFontKey = key;
    // Makes the next SelectFont look the font up again, now that the run's key has changed.
    m_nSelLink = -1;
    return TRUE;
}

void CBaseScribeView::ResetFontSettings()
{
    for (CScribeFontSet*& set : m_apFontSets) {
        delete set;
        set = NULL;
    }
    delete m_pNumFont;
    m_pNumFont = NULL;
    delete m_pSymbolPen;
    m_pSymbolPen = NULL;
    delete m_pSeparatorPen;
    m_pSeparatorPen = NULL;
    // Cached layouts hold glyphs and widths of the deleted fonts and must go with them.
    RemoveCachedPositions();
    m_listLayouts.RemoveAll();
}
