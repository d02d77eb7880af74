// The GDUser recordset and the User name dialog.
#include "tbusers.h"

#include <pwd.h>
#include <unistd.h>

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbinputdlg.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"

namespace {

// The longest name the Username column holds; a longer one is cut.
constexpr int kUsernameColumn = 249;
constexpr int kNewUserInputLimit = 250;

} // namespace

CUserSet::CUserSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase)
{
    m_UserID = 0;
    // This must equal the number of DFX calls in DoFieldExchange; a new column needs a change in
    // both places.
    m_nFields = 4;
    m_nDefaultType = dbOpenDynaset;
}

CString CUserSet::GetDefaultDBName()
{
    return CString();
}

CString CUserSet::GetDefaultSQL()
{
    return "[GDUser]";
}

void CUserSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[UserID]", m_UserID);
    DFX_Text(pFX, "[Username]", m_Username, 255);
    DFX_Text(pFX, "[UserDescription]", m_UserDescription, 255);
    DFX_Text(pFX, "[Password]", m_Password, 255);
}

BOOL CUserSet::FindUser(long userID)
{
    CString condition;
    condition.Format("UserID = %ld", userID);
    try {
        FindFirst(condition);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

CString TermBaseLoginName()
{
    // The effective user counts here, not the real one. getpwuid returns storage that a later call
    // may overwrite, so the name is copied into a CString at once.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return CString(pw->pw_name);
    return CString();
}

BEGIN_MESSAGE_MAP(CUserDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_USER_NEW, OnNew)
    ON_CBN_SELCHANGE(IDC_TB_USER_COMBO, OnSelChange)
END_MESSAGE_MAP()

CUserDlg::CUserDlg(CWnd* pParent) : CDialog(IDD_TB_USER, pParent) {}

// Fills the combo with the users and settles the choice by itself where it can: a user named like
// the login is accepted without asking. Otherwise the session's last user is preselected, and OK
// stays disabled until an entry is chosen.
BOOL CUserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TB_USER_COMBO));
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL || !pDB->IsOpen()) {
        UpdateOK();
        return TRUE;
    }
    const CString login = TermBaseLoginName();
    CUserSet users(pDB);
    try {
        users.Open();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        UpdateOK();
        return TRUE;
    }
    if (users.IsEOF()) {
        // The recordset is closed first because OnNew opens its own on the same table. With no
        // user to choose from, the name of a new one is asked for at once, and OnNew ends the
        // dialog when it succeeds.
        users.Close();
        OnNew();
        return TRUE;
    }
    // The user chosen last in this run is offered again.
    const CTermBaseSession* pSession = TermBaseGetSession();
    const long lastUser = pSession != nullptr ? pSession->m_nUserID : -1;
    int loginEntry = -1;
    int lastEntry = -1;
    for (; !users.IsEOF(); users.MoveNext()) {
        const int entry = pCombo->AddString(users.m_Username);
        if (entry < 0)
            break;
        // The ID travels with the entry, so OnOK can read it without searching the table again.
        pCombo->SetItemData(entry, static_cast<DWORD_PTR>(users.m_UserID));
        // Case matters: "Anna" is not "anna".
        if (loginEntry < 0 && !login.IsEmpty() && users.m_Username == login)
            loginEntry = entry;
        if (lastEntry < 0 && users.m_UserID == lastUser)
            lastEntry = entry;
    }
    users.Close();
    if (loginEntry >= 0) {
        pCombo->SetCurSel(loginEntry);
        // The login match wins over the last user. Ending the dialog during its initialisation
        // means that it never appears.
        OnOK();
        return TRUE;
    }
    if (lastEntry >= 0)
        pCombo->SetCurSel(lastEntry);
    UpdateOK();
    return TRUE;
}

void CUserDlg::UpdateOK()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TB_USER_COMBO));
    GetDlgItem(IDOK)->EnableWindow(pCombo->GetCount() > 0 && pCombo->GetCurSel() >= 0);
}

void CUserDlg::OnSelChange()
{
    UpdateOK();
}

void CUserDlg::OnOK()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_TB_USER_COMBO));
    const int entry = pCombo->GetCurSel();
    // Without a selection the dialog stays open, and the session keeps the user it had.
    if (entry < 0 || pCombo->GetCount() == 0)
        return;
    if (CTermBaseSession* pSession = TermBaseGetSession())
        pSession->m_nUserID = static_cast<long>(pCombo->GetItemData(entry));
    EndDialog(IDOK);
}

void CUserDlg::OnNew()
{
    CInputDlg input(TermBaseString(IDS_TB_NEW_USER_NAME), TermBaseLoginName(), FALSE, kNewUserInputLimit, this);
    input.m_nHelpID = 131344;
    if (input.DoModal() != IDOK)
        return;
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL)
        return;
    // Users 1, 2 and 5 give 6, so gaps are not filled. A result below 1 is replaced by 1, the
    // first valid ID.
    long userID = QueryNextIdentifier(pDB, "Select Max(UserID)+1 As MinMax from GDUser");
    if (userID < 1)
        userID = 1;
    CUserSet users(pDB);
    try {
        users.Open();
        users.AddNew();
        users.m_UserID = userID;
        // An input of 250 characters is stored as its first 249.
        users.m_Username = input.m_strText.Left(kUsernameColumn);
        users.Update();
        users.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (users.IsOpen())
            users.Close();
        // After a failed insert the dialog stays open, and the session's user is unchanged because
        // it is set only below.
        return;
    }
    if (CTermBaseSession* pSession = TermBaseGetSession())
        pSession->m_nUserID = userID;
    EndDialog(IDOK);
}
