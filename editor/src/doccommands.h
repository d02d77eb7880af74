// Small pieces the editor document's commands share.
#pragma once

#include "afx/msgbox.h"
#include "afxui/afxwin.h"

namespace editordoc {

// The last view of class V on the document.
template <class V>
V* LastViewOf(CDocument& doc)
{
    V* found = NULL;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != NULL;)
        if (V* pView = dynamic_cast<V*>(doc.GetNextView(pos)))
            found = pView;
    return found;
}

inline CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

inline HWND MainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL ? pMain->GetSafeHwnd() : NULL;
}

// The busy cursor over a run, ended on every way out.
class CWaitScope {
public:
    explicit CWaitScope(CCmdTarget& target) : m_target(target) { m_target.BeginWaitCursor(); }
    ~CWaitScope() { m_target.EndWaitCursor(); }
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    CCmdTarget& m_target;
};

} // namespace editordoc
