// CSegTok: the word-token stream of a text, read by the fuzzy comparison.
// Its source is one segment of a segment list, every string of a string list
// or every item of a segment item list. A stream reads its whole source when
// it is constructed; copies share the token texts, so a segment is cut into
// tokens once however often it is compared. The document caches one stream
// per segment in the segment's data record (CSegData::m_pTok), which owns it.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "textcore/segtok_fwd.h"
#include "textcore/ustring.h"
#include "win/types.h"

#include <deque>
#include <vector>

class CSegItemList;

// The visible text items of one segment, in order, without building the
// segment's items: a stream over them cuts the same tokens as a stream over
// a segment of those items. A run points into its caller's text or into one
// of the texts kept here.
struct CSegTextRuns {
    struct Run {
        const WCHAR* text;
        int length;
    };
    void Clear()
    {
        runs.clear();
        kept.clear();
    }
    // A text the runs own (a decoded copy of the caller's).
    const CUString& Keep(const CUString& text)
    {
        kept.push_back(text);
        return kept.back();
    }
    std::vector<Run> runs;
    std::deque<CUString> kept; // elements never move while others are added
};

// Every token of a source, shared by a stream and all its copies; the last
// stream to let go deletes it.
struct CSegTokList {
    CSegTokList() : m_tokens(10), m_nRefs(1) {}
    // Fills m_ahead once the tokens are all there.
    void IndexTokens();

    // One token for the resynchronisation, which tries every token ahead of
    // one stream against every token ahead of the other: its text and its
    // first letter (FoldedHead), in list order.
    struct Ahead {
        const CUString* text;
        unsigned head;
    };

    CList<CUString, CUString&> m_tokens;
    std::vector<Ahead> m_ahead;
    long m_nRefs;
};

class CSegTok {
public:
    // The one segment whose first item is at start (the list's head when
    // start is NULL).
    CSegTok(CList<CSegment, CSegment&>* list, const WCHAR* delimiters, const WCHAR* altDelimiters,
            long codePage, CString language, POSITION start);
    // Every string of the list, each a text run of its own.
    CSegTok(CList<CUString, CUString&>* strings, const WCHAR* delimiters, const WCHAR* altDelimiters,
            long codePage, CString language);
    // Every item of the list, each a text run of its own.
    CSegTok(CSegItemList* items, const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage,
            CString language);
    // The text items of one segment (see CSegTextRuns); codePage must not be
    // a double-byte one, whose character types need each run by itself.
    // A list to reuse that nothing else holds (its one reference is the
    // caller's) takes the tokens in the strings it has: a caller that reads
    // one candidate after another allocates little.
    CSegTok(const CSegTextRuns& runs, const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage,
            CString language, CSegTokList* reuse = NULL);
    // Shares other's tokens; position and counts are the copy's own from now on.
    CSegTok(CSegTok& other);
    CSegTok& operator=(const CSegTok&) = delete;
    ~CSegTok();

    void Next();
    // Joins the next token onto the current one.
    void AddNext();
    // Takes back the last join.
    void UndoAddNext();
    int IsEOF();
    // The current tokens are equal unit for unit.
    int operator==(CSegTok& other);
    // Reads the rest of the source into a shared token list.
    void CacheStrings();

    long m_nBatchIndex;     // index of the current token in the working list
    CUString m_strToken;    // the current token; empty at the end
    long m_nTokens;         // tokens of the source, less the joins kept
    long m_nPunctuation;    // cutting statistic read by CheckTranslation
    long m_nDigits;         // cutting statistic read by CheckTranslation
    // The caller's delimiter sets, read only while a constructor reads the
    // source (every constructor reads it whole): never followed afterwards.
    const WCHAR* m_pDelimiters;
    const WCHAR* m_pAltDelimiters;
    WORD* m_pTypes;         // CT_CTYPE3 words of the run being cut, or NULL
    CSegTokList* m_pShared; // NULL until the whole source has been read
    CList<CSegment, CSegment&>* m_pSegments;
    CList<CUString, CUString&>* m_pStrings;
    CSegItemList* m_pItems;
    CList<CUString, CUString&> m_batch; // tokens of the batch being read
    POSITION m_posSource;   // next item or string to read; NULL when exhausted
    // The current token's node (in m_batch while there is no shared list);
    // NULL at the end, BEFORE_START_POSITION before the first token.
    POSITION m_posToken;
    BOOL m_bListMode;
    long m_nSegNum;
    BOOL m_bCJK;
    DWORD m_lcid;
    CString m_strLanguage;
    long m_nCodePage;
    const WCHAR* m_pRunStart; // origin of the character-type index

protected:
    void GetStrings();
    void ZGetStrings();

private:
    // Sets, language and code page; no source yet.
    CSegTok(const WCHAR* delimiters, const WCHAR* altDelimiters, long codePage, const CString& language);
    // The token list that m_posToken walks.
    CList<CUString, CUString&>& TokenList();
    void ReadBatch();
    // Requests the character types of one run; FALSE when there are none.
    BOOL LoadTypes(const WCHAR* run);
};
