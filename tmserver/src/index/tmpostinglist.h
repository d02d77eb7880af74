// A word's postings as the searches keep them: ordered by the units' word
// counts (then by translation id), so that a search with a word-count window scans only the units
// inside it. Postings added after the word was read wait behind the ordered
// ones, in the order they came, until there are enough of them to merge in.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "index/tmpostings.h"
#include "index/tmunitwordcounts.h"

class TMPostingList {
public:
    TMPostingList() = default;
    explicit TMPostingList(TMPostings postings);

    // Adds postings of units the list does not name yet.
    void Add(const TMPostings& added);

    size_t size() const { return m_postings.size(); }
    bool empty() const { return m_postings.empty(); }
    // Every posting, in no particular order.
    std::span<const TMWordPosting> All() const { return m_postings; }
    // The ordered postings whose word count lies in [nLow, nHigh].
    std::span<const TMWordPosting> OrderedWithin(long nLow, long nHigh) const;
    // The ordered posting of the unit with that word count; NULL when none.
    const TMWordPosting* FindOrdered(LONG nTransID, WORD nWordCount) const;
    // The postings added since they were last ordered, whatever their word count.
    std::span<const TMWordPosting> Unordered() const
    {
        return std::span<const TMWordPosting>(m_postings).subspan(m_nOrdered);
    }

private:
    TMPostings m_postings;
    // The first m_nOrdered postings are ordered by word count and id.
    size_t m_nOrdered = 0;
};

// The postings of the query words a search read, for one source language.
// With the option that keeps it between searches a word is read once for as
// long as it is kept, and its postings stay as they were read.
class CTMSearchWords {
public:
    explicit CTMSearchWords(LPCSTR lpszLanguage) : m_strLanguage(lpszLanguage) {}

    BOOL LanguageIs(LPCSTR lpszLanguage) const { return m_strLanguage == lpszLanguage; }
    const CString& Language() const { return m_strLanguage; }
    // NULL when the search has not read the word or the word had no postings.
    const TMPostingList* Find(LPCSTR lpszWord) const;
    void Add(LPCSTR lpszWord, std::shared_ptr<const TMPostingList> pPostings);

    // Kept between searches, the words may have been read before and after
    // the index changed: their units' word counts are noted here, once per
    // word, from now on.
    void Keep();
    BOOL IsKept() const { return m_bKept; }
    // Kept words only: TRUE when every unit the word's postings name has one
    // word count in all the postings of the words kept.
    BOOL IsRegular(LPCSTR lpszWord);

private:
    struct Word {
        std::shared_ptr<const TMPostingList> pPostings;
        TMRegularity regularity;
    };

    CString m_strLanguage;
    std::unordered_map<std::string, Word> m_words;
    BOOL m_bKept = FALSE;
    CTMUnitWordCounts m_counts;
};
