// Replacing the OpenTag tags of a segment with the markup the document's
// skeleton keeps for them, when segments are rendered back into their
// source format for the Trados exchange text.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "afx/collections.h"
#include "afx/cstring.h"
#include "exchange/t4winstyles.h"
#include "textcore/segment.h"

struct COTFDocument;
class CSklParse;

// The source formats whose tags can be substituted.
enum class TradosKind { None, HTML, MIF, RTF, XML };
TradosKind TradosKindOf(const CString& dataType);
// The decimal number at start (after blanks), as strtol reads it.
long DecimalValue(const CUString& text, int start);

// One generic of an XML skeleton: its paragraph and number and its markup
// without the enclosing angle brackets.
struct CXmlGeneric {
    long para = 0;
    long number = 0;
    CUString text;
};
// The generics of an XML skeleton file in order; none when the file cannot
// be read as XML.
std::optional<std::vector<CXmlGeneric>> ReadXmlSkeleton(const char* path);

class CTagSubstitution {
public:
    typedef CList<CSegment, CSegment&> CSegList;
    // Renders a whole paragraph of the list for a nested XML insertion.
    typedef std::function<CString(long para, CSegList* list, UINT cp)> ParagraphRenderer;

    explicit CTagSubstitution(COTFDocument& doc);
    ~CTagSubstitution();
    CTagSubstitution(const CTagSubstitution&) = delete;
    CTagSubstitution& operator=(const CTagSubstitution&) = delete;

    // The file the document was read from; its skeleton is looked up from it.
    void SetDocumentPath(const CString& path) { m_strDocPath = path; }

    // Writes the replacement of every tag of the text to the file and/or
    // the string (either may be null). 1 when a footnote end finished the
    // segment, else 0.
    int ParseSegment(const WCHAR* tags, FILE* file, int para, CString* out, CSegList* list, UINT cp);
    CString GetGeneric(int opening, long para, long number, CSegList* list, UINT cp);
    CString GetFootnote(int opening, long para, long number, CSegList* list, UINT cp);
    CString GetPlace(long para, long number, CSegList* list, UINT cp);
    // Normalises the white space of skeleton text.
    CString FormatExport(const CString& text) const;
    void SetupTrados(long para);
    void TidyupTrados();
    // Forgets the temporary skeleton of the last document (deleting it).
    void ForgetDocument();

    // Whether a skeleton was asked for and none could be found or read.
    bool SkeletonMissing() const { return m_bSkeletonMissing; }

    CT4WinStyles m_styles;
    int m_bFontStrip = 0;
    int m_bStop = 0;
    std::vector<long> m_openCodes;
    std::vector<long> m_openTypes;
    std::vector<long> m_hotspots;
    ParagraphRenderer m_renderParagraph;

private:
    void WriteInternal(FILE* file, CString* out, const CString& text);
    bool ReaderAt(long para) const;
    CString JoinReaderEntry(int (CSklParse::*get)(int, CStringList**), long number);
    CString XmlGeneric(int opening, long para, long number, CSegList* list, UINT cp);
    CString RenderInsert(long insertPara, long ownPara, CSegList* list, UINT cp);
    void OpenReader(TradosKind kind);

    COTFDocument& m_doc;
    std::unique_ptr<CSklParse> m_pReader;
    std::optional<std::vector<CXmlGeneric>> m_xml;
    CString m_strSkeletonPath;
    int m_bTempSkeleton = 0;
    CString m_strDocPath;
    CString m_strLastDocPath;
    bool m_bSkeletonMissing = false;
    // The paragraphs whose generics are being expanded, outermost first.
    std::vector<long> m_inserting;
};
