// The translation-memory page (with the AutoMatch switches that follow
// "Use AutoMatch") and the machine-translation page with its component.
#include "options_pages.h"

#include "afx/msgbox.h"
#include "com/ole_exceptions.h"
#include "document/mtclient.h"
#include "document_ids.h"
#include "resource.h"

// Runs the translation-memory page, which keeps one main switch in step with three detail
// switches, and the machine-translation page, which drives an automation object. The second page
// creates its object in the constructor and works on without it if that fails. Its two usage
// switches are enabled only while the object reports at least one engine, and the count is taken
// again after the user has configured it.
BEGIN_MESSAGE_MAP(COptTM, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_USE_AUTOMATCH, OnAutoMatchClicked)
    ON_BN_CLICKED(IDC_OPT_AM_DATETIME, OnAutoMatchClicked)
    ON_BN_CLICKED(IDC_OPT_AM_NUMERIC, OnAutoMatchClicked)
    ON_BN_CLICKED(IDC_OPT_AM_ACRONYM, OnAutoMatchClicked)
    ON_BN_DOUBLECLICKED(IDC_OPT_USE_AUTOMATCH, OnAutoMatchClicked)
    ON_BN_DOUBLECLICKED(IDC_OPT_AM_DATETIME, OnAutoMatchClicked)
    ON_BN_DOUBLECLICKED(IDC_OPT_AM_NUMERIC, OnAutoMatchClicked)
    ON_BN_DOUBLECLICKED(IDC_OPT_AM_ACRONYM, OnAutoMatchClicked)
END_MESSAGE_MAP()

COptTM::COptTM() : CPropertyPage(IDD_OPT_TM) {}

void COptTM::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPT_TM_MIN_MATCH, m_dMinMatch);
    DDV_MinMaxDouble(pDX, m_dMinMatch, 10.0, 100.0);
    DDX_Text(pDX, IDC_OPT_TM_NUM_HITS, m_nNumHits);
    DDV_MinMaxInt(pDX, m_nNumHits, 1, 10);
    DDX_Check(pDX, IDC_OPT_USE_AUTOMATCH, m_bUseAutoMatch);
    DDX_Check(pDX, IDC_OPT_AM_DATETIME, m_bDateTime);
    DDX_Check(pDX, IDC_OPT_AM_NUMERIC, m_bNumeric);
    DDX_Check(pDX, IDC_OPT_AM_ACRONYM, m_bAcronym);
}

BOOL COptTM::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetUpSpin(*this, IDC_OPT_TM_MIN_SPIN, 10, 100, (int)m_dMinMatch);
    SetUpSpin(*this, IDC_OPT_TM_HITS_SPIN, 1, 10, m_nNumHits);
    return TRUE;
}

// Compares the main box with its former value to tell which kind of box was clicked. With
// everything off, ticking only the numeric box leaves the main box unchanged at 0, so the numeric
// choice stands and then raises the main switch to 1.
void COptTM::OnAutoMatchClicked()
{
    // Only the switches are read: a number being typed is checked when
    // the page is left, not on a click.
    const int bWasOn = m_bUseAutoMatch;
    m_bUseAutoMatch = IsDlgButtonChecked(IDC_OPT_USE_AUTOMATCH) ? 1 : 0;
    m_bDateTime = IsDlgButtonChecked(IDC_OPT_AM_DATETIME) ? 1 : 0;
    m_bNumeric = IsDlgButtonChecked(IDC_OPT_AM_NUMERIC) ? 1 : 0;
    m_bAcronym = IsDlgButtonChecked(IDC_OPT_AM_ACRONYM) ? 1 : 0;
    // A changed main box overrules the details: all three take its new value.
    if (m_bUseAutoMatch != bWasOn)
        m_bDateTime = m_bNumeric = m_bAcronym = m_bUseAutoMatch;
    // The main switch is on exactly when a detail is on, so clearing the last detail clears it
    // too.
    m_bUseAutoMatch = (m_bDateTime || m_bNumeric || m_bAcronym) ? 1 : 0;
    CheckDlgButton(IDC_OPT_USE_AUTOMATCH, m_bUseAutoMatch);
    CheckDlgButton(IDC_OPT_AM_DATETIME, m_bDateTime);
    CheckDlgButton(IDC_OPT_AM_NUMERIC, m_bNumeric);
    CheckDlgButton(IDC_OPT_AM_ACRONYM, m_bAcronym);
}

BEGIN_MESSAGE_MAP(CMTOptionPage, CPropertyPage)
    ON_BN_CLICKED(IDC_OPT_MT_CONFIGURE, OnConfigure)
END_MESSAGE_MAP()

namespace {

// A failure of the component: its own words when it gave any.
void ReportComponentFailure(CException* e)
{
    if (auto* dispatch = dynamic_cast<COleDispatchException*>(e))
        AfxMessageBox(dispatch->m_strDescription, MB_ICONEXCLAMATION);
    else
        AfxMessageBox(IDS_MT_COM_PROBLEM, MB_ICONEXCLAMATION);
    // Takes over the exception and deletes it last, since the description shown above belongs to
    // it. Callers must not use it afterwards.
    e->Delete();
}

} // namespace

CMTOptionPage::CMTOptionPage() : CPropertyPage(IDD_OPT_MT)
{
    // The object reaches the member only once it is connected, so a non-null m_pMTObj means
    // CreateDispatch succeeded.
    auto object = std::make_unique<IK63MTAObj>();
    if (object->CreateDispatch("K63MTA.K63MTAObj.1"))
        m_pMTObj = std::move(object);
    else
        AfxMessageBox(IDS_MT_LOAD_FAILED, MB_ICONEXCLAMATION);
}

// Defined here because the header only forward-declares IK63MTAObj, and unique_ptr needs the full
// type to delete it.
CMTOptionPage::~CMTOptionPage() = default;

void CMTOptionPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OPT_MT_PENALTY, m_dPenalty);
    DDV_MinMaxDouble(pDX, m_dPenalty, 1.0, 100.0);
    DDX_Check(pDX, IDC_OPT_MT_IN_LOOKUP, m_bInTMLookup);
    DDX_Check(pDX, IDC_OPT_MT_IN_APPLY, m_bInTMApply);
}

BOOL CMTOptionPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetUpSpin(*this, IDC_OPT_MT_PENALTY_SPIN, 1, 100, (int)m_dPenalty);
    if (!m_pMTObj)
        GetDlgItem(IDC_OPT_MT_CONFIGURE)->EnableWindow(FALSE);
    // The null test comes first because EngineCount uses the pointer unchecked.
    EnableSwitches(m_pMTObj && EngineCount() > 0);
    return TRUE;
}

void CMTOptionPage::OnConfigure()
{
    if (!m_pMTObj)
        return;
    try {
        m_pMTObj->EditInterfaces();
    } catch (CException* e) {
        ReportComponentFailure(e);
    }
    // Counted again even after a failed edit, as the engines may have changed before the failure.
    EnableSwitches(EngineCount() > 0);
}

// Needs a non-null m_pMTObj. A failure is reported and counts as no engines, which greys the
// switches.
long CMTOptionPage::EngineCount()
{
    try {
        return m_pMTObj->GetMTEngineCount();
    } catch (CException* e) {
        ReportComponentFailure(e);
        return 0;
    }
}

// Only greys the boxes; their ticks stay and the data exchange still reads them.
void CMTOptionPage::EnableSwitches(BOOL bEnable)
{
    GetDlgItem(IDC_OPT_MT_IN_LOOKUP)->EnableWindow(bEnable);
    GetDlgItem(IDC_OPT_MT_IN_APPLY)->EnableWindow(bEnable);
}
