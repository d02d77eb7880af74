// The edit control's commands: copy, cut, paste and delete through the
// clipboard, the one-step restore, select all, and turning the selection
// into link runs.
#include "termbase/ui/ueditctrl.h"

#include "termbase/tbtext.h"

#include "afxui/wininput.h"
#include "win/system.h"

#include <algorithm>

#include <cstring>

namespace {

// Copies the data into a new movable block, or returns null if none can be had. blockBytes must be
// at least bytes. The memset comes first, so whatever lies past the copied data stays zero and
// ends the string.
HGLOBAL CopyToBlock(const void* data, size_t bytes, size_t blockBytes)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, blockBytes);
    if (block == nullptr)
        return nullptr;
    auto* target = static_cast<char*>(::GlobalLock(block));
    std::memset(target, 0, blockBytes);
    std::memcpy(target, data, bytes);
    ::GlobalUnlock(block);
    return block;
}

} // namespace

void CUEditCtrl::OnEditCopy()
{
    const CUString text = GetSelectedText();
    if (!OpenClipboard())
        return;
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        return;
    }
    const size_t units = static_cast<size_t>(text.GetLength());
    // The block is two bytes longer than the text so that a zero unit ends it: three units fill
    // six bytes of an eight-byte block. Once SetClipboardData accepts a block, the system owns it,
    // so it is not freed here.
    if (HGLOBAL wide = CopyToBlock(static_cast<const WCHAR*>(text), units * 2, units * 2 + 2))
        ::SetClipboardData(CF_UNICODETEXT, wide);
    CString multibyte;
    UnicodeToMbcs(m_pText != nullptr ? static_cast<UINT>(m_pText->GetCodePage()) : 0, text, multibyte);
    const size_t bytes = static_cast<size_t>(multibyte.GetLength());
    // The size follows the larger of the two lengths, plus one for the ending zero. Three units
    // that convert to six bytes get a block of seven.
    if (HGLOBAL narrow = CopyToBlock(static_cast<LPCSTR>(multibyte), bytes, std::max(bytes, units) + 1))
        ::SetClipboardData(CF_TEXT, narrow);
    ::CloseClipboard();
}

void CUEditCtrl::OnEditCut()
{
    // The copy has to run first, because it reads the selected text that the next step removes.
    OnEditCopy();
    if (HasSelection())
        DeleteSelectionAndRelayout();
}

void CUEditCtrl::OnEditPaste()
{
    if (!OpenClipboard())
        return;
    CUString text;
    // Unicode text is taken when the clipboard has it. The byte text is only the fallback, since
    // it must be converted through the text's code page.
    if (HANDLE wide = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const WCHAR*>(::GlobalLock(wide));
        ::GlobalUnlock(wide);
    } else if (HANDLE narrow = ::GetClipboardData(CF_TEXT)) {
        CString bytes(static_cast<LPCSTR>(::GlobalLock(narrow)));
        ::GlobalUnlock(narrow);
        MbcsToUnicode(m_pText != nullptr ? static_cast<UINT>(m_pText->GetCodePage()) : 0, bytes, text);
    }
    // InsertText inserts at the caret and does not remove a selection. Deleting first also moves
    // the caret to where the selection began.
    if (HasSelection())
        DeleteSelectionAndRelayout();
    InsertText(text);
    ::CloseClipboard();
}

void CUEditCtrl::OnEditDelete()
{
    if (HasSelection())
        DeleteSelectionAndRelayout();
}

// One level of undo over the first run: it gets back the text it had when
// the control last received the focus.
void CUEditCtrl::OnEditUndo()
{
    if (m_pText != nullptr && !m_pText->GetLines().empty()) {
        const CTextLine& first = *m_pText->GetLines().front();
        const int length = m_pText->GetRuns().GetAt(first.m_RunPos).m_Text.GetLength();
        m_Caret = m_Anchor = CUEditPos{first.m_RunPos, first.m_CharStart};
        m_ActiveEnd = CUEditPos{first.m_RunPos, length};
        // Equal ends mean there is nothing to delete, so the selection is just cleared and the
        // caret stays where the saved text will go.
        if (m_ActiveEnd == m_Anchor)
            m_Anchor = m_ActiveEnd = CUEditPos{};
        else
            DeleteSelectionAndRelayout();
    }
    InsertText(m_SavedText);
}

void CUEditCtrl::OnEditSelectAll() { SelectAll(); }

// Splits one run into up to three: "see terms now" with the range 4 to 9 becomes "see ", the link
// "terms" and " now". An empty range at either end of the run changes nothing, which ApplyLink
// relies on when a selection only touches a run's edge.
void CUEditCtrl::ApplyLinkToRun(POSITION runPos, int from, int to, const CUString& target)
{
    CTextRunList& runs = m_pText->GetRuns();
    CTextRun& run = runs.GetAt(runPos);
    const CUString before = run.m_Text.Left(from);
    const CUString link = run.m_Text.Mid(from, to - from);
    const CUString after = run.m_Text.Mid(to);
    // Kept now because the run itself may be overwritten by the link below, while the text after
    // the link still needs the old flags.
    const DWORD flags = run.m_Flags;
    CTextRun linkRun;
    linkRun.m_Text = link;
    linkRun.m_Flags = kRunLink;
    linkRun.m_LinkTarget = target;
    POSITION last = runPos;
    if (!before.IsEmpty()) {
        run.m_Text = before;
        if (!link.IsEmpty())
            last = runs.InsertAfter(runPos, linkRun);
    } else if (!link.IsEmpty()) {
        // With no text before the link, the run becomes the link in place, so its position in the
        // list stays valid.
        run = linkRun;
    }
    if (!after.IsEmpty() && !link.IsEmpty()) {
        CTextRun rest;
        rest.m_Text = after;
        rest.m_Flags = flags;
        rest.m_LinkTarget = (flags & kRunLink) != 0 ? run.m_LinkTarget : CUString();
        runs.InsertAfter(last, rest);
    }
}

void CUEditCtrl::ApplyLink(const CUString& target)
{
    if (m_pText == nullptr || !HasSelection())
        return;
    CUEditPos first = m_Anchor;
    CUEditPos last = m_ActiveEnd;
    if (!OrderPositions(first, last))
        return;
    m_pText->DeleteLines(); // the lines point into the runs being split
    CTextRunList& runs = m_pText->GetRuns();
    if (first.run == last.run) {
        ApplyLinkToRun(first.run, first.offset, last.offset, target);
    } else {
        POSITION pos = first.run;
        // Moves on before the split. Afterwards the next position could be a piece that the split
        // has just inserted, and the loop would link that too.
        runs.GetNext(pos);
        ApplyLinkToRun(first.run, first.offset, runs.GetAt(first.run).m_Text.GetLength(), target);
        while (pos != nullptr && pos != last.run) {
            POSITION current = pos;
            runs.GetNext(pos);
            ApplyLinkToRun(current, 0, runs.GetAt(current).m_Text.GetLength(), target);
        }
        ApplyLinkToRun(last.run, 0, last.offset, target);
    }
    // Split runs moved the characters the positions named.
    ResetPositions();
    // The old ends hold offsets from before the split, so the selection is dropped and the caret
    // goes to the start of the text.
    m_Anchor = m_ActiveEnd = CUEditPos{};
    m_Caret = CUEditPos{runs.GetHeadPosition(), 0};
    Relayout();
}
