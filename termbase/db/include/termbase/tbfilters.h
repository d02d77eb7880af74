// Filters: named, stored lists of conditions (GDFilters, GDFiltersDef),
// each comparing the term, a text field or a pick-list field of one
// language with a value, joined by AND or OR and nested by indent. A filter
// is evaluated condition by condition into a sorted list of concepts, or
// turned into one parameter query that selects the same concepts.
#pragma once

#include <memory>
#include <vector>

#include "afx/coll_typed.h"
#include "dao/recordset.h"
#include "textcore/ustring.h"

class CDaoDatabase;
class CDaoQueryDef;

// Operator kinds: 0 term and text fields, 1 pick lists, 2 row states.
long GetOperatorKind(long operatorID);
CString GetOperatorText(long operatorID);
CString GetOperatorSQL(long operatorID);

enum { FILTER_OP_EQUALS = 0, FILTER_OP_PICK_EQUALS = 1, FILTER_OP_NOT_EQUAL = 2, FILTER_OP_PICK_NOT_EQUAL = 3,
       FILTER_OP_LIKE = 4, FILTER_OP_NOT_LIKE = 5 };

class CFilterSet : public CDaoRecordset {
public:
    explicit CFilterSet(CDaoDatabase* pDatabase);

    LONG m_FilterID;
    CString m_FilterName;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CFilterConditionSet : public CDaoRecordset {
public:
    explicit CFilterConditionSet(CDaoDatabase* pDatabase);

    LONG m_FilterID;
    LONG m_FilterDefID;
    LONG m_FieldID;
    LONG m_LCID;
    LONG m_OperatorID;
    CString m_TFieldVal; // UTF-8
    LONG m_pFieldVal;
    LONG m_Indent;
    LONG m_ConditionOrder;
    BOOL m_bAnd;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CFilterConditionObj : public CObject {
public:
    CFilterConditionObj();
    explicit CFilterConditionObj(CFilterConditionSet* pSet);

    BOOL IsModified() const;
    // Inserts, updates or deletes the row; the stored values follow only a
    // write that succeeded.
    void Save(long filterID, CDaoDatabase* pDatabase);
    static long GetNextFilterDefID(long filterID, CDaoDatabase* pDatabase);
    // Runs the condition's own query into m_ConceptIDs; 1 when it found rows.
    int Execute();

    long m_nFilterID;
    long m_nFilterDefID;
    long m_nFieldID; // 0: the term itself
    long m_nOperatorID, m_nStoredOperatorID; // -1: removed / not yet stored
    long m_nLCID, m_nStoredLCID;
    CUString m_strValue, m_strStoredValue;
    long m_nValueID, m_nStoredValueID;
    long m_nIndent, m_nStoredIndent;
    long m_nConditionOrder, m_nStoredConditionOrder;
    long m_bAnd, m_bStoredAnd;
    std::vector<long> m_ConceptIDs; // ascending, distinct
};

class CFilterObj : public CObject {
public:
    CFilterObj();
    // The row's filter with its conditions.
    explicit CFilterObj(CFilterSet* pSet);

    void Save(CDaoDatabase* pDatabase);
    static long GetNextFilterID(CDaoDatabase* pDatabase);
    // Removes every condition at once.
    void SaveConditions(CDaoDatabase* pDatabase);

    // TRUE when the filter has conditions and selects at least one concept.
    BOOL GetConceptIDs(CDWordArray& result);

    // The one-query form: a PARAMETERS clause, the condition text over the
    // alias A of GDMain (m_strTableList names it), and its parameters.
    CString BuildParameters();
    CString BuildQuery(BOOL bSingleParameter);
    CString BuildJoins();
    CString Parentheses(BOOL bOpen, int count);
    void SetParameters(CDaoQueryDef* pQuery, const CUString& value);

    long m_nFilterID;
    CString m_strFilterName;
    CString m_strStoredName;
    std::vector<std::unique_ptr<CFilterConditionObj>> m_Conditions;
    CString m_strTableList;
    CDaoDatabase* m_pDatabase;
};
