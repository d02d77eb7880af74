// The text search of the browse selection: the units that share the most
// words with the text (read from the language's word index, with no
// word-count window), kept when the text's words stand in them as one run.
#include "engine/tmengine.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "afx/exceptions.h"
#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "engine/tmlanguages.h"
#include "wordtree/tmwordlist.h"

namespace {

constexpr UINT kUTF8 = 65001;

struct TextCandidate {
    LONG nTID = 0;
    long nWords = 0;   // the unit's word count from its posting
    long nMatched = 0; // query words it shares, each at most as often as the query has it
};

// Adds one index row's postings ("id|count" or "id|count,occurrences", each
// closed by a TAB) of a word that the query holds nQuery times. A unit counts
// once per word: its first posting wins.
void AddPostings(LPCSTR lpszPostings, long nQuery, std::set<LONG>& seen, std::map<LONG, TextCandidate>& scores)
{
    for (const char* p = lpszPostings; *p != '\0';) {
        char* after = NULL;
        const LONG nTID = std::strtol(p, &after, 10);
        long nWords = 0;
        long nOccurrences = 1;
        if (*after == '|') {
            nWords = std::strtol(after + 1, &after, 10);
            if (*after == ',')
                nOccurrences = std::strtol(after + 1, &after, 10);
        }
        if (nTID > 0 && seen.insert(nTID).second) {
            TextCandidate& candidate = scores[nTID];
            candidate.nTID = nTID;
            candidate.nWords = nWords;
            candidate.nMatched += std::min(nQuery, std::max(nOccurrences, 1L));
        }
        while (*after != '\0' && *after != '\t')
            ++after;
        p = *after == '\t' ? after + 1 : after;
    }
}

// The group that shares the most words, in score order.
std::vector<LONG> BestGroup(const std::map<LONG, TextCandidate>& scores, long nQueryWords)
{
    std::vector<TextCandidate> group;
    long nBest = 0;
    for (const auto& entry : scores)
        nBest = std::max(nBest, entry.second.nMatched);
    for (const auto& entry : scores) {
        if (entry.second.nMatched == nBest)
            group.push_back(entry.second);
    }
    std::sort(group.begin(), group.end(), [nQueryWords](const TextCandidate& a, const TextCandidate& b) {
        const long nDiffA = std::labs(a.nWords - nQueryWords);
        const long nDiffB = std::labs(b.nWords - nQueryWords);
        return nDiffA != nDiffB ? nDiffA < nDiffB : a.nTID > b.nTID;
    });
    std::vector<LONG> ids;
    for (const TextCandidate& candidate : group)
        ids.push_back(candidate.nTID);
    return ids;
}

} // namespace

void CTMEngine::FindTextMatches(const WCHAR* pszText, LPCSTR lpszLang, CDWordArray& matches)
{
    matches.RemoveAll();
    const LCID lcid = TMGetLCID(lpszLang);
    CTMWordList query(pszText, lcid, 0);
    const int nQueryEntries = query.GetWordListSize();
    if (nQueryEntries == 0)
        return;

    std::map<LONG, TextCandidate> scores;
    try {
        const CString indexTable = SqlTableName(IndexTableName(lpszLang));
        for (int i = 0; i < nQueryEntries; ++i) {
            const long nQuery = query.GetOccurrences(i);
            CString sql;
            sql.Format("SELECT IndexWord, IndexWordNum, InRecords FROM %s WHERE IndexWord = %s ORDER BY IndexWordNum",
                       static_cast<LPCSTR>(indexTable), static_cast<LPCSTR>(SqlText(query.GetWord(i, kUTF8))));
            CTMIndexSet rows(m_pDatabase);
            rows.m_bSnapshot = TRUE;
            rows.Open(sql);
            std::set<LONG> seen;
            for (; !rows.IsEOF(); rows.MoveNext())
                AddPostings(rows.m_InRecords, nQuery, seen, scores);
        }
    } catch (CException* e) {
        // A language without a word index has no text matches.
        e->Delete();
        return;
    }
    if (scores.empty())
        return;

    // The texts of the best group, with one query.
    const std::vector<LONG> group = BestGroup(scores, query.WordCount());
    CTMDataSet texts(m_pDatabase);
    OpenUnitTexts(texts, lpszLang, group);
    std::set<LONG> contained;
    for (; !texts.IsEOF(); texts.MoveNext()) {
        BSTR text = TextToBSTR(texts.m_TextString, static_cast<UINT>(texts.m_CodePage));
        CTMWordList words(text, lcid, 0);
        SysFreeString(text);
        if (query.ContainsPhrase(words))
            contained.insert(texts.m_TranslationID);
    }
    // In score order, whatever order the rows came in.
    for (LONG nTID : group) {
        if (contained.count(nTID) != 0)
            matches.Add(static_cast<DWORD>(nTID));
    }
}
