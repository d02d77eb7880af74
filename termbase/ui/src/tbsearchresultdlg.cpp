// The results of Find: filling the hits, replacing in them, going to one.
#include "tbsearchresultdlg.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "find_ids.h"
#include "tblistextent.h"
#include "tbview.h"
#include "termbase/concept/simpleconceptobject.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"
#include "win/codepage.h"

BEGIN_MESSAGE_MAP(CTermSearchResultDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_FIND_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_TB_FIND_REPLACE_ALL, OnReplaceAll)
    ON_BN_CLICKED(IDC_TB_FIND_RESULTS_CLOSE, OnClose)
    ON_LBN_DBLCLK(IDC_TB_FIND_HITS, OnDblclkHits)
    ON_LBN_SELCHANGE(IDC_TB_FIND_HITS, OnChange)
    ON_EN_CHANGE(IDC_TB_FIND_REPLACE_TEXT, OnChange)
END_MESSAGE_MAP()

CTermSearchResultDlg::CTermSearchResultDlg(CTermBaseView* pView) : CDialog(IDD_TB_FIND_RESULTS, NULL), m_pView(pView)
{
}

CTermSearchResultDlg::~CTermSearchResultDlg() = default;

BOOL CTermSearchResultDlg::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_TB_FIND_RESULTS, pParent);
}

BOOL CTermSearchResultDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The list must be attached before UpdateButtons, which asks it for the selection.
    m_List.SubclassDlgItem(IDC_TB_FIND_HITS, this);
    UpdateButtons();
    return TRUE;
}

// The rows are emptied before the hits they point at are freed. The handle is tested because the
// list may have no window yet.
void CTermSearchResultDlg::ClearResults()
{
    if (m_List.m_hWnd != NULL)
        m_List.ResetContent();
    m_Hits.clear();
}

// Replaces the earlier results with the rows of an open set. FALSE means no hit was kept, and the
// set and query are then still the caller's; on TRUE both have been released. If reading fails
// partway, the error is reported and the hits read so far are still listed.
BOOL CTermSearchResultDlg::FillResults(std::unique_ptr<CSimpleTermsSet>& set, std::unique_ptr<CDaoQueryDef>& query,
                                       const CUString& searchText, const std::vector<long>& lcids)
{
    ClearResults();
    if (!set || !set->IsOpen()) {
        set.reset();
        query.reset();
        return TRUE;
    }
    const bool filtered = m_pView != NULL && m_pView->CurrentFilter() != nullptr;
    try {
        for (; !set->IsEOF(); set->MoveNext()) {
            const long lcid = set->m_LCID;
            // A row in a language no condition names is dropped: with conditions in 1033 alone, a
            // row in 1031 gives no hit.
            if (std::find(lcids.begin(), lcids.end(), lcid) == lcids.end())
                continue;
            // Kept for ReplaceInHit, which looks for this text in the term.
            m_strSearchText = searchText;
            auto hit = std::make_unique<CSearchHit>();
            hit->ConceptID = set->m_ConceptID;
            hit->LangIndex = set->m_LangIndex;
            hit->LCID = lcid;
            if (set->m_GDString.IsEmpty()) {
                hit->Text = TermBaseString(IDS_TB_FIND_NO_TERM_TEXT);
            } else {
                CUString text;
                Utf8ToUnicode(set->m_GDString, text);
                // Only the displayed line is altered. A replacement loads the stored term again
                // and does not use this text.
                StripTags(text);
                hit->Text = EscapeEntities(text, FALSE, lcid);
            }
            // A hit outside the view's filter stays in the list and is merely marked in front of
            // its text.
            if (filtered && !m_pView->IsInFilter(hit->ConceptID))
                hit->Text = CUString(static_cast<LPCSTR>(TermBaseString(IDS_TB_FIND_OUTSIDE_MARK))) + hit->Text;
            m_Hits.push_back(std::move(hit));
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
    if (m_Hits.empty())
        return FALSE;
    // Each row points at a hit owned by m_Hits, which stays in place until ClearResults. The hit's
    // own language decides the code page and character set of its row, so one list can mix
    // languages.
    for (const auto& hit : m_Hits) {
        const int line = m_List.AddString(hit->Text, static_cast<int>(GetCodePageForLCID(hit->LCID, CPMASK_WINDOWS)),
                                          GetCharsetForLCID(hit->LCID, CPMASK_WINDOWS));
        if (line >= 0)
            m_List.SetItemDataPtr(line, hit.get());
    }
    FitHorizontalExtent(m_List);
    // The set is closed before the query it was opened on. An error here is dropped, since the
    // hits are already in memory.
    try {
        set->Close();
        query->Close();
    } catch (CDaoException* e) {
        e->Delete();
    }
    set.reset();
    query.reset();
    return TRUE;
}

// Both commands need a replacement text; Replace needs a selected hit as well. An empty
// replacement is refused here and again in the handlers.
void CTermSearchResultDlg::UpdateButtons()
{
    CString replacement;
    GetDlgItemText(IDC_TB_FIND_REPLACE_TEXT, replacement);
    const bool any = !replacement.IsEmpty();
    GetDlgItem(IDC_TB_FIND_REPLACE)->EnableWindow(any && m_List.GetCurSel() >= 0);
    GetDlgItem(IDC_TB_FIND_REPLACE_ALL)->EnableWindow(any);
}

void CTermSearchResultDlg::OnChange()
{
    UpdateButtons();
}

CUString CTermSearchResultDlg::ReplacementText(UINT codePage)
{
    CString typed;
    GetDlgItemText(IDC_TB_FIND_REPLACE_TEXT, typed);
    CUString wide;
    MbcsToUnicode(codePage, typed, wide);
    return wide;
}

// The hit stays owned by m_Hits, so the pointer is good only until the next ClearResults.
CSearchHit* CTermSearchResultDlg::SelectedHit()
{
    const int line = m_List.GetCurSel();
    if (line < 0)
        return nullptr;
    return static_cast<CSearchHit*>(m_List.GetItemDataPtr(line));
}

// Loads the hit's term from the termbase, replaces the remembered search text in it and saves it.
// The hit and its row are not touched.
BOOL CTermSearchResultDlg::ReplaceInHit(const CSearchHit& hit, const CUString& replacement)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    CSimpleConceptObject entry;
    entry.m_pDatabase = db;
    // -2 is the one result treated as a failed load; nothing is written then.
    if (entry.Load(hit.LCID, hit.ConceptID, hit.LangIndex) == -2)
        return FALSE;
    entry.Replace(m_strSearchText, replacement);
    entry.Save(db);
    return TRUE;
}

void CTermSearchResultDlg::OnReplace()
{
    CSearchHit* hit = SelectedHit();
    CUString replacement = ReplacementText(GetDefaultAnsiCodePage());
    if (hit == nullptr || replacement.IsEmpty())
        return;
    // What the user typed into the shown concept is saved first, so that
    // showing the concept again afterwards does not write it over the
    // replaced text.
    if (m_pView != NULL && !m_pView->SaveBeforeLeaving())
        return;
    if (!ReplaceInHit(*hit, replacement))
        return;
    // The view is reloaded only if it shows the concept just changed.
    if (m_pView != NULL && m_pView->CurrentConcept() == hit->ConceptID)
        m_pView->GoToConcept(hit->LCID, hit->ConceptID, -1);
}

void CTermSearchResultDlg::OnReplaceAll()
{
    CUString replacement = ReplacementText(GetACP());
    if (replacement.IsEmpty())
        return;
    // The user's pending edits are saved first, as in OnReplace; if that is refused, no hit is
    // changed.
    if (m_pView != NULL && !m_pView->SaveBeforeLeaving())
        return;
    // Hits outside the view's filter are replaced too.
    for (const auto& hit : m_Hits)
        ReplaceInHit(*hit, replacement);
    // One reload after the loop is enough, however many hits belonged to the shown concept.
    if (m_pView != NULL)
        m_pView->ReloadConcept();
}

void CTermSearchResultDlg::OnDblclkHits()
{
    CSearchHit* hit = SelectedHit();
    if (hit != nullptr && m_pView != NULL)
        m_pView->GoToConcept(hit->LCID, hit->ConceptID, hit->LangIndex);
}

// The window is hidden, not destroyed, so a later Find can fill and show it again; the hits are
// freed now.
void CTermSearchResultDlg::OnClose()
{
    ClearResults();
    ShowWindow(SW_HIDE);
}

// Enter and Escape both lead to OnClose and skip the base class handlers, which call EndDialog and
// are meant for modal dialogs.
void CTermSearchResultDlg::OnOK()
{
    OnClose();
}

void CTermSearchResultDlg::OnCancel()
{
    OnClose();
}
