// The framework's plain static and edit controls.
#include "tbcontrols.h"

#include "afxui/afxwin.h"
#include "afxui/controls.h"

std::unique_ptr<CWnd> CreateBlockLabel(CWnd* pParent, const RECT& rect, unsigned nID)
{
    // The unique_ptr frees the C++ object when Create fails, so a caller gets either a label with
    // a window or null.
    auto label = std::make_unique<CStatic>();
    if (!label->Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, rect, pParent, nID))
        return nullptr;
    return label;
}

std::unique_ptr<CWnd> CreateTermEdit(CWnd* pParent, const RECT& rect, unsigned nID)
{
    auto edit = std::make_unique<CEdit>();
    // ES_AUTOHSCROLL lets a term longer than the box scroll sideways.
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect, pParent, nID))
        return nullptr;
    return edit;
}
