// What the engine knows of its memory's word index between calls, so that
// neither a search nor the writer reads the rows of a common word again and
// again: per language and word, the numbers and lengths of the word's rows
// in the order the writer walks them, and its postings as a search reads
// them. It is current only while the database's change stamp is the one it
// was checked against: the engine's own index writes go through it, and
// anything else that changes the file empties it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "index/tmpostinglist.h"
#include "index/tmunitwordcounts.h"
#include "win/types.h"

struct TMIndexRow {
    long nNum;
    long nLength;
};

struct TMCachedWord {
    // The word's rows from the one numbered 1, as the writer walks them.
    std::vector<TMIndexRow> rows;
    // NULL until a search read them; shared with the searches that keep them.
    std::shared_ptr<TMPostingList> pPostings;
    // The highest translation id among the postings.
    LONG nMaxTransID = 0;
    // Whether every unit of the postings has one word count in all the
    // postings read of the language.
    TMRegularity regularity;
};

class CTMIndexCache {
public:
    // Empties the cache unless it is current for this stamp, or when it grew
    // beyond its bound; it is then current for the stamp.
    void Check(ULONGLONG nStamp);
    // What changed since Check was written through the cache: it is current
    // for this stamp.
    void Rebase(ULONGLONG nStamp) { m_nStamp = nStamp; }
    void Clear();

    // NULL when the cache knows nothing of the word.
    TMCachedWord* Find(LPCSTR lpszLang, LPCSTR lpszWord);
    // The word's entry, made empty when it has none.
    TMCachedWord& Add(LPCSTR lpszLang, LPCSTR lpszWord);
    void Forget(LPCSTR lpszLang, LPCSTR lpszWord);
    // The postings of a word, written to its rows by the engine: added to
    // the postings a search read unless a unit among them may be named
    // there already (its first posting would win), then forgotten.
    void AddPostings(LPCSTR lpszLang, TMCachedWord& word, LPCSTR lpszText);
    // The postings a search read of a word of the language, now in the
    // cache: their word counts are noted.
    void Read(LPCSTR lpszLang, TMCachedWord& word, std::shared_ptr<TMPostingList> pPostings);
    // TRUE when every unit the word's postings name has the same word count
    // in all the postings the cache read of the language: a search with a
    // word-count window then need not scan the word's units outside it,
    // which no other word of the search makes candidates.
    BOOL IsRegular(LPCSTR lpszLang, TMCachedWord& word);
    // Counted against the bound.
    void Counted(size_t nPostings) { m_nPostings += nPostings; }
    // A seen-set to read postings with, cleared after use: its table of
    // units grows once, not for every word read.
    CTMSeenUnits& Seen() { return m_seen; }

private:
    static std::string KeyOf(LPCSTR lpszLang, LPCSTR lpszWord);

    CTMUnitWordCounts& CountsOf(LPCSTR lpszLang) { return m_unitCounts[lpszLang]; }

    std::unordered_map<std::string, TMCachedWord> m_words;
    std::unordered_map<std::string, CTMUnitWordCounts> m_unitCounts;
    ULONGLONG m_nStamp = 0;
    size_t m_nPostings = 0;
    CTMSeenUnits m_seen;
};
