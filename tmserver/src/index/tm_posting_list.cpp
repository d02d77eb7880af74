/*
 * Holds a word's postings in one vector: a front part sorted by word count and then translation
 * id, which the window and single-unit lookups search by halving, and a tail of later additions
 * that is merged in once it grows too long. The constructor sorts the whole list, while adding
 * only extends the tail until the merge is due. The search's word map shares such lists and, once
 * it is kept, notes their word counts so that a word's regularity can be judged.
 */
#include "index/tmpostinglist.h"

#include <algorithm>

namespace {

// By word count, then translation id (each unit is named once).
bool Before(const TMWordPosting& a, const TMWordPosting& b)
{
    return a.nWordCount != b.nWordCount ? a.nWordCount < b.nWordCount : a.nTransID < b.nTransID;
}

bool LowerId(const TMWordPosting& a, const TMWordPosting& b)
{
    return a.nTransID < b.nTransID;
}

// Unordered postings are scanned whole by every search: merged in once
// they are more than a small part of the list.
bool TooManyUnordered(size_t nUnordered, size_t nOrdered)
{
    // With 3200 ordered postings up to 256 + 100 = 356 may wait; the 357th makes Add merge them.
    return nUnordered > 256 + nOrdered / 32;
}

// Word counts are small: a counting sort orders a common word's hundred
// thousand postings in one pass, where a comparison sort takes a while.
void OrderByWordCount(TMPostings& postings)
{
    constexpr WORD kCountingSortLimit = 4096;
    WORD nMost = 0;
    for (const TMWordPosting& posting : postings)
        nMost = std::max(nMost, posting.nWordCount);
    if (nMost >= kCountingSortLimit) {
        std::sort(postings.begin(), postings.end(), Before);
        return;
    }
    // Tallies go one slot above their word count, so that after the running sum starts[c] is where
    // count c begins and starts[c + 1] where it ends: word counts 2, 1, 2 give 0, 0, 1, 3.
    std::vector<size_t> starts(static_cast<size_t>(nMost) + 2, 0);
    for (const TMWordPosting& posting : postings)
        ++starts[static_cast<size_t>(posting.nWordCount) + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    TMPostings ordered(postings.size());
    // Advanced as postings are placed, while starts keeps the bounds that the pass by id needs.
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (const TMWordPosting& posting : postings)
        ordered[next[posting.nWordCount]++] = posting;
    // Rows hold the units mostly in the order they were stored: each word
    // count's postings then need little or no sorting by id.
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const auto first = ordered.begin() + static_cast<ptrdiff_t>(starts[i]);
        const auto last = ordered.begin() + static_cast<ptrdiff_t>(starts[i + 1]);
        if (!std::is_sorted(first, last, LowerId))
            std::sort(first, last, LowerId);
    }
    postings.swap(ordered);
}

} // namespace

TMPostingList::TMPostingList(TMPostings postings) : m_postings(std::move(postings))
{
    OrderByWordCount(m_postings);
    m_nOrdered = m_postings.size();
}

void TMPostingList::Add(const TMPostings& added)
{
    // The insert may move the vector, so spans and pointers taken from the list earlier must not
    // be used afterwards.
    m_postings.insert(m_postings.end(), added.begin(), added.end());
    const size_t nUnordered = m_postings.size() - m_nOrdered;
    if (!TooManyUnordered(nUnordered, m_nOrdered))
        return;
    const auto middle = m_postings.begin() + static_cast<ptrdiff_t>(m_nOrdered);
    std::sort(middle, m_postings.end(), Before);
    std::inplace_merge(m_postings.begin(), middle, m_postings.end(), Before);
    m_nOrdered = m_postings.size();
}

std::span<const TMWordPosting> TMPostingList::OrderedWithin(long nLow, long nHigh) const
{
    const auto first = m_postings.begin();
    const auto last = first + static_cast<ptrdiff_t>(m_nOrdered);
    const auto from = std::partition_point(first, last, [nLow](const TMWordPosting& p) { return p.nWordCount < nLow; });
    // Searching on from the lower bound makes an nHigh below nLow give an empty span.
    const auto to = std::partition_point(from, last, [nHigh](const TMWordPosting& p) { return p.nWordCount <= nHigh; });
    return std::span<const TMWordPosting>(m_postings.data() + (from - first), static_cast<size_t>(to - from));
}

const TMWordPosting* TMPostingList::FindOrdered(LONG nTransID, WORD nWordCount) const
{
    const auto last = m_postings.begin() + static_cast<ptrdiff_t>(m_nOrdered);
    // Before ignores occurrences, so 0 will do here. Postings still waiting behind the ordered
    // ones are not found.
    const TMWordPosting key{nTransID, nWordCount, 0};
    const auto found = std::lower_bound(m_postings.begin(), last, key, Before);
    return found != last && found->nTransID == nTransID && found->nWordCount == nWordCount ? &*found : NULL;
}

const TMPostingList* CTMSearchWords::Find(LPCSTR lpszWord) const
{
    const auto found = m_words.find(lpszWord);
    return found != m_words.end() ? found->second.pPostings.get() : NULL;
}

void CTMSearchWords::Add(LPCSTR lpszWord, std::shared_ptr<const TMPostingList> pPostings)
{
    if (pPostings == NULL || pPostings->empty())
        return;
    if (m_bKept)
        m_counts.Note(pPostings->All());
    Word& word = m_words[lpszWord];
    // A word read again starts unjudged, as its old regularity belonged to the replaced postings.
    word = Word();
    word.pPostings = std::move(pPostings);
}

void CTMSearchWords::Keep()
{
    if (m_bKept)
        return;
    m_bKept = TRUE;
    // Words added before this call were not noted yet; later ones are noted by Add.
    for (const auto& [text, word] : m_words)
        m_counts.Note(word.pPostings->All());
}

BOOL CTMSearchWords::IsRegular(LPCSTR lpszWord)
{
    const auto found = m_words.find(lpszWord);
    if (!m_bKept || found == m_words.end())
        return FALSE;
    return m_counts.IsRegular(found->second.pPostings->All(), found->second.regularity);
}
