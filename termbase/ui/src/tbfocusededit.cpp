/*
 * Wraps the control that has the keyboard focus in a small adapter, so a caller can run edit
 * commands without knowing which kind of edit it is. GetFocusedEdit chooses the adapter by the
 * control's run-time type, and the adapter forwards the commands to that control. An adapter holds
 * a reference and does not own the control, so use the result at once and ask again for the next
 * command.
 */
#include "tbfocusededit.h"

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "termbase/ui/ueditctrl.h"

namespace {

class CUnicodeEdit : public CFocusedEdit {
public:
    explicit CUnicodeEdit(CUEditCtrl& edit) : m_Edit(edit) {}

    BOOL IsEditable() const override { return m_Edit.IsEditable(); }
    BOOL HasSelection() const override
    {
        // An end without a run counts as no selection, and two equal ends are a bare caret.
        return m_Edit.GetAnchor().run != nullptr && m_Edit.GetActiveEnd().run != nullptr &&
               !(m_Edit.GetAnchor() == m_Edit.GetActiveEnd());
    }
    BOOL HasCaret() const override { return m_Edit.GetCaret().run != nullptr; }
    BOOL IsAllSelected() const override { return m_Edit.IsAllSelected(); }
    BOOL HasDeletedWord() const override { return m_Edit.HasDeletedWord(); }

    void Undo() override { m_Edit.OnEditUndo(); }
    void Cut() override { m_Edit.OnEditCut(); }
    void Copy() override { m_Edit.OnEditCopy(); }
    void Paste() override { m_Edit.OnEditPaste(); }
    void Delete() override { m_Edit.OnEditDelete(); }
    void SelectAll() override { m_Edit.OnEditSelectAll(); }

private:
    CUEditCtrl& m_Edit;
};

class CPlainEdit : public CFocusedEdit {
public:
    explicit CPlainEdit(CEdit& edit) : m_Edit(edit) {}

    // The style is read on each call, so a change to read-only shows at once.
    BOOL IsEditable() const override { return (m_Edit.GetStyle() & ES_READONLY) == 0; }
    BOOL HasSelection() const override
    {
        int start = 0;
        int end = 0;
        m_Edit.GetSel(start, end);
        return start != end;
    }
    BOOL HasCaret() const override { return TRUE; }
    BOOL IsAllSelected() const override { return FALSE; }

    void Undo() override { m_Edit.Undo(); }
    void Cut() override { m_Edit.Cut(); }
    void Copy() override { m_Edit.Copy(); }
    void Paste() override { m_Edit.Paste(); }
    void Delete() override { m_Edit.Clear(); }
    // The range 0 to -1 selects the whole text.
    void SelectAll() override { m_Edit.SetSel(0, -1); }

private:
    CEdit& m_Edit;
};

} // namespace

std::unique_ptr<CFocusedEdit> GetFocusedEdit()
{
    CWnd* pFocus = CWnd::GetFocus();
    if (pFocus == NULL)
        return nullptr;
    if (auto* pUnicode = dynamic_cast<CUEditCtrl*>(pFocus))
        return std::make_unique<CUnicodeEdit>(*pUnicode);
    if (auto* pPlain = dynamic_cast<CEdit*>(pFocus))
        return std::make_unique<CPlainEdit>(*pPlain);
    return nullptr;
}
