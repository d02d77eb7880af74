// A translation document for the exchange tests: the members the exchange
// code works on, without the document class.
#pragma once

#include <string>

#include "exchange/otfdocument.h"
#include "textcore/segflags.h"

// Replaces the real document's operations with simple, predictable ones. The position calls are
// only counted, so a test can check how often they were made, and the others work on the lists
// passed in or on the TestDoc behind m_doc.
class TestDocOps : public COTFDocumentOps {
public:
    // Naming the parameter type as struct TestDoc also declares it, which is enough for a
    // reference before the struct is defined below.
    explicit TestDocOps(struct TestDoc& doc) : m_doc(doc) {}
    void OnDelete() override;
    void BuildSegPositions() override { ++positionsBuilt; }
    BOOL AutoMatch(CUString& text) override
    {
        // While autoMatch is false the text stays untouched. Once it is set, "1.5" becomes "1,5",
        // and TRUE comes back even when there was no period to replace.
        if (!autoMatch)
            return FALSE;
        text.Replace(u".", u",");
        return TRUE;
    }
    // The visible text of the segment at pos, as a memory string stand-in.
    CUString ConvertToTMFormat(CList<CSegment, CSegment&>& list, POSITION pos) override
    {
        CUString text;
        // pos must not be NULL, since it is read before the loop tests it. The walk starts there
        // and ends at the first item with another number, so items before pos are not collected.
        const LONG n = list.GetAt(pos).m_nSegNum;
        while (pos != NULL) {
            const CSegment& seg = list.GetNext(pos);
            if (seg.m_nSegNum != n)
                break;
            if (IsVisibleText(seg.m_dwFlags))
                text += seg.m_strText;
        }
        return text;
    }
    // The segment's items with the target text in place of its texts.
    int BuildTranslationSegList(CList<CSegment, CSegment&>& list, POSITION pos, CList<CSegment, CSegment&>& out,
                                const CUString&, const CUString& targetTM) override
    {
        const LONG n = list.GetAt(pos).m_nSegNum;
        bool placed = false;
        while (pos != NULL) {
            CSegment seg = list.GetNext(pos);
            if (seg.m_nSegNum != n)
                break;
            // The first visible text takes the whole target and later ones are dropped, while
            // other items keep their order: tag, "a", tag, "b" becomes tag, target, tag. A segment
            // without visible text gets no target.
            if (IsVisibleText(seg.m_dwFlags)) {
                if (placed)
                    continue;
                seg.m_strText = targetTM;
                placed = true;
            }
            out.AddTail(seg);
        }
        return 0;
    }
    void ForgetSourcePositions() override { ++positionsForgotten; }
    int positionsBuilt = 0;
    int positionsForgotten = 0;
    bool autoMatch = false;

private:
    struct TestDoc& m_doc;
};

struct TestDoc {
    CUndoSegList source;
    CUndoSegList tran;
    CUndoSegDataArr data;
    long sourceCodePage = 0;
    long targetCodePage = 0;
    CString sourceLang;
    CString targetLang;
    CString dataType;
    CString originalName;
    CString skeletonRef;
    DWORD openedFromOTF = 1;
    long sourceSegments = 0;
    long tranSegments = 0;
    DWORD targetFixed = 0;
    int sentenceEnd = 0;
    // ops and view come last because members are initialised in order of declaration, and view is
    // given all the others.
    TestDocOps ops{*this};
    COTFDocument view{source, tran, data, sourceCodePage, targetCodePage, sourceLang, targetLang, dataType,
                      originalName, skeletonRef, openedFromOTF, sourceSegments, tranSegments, targetFixed,
                      sentenceEnd, ops};

    // Adds an item to the translation list.
    TestDoc& T(DWORD flags, LONG segNum, const char* text, LONG para = 1, LONG tag = 0)
    {
        CSegment seg;
        seg.m_dwFlags = flags;
        seg.m_nSegNum = segNum;
        seg.m_nPara = para;
        seg.m_nTagId = tag;
        seg.m_strText = CUString(text);
        static_cast<CUndoSegList::CBaseList&>(tran).AddTail(seg);
        return *this;
    }
    TestDoc& Data(int segNum, LONG flags, double score)
    {
        // Grows the array just enough for segNum to be a valid index: segment 4 needs 5 entries. A
        // larger array keeps its size.
        if (data.GetSize() <= segNum)
            data.SetSize(segNum + 1);
        CSegData& d = const_cast<CSegData&>(data.ElementAt(segNum));
        d.m_nFlags = flags;
        d.m_dScore = score;
        return *this;
    }
};

// Defined after TestDoc because it needs the complete type. skeletonRef, openedFromOTF, the
// segment counts, targetFixed and sentenceEnd keep their values.
inline void TestDocOps::OnDelete()
{
    m_doc.source.RemoveAll();
    m_doc.tran.RemoveAll();
    m_doc.data.RemoveAll();
    m_doc.sourceCodePage = m_doc.targetCodePage = 0;
    m_doc.sourceLang.Empty();
    m_doc.targetLang.Empty();
    m_doc.dataType.Empty();
    m_doc.originalName.Empty();
}
