// Widths, carets and visual order from the shaped arrays of a run.
#include "uniscribe/usp10.h"

#include <unicode/ubidi.h>

#include <vector>

namespace {

// Per-character widths: each cluster's glyph advances shared evenly among
// its characters (the first ones take the remainder).
bool LogicalWidths(int cChars, int cGlyphs, const int* advances, const WORD* logClust, std::vector<int>& widths)
{
    widths.assign((size_t)cChars, 0);
    // Glyph g belongs to the cluster with the greatest start at or below g.
    thread_local std::vector<int> clusterOf;
    // starts holds the first glyph of each cluster in character order: logClust {0, 0, 2} gives
    // starts {0, 2} and clusterOf {0, 0, 1}.
    thread_local std::vector<int> starts;
    thread_local std::vector<int> sums;
    thread_local std::vector<int> clusterStartingAt;
    clusterOf.assign((size_t)cChars, 0);
    starts.clear();
    for (int c = 0; c < cChars; c++) {
        // A cluster value is used as a glyph index below, so one outside the run is refused and
        // the callers turn it into E_INVALIDARG.
        if (logClust[c] >= cGlyphs)
            return false;
        if (c == 0 || logClust[c] != logClust[c - 1])
            starts.push_back(logClust[c]);
        clusterOf[(size_t)c] = (int)starts.size() - 1;
    }
    sums.assign(starts.size(), 0);
    // Looking clusters up by glyph index makes their order irrelevant, which right-to-left runs
    // need, as their starts fall from one character to the next.
    clusterStartingAt.assign((size_t)cGlyphs, -1);
    for (size_t k = 0; k < starts.size(); k++)
        clusterStartingAt[(size_t)starts[k]] = (int)k;
    int current = -1;
    // With starts {0, 2} and advances 5, 6, 7 the sums become {11, 7}. Glyphs below the lowest
    // start belong to no cluster and are left out.
    for (int g = 0; g < cGlyphs; g++) {
        if (clusterStartingAt[(size_t)g] >= 0)
            current = clusterStartingAt[(size_t)g];
        if (current >= 0)
            sums[(size_t)current] += advances[g];
    }
    // A sum of 11 over two characters gives 6 and 5, so the widths of a cluster still add up to
    // its advances exactly.
    for (int c = 0; c < cChars;) {
        int end = c;
        while (end < cChars && clusterOf[(size_t)end] == clusterOf[(size_t)c])
            end++;
        const int n = end - c;
        const int sum = sums[(size_t)clusterOf[(size_t)c]];
        for (int k = 0; k < n; k++)
            widths[(size_t)(c + k)] = sum / n + (k < sum % n ? 1 : 0);
        c = end;
    }
    return true;
}

} // namespace

HRESULT ScriptGetLogicalWidths(const SCRIPT_ANALYSIS* psa, int cChars, int cGlyphs, const int* piGlyphWidth,
                               const WORD* pwLogClust, const SCRIPT_VISATTR* /*psva*/, int* piDx)
{
    if (psa == nullptr || cChars <= 0 || cGlyphs <= 0 || piGlyphWidth == nullptr || pwLogClust == nullptr ||
        piDx == nullptr)
        return E_INVALIDARG;
    thread_local std::vector<int> widths;
    if (!LogicalWidths(cChars, cGlyphs, piGlyphWidth, pwLogClust, widths))
        return E_INVALIDARG;
    // piDx is written after the cluster check alone, so a refused call leaves it untouched.
    for (int c = 0; c < cChars; c++)
        piDx[c] = widths[(size_t)c];
    return S_OK;
}

// Adds up the widths of the characters before iCP, and iCP's own for its trailing edge, then
// mirrors the distance in a right-to-left run. Widths 6, 5, 7 with iCP 1 and a leading edge give 6
// left to right, and 18 - 6 = 12 right to left.
HRESULT ScriptCPtoX(int iCP, BOOL fTrailing, int cChars, int cGlyphs, const WORD* pwLogClust,
                    const SCRIPT_VISATTR* /*psva*/, const int* piAdvance, const SCRIPT_ANALYSIS* psa, int* piX)
{
    if (psa == nullptr || piX == nullptr || cChars <= 0 || cGlyphs <= 0 || pwLogClust == nullptr ||
        piAdvance == nullptr)
        return E_INVALIDARG;
    thread_local std::vector<int> widths;
    if (!LogicalWidths(cChars, cGlyphs, piAdvance, pwLogClust, widths))
        return E_INVALIDARG;
    int total = 0;
    for (int w : widths)
        total += w;
    // Logical distance from the run's start to the chosen edge.
    int logical = 0;
    // Positions outside the run are clamped to its start or end, and fTrailing has no effect
    // there.
    if (iCP < 0) {
        logical = 0;
    } else if (iCP >= cChars) {
        logical = total;
    } else {
        for (int c = 0; c < iCP; c++)
            logical += widths[(size_t)c];
        if (fTrailing)
            logical += widths[(size_t)iCP];
    }
    *piX = psa->fRTL ? total - logical : logical;
    return S_OK;
}

// The inverse of ScriptCPtoX: turns x into a distance from the logical start, then walks the same
// per-character widths until one covers it.
HRESULT ScriptXtoCP(int iX, int cChars, int cGlyphs, const WORD* pwLogClust, const SCRIPT_VISATTR* /*psva*/,
                    const int* piAdvance, const SCRIPT_ANALYSIS* psa, int* piCP, int* piTrailing)
{
    if (psa == nullptr || piCP == nullptr || piTrailing == nullptr || cChars <= 0 || cGlyphs <= 0 ||
        pwLogClust == nullptr || piAdvance == nullptr)
        return E_INVALIDARG;
    thread_local std::vector<int> widths;
    if (!LogicalWidths(cChars, cGlyphs, piAdvance, pwLogClust, widths))
        return E_INVALIDARG;
    int total = 0;
    for (int w : widths)
        total += w;
    // Undoes the mirroring of ScriptCPtoX, so that the search below can run in logical order for
    // both directions.
    const int logical = psa->fRTL ? total - iX : iX;
    if (logical < 0) {
        // Before the run's start.
        *piCP = -1;
        *piTrailing = 1;
        return S_OK;
    }
    if (logical >= total) {
        *piCP = cChars;
        *piTrailing = 0;
        return S_OK;
    }
    int start = 0;
    for (int c = 0; c < cChars; c++) {
        const int w = widths[(size_t)c];
        // A character of zero width can't be hit, as the distance is already at or beyond its
        // start. For a width of 5, distance 2 is leading (4 < 5) and 3 is trailing (6 >= 5).
        if (logical < start + w) {
            *piCP = c;
            // In a right-to-left run the logical distance runs leftwards, so
            // the half nearer the start is the leading one in both.
            *piTrailing = (logical - start) * 2 >= w ? 1 : 0;
            return S_OK;
        }
        start += w;
    }
    *piCP = cChars;
    *piTrailing = 0;
    return S_OK;
}

// Either map may be null if the caller wants just the other.
HRESULT ScriptLayout(int cRuns, const BYTE* pbLevel, int* piVisualToLogical, int* piLogicalToVisual)
{
    if (cRuns <= 0 || pbLevel == nullptr)
        return E_INVALIDARG;
    std::vector<UBiDiLevel> levels(pbLevel, pbLevel + cRuns);
    // The two maps are inverses and easily confused: levels {1, 2, 2} give logical to visual {2,
    // 0, 1} here, and visual to logical {1, 2, 0} below.
    if (piLogicalToVisual != nullptr)
        ubidi_reorderLogical(levels.data(), cRuns, piLogicalToVisual);
    if (piVisualToLogical != nullptr)
        ubidi_reorderVisual(levels.data(), cRuns, piVisualToLogical);
    return S_OK;
}
