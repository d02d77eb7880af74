// Walking the concepts that have a term in one of the languages the view
// shows: in concept order through the term table's indexes, or along the
// result of the chosen filter.
#pragma once

#include "afx/coll_typed.h"
#include "dao/recordset.h"

class CDaoDatabase;
class CFilterObj;

// What navigation reads of the main view.
struct CNavigationView {
    CDWordArray m_Languages;    // LCIDs of the language blocks, in block order
    CDWordArray m_FilterResult; // concepts of the chosen filter, in its order
};

// Move types.
enum { NAV_NEXT = 0, NAV_PREVIOUS = 1, NAV_FIRST = 2, NAV_LAST = 3 };

class CNavigationSet : public CDaoRecordset {
public:
    explicit CNavigationSet(CDaoDatabase* pDatabase);

    // pFilter: the chosen filter or NULL; only its presence matters (the
    // view's filter result is walked). TRUE only when the walk in concept
    // order moved.
    BOOL Move(const CNavigationView& view, const CFilterObj* pFilter, int nType);
    BOOL CanMove(const CNavigationView& view, const CFilterObj* pFilter, int nDirection);
    BOOL TermIsShown(const CNavigationView& view, const CFilterObj* pFilter, long conceptID, long langIndex);
    // TRUE makes the concept current.
    BOOL ConceptIsShown(const CNavigationView& view, const CFilterObj* pFilter, long conceptID);

    BOOL m_bCanMovePrev;
    BOOL m_bCanMoveNext;
    LONG m_nCurrentConcept; // -1: none

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

private:
    BOOL IsShown(const CNavigationView& view, long conceptID);
    BOOL MoveInFilter(const CNavigationView& view, int nType);
    BOOL CanMoveInFilter(const CNavigationView& view, int nDirection);
    BOOL MoveInTable(const CNavigationView& view, int nType);
    BOOL CanMoveInTable(const CNavigationView& view, int nDirection);
    BOOL ExistsQuery(const CNavigationView& view, const CString& condition);
    void StoreCanMove(const CNavigationView& view, const CFilterObj* pFilter);
};
