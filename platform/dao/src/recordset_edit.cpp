// Recordsets: adding, editing and deleting rows, and the members' Null and
// changed states.
#include "dao/exception.h"
#include "dao/recordset.h"
#include "recordset_state.h"

using dao_detail::DaoValue;

namespace {

// Starts the row being written from the given values, none changed yet.
void StartEdit(dao_detail::RecordsetState& state, std::vector<DaoValue> row, int mode)
{
    state.editMode = mode;
    // The flags are sized while row still holds its values; after the move below, row.size() could
    // no longer be relied on.
    state.editDirty.assign(row.size(), false);
    state.editRow = std::move(row);
}

} // namespace

// The new row has one default DaoValue per column, so editRow and editDirty can be indexed by
// column number just as in Edit. The edit state is set before the two exchange passes, which
// therefore run with dbEditAdd already in place.
void CDaoRecordset::AddNew()
{
    CheckOpen();
    if (!m_pState->cursor->CanUpdate())
        DaoThrowError(daoErrReadOnly);
    StartEdit(*m_pState, std::vector<DaoValue>(m_pState->cursor->Columns().size()), dbEditAdd);
    CDaoFieldExchange mark(CDaoFieldExchange::MarkForAddNew, this);
    DoFieldExchange(&mark);
    CDaoFieldExchange store(CDaoFieldExchange::StoreField, this);
    DoFieldExchange(&store);
}

void CDaoRecordset::Edit()
{
    CheckOpen();
    if (!m_pState->cursor->CanUpdate())
        DaoThrowError(daoErrReadOnly);
    // The edit works on a copy of the current row, so the cursor's own row stays as it is until
    // Update writes to it.
    StartEdit(*m_pState, m_pState->cursor->Row(), dbEditInProgress);
    CDaoFieldExchange store(CDaoFieldExchange::StoreField, this);
    DoFieldExchange(&store);
}

void CDaoRecordset::Update()
{
    CheckOpen();
    if (m_pState->editMode == dbEditNone)
        DaoThrowError(daoErrUpdateWithoutEdit);
    // This pass must come before the loop, which looks only at editRow and editDirty; a change
    // recorded there later would not be written.
    CDaoFieldExchange dirty(CDaoFieldExchange::SetDirtyField, this);
    DoFieldExchange(&dirty);
    dao_detail::RowValues values;
    // Only changed columns are passed on, each with its number: flags of false, true, false give
    // the single pair of 1 and editRow[1].
    for (size_t i = 0; i < m_pState->editRow.size(); ++i) {
        if (m_pState->editDirty[i])
            values.emplace_back(static_cast<int>(i), m_pState->editRow[i]);
    }
    // A failed write leaves the edit pending, so the caller can mend it or
    // call CancelUpdate.
    if (m_pState->editMode == dbEditAdd) {
        m_pState->lastModified = m_pState->cursor->AddRow(values);
    } else {
        m_pState->cursor->UpdateRow(values);
        m_pState->lastModified = m_pState->cursor->Bookmark();
    }
    // The current row is the one that was current before: show it again.
    AfterMove();
}

void CDaoRecordset::CancelUpdate()
{
    CheckOpen();
    if (m_pState->editMode == dbEditNone)
        DaoThrowError(daoErrUpdateWithoutEdit);
    AfterMove();
}

void CDaoRecordset::Delete()
{
    CheckOpen();
    // A pending AddNew or Edit is dropped first, and stays dropped even if DeleteRow throws.
    m_pState->editMode = dbEditNone;
    m_pState->cursor->DeleteRow();
}

// A null pv sets the flag of every bound member, while a pv that is not bound changes nothing.
// Clearing the flag does not hide a changed value, because IsFieldDirty also compares the member
// with its stored copy.
void CDaoRecordset::SetFieldDirty(void* pv, BOOL bDirty)
{
    CheckOpen();
    for (dao_detail::FieldBinding& binding : m_pState->bindings) {
        if (pv == NULL || binding.member == pv)
            binding.dirty = bDirty != FALSE;
    }
}

void CDaoRecordset::SetFieldNull(void* pv, BOOL bNull)
{
    CheckOpen();
    if (pv != NULL && m_pState->BindingOf(pv) == nullptr)
        DaoThrowError(daoErrItemNotFound);
    CDaoFieldExchange fx(CDaoFieldExchange::SetFieldNull, this, pv);
    fx.m_bNull = bNull;
    DoFieldExchange(&fx);
}

// A member counts as changed if it was marked or if its value differs from the stored copy: stored
// 5 and member 7 give TRUE without any mark. A null pv asks about all members, and the first
// changed one settles the answer.
BOOL CDaoRecordset::IsFieldDirty(void* pv)
{
    CheckOpen();
    for (dao_detail::FieldBinding& binding : m_pState->bindings) {
        if (pv != NULL && binding.member != pv)
            continue;
        if (binding.dirty || dao_detail::MemberValue(binding) != binding.stored)
            return TRUE;
    }
    return FALSE;
}

BOOL CDaoRecordset::IsFieldNull(void* pv)
{
    CheckOpen();
    bool all = true;
    for (dao_detail::FieldBinding& binding : m_pState->bindings) {
        // The isNull flag counts only while the member still holds its stored value, so assigning
        // another value ends the Null state without a call to SetFieldNull.
        if (pv != NULL && binding.member == pv)
            return binding.isNull && dao_detail::MemberValue(binding) == binding.stored;
        all = all && binding.isNull;
    }
    if (pv != NULL)
        DaoThrowError(daoErrItemNotFound);
    return all;
}

BOOL CDaoRecordset::IsFieldNullable(void* pv)
{
    CheckOpen();
    dao_detail::FieldBinding* binding = m_pState->BindingOf(pv);
    if (binding == nullptr)
        DaoThrowError(daoErrItemNotFound);
    return !m_pState->cursor->Columns()[static_cast<size_t>(binding->column)].required;
}
