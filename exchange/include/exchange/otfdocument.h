// What the exchange formats use of a translation document: its two segment
// lists, its data array and the header members that reading and writing
// OpenTag fill and read. The document class builds one over its own
// members (each field refers to the member itself) and gives the few
// operations that belong to it through COTFDocumentOps.
#pragma once

#include "afx/cstring.h"
#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"
#include "textcore/ustring.h"
#include "win/types.h"

class COTFDocumentOps {
public:
    virtual ~COTFDocumentOps() = default;
    // Empties the document: both lists, the data array, code pages,
    // languages, data type and original name.
    virtual void OnDelete() = 0;
    // Records each segment's first items in the data array.
    virtual void BuildSegPositions() = 0;
    // Rewrites dates, numbers and acronyms of a text for the target
    // locale; FALSE (text unchanged) while AutoMatch is off.
    virtual BOOL AutoMatch(CUString& text) = 0;
    // The translation-memory string of the segment that starts at pos
    // (empty when it has no text).
    virtual CUString ConvertToTMFormat(CList<CSegment, CSegment&>& list, POSITION pos) = 0;
    // The items of target text carrying the tags of the segment at pos
    // (matched through the source text); non-zero when the formatting
    // could not be reproduced.
    virtual int BuildTranslationSegList(CList<CSegment, CSegment&>& list, POSITION pos,
                                        CList<CSegment, CSegment&>& out, const CUString& sourceTM,
                                        const CUString& targetTM) = 0;
    // Drops every position into the source list that the document and its
    // views keep (caret, selection, pending format), before the source
    // list is replaced.
    virtual void ForgetSourcePositions() = 0;
    // Lets the application handle its waiting messages during a long
    // export, with the active document marked busy.
    virtual void PumpMessages() {}
};

struct COTFDocument {
    CUndoSegList& source;
    CUndoSegList& tran;
    CUndoSegDataArr& data;
    long& sourceCodePage;
    long& targetCodePage;     // 0: none
    CString& sourceLang;
    CString& targetLang;
    CString& dataType;        // "RTF", "HTML", "MIF", "FOU" or the XML filter's ProgID
    CString& originalName;
    CString& skeletonRef;     // ts of the OpenTag <file> element
    DWORD& openedFromOTF;
    long& sourceSegments;
    long& tranSegments;
    DWORD& targetFixed;
    int& sentenceEnd;         // the last character written ended a sentence
    COTFDocumentOps& ops;
};

// The XML filter's data type.
constexpr const char* OTF_XML_DATATYPE = "K63QXML.QXMLObj.1";

// The number of segments of a list: one per change of segment number among
// its visible text items.
int CountOTFSegments(CList<CSegment, CSegment&>& list);
