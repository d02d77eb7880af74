// Skeleton files: the non-translatable frame of each paragraph of a source
// document, written by the outside file filters and read here paragraph by
// paragraph when segments are rendered back into their source markup.
#pragma once

#include <memory>
#include <vector>

#include "afx/coll_typed.h"
#include "afx/cstring.h"
#include "afx/object.h"
#include "win/types.h"

// The version of the last skeleton header read (0 before any) and the
// switch that says the skeleton being read is an HTML one; both decide
// whether a paragraph record carries HTML lines.
extern double g_dSklVersion;
extern int g_bHTMLSkl;

// The highest skeleton version this reader understands.
constexpr double SKL_MAX_VERSION = 1.02;

class CHTMLines : public CObject {
public:
    CHTMLines() = default;
    CHTMLines(const CHTMLines& other) : CObject(), m_dwValue(other.m_dwValue), m_strLine(other.m_strLine) {}
    CHTMLines& operator=(const CHTMLines& other)
    {
        m_dwValue = other.m_dwValue;
        m_strLine = other.m_strLine;
        return *this;
    }
    DWORD m_dwValue = 0;
    CString m_strLine;
};

class CLineList : public CObject {
public:
    CLineList() = default;
    CLineList(const CLineList& other) : CObject(), m_lines(other.m_lines), m_dwValue(other.m_dwValue) {}
    CLineList& operator=(const CLineList& other)
    {
        m_lines = other.m_lines;
        m_dwValue = other.m_dwValue;
        return *this;
    }
    std::vector<CHTMLines> m_lines;
    DWORD m_dwValue = 0;
};

// One paragraph record. An entry of the five arrays is NULL when the
// skeleton marks it absent.
class CPara : public CObject {
public:
    typedef std::vector<std::unique_ptr<CStringList>> CEntryArray;

    DWORD m_nNumber = 0;
    CStringList m_lines;
    CStringList m_second;
    CEntryArray m_generics;
    CEntryArray m_genericEnds;
    CEntryArray m_footnotes;
    CEntryArray m_footnoteEnds;
    CEntryArray m_places;
    std::vector<CLineList> m_html;
};

class CSklStream;

class CSklParse {
public:
    // Reads the header and checks the signature (NULL or "": the running
    // program's name) and version; a mismatch raises CArchiveException
    // (badSchema) with the path. pHeaderValue may be NULL.
    CSklParse(const char* pszPath, int* pHeaderValue, const char* pszSignature);
    virtual ~CSklParse();
    CSklParse(const CSklParse&) = delete;
    CSklParse& operator=(const CSklParse&) = delete;

    // Paragraphs are read forwards only: asking for a number that was
    // passed over, or that the skeleton lacks, raises SSException 900.
    int GetParagraph(int nNumber, CStringList** ppLines);
    // The number of the paragraph record last read; -1 before the first.
    long CurrentParagraph() const { return m_pPara ? static_cast<long>(m_pPara->m_nNumber) : -1; }
    // The n-th entry (from 1) of the current record; 0 when present, -1
    // (and NULL) when absent; n out of range raises SSException 900.
    int GetGeneric(int n, CStringList** ppEntry);
    int GetGenericEnd(int n, CStringList** ppEntry);
    int GetFootnote(int n, CStringList** ppEntry);
    int GetFootnoteEnd(int n, CStringList** ppEntry);
    int GetPlace(int n, CStringList** ppEntry);
    // The end entry of the innermost generic or footnote still open.
    int GetGenericEnd(CStringList** ppEntry);
    int GetFootnoteEnd(CStringList** ppEntry);

    // Appends a space to the last line when it ends in an ASCII letter or digit.
    static void AddSpace(CStringList* pList);
    int GetXmlHead(CString& head);
    int GetSklHead();

    double m_dVersion = 1.0;
    DWORD m_dwHeaderValue = 0;

private:
    int GetEntry(CPara::CEntryArray& array, int n, CStringList** ppEntry);
    int GetOpenEnd(std::vector<int>& stack, CPara::CEntryArray& ends, CStringList** ppEntry);

    CStringList m_spare;
    std::unique_ptr<CSklStream> m_pStream;
    std::unique_ptr<CPara> m_pPara;
    std::vector<int> m_openGenerics;
    std::vector<int> m_openFootnotes;
};

// The skeleton that belongs to a document: the document itself when it
// carries an "skl" entry, a temporary copy of its "sklu" entry (extracted 1;
// the caller deletes the file), or a file beside it named after the hint;
// "" when none is found.
CString FindSKLFile(CString documentPath, CString skeletonHint, int& extracted);

// Creates target as an archive container whose first entry is the
// skeleton. FALSE, with target not created, when no skeleton could be read.
int SavePrependedSKLDoc(const char* pszTarget, const char* pszSkeletonPath);
