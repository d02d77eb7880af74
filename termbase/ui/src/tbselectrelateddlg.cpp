// The Select related term dialog: the terms of the block's language, all or
// those beginning with a typed prefix, without the block's own concept and
// without the terms its related list names already.
#include "tbrelateddlgs.h"

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "related_ids.h"
#include "termbase/tblanguages.h"
#include "termbase/tbrelations.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"

namespace {

CUString DecodeTerm(const CString& utf8)
{
    CUString text;
    Utf8ToUnicode(utf8, text);
    StripTags(text);
    return text;
}

// The comparison is exact, so both sides must already be in index form. An empty prefix would
// match every text, which is why OnGetFilteredTerms turns one away before its walk.
BOOL StartsWith(const CUString& text, const CUString& prefix)
{
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectRelatedTermDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_RELATED_ALL, OnGetAllTerms)
    ON_BN_CLICKED(IDC_TB_RELATED_FILTERED, OnGetFilteredTerms)
END_MESSAGE_MAP()

CSelectRelatedTermDlg::CSelectRelatedTermDlg(CWnd* pParent)
    : CDialog(IDD_TB_SELECT_RELATED, pParent), m_pBlock(NULL), m_bMultiple(FALSE), m_bSaving(TRUE)
{
}

CSelectRelatedTermDlg::~CSelectRelatedTermDlg() = default;

// Call this before the dialog is shown, because the check-box flag is set here, ahead of the
// subclassing in OnInitDialog. The block is kept by pointer and must outlive the dialog. With
// bSaving FALSE, OnOK hands the choice back in m_strResult instead of writing relations.
void CSelectRelatedTermDlg::Init(const CRelatedBlock* pBlock, BOOL bMultiple, BOOL bSaving)
{
    m_pBlock = pBlock;
    m_bMultiple = bMultiple;
    m_bSaving = bSaving;
    // Several terms are marked by their check boxes.
    m_List.m_bCheckBoxes = bMultiple;
    m_strResult.Empty();
}

BOOL CSelectRelatedTermDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_TB_RELATED_LIST, this);
    return m_pBlock != NULL;
}

BOOL CSelectRelatedTermDlg::StartListing()
{
    // The lines go before the hits, since the item data of each line points to a hit that m_Hits
    // owns.
    m_List.ResetContent();
    m_Hits.clear();
    m_pRelations.reset();
    if (m_pBlock == NULL || TermBaseGetDatabase() == NULL)
        return FALSE;
    // The related list is read anew for every listing. While it is missing, m_pRelations stays
    // null and OnOK closes without saving.
    m_pRelations = LoadRelatedList(*m_pBlock);
    return m_pRelations != nullptr;
}

BOOL CSelectRelatedTermDlg::AddHit(long conceptID, long langIndex, const CUString& text)
{
    auto hit = std::make_unique<CSearchHit>();
    hit->ConceptID = conceptID;
    hit->LangIndex = langIndex;
    hit->LCID = m_pBlock->LCID;
    hit->Text = text;
    const int line = m_List.AddString(text, static_cast<int>(GetCodePageForLCID(m_pBlock->LCID, CPMASK_WINDOWS)),
                                      GetCharsetForLCID(m_pBlock->LCID, CPMASK_WINDOWS));
    // FALSE ends the caller's loop. The hit has not reached m_Hits yet, so it is freed on return.
    if (line < 0) {
        TermBaseMessage(IDS_TB_RELATED_LIST_FAILED);
        return FALSE;
    }
    // The line gets a raw pointer that stays valid while m_Hits grows, because the vector moves
    // the owning pointers and not the hits themselves.
    m_List.SetItemDataPtr(line, hit.get());
    m_Hits.push_back(std::move(hit));
    return TRUE;
}

// This also runs after a database error or a failed AddHit, so the lines added up to then stay
// usable.
void CSelectRelatedTermDlg::EndListing()
{
    FinishRelatedList(m_List);
    if (m_Hits.empty())
        TermBaseMessage(IDS_TB_RELATED_NONE_FOUND);
}

void CSelectRelatedTermDlg::OnGetAllTerms()
{
    if (AfxMessageBox(IDS_TB_RELATED_TAKES_LONG, MB_YESNO) != IDYES)
        return;
    if (!StartListing())
        return;
    CSimpleTermsSet set(TermBaseGetDatabase());
    // For LCID 1031 and concept 12 this gives "LCID = 1031 AND ConceptID <> 12", which leaves out
    // all terms of the block's own concept. Terms already related are skipped row by row in the
    // loop.
    set.m_strFilter.Format("LCID = %ld AND ConceptID <> %ld", m_pBlock->LCID, m_pBlock->ConceptID);
    try {
        set.Open();
        for (; !set.IsEOF(); set.MoveNext()) {
            if (set.m_GDString.IsEmpty() || IsRelatedMember(*m_pRelations, set.m_ConceptID, set.m_LangIndex))
                continue;
            if (!AddHit(set.m_ConceptID, set.m_LangIndex, EscapeEntities(DecodeTerm(set.m_GDString), FALSE, m_pBlock->LCID)))
                break;
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
    EndListing();
}

void CSelectRelatedTermDlg::OnGetFilteredTerms()
{
    if (!StartListing())
        return;
    CTermBaseSession* session = TermBaseGetSession();
    CString typed;
    GetDlgItemText(IDC_TB_RELATED_PREFIX, typed);
    if (session == NULL || !session->m_TermsTable.IsOpen() || typed.IsEmpty())
        return;
    CUString prefix;
    MbcsToUnicode(GetCodePageForLCID(m_pBlock->LCID, CPMASK_WINDOWS), typed, prefix);
    // The typed text becomes an index string because the walk compares it with m_IndexString. It
    // can turn out empty here even though something was typed, hence the second test for
    // emptiness.
    MakeIndexString(prefix, m_pBlock->LCID);
    CTermsTableSet& table = session->m_TermsTable;
    // The loop below starts at the record where FindTerm leaves the table. The table belongs to
    // the session, so the walk moves the session's current record too.
    if (prefix.IsEmpty() || !table.FindTerm(prefix, m_pBlock->LCID, -1, FALSE)) {
        TermBaseMessage(IDS_TB_RELATED_NOT_FOUND);
        return;
    }
    try {
        // The index holds the language's terms in the order of their index
        // strings: the matching ones form one run.
        for (; !table.IsEOF(); table.MoveNext()) {
            if (table.m_GDString.IsEmpty() || table.m_ConceptID == m_pBlock->ConceptID)
                continue;
            // The first row of another language or without the prefix ends the run: for the prefix
            // "ab", the index strings "aba" and "abz" are taken and "ac" stops the walk. Related
            // terms are tested only afterwards and merely skipped.
            if (table.m_LCID != m_pBlock->LCID || !StartsWith(DecodeTerm(table.m_IndexString), prefix))
                break;
            if (IsRelatedMember(*m_pRelations, table.m_ConceptID, table.m_LangIndex))
                continue;
            if (!AddHit(table.m_ConceptID, table.m_LangIndex, DecodeTerm(table.m_GDString)))
                break;
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
    EndListing();
}

void CSelectRelatedTermDlg::OnOK()
{
    if (!m_pRelations) {
        EndDialog(IDOK);
        return;
    }
    if (!m_bSaving) {
        const int line = m_List.GetCurSel();
        if (line >= 0 && m_List.GetCount() > 0) {
            const CSearchHit& hit = HitAt(line);
            // Concept 12 with language index 3 is returned as "12:3". With no line selected,
            // m_strResult stays empty as Init left it.
            m_strResult.Format("%ld:%ld", hit.ConceptID, hit.LangIndex);
        }
        EndDialog(IDOK);
        return;
    }
    if (!m_bMultiple) {
        EndDialog(IDOK);
        return;
    }
    for (int line = 0; line < m_List.GetCount(); ++line) {
        if (m_List.GetCheck(line) != 1)
            continue;
        const CSearchHit& hit = HitAt(line);
        auto member = std::make_unique<CRelationDef>();
        member->m_nRelatedConceptID = hit.ConceptID;
        member->m_nLangIndex = hit.LangIndex;
        member->m_strText = hit.Text;
        m_pRelations->m_Members.push_back(std::move(member));
        // The relation is entered from both sides: the hit joins this block's list, and the
        // block's own concept and index are passed as the related side for the hit's concept.
        AddReverseRelation(m_pRelations->m_nLCID, hit.ConceptID, m_pBlock->ConceptID, m_pBlock->LangIndex);
    }
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db != NULL) {
        m_pRelations->Save(db);
        // Refresh is optional and comes after Save, so that the block can show the list as saved.
        if (m_pBlock->Refresh)
            m_pBlock->Refresh();
    }
    EndDialog(IDOK);
}
