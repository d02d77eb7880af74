// The import wizard's preview of a text file: the raw lines, the lines cut
// into columns, or the lines with the field breaks of a fixed-width file,
// in a fixed-pitch font so that a character position is a pixel position.
// Every grid of the wizard works on the same columns and preview lines,
// which the host (the wizard's sheet) owns.
#pragma once

#include <vector>

#include "afxui/afxgdi.h"
#include "afxui/wnd.h"
#include "termbase/exchange/importobject.h"

// Display modes.
enum { GRID_MODE_RAW = -1, GRID_MODE_DELIMITED = 0, GRID_MODE_BREAKS = 1, GRID_MODE_OPTIONS = 2 };

class ITabDelimGridHost {
public:
    virtual ~ITabDelimGridHost() = default;
    // The settings whose columns the grid builds and edits.
    virtual CImportSettings& GridSettings() = 0;
    virtual const std::vector<CUString>& GridPreviewLines() = 0;
    // The longest line of the last analysis, in characters.
    virtual int GridLongestLine() = 0;
    // Mode 2: a column was clicked (or the shown one was deleted: -1).
    virtual void GridShowColumn(int column) = 0;
};

class CTabDelimGridCtrl : public CWnd {
public:
    CTabDelimGridCtrl();
    ~CTabDelimGridCtrl() override;

    // In place of the page's placeholder control, with its id.
    BOOL CreateInPlaceOf(CWnd* pPage, UINT nPlaceholderID);
    void SetSheet(ITabDelimGridHost* pHost);
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    void SetGridSize(int characters, int lines);
    // After the engine's preview pass: 1 done, 0 failed.
    int BuildPreviewColumns(const std::vector<int>* pWidths);
    void ClearColumns();
    // The column at index becomes the selected one; -1 when none.
    int SelectColumn(int index);
    int GetSelectedColumn() const;
    // Terms and languages of the columns; shows what is wrong.
    int Validate();

    int CharWidth() const { return m_cx; }
    int CharHeight() const { return m_cy; }
    CPoint ScrollPosition() const { return m_ptScroll; }
    CSize TotalSize() const { return m_sizeTotal; }

    // Cuts one preview line as the import does; the qualifier stays.
    static std::vector<CUString> SplitPreviewLine(const CUString& line, WCHAR delimiter, WCHAR qualifier,
                                                  BOOL bQualifierUsed);
    static CUString RemoveQualifier(const CUString& cell, WCHAR qualifier);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CTabDelimColumn>& Columns();
    CImportSettings* Settings() const;
    void MeasureFont();
    void SetScrollSizes(CSize total, CSize page, CSize line);
    void UpdateBars();
    void ScrollTo(int bar, int pos);
    void OnScroll(int bar, UINT nSBCode, UINT nPos);

    void Draw(CDC& dc, const CRect& client);
    void DrawRawLines(CDC& dc, int x0, int y0, int right);
    void DrawCells(CDC& dc, const CRect& client);
    void DrawBreakLines(CDC& dc, int bottom);
    void DrawRuler(CDC& dc, const CRect& client);
    void DrawColumnHeaders(CDC& dc, const CRect& client);
    void DrawLineNumbers(CDC& dc);
    // The characters of a text drawn from x that can show left of right.
    struct TextSpan {
        int first;
        int count;
    };
    TextSpan VisibleSpan(const CUString& text, int x, int right) const;
    void DrawText(CDC& dc, int x, int y, const CUString& text, int right);

    int NewColumn();
    void RemoveColumn(int index);
    // kind 0 array index, 1 id, 2 right edge; -1 when none.
    int FindColumn(int kind, int key);
    // direction 1 right, -1 left; -1 when none.
    int NextColumn(int direction, int column);
    void Recompute(CTabDelimColumn& column);
    void LabelColumn(CTabDelimColumn& column);
    int HitBreak(int xText);
    void InvertDragLine(int xClient);
    void InsertBreak(int edge);
    void EndDrag(int xText);

    ITabDelimGridHost* m_pHost = nullptr;
    CFont m_Font;
    int m_cx = 8;
    int m_cy = 12;
    int m_nMode = GRID_MODE_RAW;
    int m_nFieldCounter = 0;
    int m_nDragMax = 0;
    int m_nDragMin = 0;
    int m_nLongestLine = 0;
    CSize m_sizeTotal;
    CSize m_sizePage;
    CSize m_sizeLine;
    CPoint m_ptScroll;
    BOOL m_bInUpdateBars = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_ptPress;
    int m_nDragLine = -1;  // text position of the drag line, -1 none
    int m_nDragColumn = -1;
};
