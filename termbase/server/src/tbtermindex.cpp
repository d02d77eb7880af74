// Finding a termbase's terms in running text. A term matches a run of whole
// words whose index string equals the term's, so case and punctuation
// compare as the termbase's own seeks compare them.
#include "tbtermindex.h"

#include <algorithm>
#include <map>

#include "dao/dao.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"

CUString PlainTermText(const CString& utf8, long lcid)
{
    CUString text;
    Utf8ToUnicode(utf8, text);
    StripTags(text);
    return EscapeEntities(text, FALSE, lcid);
}

CTermIndex::CTermIndex(long sourceLCID, long targetLCID) : m_sourceLCID(sourceLCID), m_targetLCID(targetLCID) {}

std::string CTermIndex::Key(const CUString& text) const
{
    const CString key = TermSearchKey(text, m_sourceLCID);
    return std::string(static_cast<LPCSTR>(key), static_cast<size_t>(key.GetLength()));
}

void CTermIndex::Load(CDaoDatabase& db)
{
    struct Concept {
        std::vector<CUString> sources;
        CUString target;
        long targetIndex = 0;
        bool hasTarget = false;
    };
    std::map<long, Concept> concepts;
    CTermsSet set(&db);
    set.m_strFilter.Format("LCID = %ld OR LCID = %ld", m_sourceLCID, m_targetLCID);
    set.m_strSort = "ConceptID, LangIndex";
    set.Open(dbOpenSnapshot);
    for (; !set.IsEOF(); set.MoveNext()) {
        Concept& c = concepts[set.m_ConceptID];
        const CUString text = PlainTermText(set.m_GDString, set.m_LCID);
        if (text.IsEmpty())
            continue;
        if (set.m_LCID == m_sourceLCID)
            c.sources.push_back(text);
        // The first translation of a concept stands for it.
        if (set.m_LCID == m_targetLCID && !c.hasTarget) {
            c.target = text;
            c.targetIndex = set.m_LangIndex;
            c.hasTarget = true;
        }
    }
    set.Close();
    for (auto& [conceptID, c] : concepts)
        if (c.hasTarget)
            for (const CUString& source : c.sources)
                Add(conceptID, source, c.target, c.targetIndex);
}

void CTermIndex::Add(long conceptID, const CUString& source, const CUString& target, long targetIndex)
{
    const std::string key = Key(source);
    if (key.empty())
        return;
    // A word the index string drops (punctuation alone) starts no term.
    const std::vector<TextToken> tokens = m_words.Split(source);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string first = Key(source.Mid(tokens[i].start, tokens[i].end - tokens[i].start));
        if (first.empty())
            continue;
        m_byKey[key].push_back(m_entries.size());
        m_entries.push_back(Entry{conceptID, targetIndex, source, target});
        int& most = m_firstWords[first];
        most = std::max(most, static_cast<int>(tokens.size() - i));
        return;
    }
}

std::vector<FoundTerm> CTermIndex::Find(const CUString& text, bool nested)
{
    std::vector<FoundTerm> found;
    const std::vector<TextToken> tokens = m_words.Split(text);
    std::vector<std::string> keys;
    keys.reserve(tokens.size());
    for (const TextToken& token : tokens)
        keys.push_back(Key(text.Mid(token.start, token.end - token.start)));
    int coveredTo = 0; // end of the terms kept so far
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int start = tokens[i].start;
        if (keys[i].empty() || (!nested && start < coveredTo))
            continue;
        const auto first = m_firstWords.find(keys[i]);
        if (first == m_firstWords.end())
            continue;
        const size_t most = std::min(tokens.size() - i, static_cast<size_t>(first->second));
        for (size_t n = most; n >= 1; --n) {
            // A term ends on a word the index string keeps.
            if (keys[i + n - 1].empty())
                continue;
            const int end = tokens[i + n - 1].end;
            const auto hit = n == 1 ? m_byKey.find(keys[i]) : m_byKey.find(Key(text.Mid(start, end - start)));
            if (hit == m_byKey.end())
                continue;
            for (size_t e : hit->second) {
                const Entry& entry = m_entries[e];
                found.push_back(FoundTerm{start, end - start, entry.conceptID, entry.targetIndex, &entry.source,
                                          &entry.target});
            }
            coveredTo = std::max(coveredTo, end);
        }
    }
    return found;
}
