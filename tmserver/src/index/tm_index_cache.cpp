/*
 * Keeps posting lists in memory by language and word, with counts for each language that serve to
 * judge whether a word is regular. Check ties the content to a stamp and empties the whole cache
 * when the stamp changes or the postings grow past the bound. Read gives an entry a complete list
 * and AddPostings extends it; both keep the highest unit ID, the language counts and the posting
 * total in step with it.
 */
#include "index/tmindexcache.h"

#include <algorithm>

namespace {

// About 100 MiB of postings: far more than the common words of a large
// memory take, and a bound for a client that searches every word there is.
constexpr size_t kMaxPostings = 12 * 1000 * 1000;

} // namespace

std::string CTMIndexCache::KeyOf(LPCSTR lpszLang, LPCSTR lpszWord)
{
    std::string key(lpszLang);
    key += '\t'; // no language code holds one
    key += lpszWord;
    return key;
}

void CTMIndexCache::Check(ULONGLONG nStamp)
{
    if (nStamp != m_nStamp || m_nPostings > kMaxPostings)
        Clear();
    // Set after Clear, which resets the stamp to 0; the other way round, the next Check would
    // empty the cache again.
    m_nStamp = nStamp;
}

void CTMIndexCache::Clear()
{
    m_words.clear();
    m_unitCounts.clear();
    m_nPostings = 0;
    m_nStamp = 0;
}

TMCachedWord* CTMIndexCache::Find(LPCSTR lpszLang, LPCSTR lpszWord)
{
    const auto found = m_words.find(KeyOf(lpszLang, lpszWord));
    return found != m_words.end() ? &found->second : NULL;
}

TMCachedWord& CTMIndexCache::Add(LPCSTR lpszLang, LPCSTR lpszWord)
{
    return m_words[KeyOf(lpszLang, lpszWord)];
}

void CTMIndexCache::Forget(LPCSTR lpszLang, LPCSTR lpszWord)
{
    m_words.erase(KeyOf(lpszLang, lpszWord));
}

void CTMIndexCache::AddPostings(LPCSTR lpszLang, TMCachedWord& word, LPCSTR lpszText)
{
    if (word.pPostings == NULL)
        return;
    TMPostings added;
    TMParsePostings(lpszText, added, m_seen);
    m_seen.Clear();
    // Only units newer than the list may be appended. With a highest ID of 40, postings for 41 and
    // 43 are added, but one for 38 drops the whole list, which then has to be read again.
    const bool bAllNew = std::all_of(added.begin(), added.end(),
                                     [&word](const TMWordPosting& posting) { return posting.nTransID > word.nMaxTransID; });
    if (!bAllNew) {
        word.pPostings.reset();
        return;
    }
    // A search that keeps its words keeps them as they were read.
    if (word.pPostings.use_count() > 1)
        word.pPostings = std::make_shared<TMPostingList>(*word.pPostings);
    word.pPostings->Add(added);
    for (const TMWordPosting& posting : added)
        word.nMaxTransID = std::max(word.nMaxTransID, posting.nTransID);
    CountsOf(lpszLang).Note(added);
    // The list has changed, so what was worked out about its regularity no longer holds.
    word.regularity = TMRegularity();
    Counted(added.size());
}

void CTMIndexCache::Read(LPCSTR lpszLang, TMCachedWord& word, std::shared_ptr<TMPostingList> pPostings)
{
    word.nMaxTransID = 0;
    for (const TMWordPosting& posting : pPostings->All())
        word.nMaxTransID = std::max(word.nMaxTransID, posting.nTransID);
    CountsOf(lpszLang).Note(pPostings->All());
    Counted(pPostings->size());
    word.regularity = TMRegularity();
    // Moved last, because the lines above still read through pPostings.
    word.pPostings = std::move(pPostings);
}

BOOL CTMIndexCache::IsRegular(LPCSTR lpszLang, TMCachedWord& word)
{
    return word.pPostings != NULL && CountsOf(lpszLang).IsRegular(word.pPostings->All(), word.regularity);
}
