// CSegTok's batch readers: a segment of a segment list read as one continuous
// run of its visible text items, or a string or item list read one text run
// at a time.
#include "charset.h"
#include "token_cutter.h"

#include "textcore/segitemlist.h"
#include "textcore/segtok.h"
#include "textcore/wordcount.h"

namespace {

// Units before the first zero unit, at most max.
int UnitsBeforeZero(const WCHAR* text, int max)
{
    int n = 0;
    while (n < max && text[n] != 0)
        ++n;
    return n;
}

} // namespace

// Character types are the run's own, one word per UTF-16 unit, so the index
// of a unit never runs past them.
BOOL CSegTok::LoadTypes(const WCHAR* run)
{
    if (!GetCharacterTypeInfo(run, &m_pTypes, m_strLanguage, m_nCodePage) || m_pTypes == NULL)
        return FALSE;
    m_pRunStart = run;
    return TRUE;
}

CSegTok::CSegTok(const CSegTextRuns& runs, const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage,
                 CString language, CSegTokList* reuse)
    : CSegTok(delimiters, altDelimiters, codePage, language)
{
    // GetStrings' rules, with every batch going straight into the shared
    // list: where a batch would end, the token in progress is closed.
    const bool reused = reuse != NULL && reuse->m_nRefs == 1;
    CSegTokList* shared = reused ? reuse : new CSegTokList;
    try {
        CList<CUString, CUString&>& tokens = shared->m_tokens;
        const CharSet delimiterSet(m_pDelimiters);
        const CharSet altDelimiterSet(m_pAltDelimiters);
        TokenCutter cutter(delimiterSet, altDelimiterSet, tokens, m_nPunctuation, m_nDigits);
        cutter.Overwrite(tokens.GetHeadPosition());
        for (const CSegTextRuns::Run& run : runs.runs) {
            const WCHAR* text = run.text;
            const int length = UnitsBeforeZero(text, run.length);
            if (cutter.InToken() && (length == 0 || delimiterSet.Contains(text[0])))
                cutter.Close();
            cutter.Cut(text, length, text, NULL);
            cutter.EndRun();
        }
        cutter.Close();
        // The strings of a longer earlier list.
        if (POSITION unused = cutter.NotOverwritten()) {
            int surplus = 0;
            for (; unused != NULL; tokens.GetNext(unused))
                ++surplus;
            while (surplus-- > 0)
                tokens.RemoveTail();
        }
        shared->IndexTokens();
    } catch (...) {
        if (!reused)
            delete shared;
        throw;
    }
    if (reused)
        shared->m_nRefs++;
    m_pShared = shared;
    m_posToken = BEFORE_START_POSITION;
    m_nBatchIndex = 0;
    m_nTokens = shared->m_tokens.GetCount();
    Next();
}

void CSegTok::GetStrings()
{
    if (m_pShared != NULL)
        return;
    m_batch.RemoveAll();
    m_nBatchIndex = 0;
    const CharSet delimiters(m_pDelimiters);
    const CharSet altDelimiters(m_pAltDelimiters);
    TokenCutter cutter(delimiters, altDelimiters, m_batch, m_nPunctuation, m_nDigits);

    while (m_posSource != NULL) {
        const CSegment& seg = m_pSegments->GetAt(m_posSource);
        if (seg.m_nSegNum != m_nSegNum) {
            m_posSource = NULL;
            break;
        }
        if (IsVisibleText(seg.m_dwFlags)) {
            const WCHAR* text = seg.m_strText;
            const int length = UnitsBeforeZero(text, seg.m_strText.GetLength());
            // A word never runs on into an item that starts with a delimiter
            // or is empty: the batch ends there and the next one starts with
            // that item.
            if (cutter.InToken() && (length == 0 || delimiters.Contains(text[0])))
                break;
            WORD* types = m_bCJK && LoadTypes(text) ? m_pTypes : NULL;
            cutter.Cut(text, length, text, types);
            cutter.EndRun();
        }
        m_pSegments->GetNext(m_posSource);
    }
    cutter.Close();
    m_nTokens += cutter.Produced();
}

void CSegTok::ZGetStrings()
{
    if (m_pShared != NULL)
        return;
    m_batch.RemoveAll();
    m_nBatchIndex = 0;
    const CharSet delimiters(m_pDelimiters);
    const CharSet altDelimiters(m_pAltDelimiters);
    TokenCutter cutter(delimiters, altDelimiters, m_batch, m_nPunctuation, m_nDigits);

    while (m_posSource != NULL && m_batch.IsEmpty()) {
        const WCHAR* text;
        int length;
        if (m_pStrings != NULL) {
            const CUString& str = m_pStrings->GetNext(m_posSource);
            text = str;
            length = UnitsBeforeZero(text, str.GetLength());
        } else {
            const CSegItem& item = m_pItems->GetNext(m_posSource);
            text = item.pText;
            length = text != NULL ? UnitsBeforeZero(text, item.nLength) : 0;
        }
        WORD* types = NULL;
        CUString run; // an item's text need not end with a zero unit
        if (m_bCJK && m_lcid != 0 && length > 0) {
            run = CUString(text, length);
            text = run;
            if (LoadTypes(text))
                types = m_pTypes;
        }
        cutter.Cut(text, length, text, types);
        cutter.Close();
    }
    m_nTokens += cutter.Produced();
}
