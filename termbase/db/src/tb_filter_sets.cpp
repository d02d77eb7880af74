// The operator table and the recordsets of filters and their conditions.
#include "termbase/tbfilters.h"

#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbstrings.h"

namespace {

// Translates operator numbers into SQL, display text and a kind, and binds two DAO recordsets to
// the tables GDFilters and GDFiltersDef. The three GetOperator functions share the linear search
// in FindOperator and answer an unknown number with 0 or an empty string instead of an error. A
// CFilterConditionSet row is what a CFilterConditionObj is built from, and its OperatorID is the
// number looked up here.
struct FilterOperator {
    long id;
    const char* sql;
    UINT displayID;
    long kind;
};

// The ids are saved in GDFiltersDef, so renumbering them would change the meaning of existing
// filters. Ids 0 and 1 give the same SQL and differ only in kind, as do 2 and 3. The row with a
// null sql ends the search, so id 10 is not found.
const FilterOperator kOperators[] = {
    {0, "=", IDS_TB_OP_EQUALS, 0},          {1, "=", IDS_TB_OP_EQUALS, 1},
    {2, "<>", IDS_TB_OP_NOT_EQUAL, 0},      {3, "<>", IDS_TB_OP_NOT_EQUAL, 1},
    {4, "Like", IDS_TB_OP_LIKE, 0},         {5, "NOT LIKE", IDS_TB_OP_NOT_LIKE, 0},
    {7, "DELETE", IDS_TB_OP_DELETE, 2},     {8, "UPDATE", IDS_TB_OP_UPDATE, 2},
    {9, "SAVENEW", IDS_TB_OP_SAVENEW, 2},   {10, nullptr, 0, 2},
};

const FilterOperator* FindOperator(long id)
{
    for (const FilterOperator* op = kOperators; op->sql != nullptr; ++op)
        if (op->id == id)
            return op;
    return nullptr;
}

} // namespace

// An unknown operator gives 0, which is also the kind of "=" with id 0, so 0 does not prove that
// the operator exists.
long GetOperatorKind(long operatorID)
{
    const FilterOperator* op = FindOperator(operatorID);
    return op != nullptr ? op->kind : 0;
}

CString GetOperatorText(long operatorID)
{
    const FilterOperator* op = FindOperator(operatorID);
    return op != nullptr ? TermBaseString(op->displayID) : CString();
}

CString GetOperatorSQL(long operatorID)
{
    const FilterOperator* op = FindOperator(operatorID);
    return op != nullptr ? CString(op->sql) : CString();
}

CFilterSet::CFilterSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase), m_FilterID(-1)
{
    m_nFields = 2;
    m_nDefaultType = dbOpenDynaset;
}

CString CFilterSet::GetDefaultDBName()
{
    return CString();
}

CString CFilterSet::GetDefaultSQL()
{
    return "[GDFilters]";
}

void CFilterSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[FilterID]", m_FilterID);
    DFX_Text(pFX, "[FilterName]", m_FilterName);
}

CFilterConditionSet::CFilterConditionSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_FilterID(0), m_FilterDefID(0), m_FieldID(0), m_LCID(0), m_OperatorID(0),
      m_pFieldVal(0), m_Indent(0), m_ConditionOrder(0), m_bAnd(1)
{
    // Must equal the number of DFX calls in DoFieldExchange; a new column needs both changed.
    m_nFields = 10;
    m_nDefaultType = dbOpenDynaset;
}

CString CFilterConditionSet::GetDefaultDBName()
{
    return CString();
}

CString CFilterConditionSet::GetDefaultSQL()
{
    return "[GDFiltersDef]";
}

void CFilterConditionSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[FilterID]", m_FilterID);
    DFX_Long(pFX, "[FilterDefID]", m_FilterDefID);
    DFX_Long(pFX, "[FieldID]", m_FieldID);
    DFX_Long(pFX, "[LCID]", m_LCID);
    DFX_Long(pFX, "[OperatorID]", m_OperatorID);
    DFX_Text(pFX, "[TFieldVal]", m_TFieldVal);
    DFX_Long(pFX, "[pFieldVal]", m_pFieldVal);
    DFX_Long(pFX, "[Indent]", m_Indent);
    DFX_Long(pFX, "[ConditionOrder]", m_ConditionOrder);
    DFX_Bool(pFX, "[bAnd]", m_bAnd);
}
