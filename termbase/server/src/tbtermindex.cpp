// Finding a termbase's terms in running text. A term matches a run of whole
// words that reads as the term itself: the same words, letter case and the
// forms of one spelling aside, with blanks where the term has blanks.
// Punctuation counts as it stands, so "C++" is not the word "C", "U.S." is
// not "us" and "e-mail" is not "email".
#include "tbtermindex.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "dao/dao.h"
#include "tbspelling.h"
#include "termbase/tbtext.h"

namespace {

std::u16string Folded(const char16_t* units, int length)
{
    // Full case folding makes a character at most three.
    UChar buffer[256];
    std::u16string large;
    UChar* out = buffer;
    int32_t capacity = 256;
    if (length * 3 > capacity) {
        large.resize(static_cast<size_t>(length) * 3);
        out = reinterpret_cast<UChar*>(large.data());
        capacity = static_cast<int32_t>(large.size());
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(out, capacity, units, length, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return std::u16string(units, static_cast<size_t>(length));
    return std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n));
}

// A term of punctuation alone would replace bare signs all over the text.
bool HasLetterOrDigit(const CUString& text)
{
    const auto* units = reinterpret_cast<const UChar*>(static_cast<const WCHAR*>(text));
    const int32_t length = text.GetLength();
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units, i, length, c);
        if (u_isalnum(c))
            return true;
    }
    return false;
}

} // namespace

CUString PlainTermText(const CString& utf8)
{
    CUString text;
    Utf8ToUnicode(utf8, text);
    StripTags(text);
    // The stored entities, resolved as the termbase resolves them, in
    // UTF-16 so that no character is lost to a code page.
    if (text.Find(u'&') >= 0) {
        text.Replace(u"&lt;", u"<");
        text.Replace(u"&gt;", u">");
        text.Replace(u"&nbsp;", u"\u00A0");
        text.Replace(u"&amp;", u"&");
    }
    return text;
}

CTermIndex::CTermIndex(long sourceLCID, long targetLCID) : m_sourceLCID(sourceLCID), m_targetLCID(targetLCID) {}

std::vector<CTermIndex::Word> CTermIndex::WordsOf(const CUString& text)
{
    // Cut into words after the spelling is made plain: an apostrophe of
    // another form may join or part words otherwise.
    const CPlainSpelling plain(std::u16string_view(text, static_cast<size_t>(text.GetLength())));
    const std::u16string_view units = plain.Text();
    std::vector<Word> words;
    int previousEnd = -1;
    for (const TextToken& token : m_splitter.Split(units)) {
        // The splitter drops only blanks: a gap between two words is blank.
        words.push_back(Word{TextToken{plain.OriginalStart(token.start), plain.OriginalEnd(token.end)},
                             Folded(units.data() + token.start, token.end - token.start),
                             previousEnd >= 0 && token.start > previousEnd});
        previousEnd = token.end;
    }
    return words;
}

void CTermIndex::Build(const std::vector<TermRow>& rows, const std::function<void()>& afterConcept)
{
    // The rows come by concept: each concept is taken whole before the next.
    long conceptID = -1;
    std::vector<CUString> sources;
    CUString target;
    long targetIndex = 0;
    bool hasTarget = false;
    auto addConcept = [&] {
        if (hasTarget)
            for (const CUString& source : sources)
                Add(conceptID, source, target, targetIndex);
        sources.clear();
        hasTarget = false;
        if (afterConcept)
            afterConcept();
    };
    for (const TermRow& row : rows) {
        if (row.conceptID != conceptID) {
            if (conceptID != -1)
                addConcept();
            conceptID = row.conceptID;
        }
        // The first translation of a concept stands for it.
        const bool wanted = row.lcid == m_sourceLCID || (row.lcid == m_targetLCID && !hasTarget);
        if (!wanted)
            continue;
        CUString text = PlainTermText(CString(row.text.c_str()));
        if (text.IsEmpty())
            continue;
        if (row.lcid == m_sourceLCID)
            sources.push_back(text);
        if (row.lcid == m_targetLCID && !hasTarget) {
            target = text;
            targetIndex = row.langIndex;
            hasTarget = true;
        }
    }
    if (conceptID != -1)
        addConcept();
}

void CTermIndex::Load(CDaoDatabase& db)
{
    Build(ReadTermRows(db, m_sourceLCID, m_targetLCID));
}

void CTermIndex::Add(long conceptID, const CUString& source, const CUString& target, long targetIndex)
{
    if (!HasLetterOrDigit(source))
        return;
    const std::vector<Word> words = WordsOf(source);
    CTermTrie::Node node = CTermTrie::kRoot;
    for (size_t i = 0; i < words.size(); ++i)
        node = m_trie.AddStep(node, m_trie.AddWord(words[i].folded), i > 0 && words[i].blankBefore);
    m_trie.AddValue(node, static_cast<uint32_t>(m_entries.size()));
    m_entries.push_back(Entry{conceptID, targetIndex, source, target});
}

std::vector<FoundTerm> CTermIndex::Find(const CUString& text, bool nested)
{
    std::vector<FoundTerm> found;
    const std::vector<Word> words = WordsOf(text);
    std::vector<CTermTrie::WordID> ids;
    ids.reserve(words.size());
    for (const Word& word : words)
        ids.push_back(m_trie.FindWord(word.folded));
    std::vector<std::pair<CTermTrie::Node, int>> ends; // terms ending along one walk, and where
    int coveredTo = 0;                                // end of the terms kept so far
    for (size_t i = 0; i < words.size(); ++i) {
        const int start = words[i].token.start;
        if (!nested && start < coveredTo)
            continue;
        ends.clear();
        CTermTrie::Node node = m_trie.Step(CTermTrie::kRoot, ids[i], false);
        for (size_t j = i; node != CTermTrie::kNone;) {
            if (!m_trie.Values(node).empty())
                ends.emplace_back(node, words[j].token.end);
            if (++j == words.size())
                break;
            node = m_trie.Step(node, ids[j], words[j].blankBefore);
        }
        // The longer first at one start.
        for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
            for (uint32_t e : m_trie.Values(end->first)) {
                const Entry& entry = m_entries[e];
                found.push_back(FoundTerm{start, end->second - start, entry.conceptID, entry.targetIndex,
                                          &entry.source, &entry.target});
            }
            coveredTo = std::max(coveredTo, end->second);
        }
    }
    return found;
}
