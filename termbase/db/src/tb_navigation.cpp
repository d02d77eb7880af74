// Concept navigation along the term table or the filter result.
#include "termbase/tbnavigation.h"

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

namespace {

// Moves the current concept among those that have a term in a displayed language, and records
// whether a step back or forward is possible. With a filter the walk runs over positions in the
// view's filter result; without one it runs over the session's shared terms recordset, along one
// of two indexes. Walks and checks both reposition that recordset, so its row must not be relied
// on afterwards. The two flags are derived from m_nCurrentConcept, which therefore has to be set
// before they are stored. Single concepts or terms are tested by a query when there is no filter.
bool IsDisplayed(const CNavigationView& view, long lcid)
{
    for (int i = 0; i < view.m_Languages.GetSize(); ++i)
        if (static_cast<long>(view.m_Languages[i]) == lcid)
            return true;
    return false;
}

// The -1 for an absent concept is used in the callers' arithmetic: a step forward then begins at
// position 0, and a step back is refused by the test p <= 0.
int FilterPosition(const CNavigationView& view, long conceptID)
{
    for (int i = 0; i < view.m_FilterResult.GetSize(); ++i)
        if (static_cast<long>(view.m_FilterResult[i]) == conceptID)
            return i;
    return -1;
}

// The table recordset ready for a walk: open, with rows, on the index.
CTermsTableSet* WalkTable(const char* index)
{
    CTermBaseSession* session = TermBaseGetSession();
    if (session == nullptr || !session->m_TermsTable.IsOpen())
        return nullptr;
    try {
        // The index has to be current before Position runs, because Seek takes its keys in the
        // field order of the current index.
        session->m_TermsTable.SetCurrentIndex(index);
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return nullptr;
    }
    // Setting the index moves to the first row: none means an empty table
    // (counting the rows would read them all).
    if (session->m_TermsTable.IsEOF())
        return nullptr;
    return &session->m_TermsTable;
}

// Puts the cursor on the current conceptKey's row in the first displayed
// language that has one; false (and the first row) when none has.
bool Position(CTermsTableSet& table, const CNavigationView& view, long current)
{
    for (int i = 0; i < view.m_Languages.GetSize(); ++i) {
        // The keys follow the index fields, concept first and language second; both are given
        // because "=" looks for the complete key.
        COleVariant conceptKey(current);
        COleVariant language(static_cast<long>(view.m_Languages[i]));
        if (table.Seek("=", &conceptKey, &language) && table.m_ConceptID == current &&
            table.m_LCID == static_cast<long>(view.m_Languages[i]))
            return true;
    }
    // A failed Seek leaves no defined current row, so the cursor is put on a known one before the
    // caller walks on.
    table.MoveFirst();
    return false;
}

// The second index descends by concept, so walks in both directions use MoveNext: from concept 5
// the first index leads on to 6, the second to 4.
const char* IndexFor(bool forward)
{
    return forward ? "MixedLCIDConceptID" : "MixedLCIDConceptDEC";
}

} // namespace

// A current concept of -1 means that none is chosen yet. The field count must equal the number of
// DFX calls in DoFieldExchange.
CNavigationSet::CNavigationSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_bCanMovePrev(FALSE), m_bCanMoveNext(FALSE), m_nCurrentConcept(-1)
{
    m_nFields = 1;
    m_nDefaultType = dbOpenDynaset;
}

CString CNavigationSet::GetDefaultDBName()
{
    return CString();
}

CString CNavigationSet::GetDefaultSQL()
{
    return "SELECT DISTINCT [ConceptID] from GDMain";
}

// The column is bound straight to m_nCurrentConcept, so fetching a row through this recordset
// replaces the current concept.
void CNavigationSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[ConceptID]", m_nCurrentConcept);
}

// One displayed language with a term is enough. A view without languages shows nothing here,
// unlike in ExistsQuery, which then drops the language condition.
BOOL CNavigationSet::IsShown(const CNavigationView& view, long conceptID)
{
    CTermBaseSession* session = TermBaseGetSession();
    if (session == nullptr || !session->m_TermsTable.IsOpen())
        return FALSE;
    for (int i = 0; i < view.m_Languages.GetSize(); ++i)
        if (session->m_TermsTable.SeekTerm(static_cast<long>(view.m_Languages[i]), conceptID, -1))
            return TRUE;
    return FALSE;
}

// Call it after m_nCurrentConcept has its final value. Without a filter both checks switch the
// index and move the shared cursor, so a walk in progress must have copied what it needs.
void CNavigationSet::StoreCanMove(const CNavigationView& view, const CFilterObj* pFilter)
{
    m_bCanMovePrev = CanMove(view, pFilter, NAV_PREVIOUS);
    m_bCanMoveNext = CanMove(view, pFilter, NAV_NEXT);
}

BOOL CNavigationSet::Move(const CNavigationView& view, const CFilterObj* pFilter, int nType)
{
    if (pFilter != NULL) {
        MoveInFilter(view, nType);
        // MoveInFilter leaves the flags alone, so they are refreshed here whether or not it found
        // a concept.
        StoreCanMove(view, pFilter);
        return FALSE;
    }
    return MoveInTable(view, nType);
}

// The switch only chooses start, end and step; one loop then takes the first shown concept. With
// five results and the current one at position 2, next scans 3 to 4, previous scans 1 to 0, and
// last scans 4 down to 0.
BOOL CNavigationSet::MoveInFilter(const CNavigationView& view, int nType)
{
    const int p = FilterPosition(view, m_nCurrentConcept);
    // This is the last valid position, and -1 for an empty result. Then p is -1 as well, and p >=
    // u stops next and last before the list is read.
    const int u = static_cast<int>(view.m_FilterResult.GetSize()) - 1;
    int from = 0, to = 0, step = 1;
    switch (nType) {
    case NAV_PREVIOUS:
        if (p <= 0)
            return FALSE;
        from = p - 1, to = 0, step = -1;
        break;
    case NAV_NEXT:
        if (p >= u)
            return FALSE;
        from = p + 1, to = u, step = 1;
        break;
    case NAV_FIRST:
        if (p <= 0)
            return FALSE;
        from = 0, to = u, step = 1;
        break;
    case NAV_LAST:
        if (p >= u)
            return FALSE;
        from = u, to = 0, step = -1;
        break;
    default:
        return FALSE;
    }
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        const long conceptKey = static_cast<long>(view.m_FilterResult[i]);
        // The filter result may hold concepts without a term in the displayed languages; these are
        // passed over, as is a repeat of the current concept.
        if (conceptKey != m_nCurrentConcept && IsShown(view, conceptKey)) {
            m_nCurrentConcept = conceptKey;
            return TRUE;
        }
    }
    return FALSE;
}

// First and last take the first displayed row of the ascending or descending index. Next and
// previous start from the current concept's row and go on until the concept changes.
BOOL CNavigationSet::MoveInTable(const CNavigationView& view, int nType)
{
    const long saved = m_nCurrentConcept;
    // The range test depends on the NAV_ values being numbered so that all four kinds of move lie
    // from NAV_NEXT to NAV_LAST.
    if (nType < NAV_NEXT || nType > NAV_LAST) {
        StoreCanMove(view, NULL);
        return FALSE;
    }
    CTermsTableSet* table = WalkTable(IndexFor(nType == NAV_NEXT || nType == NAV_FIRST));
    if (table == nullptr)
        return FALSE;
    long found = -1;
    if (nType == NAV_FIRST || nType == NAV_LAST) {
        for (table->MoveFirst(); !table->IsEOF(); table->MoveNext())
            if (IsDisplayed(view, table->m_LCID)) {
                found = table->m_ConceptID;
                break;
            }
    } else {
        // From a conceptKey without a shown term the walk starts at the first
        // row of the index, and that row counts too.
        bool examine = !Position(*table, view, saved);
        while (!table->IsEOF()) {
            if (!examine)
                table->MoveNext();
            examine = false;
            if (table->IsEOF())
                break;
            // A concept can have rows in several languages, so the next row may still belong to
            // it. With rows (5,1031), (5,1033), (7,1031), both languages displayed and concept 5
            // current, the walk starts at (5,1031), passes (5,1033) and finds 7.
            if (IsDisplayed(view, table->m_LCID) && table->m_ConceptID != saved) {
                found = table->m_ConceptID;
                break;
            }
        }
    }
    // The new concept is set first because StoreCanMove measures from it; that call also moves the
    // table away from the found row.
    if (found != -1)
        m_nCurrentConcept = found;
    StoreCanMove(view, NULL);
    if (found != -1)
        return TRUE;
    m_nCurrentConcept = saved;
    return FALSE;
}

BOOL CNavigationSet::CanMove(const CNavigationView& view, const CFilterObj* pFilter, int nDirection)
{
    if (nDirection != NAV_NEXT && nDirection != NAV_PREVIOUS)
        return FALSE;
    return pFilter != NULL ? CanMoveInFilter(view, nDirection) : CanMoveInTable(view, nDirection);
}

// Uses the same limits and the same shown test as MoveInFilter, but leaves the current concept
// alone. Change both together, or a flag will promise a move that fails.
BOOL CNavigationSet::CanMoveInFilter(const CNavigationView& view, int nDirection)
{
    const int p = FilterPosition(view, m_nCurrentConcept);
    const int u = static_cast<int>(view.m_FilterResult.GetSize()) - 1;
    if (nDirection == NAV_PREVIOUS) {
        if (p <= 0)
            return FALSE;
        for (int i = p; i >= 0; --i) {
            const long conceptKey = static_cast<long>(view.m_FilterResult[i]);
            if (conceptKey != m_nCurrentConcept && IsShown(view, conceptKey))
                return TRUE;
        }
        return FALSE;
    }
    if (p >= u)
        return FALSE;
    for (int i = p + 1; i <= u; ++i) {
        const long conceptKey = static_cast<long>(view.m_FilterResult[i]);
        if (conceptKey != m_nCurrentConcept && IsShown(view, conceptKey))
            return TRUE;
    }
    return FALSE;
}

// Repeats the walk of MoveInTable up to the first hit without choosing it. The cursor stays where
// the search ended.
BOOL CNavigationSet::CanMoveInTable(const CNavigationView& view, int nDirection)
{
    CTermsTableSet* table = WalkTable(IndexFor(nDirection == NAV_NEXT));
    if (table == nullptr)
        return FALSE;
    // From a conceptKey without a shown term every shown conceptKey lies ahead.
    bool examine = !Position(*table, view, m_nCurrentConcept);
    while (!table->IsEOF()) {
        if (!examine)
            table->MoveNext();
        examine = false;
        if (table->IsEOF())
            break;
        if (IsDisplayed(view, table->m_LCID) && table->m_ConceptID != m_nCurrentConcept)
            return TRUE;
    }
    return FALSE;
}

// The condition is appended behind "AND ", so it must be a complete expression. Without displayed
// languages the LCID clause is dropped and a term in any language counts.
BOOL CNavigationSet::ExistsQuery(const CNavigationView& view, const CString& condition)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == nullptr)
        return FALSE;
    CString clause;
    if (view.m_Languages.GetSize() > 0) {
        CString list = "(";
        for (int i = 0; i < view.m_Languages.GetSize(); ++i) {
            CString item;
            item.Format("%ld,", static_cast<long>(view.m_Languages[i]));
            list += item;
        }
        // Overwrites the last comma: "(1031,1033," becomes "(1031,1033)". The list has at least
        // one item here, so that comma exists.
        list.SetAt(list.GetLength() - 1, ')');
        clause.Format("LCID in %s", static_cast<LPCSTR>(list));
        clause += " AND ";
    }
    const CString sql = "SELECT TOP 1 [ConceptID] from GDMain WHERE " + clause + condition;
    CDaoRecordset set(db);
    try {
        set.Open(dbOpenSnapshot, sql, dbReadOnly);
        const BOOL found = !set.IsEOF();
        set.Close();
        return found;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// The langIndex narrows the search only without a filter, where -1 accepts any term of the
// concept.
BOOL CNavigationSet::TermIsShown(const CNavigationView& view, const CFilterObj* pFilter, long conceptID,
                                 long langIndex)
{
    if (pFilter != NULL) {
        if (conceptID < 0)
            return FALSE;
        return FilterPosition(view, conceptID) >= 0 && IsShown(view, conceptID);
    }
    CString condition;
    if (langIndex == -1)
        condition.Format(" [GDMain].ConceptID = %ld ", conceptID);
    else
        condition.Format(" [GDMain].ConceptID = %ld AND [GDMain].LangIndex = %ld", conceptID, langIndex);
    return ExistsQuery(view, condition);
}

// More than a test: a shown concept becomes the current one, while one that is not shown leaves
// the current concept as it was.
BOOL CNavigationSet::ConceptIsShown(const CNavigationView& view, const CFilterObj* pFilter, long conceptID)
{
    if (pFilter != NULL) {
        if (conceptID < 0 || FilterPosition(view, conceptID) < 0 || !IsShown(view, conceptID))
            return FALSE;
        m_nCurrentConcept = conceptID;
        return TRUE;
    }
    CString condition;
    condition.Format(" [GDMain].ConceptID = %ld", conceptID);
    const BOOL shown = ExistsQuery(view, condition);
    if (shown)
        m_nCurrentConcept = conceptID;
    StoreCanMove(view, NULL);
    return shown;
}
