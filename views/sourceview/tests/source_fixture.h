// A window with two segment views over one editor document: the source
// view on the left and, on the right, a source view class reading the
// translation list (a stand-in for the translation view of the editor).
#pragma once

#include "views/sourceview.h"

#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "textcore/segflags.h"

#include <memory>
#include <string>
#include <vector>

class CTranPaneView : public CSourceView {
public:
    int GetNumSegments() override;
    CUndoSegList& GetSegList() override;
    LOGFONTA& GetLogFont() override;
    long GetViewType() override { return VIEW_TRAN; }
    int GetPrintSide() override { return 1; }
};

class SourceViewFixture {
public:
    // A window of width x height holding one or two panes.
    SourceViewFixture(int width, int height, bool twoPanes, const char* face = "Liberation Sans", LONG height16 = -16);
    ~SourceViewFixture();

    // Builders: a text item or a tag of segment nSeg in the source
    // (bTran = false) or the translation list.
    POSITION AddText(int nSeg, const std::u16string& text, bool bTran = false, DWORD format = 0);
    POSITION AddTag(int nSeg, DWORD flags, const char* markup, bool bTran = false);
    // Counts the segments and opens the views on the document.
    void Open();
    void Paint();

    void Key(CSourceView* pView, UINT vk, bool ctrl = false, bool shift = false, UINT repeat = 1);
    void Click(CSourceView* pView, CPoint pt);
    void Drag(CSourceView* pView, CPoint from, CPoint to);
    void Save(const char* name);

    CMessageBoxCapture m_boxes;
    std::unique_ptr<CK63SubstDoc> m_doc;
    CFrameWnd* m_pFrame = NULL;
    CSourceView* m_pSource = NULL;
    CTranPaneView* m_pTran = NULL;
};

// The tools of a view's tooltip control, in the order they were made.
struct TipTool {
    UINT_PTR id;
    CRect rect;
    std::string text;
};
std::vector<TipTool> TipTools(CSourceView* pView);
// The text of the tool over a client point of the view; "<none>" when
// no tool is there.
std::string TipAt(CSourceView* pView, CPoint pt);
