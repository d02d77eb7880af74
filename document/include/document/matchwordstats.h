// CMatchWordStats: word counts of segments by match score: translated,
// exact matches, repetitions, no match, and any number of fuzzy bands with
// inclusive percentage bounds.
#pragma once

#include <vector>

#include "afx/object.h"

class CMatchWordStats : public CObject {
public:
    explicit CMatchWordStats(int nBands = 4);
    CMatchWordStats(const CMatchWordStats& other, int bBoundsOnly = 0);
    CMatchWordStats& operator=(const CMatchWordStats& other);
    CMatchWordStats& operator+=(const CMatchWordStats& other);
    ~CMatchWordStats() override;

    void ClearCounts();
    // band is 1-based; 0 when it is outside 1..number of bands.
    int SetFuzBand(int band, double low, double high);
    int GetFuzBandAndCount(int band, double& low, double& high, int& count, int bRepetitions) const;
    int GetFuzBandCount(int band) const;
    void GetFuzBandCounts(int band, int& count, int& repetitions) const;
    void AddStats(double score, int words, int bTranslated, int bRepetition);

    int GetTranslatedCount() const { return m_nTranslated; }
    int Get100MatchCount() const { return m_n100Match; }
    int GetNoMatchCount() const { return m_nNoMatch; }
    int GetNotBandedMatchCount() const { return m_nNotBanded; }
    int GetRepetitionsCount() const { return m_nRepetitions; }
    int GetNumOfFuzBands() const { return static_cast<int>(m_bands.size()); }

private:
    struct Band {
        double dLow = -1.0;  // -1: unset
        double dHigh = 0.0;  // floor(upper + 1), exclusive
        int nCount = 0;
        int nRepetitions = 0;
        bool IsSet() const { return dLow != -1.0; }
    };
    const Band* FindBand(int band) const;
    void GrowTo(const CMatchWordStats& other);

    int m_nTranslated = 0;
    int m_n100Match = 0;
    int m_nNoMatch = 0;
    int m_nNotBanded = 0;
    int m_nRepetitions = 0;
    std::vector<Band> m_bands;
};
