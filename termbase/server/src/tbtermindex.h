// The terms of one language pair of a termbase, held for finding them in
// running text: every source term as the path of its words, with the
// translation of its concept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "textcore/ustring.h"
#include "tbtermrows.h"
#include "tbtermtrie.h"
#include "tbwords.h"

class CDaoDatabase;

// One term found in a text; offsets in UTF-16 units of the text.
struct FoundTerm {
    int start;
    int length;
    long conceptID;
    long targetIndex; // the translation's number within its concept
    const CUString* source;
    const CUString* target;
};

class CTermIndex {
public:
    CTermIndex(long sourceLCID, long targetLCID);

    long SourceLCID() const { return m_sourceLCID; }
    long TargetLCID() const { return m_targetLCID; }

    // Every concept of the rows with a term in both languages; the rows come
    // as ReadTermRows gives them. afterConcept, when set, is called once each
    // concept is in.
    void Build(const std::vector<TermRow>& rows, const std::function<void()>& afterConcept = {});
    // Every concept of the termbase with a term in both languages.
    void Load(CDaoDatabase& db);
    // The texts are the terms as they read (no tags, no entities).
    void Add(long conceptID, const CUString& source, const CUString& target, long targetIndex);

    // Every term in text, by start, the longer first at one start. A term is
    // found where a run of whole words of the text reads as the term, apart
    // from letter case, runs of blanks and the forms of one spelling (see
    // CPlainSpelling); the offsets are those of text as it came. Without
    // nested, a term that lies inside a longer one found before it is left
    // out (replacing both would break the text); terms that share a start
    // all stay.
    std::vector<FoundTerm> Find(const CUString& text, bool nested);

    size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        long conceptID;
        long targetIndex;
        CUString source;
        CUString target;
    };
    // One word of a text: its offsets in the text as it came, its folded
    // form and whether blanks come before it.
    struct Word {
        TextToken token;
        std::u16string folded;
        bool blankBefore;
    };

    std::vector<Word> WordsOf(const CUString& text);

    long m_sourceLCID;
    long m_targetLCID;
    std::vector<Entry> m_entries;
    CTermTrie m_trie; // values: indexes into m_entries
    CWordSplitter m_splitter;
};

// A stored term's text as it reads: tags stripped, entities resolved.
CUString PlainTermText(const CString& utf8);
