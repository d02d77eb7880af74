// Printing a view's pages on a printer context, shared by printing and
// print preview.
#pragma once

#include "afxui/docview.h"

namespace afxui {

// OnBeginPrinting, then each page of the range (OnPrepareDC, OnPrint) in
// one document on pDC, then OnEndPrinting; FALSE when the document could
// not start.
BOOL PrintViewPages(CView* pView, CDC* pDC, CPrintInfo* pInfo);

} // namespace afxui
