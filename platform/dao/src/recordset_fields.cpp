// Recordsets: field values by name or number, descriptions of fields and
// indexes, parameter values, and the cache settings kept for the callers.
#include "connection.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "dao/recordset.h"
#include "dao/tabledef.h"
#include "recordset_state.h"
#include "schema.h"

using dao_detail::DaoValue;

// The name is turned into a column number and the overload by number does the rest. A null name is
// looked up as an empty one, so no null pointer reaches ColumnIndex.
void CDaoRecordset::GetFieldValue(LPCSTR lpszName, COleVariant& varValue)
{
    CheckOpen();
    const int index = m_pState->cursor->ColumnIndex(lpszName != NULL ? lpszName : "");
    if (index < 0)
        DaoThrowError(daoErrItemNotFound);
    GetFieldValue(index, varValue);
}

void CDaoRecordset::GetFieldValue(int nIndex, COleVariant& varValue)
{
    CheckOpen();
    const auto& columns = m_pState->cursor->Columns();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= columns.size())
        DaoThrowError(daoErrItemNotFound);
    // While AddNew or Edit is pending, the value comes from the row being written, so a caller
    // reads back what SetFieldValue stored before Update has run. Otherwise it comes from the
    // cursor's current row.
    const DaoValue& value = m_pState->editMode != dbEditNone ? m_pState->editRow[static_cast<size_t>(nIndex)]
                                                             : m_pState->cursor->Row()[static_cast<size_t>(nIndex)];
    varValue = dao_detail::ToVariant(value, columns[static_cast<size_t>(nIndex)].daoType);
}

COleVariant CDaoRecordset::GetFieldValue(LPCSTR lpszName)
{
    COleVariant var;
    GetFieldValue(lpszName, var);
    return var;
}

COleVariant CDaoRecordset::GetFieldValue(int nIndex)
{
    COleVariant var;
    GetFieldValue(nIndex, var);
    return var;
}

void CDaoRecordset::SetFieldValue(LPCSTR lpszName, const COleVariant& varValue)
{
    CheckOpen();
    const int index = m_pState->cursor->ColumnIndex(lpszName != NULL ? lpszName : "");
    if (index < 0)
        DaoThrowError(daoErrItemNotFound);
    SetFieldValue(index, varValue);
}

// The value goes only into editRow; nothing reaches the table before Update. That is why a pending
// AddNew or Edit is required, and it is checked before the column number is.
void CDaoRecordset::SetFieldValue(int nIndex, const COleVariant& varValue)
{
    CheckOpen();
    if (m_pState->editMode == dbEditNone)
        DaoThrowError(daoErrUpdateWithoutEdit);
    const auto& columns = m_pState->cursor->Columns();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= columns.size())
        DaoThrowError(daoErrItemNotFound);
    m_pState->editRow[static_cast<size_t>(nIndex)] =
        dao_detail::FromVariant(varValue, columns[static_cast<size_t>(nIndex)].daoType);
    // The flag is set after the conversion, so a FromVariant that throws does not mark the column.
    // Without the flag Update would leave the new value out.
    m_pState->editDirty[static_cast<size_t>(nIndex)] = true;
}

// VT_BSTRT makes the variant hold the text as ANSI characters rather than converting it to
// Unicode.
void CDaoRecordset::SetFieldValue(LPCSTR lpszName, LPCSTR lpszValue)
{
    SetFieldValue(lpszName, COleVariant(lpszValue, VT_BSTRT));
}

void CDaoRecordset::SetFieldValue(int nIndex, LPCSTR lpszValue)
{
    SetFieldValue(nIndex, COleVariant(lpszValue, VT_BSTRT));
}

void CDaoRecordset::SetFieldValueNull(LPCSTR lpszName)
{
    // A new COleVariant is VT_EMPTY and owns no data, so changing vt alone is enough to turn it
    // into a Null. The other Null setters here rely on the same.
    COleVariant null;
    null.vt = VT_NULL;
    SetFieldValue(lpszName, null);
}

void CDaoRecordset::SetFieldValueNull(int nIndex)
{
    COleVariant null;
    null.vt = VT_NULL;
    SetFieldValue(nIndex, null);
}

short CDaoRecordset::GetFieldCount()
{
    CheckOpen();
    return static_cast<short>(m_pState->cursor->Columns().size());
}

// The description comes from the cursor's column, and the last parameter is not used. A daoType of
// 0 marks a computed column, whose type has to be worked out below.
void CDaoRecordset::GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD)
{
    CheckOpen();
    const auto& columns = m_pState->cursor->Columns();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= columns.size())
        DaoThrowError(daoErrItemNotFound);
    const dao_detail::ColumnInfo& column = columns[static_cast<size_t>(nIndex)];
    fieldinfo.m_strName = column.name.c_str();
    fieldinfo.m_nType = column.daoType;
    if (fieldinfo.m_nType == 0) {
        // A computed column is described by the value it holds now.
        const dao_detail::Cursor& cursor = *m_pState->cursor;
        // Row is read only when the cursor stands on a live row. Before the first row, after the
        // last or on a deleted one the value is taken as Null, which makes the type dbMemo; a
        // computed count of 3 would give dbLong.
        const DaoValue value = cursor.IsBOF() || cursor.IsEOF() || cursor.IsDeleted()
                                   ? DaoValue::Null()
                                   : m_pState->cursor->Row()[static_cast<size_t>(nIndex)];
        fieldinfo.m_nType = value.kind == DaoValue::Kind::Integer ? dbLong
                            : value.kind == DaoValue::Kind::Real ? dbDouble
                            : value.kind == DaoValue::Kind::Blob ? dbLongBinary
                                                                 : dbMemo;
    }
    fieldinfo.m_lSize = column.size;
    fieldinfo.m_lAttributes = column.attributes;
    // This is the column's place in the recordset, not in its table: a table's fifth field
    // selected first is reported as 0.
    fieldinfo.m_nOrdinalPosition = static_cast<short>(nIndex);
    fieldinfo.m_bRequired = column.required;
    fieldinfo.m_bAllowZeroLength = column.allowZeroLength;
    fieldinfo.m_lCollatingOrder = 1033;
    fieldinfo.m_strSourceField = column.field.c_str();
    fieldinfo.m_strSourceTable = column.table.c_str();
}

void CDaoRecordset::GetFieldInfo(LPCSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions)
{
    CheckOpen();
    const int index = m_pState->cursor->ColumnIndex(lpszName != NULL ? lpszName : "");
    if (index < 0)
        DaoThrowError(daoErrItemNotFound);
    GetFieldInfo(index, fieldinfo, dwInfoOptions);
}

// Only a table-type recordset reports indexes. Its table is the one the first column comes from,
// so an empty column list has to be caught before front() is called. A table that is not found
// also counts as having none.
short CDaoRecordset::GetIndexCount()
{
    CheckOpen();
    if (m_pState->type != dbOpenTable)
        return 0;
    const auto& columns = m_pState->cursor->Columns();
    const dao_detail::TableSchema* schema =
        columns.empty() ? nullptr : m_pDatabase->GetConnection()->FindTable(columns.front().table);
    return schema != nullptr ? static_cast<short>(schema->indexes.size()) : 0;
}

// Where GetIndexCount answers 0 for the wrong type or for no columns, this throws. The description
// itself comes from a temporary CDaoTableDef opened on the first column's table, so the numbering
// of indexes is the table definition's.
void CDaoRecordset::GetIndexInfo(int nIndex, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions)
{
    CheckOpen();
    if (m_pState->type != dbOpenTable || m_pState->cursor->Columns().empty())
        DaoThrowError(daoErrNotSupported);
    CDaoTableDef tabledef(m_pDatabase);
    tabledef.Open(m_pState->cursor->Columns().front().table.c_str());
    tabledef.GetIndexInfo(nIndex, indexinfo, dwInfoOptions);
}

void CDaoRecordset::GetIndexInfo(LPCSTR lpszName, CDaoIndexInfo& indexinfo, DWORD dwInfoOptions)
{
    CheckOpen();
    if (m_pState->type != dbOpenTable || m_pState->cursor->Columns().empty())
        DaoThrowError(daoErrNotSupported);
    CDaoTableDef tabledef(m_pDatabase);
    tabledef.Open(m_pState->cursor->Columns().front().table.c_str());
    tabledef.GetIndexInfo(lpszName, indexinfo, dwInfoOptions);
}

// A number is only a position in parameterNames, the declared order; the value itself is kept by
// name. The parameter methods do not call CheckOpen, since they use the kept state and not the
// cursor.
COleVariant CDaoRecordset::GetParamValue(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pState->parameterNames.size())
        DaoThrowError(daoErrItemNotFound);
    return GetParamValue(m_pState->parameterNames[static_cast<size_t>(nIndex)].c_str());
}

COleVariant CDaoRecordset::GetParamValue(LPCSTR lpszName)
{
    const DaoValue* value = m_pState->parameters.Find(lpszName != NULL ? lpszName : "");
    if (value == nullptr)
        DaoThrowError(daoErrItemNotFound);
    // A parameter has no column to take a type from, so 0 is passed as the type here and in
    // SetParamValue.
    return dao_detail::ToVariant(*value, 0);
}

void CDaoRecordset::SetParamValue(int nIndex, const COleVariant& varValue)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_pState->parameterNames.size())
        DaoThrowError(daoErrItemNotFound);
    SetParamValue(m_pState->parameterNames[static_cast<size_t>(nIndex)].c_str(), varValue);
}

// A name is stored without being checked against parameterNames, whereas the overload by number
// accepts only declared positions.
void CDaoRecordset::SetParamValue(LPCSTR lpszName, const COleVariant& varValue)
{
    m_pState->parameters.Set(lpszName != NULL ? lpszName : "", dao_detail::FromVariant(varValue, 0));
}

void CDaoRecordset::SetParamValueNull(int nIndex)
{
    COleVariant null;
    null.vt = VT_NULL;
    SetParamValue(nIndex, null);
}

void CDaoRecordset::SetParamValueNull(LPCSTR lpszName)
{
    COleVariant null;
    null.vt = VT_NULL;
    SetParamValue(lpszName, null);
}

void CDaoRecordset::SetCacheSize(LONG lSize)
{
    m_pState->cacheSize = lSize;
}

LONG CDaoRecordset::GetCacheSize()
{
    return m_pState->cacheSize;
}

// The arguments are accepted and nothing is done with them, and the same goes for FillCache.
void CDaoRecordset::SetCacheStart(COleVariant) {}

void CDaoRecordset::FillCache(LONG*, COleVariant*) {}

void CDaoRecordset::SetLockingMode(BOOL bPessimistic)
{
    m_pState->pessimistic = bPessimistic != FALSE;
}

BOOL CDaoRecordset::GetLockingMode()
{
    return m_pState->pessimistic;
}

CString CDaoRecordset::GetDefaultDBName()
{
    return "";
}

CString CDaoRecordset::GetDefaultSQL()
{
    return "";
}

// The base class binds no members. AddNew, Edit and Update still call this, and without bindings
// the row is filled through SetFieldValue and read through GetFieldValue.
void CDaoRecordset::DoFieldExchange(CDaoFieldExchange*) {}
