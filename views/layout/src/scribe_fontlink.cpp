// Font-linking helpers: fonts for a run whose script the view's font lacks.
// They ask the multi-language component (m_pFontLink) for the script of a
// code page and the fonts of a script, and count a run's characters in the
// ranges of a font; without the component each answers nothing. The layout
// links faces through FindInRangeFont (CreateLinkFont).
#include "views/basescribeview.h"

#include "mlang/mlang.h"
#include "uniscribe/usplink.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Languages whose default locale has no ANSI code page (written only in
// Unicode): the script identifier by primary language.
BYTE SidOfLanguage(WORD nLanguage)
{
    static const struct {
        WORD language;
        BYTE sid;
    } kScripts[] = {
        {0x2B, sidArmenian},
        {0x45, sidBengali},
        {0x37, sidGeorgian},
        {0x47, sidGujarati},
        {0x39, sidDevanagari},
        {0x4B, sidKannada},
        {0x4C, sidMalayalam},
        {0x50, sidMongolian},
        {0x48, sidOriya},
        {0x46, sidGurmukhi},
        {0x49, sidTamil},
        {0x51, sidTibetan},
        {0x4A, sidTelugu},
    };
    for (const auto& entry : kScripts)
        if (entry.language == nLanguage)
            return entry.sid;
    return 0;
}

WORD LanguageOfScript(WORD nScript)
{
    const SCRIPT_PROPERTIES** table = NULL;
    int count = 0;
    ScriptGetProperties(&table, &count);
    return nScript < count ? table[nScript]->langid : 0;
}

// A face name into a field of size characters, cut to fit, the rest of
// the field cleared.
void CopyFaceName(char* field, size_t size, const char* face)
{
    std::memset(field, 0, size);
    std::memcpy(field, face, strnlen(face, size - 1));
}

void SetFaceName(LOGFONTA& lf, const char* face)
{
    CopyFaceName(lf.lfFaceName, sizeof lf.lfFaceName, face);
}

} // namespace

BYTE CBaseScribeView::GetSid(CSItem* pRun, BYTE* pCharset)
{
    if (pRun == NULL || m_pFontLink == NULL)
        return 0;
    const WORD language = LanguageOfScript(pRun->m_nScript);
    if (language == 0)
        return 0;
    char number[16] = {};
    ::GetLocaleInfoA(MAKELCID(MAKELANGID(language, SUBLANG_DEFAULT), SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE,
                     number, sizeof number);
    const UINT codePage = (UINT)std::atoi(number);
    SCRIPT_ID sid = 0;
    if (codePage == 0 || FAILED(m_pFontLink->CodePageToScriptID(codePage, &sid)))
        return SidOfLanguage(language);
    if (pCharset != NULL) {
        CHARSETINFO info{};
        *pCharset = ::TranslateCharsetInfo(reinterpret_cast<DWORD*>((UINT_PTR)codePage), &info, TCI_SRCCODEPAGE) ?
                        (BYTE)info.ciCharset :
                        (BYTE)DEFAULT_CHARSET;
    }
    return sid;
}

BOOL CBaseScribeView::FallbackFont(CDC* /*pDC*/, const LOGFONTA& lfIn, LOGFONTA& lfOut, CSItem* pRun)
{
    lfOut = lfIn;
    BYTE charset = DEFAULT_CHARSET;
    const BYTE sid = GetSid(pRun, &charset);
    if (m_pFontLink == NULL || sid == 0)
        return FALSE;
    UINT count = 0;
    if (FAILED(m_pFontLink->GetScriptFontInfo(sid, SCRIPTCONTF_PROPORTIONAL_FONT, &count, NULL)) || count == 0)
        return FALSE;
    std::vector<SCRIPTFONTINFO> fonts(count);
    if (FAILED(m_pFontLink->GetScriptFontInfo(sid, SCRIPTCONTF_PROPORTIONAL_FONT, &count, fonts.data())) || count == 0)
        return FALSE;
    char face[LF_FACESIZE * 4] = {};
    ::WideCharToMultiByte(CP_ACP, 0, fonts[0].wszFont, -1, face, sizeof face, NULL, NULL);
    lfOut.lfCharSet = charset;
    SetFaceName(lfOut, face);
    return TRUE;
}

BOOL CBaseScribeView::FindInRangeFont(CDC* pDC, LOGFONTA& lf, HFONT /*hFont*/, CSItem* pRun, LOGFONTA& lfOut)
{
    // The search selects fonts into pDC: a context other than the one the
    // view selected its font into gets the view's font again when next used.
    if (pDC != m_pSelDC)
        m_nSelStyle = -1;
    m_pSelDC = pDC;
    m_pSearchItem = pRun;
    if (pRun == NULL || pRun->m_cChars < 1)
        return FALSE;
    UspFontDesc desc;
    desc.weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    desc.italic = lf.lfItalic;
    desc.pitchAndFamily = lf.lfPitchAndFamily;
    desc.charSet = lf.lfCharSet;
    CopyFaceName(desc.face, sizeof desc.face, lf.lfFaceName);
    // The installed faces that have any of the run's letters, those that
    // lack fewest first: the first whose font has some of them is taken.
    char face[LF_FACESIZE * 4] = {};
    for (int i = 0; UspLinkFace(desc, pRun->m_nScript, pRun->m_pwcText, pRun->m_cChars, i, face, sizeof face); i++) {
        m_lfFound = LOGFONTA{};
        m_nBestCover = 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        SetFaceName(lf, face);
        HFONT font = ::CreateFontIndirectA(&lf);
        if (font == NULL)
            continue;
        const int cover = GetInRangeChars(pDC, font, pRun);
        ::DeleteObject(font);
        if (cover > m_nBestCover) {
            m_lfFound = lf;
            m_nBestCover = cover;
        }
        if (m_nBestCover > 0) {
            lfOut = m_lfFound;
            return TRUE;
        }
    }
    return FALSE;
}

int CBaseScribeView::GetInRangeChars(CDC* pDC, HFONT hFont, CSItem* pRun)
{
    if (m_pFontLink == NULL || pDC == NULL || hFont == NULL || pRun == NULL)
        return 0;
    const HDC hdc = pDC->GetSafeHdc();
    const HGDIOBJ previous = ::SelectObject(hdc, hFont);
    int count = 0;
    const DWORD size = ::GetFontUnicodeRanges(hdc, NULL);
    if (size >= sizeof(GLYPHSET)) {
        std::vector<BYTE> buffer(size);
        GLYPHSET* ranges = reinterpret_cast<GLYPHSET*>(buffer.data());
        ::GetFontUnicodeRanges(hdc, ranges);
        for (int i = 0; i < pRun->m_cChars; i++) {
            const WCHAR c = pRun->m_pwcText[i];
            for (DWORD r = 0; r < ranges->cRanges; r++) {
                if (c >= ranges->ranges[r].wcLow && c < ranges->ranges[r].wcLow + ranges->ranges[r].cGlyphs) {
                    count++;
                    break;
                }
            }
        }
    }
    ::SelectObject(hdc, previous);
    return count;
}
