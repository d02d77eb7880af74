// SQLite failures as the engine's errors.
#include "sqlite_error.h"

#include <cstring>
#include <sqlite3.h>

#include "afx/exceptions.h"
#include "dao/exception.h"

namespace dao_detail {

namespace {

// Turns a failed SQLite call into a thrown DAO error. ThrowSqliteError chooses by the primary
// result code; constraint failures go on to ThrowConstraint, which looks at the extended code, and
// codes without a case of their own go to ThrowByMessage, which can only read SQLite's English
// message text. The helpers cut table, column and index names out of those messages. Code and
// message belong to the connection's latest call, so the error has to be raised before the
// connection is used again.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// The name after a message prefix, without SQLite's quotes.
std::string NameAfter(const std::string& text, const char* prefix)
{
    // Only the length of the prefix is used, so the caller must know that the text begins with it.
    // An empty prefix just takes the quotes off.
    std::string name = text.substr(strlen(prefix));
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    return name;
}

// "T.col" gives "col".
std::string ColumnPart(const std::string& qualified)
{
    // Text without a dot comes back whole.
    const size_t dot = qualified.rfind('.');
    return dot == std::string::npos ? qualified : qualified.substr(dot + 1);
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t n = strlen(suffix);
    // The size test comes first because n could exceed the text's length and the unsigned
    // subtraction would wrap around.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

[[noreturn]] void ThrowConstraint(int extended, const std::string& message)
{
    // The cases have no break: DaoThrowError does not come back.
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        DaoThrowError(daoErrDuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL:
        // "NOT NULL constraint failed: Orders.Total" names the field "Total" in the error.
        DaoThrowError(daoErrRequiredNull, ColumnPart(NameAfter(message, "NOT NULL constraint failed: ")).c_str());
    case SQLITE_CONSTRAINT_CHECK: {
        const std::string name = NameAfter(message, "CHECK constraint failed: ");
        // The end of the constraint's name tells which rule failed; a check with neither ending
        // counts as a type mismatch.
        if (EndsWith(name, "$size"))
            DaoThrowError(daoErrFieldTooSmall);
        if (EndsWith(name, "$required"))
            DaoThrowError(daoErrIndexNull);
        DaoThrowError(daoErrTypeMismatch);
    }
    default:
        DaoThrowError(daoErrDuplicateKey);
    }
}

[[noreturn]] void ThrowByMessage(const std::string& message, const std::string& statement)
{
    if (StartsWith(message, "no such table: "))
        DaoThrowError(daoErrTableNotFound, NameAfter(message, "no such table: ").c_str());
    if (StartsWith(message, "table ") && EndsWith(message, " already exists")) {
        // 6 is the length of "table ", and of "index " below. "table Orders already exists" has 27
        // characters; less 6 and the 15 of the ending, 6 remain: "Orders".
        std::string name = message.substr(6, message.size() - 6 - strlen(" already exists"));
        DaoThrowError(daoErrTableExists, NameAfter(name, "").c_str());
    }
    if (StartsWith(message, "index ") && EndsWith(message, " already exists")) {
        std::string name = message.substr(6, message.size() - 6 - strlen(" already exists"));
        // The quotes go first, then the table part up to the '$'.
        DaoThrowError(daoErrIndexExists, DaoIndexName(NameAfter(name, "")).c_str());
    }
    if (StartsWith(message, "duplicate column name: "))
        DaoThrowError(daoErrFieldExists);
    if (StartsWith(message, "no such index: "))
        DaoThrowError(daoErrItemNotFound);
    if (StartsWith(message, "cannot drop ") || message.find("after drop column") != std::string::npos)
        DaoThrowError(daoErrFieldInIndex);
    // Jet takes a name it cannot resolve for a parameter without a value, hence this error. SQLite
    // stops at the first such name, so the count is 1.
    if (StartsWith(message, "no such column: "))
        DaoThrowError(daoErrTooFewParameters, "1");
    DaoThrowError(daoErrSyntax, (statement.empty() ? message : statement + " (" + message + ")").c_str());
}

} // namespace

std::string DaoIndexName(const std::string& sqliteIndexName)
{
    // The first '$' divides, so "T$a$b" gives "a$b"; a name without one is returned unchanged.
    const size_t mark = sqliteIndexName.find('$');
    return mark == std::string::npos ? sqliteIndexName : sqliteIndexName.substr(mark + 1);
}

void ThrowSqliteError(sqlite3* db, int rc, const std::string& statement)
{
    const int extended = db != NULL ? sqlite3_extended_errcode(db) : rc;
    const std::string message = db != NULL ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF is 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_NOMEM:
        AfxThrowMemoryException();
    case SQLITE_CONSTRAINT:
        ThrowConstraint(extended, message);
    case SQLITE_BUSY:
        DaoThrowError(daoErrLocked);
    case SQLITE_LOCKED:
        DaoThrowError(daoErrTableInUse);
    case SQLITE_READONLY:
        DaoThrowError(daoErrReadOnly);
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
        DaoThrowError(daoErrDiskError);
    case SQLITE_CORRUPT:
        DaoThrowError(daoErrCorrupt, db != NULL ? sqlite3_db_filename(db, "main") : "");
    case SQLITE_NOTADB:
        DaoThrowError(daoErrUnrecognizedFormat, db != NULL ? sqlite3_db_filename(db, "main") : "");
    case SQLITE_CANTOPEN:
        DaoThrowError(daoErrNoPermission, db != NULL ? sqlite3_db_filename(db, "main") : "");
    case SQLITE_TOOBIG:
        DaoThrowError(daoErrFieldTooSmall);
    case SQLITE_MISMATCH:
        DaoThrowError(daoErrTypeMismatch);
    default:
        // SQLITE_ERROR, the general code for bad SQL and missing objects, ends up here.
        ThrowByMessage(message, statement);
    }
}

} // namespace dao_detail
