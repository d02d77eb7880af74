// Rendering one segment of a translation document, source or translation
// side, as one text of the Trados exchange text: the text in the side's
// code page with RTF escapes, the tags replaced by the source format's
// markup (HTML, XML, RTF from the skeleton, MIF as inline codes).
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "exchange/mifcodes.h"
#include "exchange/tagsubst.h"
#include "textcore/segment.h"

struct COTFDocument;

class CTradosRender {
public:
    typedef CList<CSegment, CSegment&> CSegList;

    explicit CTradosRender(COTFDocument& doc);
    CTradosRender(const CTradosRender&) = delete;
    CTradosRender& operator=(const CTradosRender&) = delete;

    // By the document's data type; 0 and nothing written for a type that
    // cannot be rendered. Continues after pos and leaves pos where the next
    // call goes on.
    int WriteSegment(POSITION& pos, long segment, CSegList& list, UINT cp, CString* out);
    // HTML and XML: segment `number` after pos, or (pos NULL) the whole
    // paragraph `number`. 1 when the end of a relocated run ended it.
    int WriteHTMLSegment(POSITION& pos, long number, CSegList& list, UINT cp, CString* out);
    int WriteRTFSegment(POSITION& pos, long segment, CSegList& list, UINT cp, CString* out);
    // A whole paragraph, one line per segment; 1 when anything was rendered.
    int WriteMIFSegment(POSITION& pos, long segment, CSegList& list, UINT cp, CString* out);

    void PrintRTF(FILE* file, const WCHAR* text, UINT cp, CString* out);

    CTagSubstitution& Tags() { return m_tags; }
    CT4WinStyles& Styles() { return m_tags.m_styles; }
    CMifCodes& Mif() { return m_mif; }

private:
    void ResetTagState(bool stacks);
    void WriteTag(const CSegment& item, CSegList& list, UINT cp, CString* out);
    void WriteMIFFormat(POSITION pos, CSegList& list, UINT cp, CString* out);
    int RenderMovedRun(CSegList& list, POSITION marker, int level, UINT cp, CString* out);

    COTFDocument& m_doc;
    CTagSubstitution m_tags;
    CMifCodes m_mif;
};
