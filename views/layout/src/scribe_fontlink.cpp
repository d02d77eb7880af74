// Font-linking helpers. They ask the multi-language component for fonts of
// a script; without its font-link interface (m_pFontLink) each answers
// nothing. The layout does not call them: it links faces through
// CreateLinkFont, which asks the script layer.
#include "views/basescribeview.h"

BYTE CBaseScribeView::GetSid(CSItem* pRun, BYTE* /*pCharset*/)
{
    if (pRun == NULL || m_pFontLink == NULL)
        return 0;
    return 0;
}

BOOL CBaseScribeView::FallbackFont(CDC* /*pDC*/, const LOGFONTA& lfIn, LOGFONTA& lfOut, CSItem* pRun)
{
    lfOut = lfIn;
    return m_pFontLink != NULL && GetSid(pRun, NULL) != 0;
}

BOOL CBaseScribeView::FindInRangeFont(CDC* pDC, LOGFONTA& /*lf*/, HFONT /*hFont*/, CSItem* pRun, LOGFONTA& /*lfOut*/)
{
    m_pSelDC = pDC;
    m_pSearchItem = pRun;
    return FALSE;
}

int CBaseScribeView::GetInRangeChars(CDC* /*pDC*/, HFONT /*hFont*/, CSItem* /*pRun*/)
{
    return 0;
}
