// Documents for the tests: no memory server is registered (its absence is
// reported once and captured), the auto-save clock is the test's, and a few
// helpers build segment lists.
#pragma once

#include <cstdlib>
#include <string>

#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "textcore/ustring.h"

class CTestDoc : public CK63SubstDoc {
public:
    time_t m_now = 1000000;
    time_t Now() const override { return m_now; }
    using CK63SubstDoc::RecountLocked;
};

inline POSITION AddItem(CUndoSegList& list, long seg, const char* text, DWORD flags = SEG_TEXT)
{
    CSegment item;
    item.m_nSegNum = seg;
    item.m_dwFlags = flags;
    item.m_strText = CUString(text);
    return list.AddTail(item);
}

inline std::string Text(const CUString& s)
{
    return std::string(CString(s));
}

inline std::string ListText(CUndoSegList& list)
{
    std::string all;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        all += Text(item.m_strText) + "|";
    }
    return all;
}

// A two-segment document: source, translation and data records.
inline void FillDocument(CK63SubstDoc& doc)
{
    doc.EnableUndo(FALSE);
    AddItem(doc.m_SourceSegList, 0, "<file>", SEG_FILE);
    AddItem(doc.m_SourceSegList, 1, "One source.");
    AddItem(doc.m_SourceSegList, 2, "Two source.");
    AddItem(doc.m_TranSegList, 0, "<file>", SEG_FILE);
    AddItem(doc.m_TranSegList, 1, "One translated.");
    AddItem(doc.m_TranSegList, 2, "Two translated.");
    doc.m_SegDataArr.SetSize(4, -1);
    doc.m_nSourceSegs = 2;
    doc.m_nTranSegs = 2;
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE";
    doc.m_nSourceCP = 1252;
    doc.m_nTargetCP = 1252;
    doc.EnableUndo(TRUE);
}

inline std::string TestDir()
{
    const char* dir = std::getenv("K63_TEST_DIR");
    return dir != nullptr ? dir : "/tmp";
}
