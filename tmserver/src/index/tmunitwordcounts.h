// The word count each unit of one language has in the postings read so far.
// A unit normally has the same word count in all its postings; one whose
// text changed after some of them were written has another in those, and
// is irregular: a search must see all of its postings, whatever their word
// count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "index/tmpostings.h"

// What a word's postings were judged against the counts, kept between
// searches: units found irregular stay so, so a word judged irregular stays
// so, and one judged regular is judged again once more units were found
// irregular.
struct TMRegularity {
    static constexpr size_t kNotJudged = static_cast<size_t>(-1);
    BOOL bRegular = FALSE;
    size_t nJudgedAt = kNotJudged; // the irregular units when judged
};

class CTMUnitWordCounts {
public:
    void Note(std::span<const TMWordPosting> postings);
    // TRUE when every unit of the postings was noted with one word count
    // and each posting counts an occurrence (a search may then score the
    // units' postings in any order).
    BOOL AllRegular(std::span<const TMWordPosting> postings) const;
    // AllRegular, judged again only when that may give another answer.
    BOOL IsRegular(std::span<const TMWordPosting> postings, TMRegularity& judged) const;
    // Grows each time a unit is found irregular.
    size_t IrregularUnits() const { return m_nIrregular; }

private:
    // By translation id: 0 for a unit not noted, its word count + 1, or kIrregular.
    std::vector<uint32_t> m_counts;
    size_t m_nIrregular = 0;
};
