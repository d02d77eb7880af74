// What every cursor shares: defaults of the operations a kind of cursor does
// not offer, bookmarks, and the writing of rows by their key.
#include "cursor.h"

#include <cstring>
#include <sqlite3.h>

#include "connection.h"
#include "cursor_rows.h"
#include "dao/exception.h"
#include "jet_tokens.h"
#include "schema.h"

namespace dao_detail {

int Cursor::ColumnIndex(const std::string& name) const
{
    // The first match wins, so of two result columns with the same name the later one can be
    // reached by its index only.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (SameName(m_columns[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

bool Cursor::Move(long rows)
{
    if (IsBOF() || IsEOF())
        DaoThrowError(daoErrNoCurrentRecord);
    if (rows == 0) {
        Row();
        return true;
    }
    // Goes one row at a time and stops at the first step that fails: Move(5) with two rows left
    // never makes the remaining steps. A negative count skips this loop and climbs to zero in the
    // next, so Move(-2) calls MovePrev twice.
    for (; rows > 0; --rows) {
        if (!MoveNext())
            return false;
    }
    for (; rows < 0; ++rows) {
        if (!MovePrev())
            return false;
    }
    return true;
}

long Cursor::AbsolutePosition()
{
    DaoThrowError(daoErrNotSupported);
}

void Cursor::SetAbsolutePosition(long)
{
    DaoThrowError(daoErrNotSupported);
}

void Cursor::UpdateRow(const RowValues&)
{
    DaoThrowError(daoErrReadOnly);
}

std::string Cursor::AddRow(const RowValues&)
{
    DaoThrowError(daoErrReadOnly);
}

void Cursor::DeleteRow()
{
    DaoThrowError(daoErrReadOnly);
}

bool Cursor::Find(long, const std::string&)
{
    DaoThrowError(daoErrNotSupported);
}

void Cursor::SetIndex(const std::string&)
{
    DaoThrowError(daoErrNotSupported);
}

bool Cursor::Seek(const std::string&, const std::vector<DaoValue>&)
{
    DaoThrowError(daoErrNotSupported);
}

std::string MakeBookmark(long long key)
{
    // The key's bytes are copied as they lie in memory, so bookmarks can be compared for equality
    // but not for order: on a little-endian machine key 258 starts with the bytes 2 and 1.
    std::string bookmark(sizeof key, '\0');
    memcpy(bookmark.data(), &key, sizeof key);
    return bookmark;
}

bool ReadBookmark(const std::string& bookmark, long long* pKey)
{
    // A bookmark of another length is refused before the copy, and *pKey keeps its old value.
    if (bookmark.size() != sizeof *pKey)
        return false;
    memcpy(pKey, bookmark.data(), sizeof *pKey);
    return true;
}

std::vector<ColumnInfo> TableColumns(Connection& connection, const std::string& table)
{
    // The description belongs to the connection, and a later FindTable or SchemaChanged may
    // discard it. The columns are therefore copied out instead of pointing into it.
    const TableSchema* schema = connection.FindTable(table);
    if (schema == nullptr)
        DaoThrowError(daoErrTableNotFound, table.c_str());
    std::vector<ColumnInfo> columns;
    for (const FieldDef& field : schema->fields) {
        ColumnInfo column;
        column.name = field.name;
        column.daoType = field.type;
        column.size = field.size;
        column.attributes = field.attributes;
        column.ordinal = field.ordinal;
        column.required = field.required;
        column.allowZeroLength = field.allowZeroLength;
        column.table = schema->name;
        column.field = field.name;
        columns.push_back(column);
    }
    return columns;
}

// Traces each result column back to the table field it was read from. With SELECT Price AS P, the
// column's name is P while its field is Price, and writes go by the field. An expression has no
// origin, so it gets a name and ordinal but no field, which is how WritableColumn recognises it.
std::vector<ColumnInfo> StatementColumns(Connection& connection, const Statement& statement)
{
    std::vector<ColumnInfo> columns;
    sqlite3_stmt* stmt = statement.Get();
    // Columns mostly come from one table: its description is looked up once
    // (each look-up asks the file for its schema version).
    std::string lastTable;
    const TableSchema* lastSchema = nullptr;
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        ColumnInfo column;
        column.name = statement.ColumnName(i);
        column.ordinal = static_cast<short>(i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* field = sqlite3_column_origin_name(stmt, i);
        // A table without a description leaves lastSchema null, so its next column asks again.
        if (table != nullptr && (lastSchema == nullptr || lastTable != table)) {
            lastTable = table;
            lastSchema = connection.FindTable(table);
        }
        const TableSchema* schema = table != nullptr ? lastSchema : nullptr;
        const int index = schema != nullptr && field != nullptr ? schema->FieldIndex(field) : -1;
        if (index >= 0) {
            const FieldDef& def = schema->fields[static_cast<size_t>(index)];
            column.daoType = def.type;
            column.size = def.size;
            column.attributes = def.attributes;
            column.required = def.required;
            column.allowZeroLength = def.allowZeroLength;
            column.table = schema->name;
            column.field = def.name;
        }
        columns.push_back(column);
    }
    return columns;
}

namespace {

// The value as the column keeps it; a computed column takes none.
const ColumnInfo& WritableColumn(const std::vector<ColumnInfo>& columns, int index, const std::string& table)
{
    if (index < 0 || static_cast<size_t>(index) >= columns.size())
        DaoThrowError(daoErrItemNotFound);
    const ColumnInfo& column = columns[static_cast<size_t>(index)];
    // In a join, columns of the other tables are refused here too: a rowid identifies a row of one
    // table only.
    if (column.field.empty() || !SameName(column.table, table))
        DaoThrowError(daoErrFieldNotUpdatable);
    return column;
}

} // namespace

// Builds one UPDATE from the changed columns. For A and B, quoting aside, the text is UPDATE T SET
// A = ?1, B = ?2 WHERE rowid = ?3. The values stay out of the text, so rows that change the same
// columns share one cached statement.
void UpdateRowByKey(Connection& connection, const std::string& table, const std::vector<ColumnInfo>& columns,
                    const RowValues& values, long long rowid)
{
    // With nothing to set, the SQL would be invalid; the return comes before any check that the
    // row still exists.
    if (values.empty())
        return;
    std::string sql = "UPDATE " + QuoteName(table) + " SET ";
    std::vector<DaoValue> bound;
    for (const auto& [index, value] : values) {
        const ColumnInfo& column = WritableColumn(columns, index, table);
        // The value is pushed first, so bound.size() is already its 1-based parameter number in
        // the text below.
        bound.push_back(CoerceToField(value, column.daoType));
        sql += (bound.size() > 1 ? ", " : "") + QuoteName(column.field) + " = ?" + std::to_string(bound.size());
    }
    sql += " WHERE rowid = ?" + std::to_string(bound.size() + 1);
    // Columns are checked and values converted before this point, so a refused field raises its
    // error without the write lock having been taken.
    WriteScope scope(connection, WriteScope::OneStatement());
    Statement statement = connection.Prepare(sql);
    for (size_t i = 0; i < bound.size(); ++i)
        statement.Bind(static_cast<int>(i) + 1, bound[i]);
    statement.BindInt(static_cast<int>(bound.size()) + 1, rowid);
    statement.Step();
    // SQLite counts a matched row even when its values stay the same, so zero means that no row
    // has this rowid. The error leaves the scope without its Commit.
    if (connection.RecordsAffected() == 0)
        DaoThrowError(daoErrRecordDeleted);
    // Resets the statement and hands it back to the cache before the commit, so it is no longer
    // active when COMMIT runs. When an error is thrown, destruction keeps the same order, as the
    // statement was declared after the scope.
    statement = Statement();
    scope.Commit();
}

// Returns the new row's rowid, the key by which UpdateRowByKey and DeleteRowByKey find it. Columns
// that are not in values get their defaults from SQLite.
long long InsertRow(Connection& connection, const std::string& table, const std::vector<ColumnInfo>& columns,
                    const RowValues& values)
{
    std::string names, parameters;
    std::vector<DaoValue> bound;
    for (const auto& [index, value] : values) {
        const ColumnInfo& column = WritableColumn(columns, index, table);
        bound.push_back(CoerceToField(value, column.daoType));
        names += (bound.size() > 1 ? ", " : "") + QuoteName(column.field);
        parameters += (bound.size() > 1 ? ", ?" : "?") + std::to_string(bound.size());
    }
    // SQLite does not accept an empty column list, so a row without values needs the DEFAULT
    // VALUES form.
    const std::string sql = bound.empty() ? "INSERT INTO " + QuoteName(table) + " DEFAULT VALUES"
                                          : "INSERT INTO " + QuoteName(table) + " (" + names + ") VALUES (" +
                                                parameters + ")";
    WriteScope scope(connection, WriteScope::OneStatement());
    Statement statement = connection.Prepare(sql);
    for (size_t i = 0; i < bound.size(); ++i)
        statement.Bind(static_cast<int>(i) + 1, bound[i]);
    statement.Step();
    // SQLite keeps this number per connection, so inserts by other users cannot alter it, but a
    // further insert on this connection could. It is read before anything else runs.
    const long long rowid = sqlite3_last_insert_rowid(connection.Handle());
    statement = Statement();
    scope.Commit();
    return rowid;
}

void DeleteRowByKey(Connection& connection, const std::string& table, long long rowid)
{
    WriteScope scope(connection, WriteScope::OneStatement());
    Statement statement = connection.Prepare("DELETE FROM " + QuoteName(table) + " WHERE rowid = ?1");
    statement.BindInt(1, rowid);
    statement.Step();
    // The row may have gone since the cursor read it; the caller is told instead of the delete
    // passing as done.
    if (connection.RecordsAffected() == 0)
        DaoThrowError(daoErrRecordDeleted);
    statement = Statement();
    scope.Commit();
}

} // namespace dao_detail
