// The inline codes of FrameMaker documents in the Trados exchange text:
// bold and italic switches, numbered font changes, character formats and
// conditions by name, and markers, with numbers that stay the same for a
// name or tag across the whole document and on both sides of a unit.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "win/types.h"

struct COTFDocument;
class CT4WinStyles;

class CMifCodes {
public:
    typedef CList<CSegment, CSegment&> CSegList;
    typedef std::map<std::string, int> CStringNumbers;
    typedef std::map<int, int> CTagNumbers;

    explicit CMifCodes(CT4WinStyles& styles) : m_styles(styles) {}

    // Before each document: every counter back to 1, every map empty.
    void ResetDocument();
    // Every counter back to 1, the maps kept.
    void ResetCounters();
    // Before each paragraph.
    void ResetParagraph();

    // Appends the item's code to the string; with a null string it only
    // numbers (counters, maps and the closing-code stack move on).
    int ParseMIFSegment(const CSegment& item, FILE* file, int pass, UINT cp, CString* out);

    static int GetMIFStringGNum(const std::string& key, CStringNumbers& map, int& counter, int pass,
                                int closing);
    static int GetMIFGNum(int tag, CTagNumbers& map, int& counter, int pass, int closing);
    static int AddNewNum(CTagNumbers& map, int key);
    static int AddNewNum(CStringNumbers& map, const std::string& key);

    // The partner of the format tag at pos within its paragraph; NULL when
    // there is none.
    static POSITION GetMIFBoldPair(POSITION pos, CSegList& list);
    // Whether the format tag at pos is the outermost of a nest of bold and
    // italic tags, with the nest's combined flags.
    static int GetMIFBold(POSITION pos, CSegList& list, CSegment& combined);

    // Numbers names and tags in the order of the source document; 0 unless
    // the document was read from an OpenTag file.
    int DoFileProcessSource(COTFDocument& doc);
    // The same numbering over the relocated run that the marker at the
    // position stands for (nested runs of the level recursed into).
    int ProcessMovedSegs(CSegList& list, POSITION& marker, WORD level);

    int m_nXRefMarkers = 1;
    int m_nIndexMarkers = 1;
    int m_nHypertextMarkers = 1;
    int m_nHiddenMarkers = 1;
    int m_nFormatChanges = 1;

private:
    void Write(CString* out, const CString& code);
    void WriteMarkers(const CSegment& item, int pass, UINT cp, CString* out);
    bool WriteNamed(const CUString& text, int pass, UINT cp, CString* out);

    CT4WinStyles& m_styles;
    CStringNumbers m_xrefs;
    CStringNumbers m_variables;
    CTagNumbers m_tags;
    CStringNumbers m_charFormats;
    CStringNumbers m_conditions;
    int m_nXRefCount = 1;
    int m_nVariableCount = 1;
    int m_nCharFormatCount = 1;
    int m_nConditionCount = 1;
    // Newest at the back.
    std::vector<CString> m_closing;
};
