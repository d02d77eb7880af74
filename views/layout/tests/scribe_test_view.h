// A segment view for the layout tests: one segment list, a base font, the
// symbols and placeholders drawn plainly, and an offscreen image to paint on.
#pragma once

#include "views/basescribeview.h"

#include "textcore/segflags.h"
#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"

#include <QImage>

#include <string>

class TestScribeView : public CBaseScribeView {
public:
    explicit TestScribeView(const char* face = "Liberation Sans", LONG height = -16, BYTE charset = ANSI_CHARSET);
    ~TestScribeView() override;

    // Builders of segment nSeg: text items, tags and empty items.
    void AddText(int nSeg, const std::u16string& text, DWORD format = 0);
    void AddTag(int nSeg, DWORD flags, const char* markup);
    POSITION FirstItemOf(int nSeg);

    // Lays out segment nSeg at a width into a fresh layout (mode 1: run
    // positions, nothing painted); the caller owns the result.
    CSegUniData* LayOut(int nSeg, int nWidth, CDC* pDC = NULL);
    // Paints segments into the image at a width (mode 0), top to bottom.
    int Paint(int nFirstSeg, int nLastSeg, int nWidth);
    QImage Image() const;
    void SaveImage(const char* name) const;

    CDC* DC() { return &m_dc; }
    using CBaseScribeView::BreakRun;
    using CBaseScribeView::BuildParaRunList;
    using CBaseScribeView::BuildVisualDisplayOrder;
    using CBaseScribeView::CheckEmbeddedPunct;
    using CBaseScribeView::DrawSegmentGetSize;
    using CBaseScribeView::FallbackFont;
    using CBaseScribeView::FindInRangeFont;
    using CBaseScribeView::FindSegUData;
    using CBaseScribeView::GetCache;
    using CBaseScribeView::GetSid;
    using CBaseScribeView::InitDrawingObjects;
    using CBaseScribeView::PaintRunLines;
    using CBaseScribeView::RestoreDrawingObjects;
    using CBaseScribeView::SelectFont;
    using CBaseScribeView::ShapePlaceRunItem;
    using CBaseScribeView::ShapePlaceRunList;

    CUndoSegList m_list;
    CUndoSegDataArr m_data;
    LOGFONTA m_lf;
    BOOL m_bShowFormat = FALSE;
    int m_nSymbolDraws = 0;

    int GetNumSegments() override;
    int GetNumLines() override { return 1; }
    CUndoSegList& GetSegList() override { return m_list; }
    void GetTextOutWidths(HDC hdc, SIZE& sizeTab, SIZE& sizeNbsp, SIZE& sizeLineSep) override;
    int TextOutY(HDC hdc, int x, int y, const WCHAR* pch, int n) override;
    LOGFONTA& GetLogFont() override { return m_lf; }
    DWORD GetCodePage() override { return 1252; }
    DWORD GetWinCodePage() override { return 1252; }
    CSegment* GetNextDrawableSegment(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg, int n,
                                     POSITION& posItem) override;
    int GetGenericDepthForPos(POSITION pos) override;
    void DrawSpecialSymbol(CDC* pDC, int x, int y, WORD kind) override;
    void OnSetCaret(int) override {}
    void GetClientorPrintRect(RECT* pRect) override { *pRect = RECT{0, 0, 600, 400}; }
    void GetDrawingArea(CRect& rect) override { rect = CRect(0, 0, 600, 400); }
    BOOL IsViewInSameScrollingGroup(CSourceView*) override { return FALSE; }
    BOOL IsShowFormatting() override { return m_bShowFormat; }
    CUndoSegDataArr* GetSegDataArray() override { return &m_data; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = NULL;
};

// The runs of a layout as a vector, in logical order.
std::vector<CSItem*> RunsOf(CSegUniData& ud);
