// Read-only displays of one concept entry as a two-column table: the
// language and its term first, then one row per field value with the
// field's name on the left. Every cell is laid out and drawn like the
// concept editor's text, so tagged text and any script show as there.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/docview.h"

#include <memory>

class CConceptDisplayRows;
class CDataExchange;
class CSimpleConceptObject;

// A child window for dialogs.
class CSimpleConceptViewer : public CWnd {
    DECLARE_DYNAMIC(CSimpleConceptViewer)
public:
    CSimpleConceptViewer();
    ~CSimpleConceptViewer() override;

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    // The entry may be set before the window exists; creating the window
    // fills the display from it.
    void SetConcept(CSimpleConceptObject* pEntry);
    void RemoveAllLines();

    const CConceptDisplayRows& GetRows() const { return *m_Rows; }
    int GetCaptionWidth() const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    void PreSubclassWindow() override;
    DECLARE_MESSAGE_MAP()

private:
    void Fill();
    void UpdateParentScrollBar();

    std::unique_ptr<CConceptDisplayRows> m_Rows;
    CSimpleConceptObject* m_pEntry = nullptr;
    BOOL m_Painted = FALSE;
};

// Attaches the viewer to an existing dialog control.
void DDX_ConceptViewer(CDataExchange* pDX, int nIDC, CSimpleConceptViewer& rViewer);

// The same display as a scrolling view that prints.
class CSimpleConceptView2 : public CScrollView {
    DECLARE_DYNCREATE(CSimpleConceptView2)
public:
    CSimpleConceptView2();
    ~CSimpleConceptView2() override;

    void SetConcept(CSimpleConceptObject* pEntry);
    const CConceptDisplayRows& GetRows() const { return *m_Rows; }

protected:
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

private:
    std::unique_ptr<CConceptDisplayRows> m_Rows;
    CSimpleConceptObject* m_pEntry = nullptr;
    BOOL m_SizesSet = FALSE;
};
