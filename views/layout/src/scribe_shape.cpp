// Shaping and placing runs: a run whose font lacks its letters is shaped in
// a linked face that has them, else measured through the display's text
// calls.
#include "views/basescribeview.h"

#include <cstdlib>
#include <cstring>

namespace {

// Gives NULL for a number outside the table, which IsComplexScript treats as not complex. The
// table belongs to Uniscribe and must not be freed.
const SCRIPT_PROPERTIES* PropertiesOf(WORD nScript)
{
    const SCRIPT_PROPERTIES** table = NULL;
    int count = 0;
    ScriptGetProperties(&table, &count);
    return nScript < count ? table[nScript] : NULL;
}

bool IsComplexScript(WORD nScript)
{
    const SCRIPT_PROPERTIES* p = PropertiesOf(nScript);
    return p != NULL && p->fComplex;
}

// The font's default glyph stands in for characters it has no glyph for, so finding one marks the
// run as having missing letters even though shaping succeeded.
bool HasDefaultGlyph(const CSItem& run, WORD wgDefault)
{
    for (int g = 0; g < run.m_cGlyphs; g++)
        if (run.m_pwGlyphs[g] == wgDefault)
            return true;
    return false;
}

// The analyses as itemised: a run whose font lacked its glyphs was shaped
// as the undefined script, but its item's script is kept in m_nScript, and
// the runs of the new layout are compared with that.
bool SameAnalysis(const CSItem& a, const CSItem& b)
{
    SCRIPT_ANALYSIS left = a.m_sa;
    SCRIPT_ANALYSIS right = b.m_sa;
    // Only the local copies are changed; the runs keep the script they were shaped with.
    left.eScript = a.m_nScript;
    right.eScript = b.m_nScript;
    return std::memcmp(&left, &right, sizeof(SCRIPT_ANALYSIS)) == 0;
}

} // namespace

// The buffer only grows. The result of realloc is checked before it replaces the pointer, so after
// a failure the old buffer and its size still hold.
BOOL CBaseScribeView::GrowExtents(int n)
{
    if (n <= m_nExtentsMax)
        return TRUE;
    int* grown = static_cast<int*>(std::realloc(m_pnExtents, (size_t)n * sizeof(int)));
    if (grown == NULL)
        return FALSE;
    m_pnExtents = grown;
    m_nExtentsMax = n;
    return TRUE;
}

// Writes one width for each of the n characters from nFrom. The right font must already be
// selected into pDC; both callers do that just before.
void CBaseScribeView::MeasureCharWidths(CDC* pDC, CSItem* pRun, int nFrom, int n, int* pOut)
{
    const HDC hdc = pDC->GetSafeHdc();
    const int upTo = nFrom + n;
    if (m_bWideExtents && GrowExtents(upTo)) {
        SIZE size{};
        ::GetTextExtentExPointW(hdc, pRun->m_pwcText, upTo, 0, NULL, m_pnExtents, &size);
        // The extents are running totals from the start of the run, so a width is the difference
        // of two neighbours: totals 7, 12, 20 give 7, 5, 8. This is why measuring begins at 0 even
        // when nFrom is larger.
        for (int k = nFrom; k < upTo; k++)
            pOut[k - nFrom] = m_pnExtents[k] - (k > 0 ? m_pnExtents[k - 1] : 0);
        return;
    }
    const bool complex = IsComplexScript(pRun->m_nScript);
    for (int k = nFrom; k < upTo; k++) {
        SIZE size{};
        // In a complex script a letter's width can depend on the letters before it, so two
        // prefixes are measured and subtracted. Otherwise the character is measured alone.
        if (complex) {
            SIZE before{};
            ::GetTextExtentPoint32W(hdc, pRun->m_pwcText, k + 1, &size);
            if (k > 0)
                ::GetTextExtentPoint32W(hdc, pRun->m_pwcText, k, &before);
            pOut[k - nFrom] = size.cx - before.cx;
        } else {
            ::GetTextExtentPoint32W(hdc, pRun->m_pwcText + k, 1, &size);
            pOut[k - nFrom] = size.cx;
        }
    }
}

// Shapes the run into glyphs, trying a linked face and then the undefined script if letters are
// missing, and then places the glyphs to get advances and width. With bMeasure 0 the display's
// widths are left to the caller, who fills them in through CopyShapePlace and CalcAdvances.
void CBaseScribeView::ShapePlaceRunItem(CDC* pDC, CSItem& run, int bMeasure)
{
    run.m_nAdvFilled = 0;
    // Tabs, placeholders and the like were given fixed widths in BuildParaRunList.
    if (run.m_bKind != RUN_TEXT || run.m_cChars < 1)
        return;
    int cMax = run.m_cGlyphs;
    if (cMax == 0) {
        cMax = 100;
        run.FreeGlyphBuffers();
    }
    if (!run.AllocGlyphBuffers(cMax))
        return;

    SCRIPT_CACHE* cache = GetCache(&run);
    HDC hdc = NULL;
    auto needDC = [&] {
        SelectFont(pDC, &run);
        hdc = pDC->GetSafeHdc();
    };
    // Uniscribe can work from a filled cache without a device context, so the font is selected
    // only when the cache is empty or a call answers E_PENDING.
    if (*cache == NULL)
        needDC();
    auto shape = [&] {
        return ScriptShape(hdc, cache, run.m_pwcText, run.m_cChars, cMax, &run.m_sa, run.m_pwGlyphs,
                           run.m_pwLogClust, run.m_psva, &run.m_cGlyphs);
    };
    HRESULT hr = S_OK;
    bool triedLink = false;
    bool triedUndefined = false;
    for (;;) {
        hr = shape();
        if (hr == E_PENDING) {
            needDC();
            hr = shape();
        }
        if (SUCCEEDED(hr)) {
            SCRIPT_FONTPROPERTIES props{};
            props.cBytes = sizeof props;
            if (FAILED(ScriptGetFontProperties(hdc, cache, &props)) || HasDefaultGlyph(run, props.wgDefault))
                run.m_bMissingGlyphs = 1;
        }
        const bool missing = hr == USP_E_SCRIPT_NOT_IN_FONT || (SUCCEEDED(hr) && run.m_bMissingGlyphs);
        if (missing && !triedLink && !triedUndefined && run.m_wFontKey == 0) {
            // A face that has the script's letters is linked to the font:
            // the run is shaped, measured and drawn in it.
            triedLink = true;
            if (CreateLinkFont(pDC, &run)) {
                run.m_bMissingGlyphs = 0;
                // The linked face has a cache of its own, so the cache is fetched again and its
                // font selected before the run is shaped once more. triedLink keeps this to a
                // single attempt.
                cache = GetCache(&run);
                needDC();
                continue;
            }
        }
        if (missing && !triedUndefined) {
            // Without a linked face that has them all, the run is shaped as
            // the undefined script in the view's font and measured and drawn
            // through the display.
            triedUndefined = true;
            run.m_bMissingGlyphs = 1;
            run.m_wFontKey = 0;
            cache = GetCache(&run);
            // Only m_sa changes. m_nScript keeps the script found by itemising, which SameAnalysis
            // and the complex-script tests still need.
            run.m_sa.eScript = SCRIPT_UNDEFINED;
            needDC();
            hr = shape();
            if (hr == USP_E_SCRIPT_NOT_IN_FONT) {
                run.m_sa.eScript = SCRIPT_UNDEFINED;
                hr = shape();
            }
        }
        // The glyph buffer was too small: it is doubled, from 100 to 200 to 400, and shaping
        // starts again. The two tried flags live outside the loop, so a retry does not repeat the
        // steps already taken.
        if (hr == E_OUTOFMEMORY || hr == E_FAIL) {
            run.FreeGlyphBuffers();
            if (2LL * cMax > 0x3FFFFFFE)
                return;
            cMax *= 2;
            if (!run.AllocGlyphBuffers(cMax))
                return;
            continue;
        }
        break;
    }
    if (FAILED(hr) || run.m_cGlyphs == 0)
        return;

    hdc = NULL;
    if (*cache == NULL)
        needDC();
    ABC abc{};
    hr = ScriptPlace(hdc, cache, run.m_pwGlyphs, run.m_cGlyphs, run.m_psva, &run.m_sa, run.m_piAdvance,
                     run.m_pGoffset, &abc);
    if (hr == E_PENDING) {
        needDC();
        hr = ScriptPlace(hdc, cache, run.m_pwGlyphs, run.m_cGlyphs, run.m_psva, &run.m_sa, run.m_piAdvance,
                         run.m_pGoffset, &abc);
    }
    if (FAILED(hr))
        return;
    SCRIPT_FONTPROPERTIES props{};
    props.cBytes = sizeof props;
    if (FAILED(ScriptGetFontProperties(NULL, cache, &props)) || HasDefaultGlyph(run, props.wgDefault))
        run.m_bMissingGlyphs = 1;

    // Here the advances change meaning from one per glyph to one per character.
    // GetLogicalItemWidths makes the same test and then reads them as character widths.
    if ((run.m_sa.fNoGlyphIndex || run.m_bMissingGlyphs) && bMeasure) {
        SelectFont(pDC, &run);
        const int from = run.m_nAdvFilled;
        MeasureCharWidths(pDC, &run, from, run.m_cChars - from, run.m_piAdvance + from);
        int sum = 0;
        for (int k = 0; k < run.m_cChars; k++)
            sum += run.m_piAdvance[k];
        // The sum goes into the middle part alone, so the total below is exactly the sum of the
        // character widths.
        abc = ABC{0, (UINT)sum, 0};
    }
    // The outer parts may be negative where glyphs overhang: 1, 50 and -2 give 49. The middle part
    // is unsigned, and the cast keeps the sum signed.
    run.m_nWidth = abc.abcA + (int)abc.abcB + abc.abcC;
    run.TrimGlyphBuffers();
}

// Appends n known widths from pSrc to pDst. m_nAdvFilled is the place of the next write, so calls
// to this and to CalcAdvances must follow the order of the text.
void CBaseScribeView::CopyShapePlace(CSItem* pDst, int /*nDstFrom*/, CSItem* pSrc, int nSrcFrom, int n)
{
    if (pDst->m_piAdvance == NULL || pSrc->m_piAdvance == NULL)
        return;
    // The first width written replaces the total left by ScriptPlace; later ones add to it.
    if (pDst->m_nAdvFilled == 0)
        pDst->m_nWidth = 0;
    if (pSrc->m_pwLogClust == NULL)
        return;
    const int room = (pDst->m_nGlyphCapacity > pDst->m_cChars ? pDst->m_nGlyphCapacity : pDst->m_cChars);
    const int srcRoom = (pSrc->m_nGlyphCapacity > pSrc->m_cChars ? pSrc->m_nGlyphCapacity : pSrc->m_cChars);
    for (int k = nSrcFrom; k < nSrcFrom + n && k < srcRoom && pDst->m_nAdvFilled < room; k++) {
        pDst->m_piAdvance[pDst->m_nAdvFilled++] = pSrc->m_piAdvance[k];
        pDst->m_nWidth += pSrc->m_piAdvance[k];
    }
}

// Measures n characters from nFrom and appends them at m_nAdvFilled, as CopyShapePlace does for
// copied ones. A request that does not fit the run or its buffer leaves the widths unchanged.
void CBaseScribeView::CalcAdvances(CDC* pDC, CSItem* pRun, int nFrom, int n)
{
    if (pRun->m_piAdvance == NULL || n < 1)
        return;
    if (pRun->m_nAdvFilled == 0)
        pRun->m_nWidth = 0;
    const int room = (pRun->m_nGlyphCapacity > pRun->m_cChars ? pRun->m_nGlyphCapacity : pRun->m_cChars);
    if (nFrom + n > pRun->m_cChars || pRun->m_nAdvFilled + n > room)
        return;
    SelectFont(pDC, pRun);
    int* out = pRun->m_piAdvance + pRun->m_nAdvFilled;
    MeasureCharWidths(pDC, pRun, nFrom, n, out);
    for (int k = 0; k < n; k++)
        pRun->m_nWidth += out[k];
    pRun->m_nAdvFilled += n;
}

// Walks the new and old runs side by side, N at character n and O at character o. Matching
// stretches are copied and new characters measured. Each pass either moves an offset forward or
// steps to another run, so the walk ends.
void CBaseScribeView::ShapePlaceRunList(CDC* pDC, CSItemList* pRuns, CSItemList* pOldRuns)
{
    if (pRuns == NULL)
        return;
    if (pOldRuns == NULL) {
        POSITION pos = pRuns->GetHeadPosition();
        while (pos != NULL)
            ShapePlaceRunItem(pDC, pRuns->GetNext(pos), 1);
        return;
    }
    // After an edit: the display's widths of unchanged characters are
    // copied from the previous layout instead of measured again.
    POSITION posNew = pRuns->GetHeadPosition();
    POSITION posOld = pOldRuns->GetHeadPosition();
    CSItem* N = posNew != NULL ? &pRuns->GetNext(posNew) : NULL;
    CSItem* O = posOld != NULL ? &pOldRuns->GetNext(posOld) : NULL;
    int n = 0;
    int o = 0;
    auto nextNew = [&] {
        N = posNew != NULL ? &pRuns->GetNext(posNew) : NULL;
        n = 0;
    };
    auto nextOld = [&] {
        O = posOld != NULL ? &pOldRuns->GetNext(posOld) : NULL;
        o = 0;
    };
    while (N != NULL) {
        // Old widths are of use only if they were measured one per character, with the same
        // analysis and no complex script. Otherwise the new run is done as a whole; this also
        // holds for one already partly filled, because ShapePlaceRunItem starts again from zero.
        if (O == NULL || !(O->m_sa.fNoGlyphIndex || O->m_bMissingGlyphs) ||
            !SameAnalysis(*O, *N) ||
            IsComplexScript(N->m_nScript) || IsComplexScript(O->m_nScript) || N->m_bKind != RUN_TEXT) {
            ShapePlaceRunItem(pDC, *N, 1);
            nextNew();
            if (N == NULL)
                break;
            nextOld();
            continue;
        }
        int k = 0;
        while (n + k < N->m_cChars && o + k < O->m_cChars && N->m_pwcText[n + k] == O->m_pwcText[o + k])
            k++;
        if (k > 0) {
            // The run is shaped once, before its first width is stored. Doing it later would reset
            // m_nAdvFilled and lose the widths already copied.
            if (n == 0)
                ShapePlaceRunItem(pDC, *N, 0);
            CopyShapePlace(N, n, O, o, k);
            n += k;
            o += k;
        }
        const int r = N->m_cChars - n;
        const int s = O->m_cChars - o;
        if (r > 0 && s > 0) {
            int m = 0;
            if (s < r) {
                // More is left in the new run, so text was probably inserted: new characters are
                // measured until the old one turns up again. From "ac" to "abc", "a" is copied,
                // "b" measured, and "c" copied on the next pass.
                while (m < r && N->m_pwcText[n + m] != O->m_pwcText[o])
                    m++;
                if (n == 0)
                    ShapePlaceRunItem(pDC, *N, 0);
                if (m > 0) {
                    CalcAdvances(pDC, N, n, m);
                    n += m;
                }
            } else if (r < s) {
                // More is left in the old run, so its characters are skipped up to the next new
                // one. From "abc" to "ac", "b" is passed over without measuring.
                while (m < s && O->m_pwcText[o + m] != N->m_pwcText[n])
                    m++;
                o += m;
            } else {
                // With equal rests the characters were probably replaced, so both sides advance
                // together. From "abc" to "axc" only "x" is measured.
                while (m < r && N->m_pwcText[n + m] != O->m_pwcText[o + m])
                    m++;
                if (n == 0)
                    ShapePlaceRunItem(pDC, *N, 0);
                if (m > 0) {
                    CalcAdvances(pDC, N, n, m);
                    n += m;
                    o += m;
                }
            }
        }
        // Only the new run steps on here. The old one keeps its offset, because its remaining
        // characters may continue in the next new run when a run was split.
        if (n >= N->m_cChars) {
            nextNew();
            if (N == NULL)
                break;
        }
        if (O != NULL && o >= O->m_cChars)
            nextOld();
    }
}

// Fills m_piLogWidths with one width per character in logical order, whichever way the run was
// measured. After FALSE the widths must not be used.
BOOL CBaseScribeView::GetLogicalItemWidths(CSItem* pRun)
{
    pRun->FreeLogWidths();
    // At least one element is requested, so an empty run does not ask for zero bytes, for which
    // calloc may return NULL.
    pRun->m_piLogWidths = static_cast<int*>(std::calloc((size_t)(pRun->m_cChars > 0 ? pRun->m_cChars : 1), sizeof(int)));
    if (pRun->m_piLogWidths == NULL)
        return FALSE;
    if (pRun->m_bKind == RUN_TEXT && (pRun->m_bMissingGlyphs || pRun->m_sa.fNoGlyphIndex)) {
        // Measured through the display: one advance a character, in logical order.
        if (pRun->m_cGlyphs < 1 || pRun->m_piAdvance == NULL)
            return FALSE;
        for (int i = 0; i < pRun->m_cChars; i++)
            pRun->m_piLogWidths[i] = pRun->m_piAdvance[i];
    } else if (pRun->m_bKind == RUN_TEXT) {
        // Glyphs and characters need not match one to one, so Uniscribe spreads the glyph advances
        // over the characters by means of the clusters.
        if (pRun->m_cGlyphs < 1 ||
            FAILED(ScriptGetLogicalWidths(&pRun->m_sa, pRun->m_cChars, pRun->m_cGlyphs, pRun->m_piAdvance,
                                          pRun->m_pwLogClust, pRun->m_psva, pRun->m_piLogWidths)))
            return FALSE;
    }
    // Fixed widths are written last. Symbol and placeholder runs skipped both branches above and
    // hold zeros until now, while an object replacement character inside ordinary text keeps its
    // measured width.
    for (int i = 0; i < pRun->m_cChars; i++) {
        switch (pRun->m_pwcText[i]) {
        case 0x0009: pRun->m_piLogWidths[i] = m_sizeTab.cx; break;
        case 0x00A0: pRun->m_piLogWidths[i] = m_sizeNbsp.cx; break;
        case 0x2028: pRun->m_piLogWidths[i] = m_sizeLineSep.cx; break;
        case 0xFFFC:
            if (pRun->m_bKind == RUN_EMPTY_ITEM)
                pRun->m_piLogWidths[i] = PLACEHOLDER_EMPTY_WIDTH;
            else if (pRun->m_bKind == RUN_TAG)
                pRun->m_piLogWidths[i] = PLACEHOLDER_TAG_WIDTH;
            break;
        default: break;
        }
    }
    return TRUE;
}
