// COTFParser: reads an OpenTag file into the flat item list of a segment
// list (one item a tag, a run of text or a character reference, in file
// order), and BuildSegments then cuts that list into segments. Errors are
// raised as SSException with the reader's texts; the items made before an
// error stay in the list.
#pragma once

#include <vector>

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "win/types.h"

class COTFParser {
public:
    // The file is opened by parse(); pszSegArg goes to the segmentation
    // component as its second argument (callers pass none).
    COTFParser(const char* pszPath, CList<CSegment, CSegment&>* pTarget, const char* pszSegArg = NULL);
    ~COTFParser();
    COTFParser(const COTFParser&) = delete;
    COTFParser& operator=(const COTFParser&) = delete;

    // Reads the whole file; raises SSException at the first error.
    void parse();
    // Cuts the parsed paragraphs into segments (exchange/segments).
    void BuildSegments();
    // Sets g_mbcp and the reader's code page from a charset name; an
    // unknown or empty name gives 0.
    void SetCharset(const CString& charset);

    // Header values, unquoted.
    CString m_strLangCode;
    CString m_strCharset;
    CString m_strDataType;
    CString m_strOriginal;
    CString m_strToolData; // ts of <file>: the document's skeleton reference
    UINT m_nCodePage = 0;
    int m_nSegments = 0;
    int m_bBuildAtEnd = 1;
    int m_bT4Win = 0;
    int m_bHelpFile = 0;
    CString m_strSegArg;
    // rid in the low 16 bits, id in the high 16 bits, one per
    // <rf type="frametextrect">.
    std::vector<DWORD> m_frames;
    UINT m_nDeclCodePage = 0;
    DWORD m_dwVersion = 0; // major << 16 | minor of <opentag version>

private:
    // The parse and the segment steps work on the list directly.
    friend class COTFGrammar;

    CString m_strPath;
    CList<CSegment, CSegment&>* m_pList;
};
