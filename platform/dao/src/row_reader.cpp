/*
 * Runs one SELECT and hands out its rows from first to last, without the cursor, bindings or edit
 * state of a recordset. The constructor prepares the statement and records its columns, Next steps
 * to a row, and the getters read that row straight from the statement. They share the State
 * object, whose onRow flag tells whether there is a row to read. Next must therefore return TRUE
 * before a getter is called; otherwise the getter throws daoErrNoCurrentRecord.
 */
#include "dao/rowreader.h"

#include <sqlite3.h>

#include "connection.h"
#include "cursor_rows.h"
#include "dao/constants.h"
#include "dao/database.h"
#include "dao/exception.h"
#include "query.h"
#include "value.h"

struct CDaoRowReader::State {
    dao_detail::PreparedJet prepared;
    std::vector<dao_detail::ColumnInfo> columns;
    bool onRow = false;
    bool done = false;

    dao_detail::DaoValue Column(int nIndex) const
    {
        if (!onRow)
            DaoThrowError(daoErrNoCurrentRecord);
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= columns.size())
            DaoThrowError(daoErrItemNotFound);
        return prepared.stmt.Column(nIndex);
    }

    // The column's stored kind, checked as Column checks the row and index.
    int StoredType(int nIndex) const
    {
        // Column is called here only for its error: it repeats these tests and throws the one that
        // fits, so SQLite is not asked about a missing row or column.
        if (!onRow || nIndex < 0 || static_cast<size_t>(nIndex) >= columns.size())
            Column(nIndex);
        return sqlite3_column_type(prepared.stmt.Get(), nIndex);
    }
};

CDaoRowReader::CDaoRowReader(CDaoDatabase* pDatabase, LPCSTR lpszSQL) : m_pState(std::make_unique<State>())
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    dao_detail::Connection& connection = *pDatabase->GetConnection();
    m_pState->prepared = dao_detail::PrepareJet(connection, lpszSQL != NULL ? lpszSQL : "");
    // Only a SELECT is accepted, since Next would otherwise carry out a change of the data by
    // stepping the statement.
    if (m_pState->prepared.Jet().kind != dao_detail::JetStatement::Kind::Select)
        DaoThrowError(daoErrInvalidOperation);
    dao_detail::BindParameters(m_pState->prepared.stmt, m_pState->prepared.Jet(), dao_detail::ParameterValues());
    m_pState->columns = dao_detail::StatementColumns(connection, m_pState->prepared.stmt);
}

CDaoRowReader::~CDaoRowReader() = default;

BOOL CDaoRowReader::Next()
{
    // Once done the statement stays done: stepping it again would start over.
    m_pState->onRow = !m_pState->done && m_pState->prepared.stmt.Step();
    m_pState->done = !m_pState->onRow;
    return m_pState->onRow ? TRUE : FALSE;
}

COleVariant CDaoRowReader::GetValue(int nIndex) const
{
    return dao_detail::ToVariant(m_pState->Column(nIndex), m_pState->columns[static_cast<size_t>(nIndex)].daoType);
}

// A Null reads as 0, so a caller who must tell the two apart needs GetValue.
LONG CDaoRowReader::GetLong(int nIndex) const
{
    // Most number columns hold integers: read without the general value.
    if (m_pState->StoredType(nIndex) == SQLITE_INTEGER)
        return static_cast<LONG>(sqlite3_column_int64(m_pState->prepared.stmt.Get(), nIndex));
    const dao_detail::DaoValue value = m_pState->Column(nIndex);
    return value.IsNull() ? 0 : static_cast<LONG>(value.AsInteger());
}

std::string CDaoRowReader::GetText(int nIndex) const
{
    if (m_pState->StoredType(nIndex) == SQLITE_TEXT) {
        sqlite3_stmt* stmt = m_pState->prepared.stmt.Get();
        // The text is fetched before its length, because sqlite3_column_text may convert the value
        // and sqlite3_column_bytes then counts the converted bytes. Building the string with that
        // length keeps zero characters inside the text.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, nIndex));
        return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt, nIndex)));
    }
    // This value is not const, so that its string can be moved out instead of copied.
    dao_detail::DaoValue value = m_pState->Column(nIndex);
    if (value.IsNull())
        return std::string();
    return value.kind == dao_detail::DaoValue::Kind::Text ? std::move(value.s) : value.AsText();
}
