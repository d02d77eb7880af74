/*
 * Adds up word counts by match score into totals, score bands and a remainder for scores that no
 * band takes. Callers number bands from 1, while the vector holds them from index 0 as half-open
 * ranges. Bands have to be set in order and without gaps before AddStats runs, because its scan
 * ends at the first unset one. Statistics can be summed, and the target then grows to the larger
 * number of bands.
 */
#include "document/matchwordstats.h"

#include <cmath>

CMatchWordStats::CMatchWordStats(int nBands) : m_bands(nBands > 0 ? nBands : 0) {}

CMatchWordStats::CMatchWordStats(const CMatchWordStats& other, int bBoundsOnly) : CObject()
{
    *this = other;
    if (bBoundsOnly)
        ClearCounts();
}

CMatchWordStats::~CMatchWordStats() = default;

CMatchWordStats& CMatchWordStats::operator=(const CMatchWordStats& other)
{
    if (this == &other)
        return *this;
    GrowTo(other);
    m_nTranslated = other.m_nTranslated;
    m_n100Match = other.m_n100Match;
    m_nNoMatch = other.m_nNoMatch;
    m_nNotBanded = other.m_nNotBanded;
    m_nRepetitions = other.m_nRepetitions;
    for (size_t i = 0; i < other.m_bands.size(); ++i)
        m_bands[i] = other.m_bands[i];
    return *this;
}

// Bands are paired by number, not by bounds: a band the target already has keeps its own bounds,
// and an unset band of the other adds nothing.
CMatchWordStats& CMatchWordStats::operator+=(const CMatchWordStats& other)
{
    GrowTo(other);
    m_nTranslated += other.m_nTranslated;
    m_n100Match += other.m_n100Match;
    m_nNoMatch += other.m_nNoMatch;
    m_nNotBanded += other.m_nNotBanded;
    m_nRepetitions += other.m_nRepetitions;
    for (size_t i = 0; i < other.m_bands.size(); ++i) {
        if (!other.m_bands[i].IsSet())
            continue;
        m_bands[i].nCount += other.m_bands[i].nCount;
        m_bands[i].nRepetitions += other.m_bands[i].nRepetitions;
    }
    return *this;
}

// New bands take the other's bounds and start without counts.
void CMatchWordStats::GrowTo(const CMatchWordStats& other)
{
    for (size_t i = m_bands.size(); i < other.m_bands.size(); ++i) {
        Band band;
        band.dLow = other.m_bands[i].dLow;
        band.dHigh = other.m_bands[i].dHigh;
        m_bands.push_back(band);
    }
}

void CMatchWordStats::ClearCounts()
{
    m_nTranslated = m_n100Match = m_nNoMatch = m_nNotBanded = m_nRepetitions = 0;
    for (Band& band : m_bands)
        band.nCount = band.nRepetitions = 0;
}

// The upper bound is stored exclusive and one higher, so that fractions above high still belong to
// the band. Bounds 80 and 99 are kept as 80 and 100, which takes in 99.5. A band number out of
// range changes nothing and returns 0.
int CMatchWordStats::SetFuzBand(int band, double low, double high)
{
    if (band < 1 || band > GetNumOfFuzBands())
        return 0;
    m_bands[band - 1].dLow = std::floor(low);
    m_bands[band - 1].dHigh = std::floor(high + 1);
    return 1;
}

const CMatchWordStats::Band* CMatchWordStats::FindBand(int band) const
{
    if (band < 1 || band > GetNumOfFuzBands())
        return nullptr;
    return &m_bands[band - 1];
}

int CMatchWordStats::GetFuzBandAndCount(int band, double& low, double& high, int& count, int bRepetitions) const
{
    const Band* b = FindBand(band);
    if (b == nullptr || !b->IsSet()) {
        low = high = 0;
        count = 0;
        return 0;
    }
    low = b->dLow;
    // Undoes the shift made by SetFuzBand: a stored 100 is reported as 99.
    high = b->dHigh - 1;
    count = bRepetitions ? b->nRepetitions : b->nCount;
    return 1;
}

int CMatchWordStats::GetFuzBandCount(int band) const
{
    const Band* b = FindBand(band);
    return b != nullptr ? b->nCount : 0;
}

void CMatchWordStats::GetFuzBandCounts(int band, int& count, int& repetitions) const
{
    const Band* b = FindBand(band);
    count = b != nullptr ? b->nCount : 0;
    repetitions = b != nullptr ? b->nRepetitions : 0;
}

// The order of the tests decides: translated words count as such whatever their score, and exact
// scores of 0 and 100 never reach a band, even one starting at 0. The repetition flag matters only
// for 100% and banded words.
void CMatchWordStats::AddStats(double score, int words, int bTranslated, int bRepetition)
{
    if (bTranslated) {
        m_nTranslated += words;
        return;
    }
    if (score == 0.0) {
        m_nNoMatch += words;
        return;
    }
    if (score == 100.0) {
        (bRepetition ? m_nRepetitions : m_n100Match) += words;
        return;
    }
    for (Band& band : m_bands) {
        if (!band.IsSet())
            break;
        // With overlapping bands the lowest band number wins, since the scan returns at the first
        // fit.
        if (band.dLow <= score && score < band.dHigh) {
            (bRepetition ? band.nRepetitions : band.nCount) += words;
            return;
        }
    }
    m_nNotBanded += words;
}
