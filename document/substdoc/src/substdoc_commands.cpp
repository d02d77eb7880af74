// The command table of the editor document and the handlers that are only
// glue between a menu command and the document's operations.
#include "document/k63substdoc.h"

#include "afx/cmdtarget.h"
#include "afxui/afxres.h"
#include "document_ids.h"

// Commands missing from this table are looked up next in the map of CK63CmnDoc. Opening, creating
// and updating a memory share one state handler, while closing has its own. Entries without a
// state handler, such as the language and code page commands, are enabled by the framework simply
// because a command handler exists.
BEGIN_MESSAGE_MAP(CK63SubstDoc, CK63CmnDoc)
    ON_COMMAND(ID_VIEW_SET_SOURCE_FONT, OnSetSourceFont)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SET_SOURCE_FONT, OnUpdateSetSourceFont)
    ON_COMMAND(ID_VIEW_SET_TRANS_FONT, OnSetTransFont)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SET_TRANS_FONT, OnUpdateSetTransFont)
    ON_COMMAND(ID_SET_TRANS_LANG, OnSetTransLang)
    ON_COMMAND(ID_SET_SOURCE_LANG, OnSetSourceLang)
    ON_COMMAND(ID_SET_SOURCE_CP, OnSetSourceCp)
    ON_COMMAND(ID_SET_TRANS_CP, OnSetTransCp)
    ON_COMMAND(ID_CONV_TRANS_CP, OnConvTransCp)
    ON_COMMAND(ID_VIEW_SCROLL_TOGETHER, OnScrollTogether)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCROLL_TOGETHER, OnUpdateScrollTogether)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FORMAT_BOLD, OnFormatBold)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_BOLD, OnUpdateFormatBold)
    ON_COMMAND(ID_FORMAT_ITALIC, OnFormatItalic)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_ITALIC, OnUpdateFormatItalic)
    ON_COMMAND(ID_FORMAT_UNDERLINE, OnFormatUnderline)
    ON_UPDATE_COMMAND_UI(ID_FORMAT_UNDERLINE, OnUpdateFormatUnderline)
    ON_COMMAND(ID_OPEN_TM, OnOpenTm)
    ON_UPDATE_COMMAND_UI(ID_OPEN_TM, OnUpdateTmCommand)
    ON_COMMAND(ID_NEW_TM, OnNewTm)
    ON_UPDATE_COMMAND_UI(ID_NEW_TM, OnUpdateTmCommand)
    ON_COMMAND(ID_UPDATE_TM, OnUpdateTm)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_TM, OnUpdateTmCommand)
    ON_COMMAND(ID_CLOSE_TM, OnCloseTm)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_TM, OnUpdateCloseTm)
    ON_COMMAND(ID_OPEN_GLOS, OnOpenGlos)
    ON_COMMAND(ID_CLOSE_GLOS, OnCloseGlos)
END_MESSAGE_MAP()

void CK63SubstDoc::OnUpdateSetSourceFont(CCmdUI* pCmdUI)
{
    // The menu item follows the list itself, so it is greyed as long as the document has no source
    // items.
    pCmdUI->Enable(!m_SourceSegList.IsEmpty());
}

void CK63SubstDoc::OnUpdateSetTransFont(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_TranSegList.IsEmpty());
}

void CK63SubstDoc::OnScrollTogether()
{
    m_bScrollTogether = !m_bScrollTogether;
    // The flag is flipped first, so the sink is told the new state. Without a sink the flag still
    // changes and the menu check follows it.
    if (m_pViewSink)
        m_pViewSink->ScrollTogetherChanged(m_bScrollTogether);
}

void CK63SubstDoc::OnUpdateScrollTogether(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bScrollTogether ? 1 : 0);
}

namespace {

// Shared by the three format handlers below. The bit selects the attribute in the segment flags
// and bState is the document's own value for it; GetFormatState turns both into a check mark and
// an enabled state.
void UpdateFormat(CK63SubstDoc& doc, CCmdUI* pCmdUI, DWORD bit, int bState)
{
    BOOL bChecked = FALSE;
    BOOL bEnabled = FALSE;
    doc.GetFormatState(bit, bState, bChecked, bEnabled);
    pCmdUI->SetCheck(bChecked ? 1 : 0);
    pCmdUI->Enable(bEnabled);
}

} // namespace

void CK63SubstDoc::OnUpdateFormatBold(CCmdUI* pCmdUI)
{
    UpdateFormat(*this, pCmdUI, SEG_BOLD, m_bBold);
}

void CK63SubstDoc::OnUpdateFormatItalic(CCmdUI* pCmdUI)
{
    UpdateFormat(*this, pCmdUI, SEG_ITALIC, m_bItalic);
}

void CK63SubstDoc::OnUpdateFormatUnderline(CCmdUI* pCmdUI)
{
    UpdateFormat(*this, pCmdUI, SEG_UNDERLINE, m_bUnderline);
}

BOOL CK63SubstDoc::PickLanguage(CString&)
{
    return FALSE;
}

void CK63SubstDoc::OnSetSourceLang()
{
    CString code;
    // A FALSE answer means no language was chosen, and the document keeps the one it has.
    if (PickLanguage(code))
        SetSourceLang(code);
}

void CK63SubstDoc::OnSetTransLang()
{
    CString code;
    if (PickLanguage(code))
        SetTransLang(code);
}
