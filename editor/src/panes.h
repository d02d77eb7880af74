// The view classes of the main frame's panes, kept in one place: the frame
// asks here for the class of each pane, so a pane's real view replaces its
// stand-in by one line.
#pragma once

#include "afxui/docview.h"

struct CPaneClasses {
    CRuntimeClass* pSource;      // first document pane
    CRuntimeClass* pTranslation; // second document pane
    CRuntimeClass* pMemory;      // lower pane while memory hits are shown
    CRuntimeClass* pGlossary;    // lower pane while glossary hits are shown
};

// The classes in use; changeable (tests put their own views in).
CPaneClasses& EditorPaneClasses();

// The document template's view: the frame builds the real panes itself,
// so this one only stands in the first place of the main splitter.
class CK63SubstView : public CView {
    DECLARE_DYNCREATE(CK63SubstView)
protected:
    void OnDraw(CDC* pDC) override;
};

// A pane whose view is not there yet: an empty area with its caption.
class CPaneStandInView : public CView {
    DECLARE_DYNAMIC(CPaneStandInView)
public:
    explicit CPaneStandInView(UINT nIDCaption = 0) : m_nIDCaption(nIDCaption) {}

protected:
    void OnDraw(CDC* pDC) override;
    UINT m_nIDCaption;
};

class CTMHitsStandInView : public CPaneStandInView {
    DECLARE_DYNCREATE(CTMHitsStandInView)
public:
    CTMHitsStandInView();
};

class CGlossaryStandInView : public CPaneStandInView {
    DECLARE_DYNCREATE(CGlossaryStandInView)
public:
    CGlossaryStandInView();
};
