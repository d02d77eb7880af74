// Breaking runs into lines at a width, and the visual order of a line.
#include "views/basescribeview.h"

#include <vector>

namespace {

bool IsComplexScript(WORD nScript)
{
    const SCRIPT_PROPERTIES** table = NULL;
    int count = 0;
    ScriptGetProperties(&table, &count);
    return nScript < count && table[nScript]->fComplex;
}

// Taken by value: the copy reads the attribute's whole byte, which the
// address checker sees; it does not check a read of a bit-field alone.
bool IsBreakCandidate(SCRIPT_LOGATTR attr)
{
    return attr.fWhiteSpace || attr.fSoftBreak || attr.fWordStop;
}

} // namespace

int CBaseScribeView::BreakRun(CDC* /*pDC*/, CSItem* pRun, int nAvail, int bForce, int bAnywhere, CSItem& tail,
                              int& nBreak)
{
    nBreak = 0;
    const int n = pRun->m_cChars;
    // Widths that could not be had count as not fitting at all.
    bool widths = pRun->m_piLogWidths != NULL;
    if (!widths)
        widths = GetLogicalItemWidths(pRun) != FALSE;
    if (!widths)
        pRun->FreeLogWidths();
    int fit = 0;
    if (widths) {
        int sum = 0;
        while (fit < n && sum + pRun->m_piLogWidths[fit] < nAvail)
            sum += pRun->m_piLogWidths[fit++];
    }

    const SCRIPT_LOGATTR* attrs = pRun->m_pLogAttr;
    int k = fit;
    while (k > 0 && k < n && !IsBreakCandidate(attrs[k]))
        k--;
    const int candidate = k;
    // A break that would leave nothing but spaces and breaks before it is no
    // break. The run's attributes end at n: a run that fits whole stops there.
    while (k > 0 && k < n && IsBreakCandidate(attrs[k]))
        k--;
    k = k == 0 ? 0 : candidate;

    bool forced = false;
    bool wantMore = false;
    if ((bForce || bAnywhere) && k == 0) {
        forced = true;
        k = fit;
        if (bAnywhere)
            wantMore = fit > 0;
    }
    if (bForce && k == 0) {
        // The first cluster goes on the line whole, even if it does not fit.
        k = 1;
        if (pRun->m_bKind == RUN_TEXT && pRun->m_pwLogClust != NULL)
            while (k < n && pRun->m_pwLogClust[k] == pRun->m_pwLogClust[0])
                k++;
    }
    int result = k > 0 ? 1 : 0;
    if (k > 0 && k < n) {
        nBreak = k;
        tail = *pRun;
        tail.m_bWhole = 0;
        tail.m_pwcText = pRun->m_pwcText + k;
        tail.m_pLogAttr = pRun->m_pLogAttr + k;
        tail.m_cChars = n - k;
        if (forced && IsComplexScript(pRun->m_nScript)) {
            // A word broken in the middle keeps its joining forms.
            tail.m_sa.fLinkBefore = 1;
            pRun->m_sa.fLinkAfter = 1;
        }
    }
    if ((!bAnywhere && k == 0 && fit > 0) || wantMore)
        result = 2;
    return result;
}

POSITION CBaseScribeView::BuildVisualDisplayOrder(CSLineItem& line, int nRuns, CSItem**& ppVisual)
{
    if (nRuns <= 0 || line.m_pRuns == NULL)
        return NULL;
    thread_local std::vector<BYTE> levels;
    thread_local std::vector<CSItem*> logical;
    thread_local std::vector<int> logicalToVisual;
    levels.clear();
    logical.clear();
    POSITION pos = line.m_posFirst;
    while (pos != NULL && (int)logical.size() < nRuns) {
        CSItem& run = line.m_pRuns->GetNext(pos);
        logical.push_back(&run);
        levels.push_back((BYTE)run.m_sa.s.uBidiLevel);
    }
    const int n = (int)logical.size();
    logicalToVisual.assign((size_t)n, 0);
    if (n > 0)
        ScriptLayout(n, levels.data(), NULL, logicalToVisual.data());
    for (int i = 0; i < n; i++)
        ppVisual[logicalToVisual[(size_t)i]] = logical[(size_t)i];
    for (int i = n; i < nRuns; i++)
        ppVisual[i] = NULL;
    return pos;
}

long CBaseScribeView::PaintRunLines(CDC* pDC, CSegUniData* pud, long x, long y, long nWidth, int nMode)
{
    if (nWidth < 1 || pud->m_pRuns == NULL) {
        pud->m_nHeight = 0;
        return 0;
    }
    if (nMode == LAYOUT_PAINT) {
        pud->m_x = x;
        pud->m_y = y;
    }
    pud->m_nWrapWidth = nWidth;
    if (pud->m_pLines == NULL)
        pud->m_pLines = new CSLineList;
    CSItemList& runs = *pud->m_pRuns;
    CSLineList& lines = *pud->m_pLines;

    POSITION pos = runs.GetHeadPosition();
    POSITION posLine = lines.GetHeadPosition();
    int nLines = 0;
    long yy = y;
    while (pos != NULL) {
        long W = 0;
        int L = 0;
        int N = 0;
        const POSITION first = pos;

        // Whole runs while they fit; a run and the remainder split from it
        // by an earlier, narrower layout are joined again when both fit.
        while (pos != NULL) {
            CSItem& R = runs.GetAt(pos);
            if (m_bStrictFit && W + R.m_nWidth > nWidth)
                break;
            W += R.m_nWidth;
            L += R.m_cChars;
            POSITION next = pos;
            runs.GetNext(next);
            if (R.m_bWhole && next != NULL) {
                CSItem& T = runs.GetAt(next);
                if (!T.m_bWhole && (!m_bStrictFit || W + T.m_nWidth <= nWidth)) {
                    W -= R.m_nWidth;
                    L -= R.m_cChars;
                    R.m_nWidth += T.m_nWidth;
                    R.m_cChars += T.m_cChars;
                    R.m_sa.fLinkAfter = T.m_sa.fLinkAfter;
                    R.FreeLogWidths();
                    runs.RemoveAt(next);
                    ShapePlaceRunItem(pDC, R, 1);
                    continue;
                }
            }
            N++;
            pos = next;
        }

        // Break the next run, or move it down whole.
        if (m_bStrictFit && pos != NULL && W < nWidth) {
            CSItem& R = runs.GetAt(pos);
            CSItem tail;
            int nBreak = 0;
            int r = BreakRun(pDC, &R, nWidth - W, L == 0, 0, tail, nBreak);
            if (nBreak == 0 && r == 2 && L > 0) {
                CSItem probe;
                int nProbe = 0;
                if (BreakRun(pDC, &R, nWidth, 0, 1, probe, nProbe) == 2 && nProbe > 0)
                    r = BreakRun(pDC, &R, nWidth - W, 0, 1, tail, nBreak);
                else
                    r = 0;
            }
            if (r != 0 && nBreak > 0) {
                if (tail.m_cChars > 0) {
                    const POSITION posTail = runs.InsertAfter(pos, tail);
                    CSItem& T = runs.GetAt(posTail);
                    if (!IsComplexScript(T.m_nScript)) {
                        ShapePlaceRunItem(pDC, T, 0);
                        CopyShapePlace(&T, 0, &R, nBreak, T.m_cChars);
                    } else {
                        ShapePlaceRunItem(pDC, T, 1);
                    }
                }
                R.m_cChars = nBreak;
                R.FreeLogWidths();
                ShapePlaceRunItem(pDC, R, 1);
                W += R.m_nWidth;
                L += R.m_cChars;
                N++;
                runs.GetNext(pos);
            } else if (L == 0) {
                W += R.m_nWidth;
                L += R.m_cChars;
                N++;
                runs.GetNext(pos);
            }
        }
        if (N == 0 && pos != NULL) {
            // Never an empty line while runs are left.
            W += runs.GetAt(pos).m_nWidth;
            N++;
            runs.GetNext(pos);
        }

        // Record the line, reusing the record of the same number.
        CSLineItem* line = NULL;
        if (posLine != NULL) {
            line = lines.GetNext(posLine);
        } else {
            line = new CSLineItem;
            lines.AddTail(line);
        }
        line->m_pRuns = &runs;
        line->m_posFirst = first;
        line->m_nRuns = N;
        // Its visual order is built anew from the runs it now holds.
        delete[] line->m_ppVisual;
        line->m_ppVisual = NULL;
        nLines++;

        if ((m_bLineScroll || m_bSingleSegment) && nLines < m_nFirstLine) {
            // Above the first painted line: passed over.
        } else if (nMode == LAYOUT_PAINT) {
            PaintFormattedTextLine(pDC, *line, (int)W, (int)x, yy, N);
        } else if (nMode == LAYOUT_POSITIONS) {
            line->m_ppVisual = new CSItem*[(size_t)N];
            BuildVisualDisplayOrder(*line, N, line->m_ppVisual);
            long xx = x;
            for (int i = 0; i < N; i++) {
                CSItem* run = line->m_ppVisual[i];
                if (run == NULL)
                    continue;
                run->m_x = m_nReadingOrder < 0 ? xx - W : xx;
                run->m_y = yy;
                xx += run->m_nWidth;
            }
            yy += m_nCharHeight;
        } else {
            yy += m_nCharHeight;
        }
        if (!m_bStrictFit)
            break;
    }
    // No record is kept beyond the last line: its runs may have been joined
    // into others and removed.
    lines.Truncate(nLines);
    pud->m_nHeight = nLines * m_nCharHeight;
    return pud->m_nHeight;
}
