/*
 * Notes the word count of each unit in a table indexed by translation id, and marks a unit
 * irregular for good when a different count turns up. A word is regular when its postings all
 * match that table, and this judgement is reused while no further unit has become irregular.
 */
#include "index/tmunitwordcounts.h"

#include <algorithm>

namespace {

constexpr uint32_t kIrregular = 0xFFFFFFFF;
// Ids above this are not noted (so their units never count as regular):
// the table stays within 32 MiB whatever ids the postings name.
constexpr size_t kMostNotedIds = size_t{1} << 23;

} // namespace

void CTMUnitWordCounts::Note(std::span<const TMWordPosting> postings)
{
    for (const TMWordPosting& posting : postings) {
        const size_t nAt = static_cast<size_t>(posting.nTransID);
        if (nAt >= kMostNotedIds)
            continue;
        if (nAt >= m_counts.size())
            m_counts.resize(std::min(kMostNotedIds, std::max(nAt + 1, 2 * m_counts.size())), 0);
        uint32_t& nCount = m_counts[nAt];
        // Stored one higher so that 0 can mean not noted; at 65536 at most, it cannot reach
        // kIrregular.
        const uint32_t nNoted = static_cast<uint32_t>(posting.nWordCount) + 1;
        if (nCount == 0) {
            nCount = nNoted;
        } else if (nCount != nNoted && nCount != kIrregular) {
            nCount = kIrregular;
            ++m_nIrregular;
        }
    }
}

BOOL CTMUnitWordCounts::AllRegular(std::span<const TMWordPosting> postings) const
{
    return std::all_of(postings.begin(), postings.end(), [this](const TMWordPosting& posting) {
        const size_t nAt = static_cast<size_t>(posting.nTransID);
        return nAt < m_counts.size() && m_counts[nAt] == static_cast<uint32_t>(posting.nWordCount) + 1 &&
               posting.nOccurrences != 0;
    });
}

BOOL CTMUnitWordCounts::IsRegular(std::span<const TMWordPosting> postings, TMRegularity& judged) const
{
    // A FALSE is final, so a word's postings must be noted before they are judged: a unit not
    // noted yet would make the word irregular for good.
    if (judged.nJudgedAt == m_nIrregular || (judged.nJudgedAt != TMRegularity::kNotJudged && !judged.bRegular))
        return judged.bRegular;
    judged.bRegular = AllRegular(postings);
    judged.nJudgedAt = m_nIrregular;
    return judged.bRegular;
}
