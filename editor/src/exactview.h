// Views picked by their exact run-time class: the plain source and
// translation panes, not the panes derived from them.
#pragma once

#include "afxui/afxwin.h"

namespace editordoc {

inline CView* FirstViewExactly(CDocument& doc, CRuntimeClass* pClass)
{
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;) {
        CView* pView = doc.GetNextView(pos);
        if (pView != NULL && pView->GetRuntimeClass() == pClass)
            return pView;
    }
    return NULL;
}

} // namespace editordoc

// The first view of exactly class V.
#define FIRST_VIEW_EXACTLY(doc, V) static_cast<V*>(editordoc::FirstViewExactly(doc, RUNTIME_CLASS(V)))
