// The Select language and Manage Languages dialogs, and the current user's
// language rows they write.
#include "tblanguagedlgs.h"

#include <set>

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbview.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

namespace {

// Runs two dialogs over the languages a view displays: one offers those not shown yet and hands
// the choice back in its members, the other reorders or removes the shown ones. While the second
// is open it owns the listed blocks of the view, and both its ways of closing return them. Its
// changes go to the current user's rows at once, statement by statement. A database error is
// reported to the user here and is not passed on to the caller.
void ExecuteOnTermBase(const CString& sql)
{
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL)
        return;
    try {
        pDB->Execute(sql, dbFailOnError);
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
}

} // namespace

// Deleting before inserting lets one call serve both a language that has no row yet and one that
// only gets a new number.
void SaveLanguageOrder(long lcid, long order)
{
    CString sql;
    sql.Format("DELETE FROM GDLanguages WHERE UserID = %ld AND LCID = %ld", TermBaseGetUserID(), lcid);
    ExecuteOnTermBase(sql);
    sql.Format("INSERT INTO GDLanguages (UserID, LCID, LanguageOrder) VALUES (%ld, %ld, %ld)", TermBaseGetUserID(),
               lcid, order);
    ExecuteOnTermBase(sql);
}

// Both deletions name the current UserID, so other users keep their rows for the same language.
void RemoveLanguageFromLayout(long lcid)
{
    CString sql;
    sql.Format("DELETE FROM GDLanguages WHERE UserID = %ld AND LCID = %ld", TermBaseGetUserID(), lcid);
    ExecuteOnTermBase(sql);
    sql.Format("DELETE FROM GDUserLanguageFields WHERE UserID = %ld AND LCID = %ld", TermBaseGetUserID(), lcid);
    ExecuteOnTermBase(sql);
}

CSelectLanguageDlg::CSelectLanguageDlg(CWnd* pParent)
    : CDialog(IDD_TB_SELECT_LANGUAGE, pParent), m_pView(NULL), m_nLCID(-1)
{
}

BOOL CSelectLanguageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TB_LANGUAGE_COMBO));
    auto shown = [this](long lcid) { return m_pView != NULL && m_pView->ShowsLanguage(lcid); };
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL)
        return TRUE;
    // The termbase's own languages first, marked, then every other known one.
    std::set<long> listed;
    CDaoRecordset set(pDB);
    try {
        set.Open(dbOpenSnapshot, "SELECT DISTINCT LCID from GDMain");
        for (; !set.IsEOF(); set.MoveNext()) {
            const long lcid = set.GetFieldValue(0).lVal;
            if (shown(lcid))
                continue;
            const int entry = pCombo->AddString("* " + GetLanguageName(lcid));
            if (entry < 0)
                break;
            // The LCID is stored with the entry, so OnOK reads it back from the selected entry and
            // does not depend on the order of the list.
            pCombo->SetItemData(entry, static_cast<DWORD_PTR>(lcid));
            listed.insert(lcid);
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return TRUE;
    }
    for (const TermBaseLanguage* lang = TermBaseLanguages; lang->lpszCode != NULL; ++lang) {
        // The set of listed LCIDs keeps a language that the termbase uses from appearing twice,
        // once marked and once plain.
        if (shown(lang->lcid) || listed.count(lang->lcid) != 0)
            continue;
        const int entry = pCombo->AddString(lang->lpszName);
        if (entry >= 0)
            pCombo->SetItemData(entry, static_cast<DWORD_PTR>(lang->lcid));
    }
    return TRUE;
}

void CSelectLanguageDlg::OnOK()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TB_LANGUAGE_COMBO));
    const int entry = pCombo->GetCurSel();
    if (entry >= 0) {
        m_nLCID = static_cast<long>(pCombo->GetItemData(entry));
        m_strCode = GetISOCodeFromLCID(m_nLCID);
        m_strName = GetLanguageName(m_nLCID);
    }
    // An empty code keeps the dialog open, which is what happens when OK is pressed with nothing
    // selected.
    if (!m_strCode.IsEmpty())
        EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CManageLanguagesDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_TB_LANGUAGE_LIST, OnSelChange)
    ON_BN_CLICKED(IDC_TB_LANGUAGE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_TB_LANGUAGE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_TB_LANGUAGE_REMOVE, OnRemove)
END_MESSAGE_MAP()

CManageLanguagesDlg::CManageLanguagesDlg(CWnd* pParent) : CDialog(IDD_TB_MANAGE_LANGUAGES, pParent), m_pView(NULL) {}

BOOL CManageLanguagesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pView == NULL)
        return TRUE;
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_TB_LANGUAGE_LIST));
    auto& viewBlocks = m_pView->Blocks();
    std::vector<std::unique_ptr<CLanguageBlock>> kept;
    for (auto& block : viewBlocks) {
        const int entry = pList->AddString(GetLanguageName(block->m_nLCID));
        // A block that cannot be listed stays with the view.
        if (entry < 0) {
            kept.push_back(std::move(block));
            continue;
        }
        // The entry holds a plain pointer while m_Blocks owns the block; moving the unique_ptr
        // leaves the block at its address. Each listed block is added to both, so a list position
        // is also an index into m_Blocks, which Move and OnRemove rely on.
        pList->SetItemDataPtr(entry, block.get());
        m_Blocks.push_back(std::move(block));
    }
    viewBlocks = std::move(kept);
    OnSelChange();
    return TRUE;
}

void CManageLanguagesDlg::OnSelChange()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_TB_LANGUAGE_LIST));
    const int sel = pList->GetCurSel();
    const int count = pList->GetCount();
    // Without a selection sel is -1 and all three buttons go off. With three entries and the last
    // selected, sel is 2: Up and Remove are on, Down is off.
    GetDlgItem(IDC_TB_LANGUAGE_UP)->EnableWindow(sel > 0);
    GetDlgItem(IDC_TB_LANGUAGE_DOWN)->EnableWindow(sel >= 0 && sel < count - 1);
    GetDlgItem(IDC_TB_LANGUAGE_REMOVE)->EnableWindow(sel >= 0);
}

void CManageLanguagesDlg::Move(int delta)
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_TB_LANGUAGE_LIST));
    const int sel = pList->GetCurSel();
    const int to = sel + delta;
    if (sel < 0 || to < 0 || to >= pList->GetCount())
        return;
    std::swap(m_Blocks[static_cast<size_t>(sel)], m_Blocks[static_cast<size_t>(to)]);
    CLanguageBlock* pBlock = m_Blocks[static_cast<size_t>(to)].get();
    // Deleting and inserting gives the list the same order as the swap. Moving entry 0 down: old
    // entry 1 slides to 0, and the moved one goes in at 1. The item data is lost with the deleted
    // entry and must be set again.
    pList->DeleteString(static_cast<UINT>(sel));
    pList->InsertString(to, GetLanguageName(pBlock->m_nLCID));
    pList->SetItemDataPtr(to, pBlock);
    pList->SetCurSel(to);
    // Every shown language is numbered again, at once.
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        SaveLanguageOrder(m_Blocks[i]->m_nLCID, static_cast<long>(i + 1));
}

void CManageLanguagesDlg::OnMoveUp()
{
    Move(-1);
}

void CManageLanguagesDlg::OnMoveDown()
{
    Move(+1);
}

void CManageLanguagesDlg::OnRemove()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_TB_LANGUAGE_LIST));
    const int sel = pList->GetCurSel();
    if (sel < 0)
        return;
    auto& block = m_Blocks[static_cast<size_t>(sel)];
    RemoveLanguageFromLayout(block->m_nLCID);
    pList->DeleteString(static_cast<UINT>(sel));
    // The windows are destroyed while the block still exists; the erase then frees it and ends the
    // life of the reference.
    CTermBaseView::DestroyBlockWindows(*block);
    m_Blocks.erase(m_Blocks.begin() + sel);
    OnSelChange();
}

void CManageLanguagesDlg::GiveBlocksBack()
{
    // The blocks go back in list order, behind those the view kept because they could not be
    // listed. Without a view nothing was ever taken, so m_Blocks is empty.
    if (m_pView != NULL)
        for (auto& block : m_Blocks)
            m_pView->Blocks().push_back(std::move(block));
    m_Blocks.clear();
}

void CManageLanguagesDlg::OnOK()
{
    GiveBlocksBack();
    EndDialog(IDOK);
}

// Escape keeps what was done: nothing is undone.
void CManageLanguagesDlg::OnCancel()
{
    GiveBlocksBack();
    EndDialog(IDCANCEL);
}
