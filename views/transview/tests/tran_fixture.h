// A window with the source view on the left and the translation view on
// the right over one editor document, and helpers that type and press keys
// as the display delivers them.
#pragma once

#include "views/tranview.h"

#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "textcore/segflags.h"

#include <memory>
#include <string>
#include <vector>

// The editor's lookup worker in place: the document looks a segment up in
// its memory and notes what it was asked for.
class CLookupDoc : public CK63SubstDoc {
public:
    std::vector<long> m_looked;
    int m_nGlossaryLookups = 0;
    std::vector<int> m_pasted;
    int GenericApplyTMToSeg(int nSeg, int) override
    {
        m_looked.push_back(nSeg);
        return LookupTMSegment(nSeg);
    }
    void OnGlosLookup(int) override { ++m_nGlossaryLookups; }
    void OnApplyTm(int n) override { m_pasted.push_back(n); }
};

class TranViewFixture {
public:
    TranViewFixture(int width, int height, const char* face = "Liberation Sans", LONG size = -16);
    ~TranViewFixture();

    // A text item (or, with flags, a tag) of segment nSeg in the source or
    // the translation list.
    POSITION Add(int nSeg, const std::u16string& text, bool bTran, DWORD flags = SEG_TEXT);
    // Counts the segments, records where they start and opens the views;
    // the translation view has the focus.
    void Open();
    void Paint();

    // Text as the display delivers a key's characters: bytes of the
    // process code page (UTF-8), one character message each.
    void Type(const std::string& bytes);
    void Char(UINT ch);
    void Key(UINT vk, bool ctrl = false, bool shift = false, UINT repeat = 1);
    void Save(const char* name);
    void PlaceCaret(POSITION pos, int offset);

    CSegData& Record(int nSeg);
    std::u16string TranText(int nSeg);

    CMessageBoxCapture m_boxes;
    std::unique_ptr<CLookupDoc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CSourceView* m_pSource = NULL;
    CTranView* m_pTran = NULL;
};

std::u16string U16(const CUString& text);
