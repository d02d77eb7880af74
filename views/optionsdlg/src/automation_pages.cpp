// The auto-propagation and automation pages: numbers that count only
// while their switch is on.
#include "options_pages.h"

#include "resource.h"

// Holds two property pages whose dependent controls are greyed while their check box is off. The
// auto-propagation page moves only its percentage through the data exchange, so its click handlers
// keep the switch and the radio choice in members. The automation page leaves its fields to the
// data exchange and uses clicks only for greying. Both run the base OnInitDialog first, because
// the spin set-up and the greying work from controls that are already filled.
BEGIN_MESSAGE_MAP(CAutoPropagatePage, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_AUTOPROP_ENABLE, OnEnableClicked)
    ON_BN_CLICKED(IDC_OPT_AUTOPROP_NEXT, OnNextClicked)
    ON_BN_CLICKED(IDC_OPT_AUTOPROP_FIRST, OnFirstClicked)
END_MESSAGE_MAP()

CAutoPropagatePage::CAutoPropagatePage() : CPropertyPage(IDD_OPT_AUTOPROPAGATE) {}

void CAutoPropagatePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPT_AUTOPROP_MIN, m_dMinMatch);
    // The range is checked whether or not the switch is on, so a greyed percentage must also lie
    // within 10 to 100.
    DDV_MinMaxDouble(pDX, m_dMinMatch, 10.0, 100.0);
}

BOOL CAutoPropagatePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CheckDlgButton(IDC_OPT_AUTOPROP_ENABLE, m_bEnable ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_OPT_AUTOPROP_NEXT, IDC_OPT_AUTOPROP_FIRST,
                     m_bFromNext ? IDC_OPT_AUTOPROP_NEXT : IDC_OPT_AUTOPROP_FIRST);
    // The cast drops the fraction: 87.5 puts the spin at 87 while the edit box goes on showing
    // 87.5.
    SetUpSpin(*this, IDC_OPT_AUTOPROP_MIN_SPIN, 10, 100, (int)m_dMinMatch);
    EnableControls();
    return TRUE;
}

void CAutoPropagatePage::EnableControls()
{
    // Reads the check box itself, not m_bEnable, so the controls must exist before this is called.
    const BOOL bOn = IsDlgButtonChecked(IDC_OPT_AUTOPROP_ENABLE) != 0;
    for (int id : {IDC_OPT_AUTOPROP_MIN_LABEL, IDC_OPT_AUTOPROP_NEXT, IDC_OPT_AUTOPROP_FIRST, IDC_OPT_AUTOPROP_GROUP,
                   IDC_OPT_AUTOPROP_MIN, IDC_OPT_AUTOPROP_MIN_SPIN})
        GetDlgItem(id)->EnableWindow(bOn);
}

void CAutoPropagatePage::OnEnableClicked()
{
    m_bEnable = IsDlgButtonChecked(IDC_OPT_AUTOPROP_ENABLE) ? 1 : 0;
    EnableControls();
}

void CAutoPropagatePage::OnNextClicked()
{
    m_bFromNext = 1;
    CheckRadioButton(IDC_OPT_AUTOPROP_NEXT, IDC_OPT_AUTOPROP_FIRST, IDC_OPT_AUTOPROP_NEXT);
}

void CAutoPropagatePage::OnFirstClicked()
{
    m_bFromNext = 0;
    // CheckRadioButton clears the whole range of IDs before it checks one, so the two radio IDs
    // must stay next to each other, with the "next" one lower.
    CheckRadioButton(IDC_OPT_AUTOPROP_NEXT, IDC_OPT_AUTOPROP_FIRST, IDC_OPT_AUTOPROP_FIRST);
}

BEGIN_MESSAGE_MAP(CAutomationPage, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_AUTOSAVE, EnableControls)
    ON_BN_CLICKED(IDC_OPT_AUTOLOOKUP, EnableControls)
END_MESSAGE_MAP()

CAutomationPage::CAutomationPage() : CPropertyPage(IDD_OPT_AUTOMATION) {}

void CAutomationPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPT_AUTOSAVE, m_bAutoSave);
    DDX_Text(pDX, IDC_OPT_AUTOSAVE_MINUTES, m_nSaveMinutes);
    DDV_MinMaxInt(pDX, m_nSaveMinutes, 1, 120);
    DDX_Check(pDX, IDC_OPT_AUTOLOOKUP, m_bAutoLookup);
    DDX_Text(pDX, IDC_OPT_AUTOLOOKUP_MS, m_nLookupDelay);
    // A delay of 0 is accepted here, whereas the save interval starts at 1.
    DDV_MinMaxInt(pDX, m_nLookupDelay, 0, 30000);
    DDX_Check(pDX, IDC_OPT_AUTOAPPLY, m_bAutoApply);
    DDX_Check(pDX, IDC_OPT_AUTOUPDATE, m_bAutoUpdate);
}

BOOL CAutomationPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetUpSpin(*this, IDC_OPT_AUTOLOOKUP_SPIN, 0, 30000, m_nLookupDelay);
    SetUpSpin(*this, IDC_OPT_AUTOSAVE_SPIN, 1, 120, m_nSaveMinutes);
    EnableControls();
    return TRUE;
}

// Asks the buttons directly and runs no data exchange, so a click does not validate a half-typed
// number.
void CAutomationPage::EnableControls()
{
    const BOOL bSave = IsDlgButtonChecked(IDC_OPT_AUTOSAVE) != 0;
    const BOOL bLookup = IsDlgButtonChecked(IDC_OPT_AUTOLOOKUP) != 0;
    GetDlgItem(IDC_OPT_AUTOSAVE_MINUTES)->EnableWindow(bSave);
    GetDlgItem(IDC_OPT_AUTOSAVE_SPIN)->EnableWindow(bSave);
    GetDlgItem(IDC_OPT_AUTOLOOKUP_MS)->EnableWindow(bLookup);
    GetDlgItem(IDC_OPT_AUTOLOOKUP_SPIN)->EnableWindow(bLookup);
    // Greying does not clear the tick, so the apply choice is kept while lookup is off. The update
    // switch depends on neither box and stays enabled.
    GetDlgItem(IDC_OPT_AUTOAPPLY)->EnableWindow(bLookup);
}
