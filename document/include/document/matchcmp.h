// CMatchCmp: adapting a memory hit whose stored source differs from the
// document segment only in numbers, dates, times or acronyms. The differing
// items of the document and the stored source are paired, the same values
// are found in the stored translation, and both stored strings are rewritten
// with the document's values, the translation's in the target locale's form.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "document/automatch.h"
#include "textcore/segitemlist.h"
#include "textcore/ustring.h"

#include <memory>
#include <vector>

class CSegment;

struct CAMFormatDeleter {
    void operator()(CAMFormat* p) const { FreeAMFormat(p); }
};
typedef std::unique_ptr<CAMFormat, CAMFormatDeleter> CAMFormatHolder;

class CMatchCmp {
public:
    CMatchCmp();
    ~CMatchCmp();
    CMatchCmp(const CMatchCmp&) = delete;
    CMatchCmp& operator=(const CMatchCmp&) = delete;

    // Sets up the caller's handles (AMInitialiseLocales) and keeps copies.
    void InitialiseAMLocales(CString src, HAMLOCALE& hSrc, CString tgt, HAMLOCALE& hTgt, int bDateTime,
                             int bNumeric, int bAcronym);
    // Frees the caller's handles.
    void TidyAMLocales(HAMLOCALE& hSrc, HAMLOCALE& hTgt);

    // 1 when some differing item of the document pairs with one of the
    // stored source.
    int CompareMatchSegments(CSegItemList* document, CSegItemList* storedSource, CString language, long codePage,
                             double score);
    // 1 when the stored translation holds some paired value.
    int FindTranMatchSegments(CSegItemList* storedTranslation);
    CUString GenerateNewTMSrcMatch();
    CUString GenerateNewTMTranMatch();
    void TidyMatchSegments();

    // The string builder: copies the memory string of list, replacing
    // joined-text ranges in increasing order.
    void InitBuildNewTMItem(CSegItemList* list, HAMLOCALE hLocale);
    void BuildNewTMItem(CUString& out, int start, int end, HAMFORMAT value, HAMFORMAT src, HAMFORMAT tran);
    void FinishBuildNewTMItem(CUString& out);

private:
    struct SourcePair {
        int docStart, docEnd;
        int srcStart, srcEnd;
        CAMFormatHolder docItem;
        CAMFormatHolder srcItem;
    };
    struct TranslationPair {
        int start, end;
        size_t sourcePair; // index into m_sourcePairs
        CAMFormatHolder tranItem;
    };

    // The string offset of a joined-text offset of the builder's list.
    int StringOffset(int joined, bool end) const;

    std::vector<SourcePair> m_sourcePairs;
    std::vector<TranslationPair> m_tranPairs;
    HAMLOCALE m_hSrc = nullptr; // the caller's, not owned
    HAMLOCALE m_hTgt = nullptr;
    CSegItemList* m_pDocument = nullptr;
    CSegItemList* m_pStoredSource = nullptr;
    CSegItemList* m_pStoredTranslation = nullptr;

    CSegItemList* m_pBuildList = nullptr;
    HAMLOCALE m_hBuildLocale = nullptr;
    int m_nCopied = 0; // string offset of the copy cursor
};

// 1 when some item of the enabled kinds starts in the segment's text.
int IsAutoMatchCandidate(HAMLOCALE hLocale, CList<CSegment, CSegment&>& list, POSITION pos);
// Every item of the text rewritten from the source to the target locale.
void AutoMatchString(HAMLOCALE hSrc, HAMLOCALE hTgt, CUString& text);
CUString DecodeNbspEntity(CUString text);
CUString EncodeNbspEntity(CUString text);
