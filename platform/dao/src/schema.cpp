// Table descriptions in the file and the changes of the schema.
#include "schema.h"

#include <algorithm>
#include <sqlite3.h>

#include "connection.h"
#include "dao/constants.h"
#include "dao/exception.h"
#include "jet_tokens.h"

namespace dao_detail {

// Holds what SQLite's own table description cannot express, such as the exact DAO type. NOCASE on
// the names makes lookups ignore the case of ASCII letters. The primary key allows one row per
// field, which is what lets InsertFieldRow replace an earlier description.
const char* const kFieldCatalogue =
    "CREATE TABLE IF NOT EXISTS \"MSysFields\" ("
    "\"TableName\" TEXT COLLATE NOCASE NOT NULL, "
    "\"FieldName\" TEXT COLLATE NOCASE NOT NULL, "
    "\"Type\" INTEGER NOT NULL, "
    "\"Size\" INTEGER NOT NULL, "
    "\"Attributes\" INTEGER NOT NULL, "
    "\"OrdinalPosition\" INTEGER NOT NULL, "
    "\"Required\" INTEGER NOT NULL, "
    "\"AllowZeroLength\" INTEGER NOT NULL, "
    "\"DefaultValue\" TEXT, "
    "PRIMARY KEY (\"TableName\", \"FieldName\"))";

// Primary and Foreign are SQL keywords, so these column names stay quoted here and in the
// statements that use them. Uniqueness and the indexed fields have no column, because LoadTable
// reads both from SQLite.
const char* const kIndexCatalogue =
    "CREATE TABLE IF NOT EXISTS \"MSysIndexes\" ("
    "\"TableName\" TEXT COLLATE NOCASE NOT NULL, "
    "\"IndexName\" TEXT COLLATE NOCASE NOT NULL, "
    "\"Primary\" INTEGER NOT NULL, "
    "\"Required\" INTEGER NOT NULL, "
    "\"IgnoreNulls\" INTEGER NOT NULL, "
    "\"Clustered\" INTEGER NOT NULL, "
    "\"Foreign\" INTEGER NOT NULL, "
    "PRIMARY KEY (\"TableName\", \"IndexName\"))";

namespace {

bool IsText(short type)
{
    return type == dbText || type == dbMemo;
}

// Several DAO types share one storage class: dates and currency, for example, are both REAL. The
// declared type alone cannot give the DAO type back, so LoadTable needs MSysFields for that. An
// unknown type throws, and no column is written for it.
const char* PhysicalType(short type)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
        return "INTEGER";
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
        return "REAL";
    case dbText:
    case dbMemo:
        return "TEXT";
    case dbBinary:
    case dbLongBinary:
        return "BLOB";
    default:
        DaoThrowError(daoErrInvalidArgument);
    }
}

// A size of 0 stands for no set size, as for memo and binary fields. Only dbText has its size
// enforced, by the check ColumnSql adds.
long DefaultSize(short type)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
        return 8;
    case dbText:
        return 255;
    default:
        return 0;
    }
}

// The DAO type of a column the layer did not make (declared types as SQLite
// reads them).
short TypeOfDeclared(const std::string& declared)
{
    std::string upper = declared;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The order of the tests matters and follows SQLite's affinity rules: a type containing both
    // INT and CHAR counts as an integer. VARCHAR(20) gives dbMemo through CHAR, and DECIMAL(10,2)
    // matches nothing and ends as dbDouble.
    if (upper.find("INT") != std::string::npos)
        return dbLong;
    if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
        upper.find("TEXT") != std::string::npos)
        return dbMemo;
    if (upper.empty() || upper.find("BLOB") != std::string::npos)
        return dbLongBinary;
    return dbDouble;
}

// Builds one column definition for CREATE TABLE or ADD COLUMN. A required dbText field Name of
// size 50 becomes TEXT COLLATE NOCASE NOT NULL with a constraint Name$size checking length(Name)
// <= 50. A Null passes that check, since its length is Null and SQLite rejects only a false
// result.
std::string ColumnSql(const FieldDef& field)
{
    std::string sql = QuoteName(field.name) + " " + PhysicalType(field.type);
    if (IsText(field.type))
        sql += " COLLATE NOCASE";
    // An automatic number is filled in right after the row is written, so
    // the row may come without one.
    if (field.required && !(field.attributes & dbAutoIncrField))
        sql += " NOT NULL";
    // The default is kept as a Jet expression and translated only here; the catalogue stores the
    // untranslated text. SQLite needs the parentheses around a default that is an expression.
    if (!field.defaultValue.empty())
        sql += " DEFAULT (" + TranslateJetExpression(field.defaultValue) + ")";
    if (field.type == dbText && field.size > 0) {
        sql += " CONSTRAINT " + QuoteName(field.name + "$size") + " CHECK (length(" + QuoteName(field.name) +
               ") <= " + std::to_string(field.size) + ")";
    }
    return sql;
}

// A primary index is made as an ordinary unique index, and its primary flag lives only in
// MSysIndexes. A unique index ByDay on Day descending in the table Orders becomes CREATE UNIQUE
// INDEX Orders$ByDay ON Orders (Day DESC), with the names quoted.
std::string IndexSql(const std::string& table, const IndexDef& index)
{
    std::string sql = (index.unique || index.primary) ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += QuoteName(SqliteIndexName(table, index.name)) + " ON " + QuoteName(table) + " (";
    for (size_t i = 0; i < index.fields.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += QuoteName(index.fields[i].name);
        if (index.fields[i].descending)
            sql += " DESC";
    }
    return sql + ")";
}

std::string AutoIncrementTrigger(const std::string& table, const std::string& field)
{
    // Jet numbers a row that comes without a value; a row written with one
    // keeps it, as the memory's filters are.
    const std::string t = QuoteName(table), f = QuoteName(field);
    // The new row is already in the table when the trigger runs, but MAX passes over its Null.
    // Rows numbered 1, 2 and 7 give 8, and an empty table gives 1 through IFNULL. The number
    // depends only on the rows present, so once 7 is deleted the next number is 3.
    return "CREATE TRIGGER " + QuoteName(table + "$" + field + "$autoincrement") + " AFTER INSERT ON " + t +
           " FOR EACH ROW WHEN NEW." + f + " IS NULL BEGIN UPDATE " + t + " SET " + f + " = (SELECT IFNULL(MAX(" +
           f + "), 0) + 1 FROM " + t + ") WHERE rowid = NEW.rowid; END";
}

// The name must be built exactly as in AutoIncrementTrigger. IF EXISTS lets DropField use this for
// a field that has no trigger.
std::string DropTriggerSql(const std::string& table, const std::string& field)
{
    return "DROP TRIGGER IF EXISTS " + QuoteName(table + "$" + field + "$autoincrement");
}

// Writes the catalogue's description of one field, replacing any row already there for the same
// table and field.
void InsertFieldRow(Connection& connection, const std::string& table, const FieldDef& field)
{
    Statement statement = connection.Prepare(
        "INSERT OR REPLACE INTO \"MSysFields\" (TableName, FieldName, Type, Size, Attributes, OrdinalPosition, "
        "Required, AllowZeroLength, DefaultValue) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    statement.Bind(1, DaoValue::Text(table));
    statement.Bind(2, DaoValue::Text(field.name));
    statement.BindInt(3, field.type);
    statement.BindInt(4, field.size);
    statement.BindInt(5, field.attributes);
    statement.BindInt(6, field.ordinal);
    statement.BindInt(7, field.required ? 1 : 0);
    statement.BindInt(8, field.allowZeroLength ? 1 : 0);
    // A field without a default is stored as Null and not as an empty text.
    statement.Bind(9, field.defaultValue.empty() ? DaoValue::Null() : DaoValue::Text(field.defaultValue));
    statement.Step();
}

// Stores just the flags SQLite does not know. index.name is the short name without the table
// prefix, and LoadTable matches the row by it.
void InsertIndexRow(Connection& connection, const std::string& table, const IndexDef& index)
{
    Statement statement = connection.Prepare(
        "INSERT OR REPLACE INTO \"MSysIndexes\" (TableName, IndexName, \"Primary\", Required, IgnoreNulls, "
        "Clustered, \"Foreign\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.Bind(1, DaoValue::Text(table));
    statement.Bind(2, DaoValue::Text(index.name));
    statement.BindInt(3, index.primary ? 1 : 0);
    statement.BindInt(4, index.required ? 1 : 0);
    statement.BindInt(5, index.ignoreNulls ? 1 : 0);
    statement.BindInt(6, index.clustered ? 1 : 0);
    statement.BindInt(7, index.foreign ? 1 : 0);
    statement.Step();
}

// Runs a statement with exactly two text parameters, ?1 being the table. The second is a field or
// index name for the deletes, and the new table name in RenameTable.
void RunWithName(Connection& connection, const char* sql, const std::string& table, const std::string& name)
{
    Statement statement = connection.Prepare(sql);
    statement.Bind(1, DaoValue::Text(table));
    statement.Bind(2, DaoValue::Text(name));
    statement.Step();
}

// The result refers to the schema FindTable returned and is not a copy. Callers that go on to
// change the schema first copy the names they still need, and RenameTable copies the whole
// description.
const TableSchema& RequireTable(Connection& connection, const std::string& table)
{
    const TableSchema* schema = connection.FindTable(table);
    if (schema == nullptr)
        DaoThrowError(daoErrItemNotFound);
    return *schema;
}

// CreateTable relies on this check: it later uses the position of each index field without testing
// for -1.
void CheckIndexFields(const TableSchema& schema, const IndexDef& index)
{
    if (index.name.empty())
        DaoThrowError(daoErrInvalidArgument);
    if (index.fields.empty())
        DaoThrowError(daoErrInvalidOperation);
    for (const IndexFieldDef& field : index.fields) {
        if (schema.FieldIndex(field.name) < 0)
            DaoThrowError(daoErrItemNotFound);
    }
}

// Asks the file itself instead of the loaded schema.
bool IndexExists(Connection& connection, const std::string& sqliteName)
{
    Statement statement =
        connection.Prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?1 COLLATE NOCASE");
    statement.Bind(1, DaoValue::Text(sqliteName));
    return statement.Step() && statement.Column(0).AsInteger() > 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

} // namespace

// The position is valid for the fields in their present order. LoadTable sorts them by ordinal, so
// it should not be kept across a reload.
int TableSchema::FieldIndex(const std::string& field) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (SameName(fields[i].name, field))
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the indexes vector and is good only as long as that vector is unchanged.
const IndexDef* TableSchema::FindIndex(const std::string& index) const
{
    for (const IndexDef& def : indexes) {
        if (SameName(def.name, index))
            return &def;
    }
    return nullptr;
}

// SQLite keeps index names unique in the whole database, while here each table has its own set.
// The prefix lets Orders and Customers both have an index ByName, as Orders$ByName and
// Customers$ByName.
std::string SqliteIndexName(const std::string& table, const std::string& index)
{
    return table + "$" + index;
}

// Builds the description in two layers: first what SQLite reports about the columns and indexes,
// then what the catalogue tables add or correct. A table made without the catalogue is thus still
// described, from its declared types. If there is no such table the result is false and pSchema is
// left untouched.
bool LoadTable(Connection& connection, const std::string& name, TableSchema* pSchema)
{
    {
        Statement statement =
            connection.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
        statement.Bind(1, DaoValue::Text(name));
        if (!statement.Step())
            return false;
        // The name is taken as the file spells it, not as the caller did; the lookup above ignores
        // case.
        pSchema->name = statement.Column(0).AsText();
    }
    const std::string& table = pSchema->name;
    pSchema->attributes = (SameName(table, "MSysFields") || SameName(table, "MSysIndexes")) ? dbSystemObject : 0;
    pSchema->fields.clear();
    pSchema->indexes.clear();

    {
        Statement statement = connection.Prepare("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?1)");
        statement.Bind(1, DaoValue::Text(table));
        // Without a catalogue row, a field's ordinal is its place in the table, counted from 0.
        short position = 0;
        while (statement.Step()) {
            FieldDef field;
            field.name = statement.Column(0).AsText();
            field.type = TypeOfDeclared(statement.Column(1).AsText());
            field.size = DefaultSize(field.type);
            field.required = statement.Column(2).AsInteger() != 0;
            field.defaultValue = statement.Column(3).AsText();
            field.attributes = dbUpdatableField | (IsText(field.type) ? dbVariableField : dbFixedField);
            field.ordinal = position++;
            pSchema->fields.push_back(field);
        }
    }
    const bool catalogue = connection.HasCatalogue();
    if (catalogue) {
        Statement statement = connection.Prepare(
            "SELECT FieldName, Type, Size, Attributes, OrdinalPosition, Required, AllowZeroLength, DefaultValue "
            "FROM \"MSysFields\" WHERE TableName = ?1");
        statement.Bind(1, DaoValue::Text(table));
        while (statement.Step()) {
            const int index = pSchema->FieldIndex(statement.Column(0).AsText());
            // A catalogue row whose column is not in the table is passed over.
            if (index < 0)
                continue;
            FieldDef& field = pSchema->fields[static_cast<size_t>(index)];
            // The catalogue's word replaces the guess from the declared type: a date column is
            // declared REAL and was read as dbDouble above, and here it becomes dbDate again. The
            // required flag matters as well, because a required automatic number is created
            // without NOT NULL.
            field.type = static_cast<short>(statement.Column(1).AsInteger());
            field.size = static_cast<long>(statement.Column(2).AsInteger());
            field.attributes = static_cast<long>(statement.Column(3).AsInteger());
            field.ordinal = static_cast<short>(statement.Column(4).AsInteger());
            field.required = statement.Column(5).AsInteger() != 0;
            field.allowZeroLength = statement.Column(6).AsInteger() != 0;
            field.defaultValue = statement.Column(7).AsText();
        }
    }
    // Fields with equal ordinals keep the order they have in the table, which is why the sort is
    // stable.
    std::stable_sort(pSchema->fields.begin(), pSchema->fields.end(),
                     [](const FieldDef& a, const FieldDef& b) { return a.ordinal < b.ordinal; });

    std::vector<std::pair<std::string, bool>> indexList;
    {
        Statement statement = connection.Prepare("SELECT name, \"unique\" FROM pragma_index_list(?1)");
        statement.Bind(1, DaoValue::Text(table));
        while (statement.Step()) {
            const std::string indexName = statement.Column(0).AsText();
            // Names starting with sqlite_ belong to indexes SQLite makes itself for key and unique
            // constraints; they are not part of the description.
            if (indexName.compare(0, 7, "sqlite_") != 0)
                indexList.emplace_back(indexName, statement.Column(1).AsInteger() != 0);
        }
    }
    for (const auto& [sqliteName, unique] : indexList) {
        IndexDef index;
        index.sqliteName = sqliteName;
        // For the table Orders, Orders$ByDay loses 6 + 1 characters and becomes ByDay. An index
        // without the prefix keeps its full name. sqliteName holds the real name in both cases,
        // for use in DROP INDEX.
        index.name = StartsWithNoCase(sqliteName, table + "$") ? sqliteName.substr(table.size() + 1) : sqliteName;
        index.unique = unique;
        Statement statement =
            connection.Prepare("SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno");
        statement.Bind(1, DaoValue::Text(sqliteName));
        while (statement.Step())
            index.fields.push_back(IndexFieldDef{statement.Column(0).AsText(), statement.Column(1).AsInteger() != 0});
        pSchema->indexes.push_back(index);
    }
    if (catalogue) {
        Statement statement = connection.Prepare(
            "SELECT IndexName, \"Primary\", Required, IgnoreNulls, Clustered, \"Foreign\" FROM \"MSysIndexes\" "
            "WHERE TableName = ?1");
        statement.Bind(1, DaoValue::Text(table));
        while (statement.Step()) {
            // A catalogue row for an index that is not in the file matches nothing here and has no
            // effect.
            for (IndexDef& index : pSchema->indexes) {
                if (!SameName(index.name, statement.Column(0).AsText()))
                    continue;
                index.primary = statement.Column(1).AsInteger() != 0;
                index.required = statement.Column(2).AsInteger() != 0;
                index.ignoreNulls = statement.Column(3).AsInteger() != 0;
                index.clustered = statement.Column(4).AsInteger() != 0;
                index.foreign = statement.Column(5).AsInteger() != 0;
            }
        }
    }
    // Sorting by name gives the indexes an order that does not depend on the one in which SQLite
    // lists them.
    std::sort(pSchema->indexes.begin(), pSchema->indexes.end(),
              [](const IndexDef& a, const IndexDef& b) { return a.name < b.name; });
    return true;
}

// The two catalogue tables are listed too, and LoadTable marks them with dbSystemObject. Only
// SQLite's internal tables are left out.
std::vector<std::string> ListTables(Connection& connection)
{
    std::vector<std::string> names;
    Statement statement = connection.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name COLLATE NOCASE");
    while (statement.Step()) {
        std::string name = statement.Column(0).AsText();
        if (name.compare(0, 7, "sqlite_") != 0)
            names.push_back(std::move(name));
    }
    return names;
}

// The name, fields and indexes are checked before anything is written. Then the whole CREATE TABLE
// statement is built, and only after that does the write scope open.
void CreateTable(Connection& connection, const TableSchema& schema)
{
    if (schema.name.empty())
        DaoThrowError(daoErrInvalidArgument);
    if (schema.fields.empty())
        DaoThrowError(daoErrNoFields);
    if (connection.FindTable(schema.name) != nullptr)
        DaoThrowError(daoErrTableExists, schema.name.c_str());
    for (const IndexDef& index : schema.indexes)
        CheckIndexFields(schema, index);
    connection.EnsureCatalogue();

    std::vector<FieldDef> fields = schema.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        // An ordinal of 0 counts as not given and is replaced by the field's place in the list:
        // three fields with 0 get 0, 1 and 2. The work is done on a copy, as the caller's schema
        // is const.
        if (fields[i].ordinal == 0)
            fields[i].ordinal = static_cast<short>(i);
        if (fields[i].size == 0)
            fields[i].size = DefaultSize(fields[i].type);
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldDef& a, const FieldDef& b) { return a.ordinal < b.ordinal; });

    std::string sql = "CREATE TABLE " + QuoteName(schema.name) + " (";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i > 0 ? ", " : "") + ColumnSql(fields[i]);
    // Jet refuses Null in the fields of a primary or required index.
    for (const IndexDef& index : schema.indexes) {
        // The check is needed because a unique index in SQLite accepts any number of Nulls, so the
        // index alone would not keep them out. A primary index on A and B gives CHECK (A IS NOT
        // NULL AND B IS NOT NULL).
        if (!index.primary && !index.required)
            continue;
        std::string condition;
        for (const IndexFieldDef& field : index.fields) {
            // The position belongs to schema.fields, so it must not be used on the sorted copy in
            // fields, whose order may differ.
            const int position = schema.FieldIndex(field.name);
            if (schema.fields[static_cast<size_t>(position)].attributes & dbAutoIncrField)
                continue; // numbered right after the row is written
            condition += (condition.empty() ? "" : " AND ") + QuoteName(field.name) + " IS NOT NULL";
        }
        // An index made up only of automatic numbers leaves the condition empty, and CHECK ()
        // would not be valid SQL.
        if (!condition.empty())
            sql += ", CONSTRAINT " + QuoteName(index.name + "$required") + " CHECK (" + condition + ")";
    }
    sql += ")";

    // The table, its indexes, triggers and catalogue rows are written in one scope and committed
    // together. The table has to come first, since the indexes and triggers name it.
    WriteScope scope(connection);
    connection.Exec(sql);
    for (const IndexDef& index : schema.indexes) {
        connection.Exec(IndexSql(schema.name, index));
        InsertIndexRow(connection, schema.name, index);
    }
    for (const FieldDef& field : fields) {
        if (field.attributes & dbAutoIncrField)
            connection.Exec(AutoIncrementTrigger(schema.name, field.name));
        InsertFieldRow(connection, schema.name, field);
    }
    scope.Commit();
    connection.SchemaChanged();
}

// The size and ordinal are filled in on a copy of the definition, which then serves both the ALTER
// TABLE and the catalogue row, so the two agree.
void AddField(Connection& connection, const std::string& table, const FieldDef& field)
{
    const TableSchema& schema = RequireTable(connection, table);
    const std::string tableName = schema.name;
    FieldDef added = field;
    if (added.size == 0)
        added.size = DefaultSize(added.type);
    // A field without an ordinal goes to the end: existing ordinals 0, 1 and 4 give 5.
    if (added.ordinal == 0) {
        for (const FieldDef& existing : schema.fields)
            added.ordinal = std::max<short>(added.ordinal, static_cast<short>(existing.ordinal + 1));
    }
    connection.EnsureCatalogue();
    WriteScope scope(connection);
    // SQLite refuses a NOT NULL column with no default when the table already has rows, so a
    // required field added to such a table needs one.
    connection.Exec("ALTER TABLE " + QuoteName(tableName) + " ADD COLUMN " + ColumnSql(added));
    if (added.attributes & dbAutoIncrField)
        connection.Exec(AutoIncrementTrigger(tableName, added.name));
    InsertFieldRow(connection, tableName, added);
    scope.Commit();
    connection.SchemaChanged();
}

// The names are taken from the loaded schema, in the spelling the trigger and catalogue row were
// made with, and not from the arguments.
void DropField(Connection& connection, const std::string& table, const std::string& field)
{
    const TableSchema& schema = RequireTable(connection, table);
    const int index = schema.FieldIndex(field);
    if (index < 0)
        DaoThrowError(daoErrItemNotFound);
    const std::string tableName = schema.name;
    const std::string fieldName = schema.fields[static_cast<size_t>(index)].name;
    WriteScope scope(connection);
    // The trigger goes first, because SQLite will not drop a column that a trigger still uses. It
    // also refuses a column that is still indexed, so the caller has to drop such an index
    // beforehand.
    connection.Exec(DropTriggerSql(tableName, fieldName));
    connection.Exec("ALTER TABLE " + QuoteName(tableName) + " DROP COLUMN " + QuoteName(fieldName));
    if (connection.HasCatalogue())
        RunWithName(connection, "DELETE FROM \"MSysFields\" WHERE TableName = ?1 AND FieldName = ?2", tableName,
                    fieldName);
    scope.Commit();
    connection.SchemaChanged();
}

void CreateIndex(Connection& connection, const std::string& table, const IndexDef& index)
{
    connection.EnsureCatalogue();
    // The write lock first, then the schema as it is in the file now: the
    // lock indexes of the memory rest on a second creation failing.
    WriteScope scope(connection, true);
    connection.SchemaChanged();
    const TableSchema& schema = RequireTable(connection, table);
    const std::string tableName = schema.name;
    CheckIndexFields(schema, index);
    // The statement has no IF NOT EXISTS, so it fails when the file already has an index of this
    // name. Callers that use an index as a lock depend on that failure; do not make it tolerant.
    connection.Exec(IndexSql(tableName, index));
    InsertIndexRow(connection, tableName, index);
    scope.Commit();
    connection.SchemaChanged();
}

// Like CreateIndex, this opens the write scope first and then has the schema loaded afresh, so the
// search below goes by the present state of the file.
void DropIndex(Connection& connection, const std::string& table, const std::string& index)
{
    WriteScope scope(connection, true);
    connection.SchemaChanged();
    const TableSchema& schema = RequireTable(connection, table);
    const std::string tableName = schema.name;
    const IndexDef* def = schema.FindIndex(index);
    if (def == nullptr || !IndexExists(connection, def->sqliteName))
        DaoThrowError(daoErrItemNotFound);
    // Two names are in play: SQLite drops the index by its full name, such as Orders$ByDay, while
    // MSysIndexes holds the short ByDay. The short one is copied before the index is dropped.
    const std::string indexName = def->name;
    connection.Exec("DROP INDEX " + QuoteName(def->sqliteName));
    if (connection.HasCatalogue())
        RunWithName(connection, "DELETE FROM \"MSysIndexes\" WHERE TableName = ?1 AND IndexName = ?2", tableName,
                    indexName);
    scope.Commit();
    connection.SchemaChanged();
}

void RenameTable(Connection& connection, const std::string& table, const std::string& newName)
{
    if (newName.empty())
        DaoThrowError(daoErrInvalidArgument);
    // The whole description is copied, as its fields and indexes are still read after the table
    // has been renamed.
    const TableSchema schema = RequireTable(connection, table);
    // A new name that differs only in case is let through, because FindTable would find the table
    // itself and report it as existing.
    if (!SameName(schema.name, newName) && connection.FindTable(newName) != nullptr)
        DaoThrowError(daoErrTableExists, newName.c_str());

    WriteScope scope(connection);
    // Trigger names contain the table name, so the triggers are dropped under the old name here
    // and made again under the new one below.
    for (const FieldDef& field : schema.fields) {
        if (field.attributes & dbAutoIncrField)
            connection.Exec(DropTriggerSql(schema.name, field.name));
    }
    connection.Exec("ALTER TABLE " + QuoteName(schema.name) + " RENAME TO " + QuoteName(newName));
    // Index names carry their table's name: give them the new one.
    for (const IndexDef& index : schema.indexes) {
        // An index without the table prefix keeps its name; SQLite carries it over to the renamed
        // table by itself.
        if (!StartsWithNoCase(index.sqliteName, schema.name + "$"))
            continue;
        connection.Exec("DROP INDEX " + QuoteName(index.sqliteName));
        // The index is built again from the loaded description, whose unique flag and field order
        // came from SQLite, so it keeps its rules under the new prefix.
        connection.Exec(IndexSql(newName, index));
    }
    for (const FieldDef& field : schema.fields) {
        if (field.attributes & dbAutoIncrField)
            connection.Exec(AutoIncrementTrigger(newName, field.name));
    }
    if (connection.HasCatalogue()) {
        RunWithName(connection, "UPDATE \"MSysFields\" SET TableName = ?2 WHERE TableName = ?1", schema.name, newName);
        RunWithName(connection, "UPDATE \"MSysIndexes\" SET TableName = ?2 WHERE TableName = ?1", schema.name,
                    newName);
    }
    scope.Commit();
    connection.SchemaChanged();
}

// SQLite removes the table's indexes and triggers along with it, which leaves only the catalogue
// rows to delete by hand.
void DropTable(Connection& connection, const std::string& table)
{
    const std::string tableName = RequireTable(connection, table).name;
    WriteScope scope(connection);
    connection.Exec("DROP TABLE " + QuoteName(tableName));
    if (connection.HasCatalogue()) {
        // RunWithName binds two values, so each of these statements has to contain a ?2.
        RunWithName(connection, "DELETE FROM \"MSysFields\" WHERE TableName = ?1 OR TableName = ?2", tableName, "");
        RunWithName(connection, "DELETE FROM \"MSysIndexes\" WHERE TableName = ?1 OR TableName = ?2", tableName, "");
    }
    scope.Commit();
    connection.SchemaChanged();
}

// Runs the query twice: one step to learn the columns, then in full as the source of an INSERT
// into the new table. The parameters are bound both times. Returns the number of rows copied.
long SelectInto(Connection& connection, const JetStatement& statement, const std::vector<DaoValue>& parameters)
{
    if (connection.FindTable(statement.table) != nullptr)
        DaoThrowError(daoErrTableExists, statement.table.c_str());

    // The new table's columns are described as the columns they come from;
    // a computed column takes the kind of its first value.
    TableSchema schema;
    schema.name = statement.table;
    {
        Statement select = connection.Prepare(statement.sql, false);
        // SQLite numbers parameters from 1, so parameters[0] goes to ?1.
        for (size_t i = 0; i < parameters.size(); ++i)
            select.Bind(static_cast<int>(i) + 1, parameters[i]);
        // One step is enough, as the first row is needed only for the types of computed columns.
        // The block ends this statement before the table is created.
        const bool hasRow = select.Step();
        sqlite3_stmt* stmt = select.Get();
        for (int column = 0; column < select.ColumnCount(); ++column) {
            FieldDef field;
            field.name = select.ColumnName(column);
            // SQLite returns null here for a column that is an expression, so originIndex becomes
            // -1 and the type is taken from the value instead.
            const char* originTable = sqlite3_column_table_name(stmt, column);
            const char* originColumn = sqlite3_column_origin_name(stmt, column);
            const TableSchema* origin = originTable != nullptr ? connection.FindTable(originTable) : nullptr;
            const int originIndex = origin != nullptr && originColumn != nullptr ? origin->FieldIndex(originColumn) : -1;
            if (originIndex >= 0) {
                const FieldDef& source = origin->fields[static_cast<size_t>(originIndex)];
                field.type = source.type;
                field.size = source.size;
                // The automatic number flag is removed, so the new table gets no numbering trigger
                // and the copied numbers are plain values.
                field.attributes = source.attributes & ~dbAutoIncrField;
            } else {
                const DaoValue value = hasRow ? select.Column(column) : DaoValue::Null();
                // With no first row, or a Null in it, the type falls through to dbDouble, as it
                // does for a real number.
                field.type = value.kind == DaoValue::Kind::Integer ? dbLong
                             : value.kind == DaoValue::Kind::Text  ? dbMemo
                             : value.kind == DaoValue::Kind::Blob  ? dbLongBinary
                                                                   : dbDouble;
                field.attributes = dbUpdatableField;
            }
            field.ordinal = static_cast<short>(column);
            schema.fields.push_back(field);
        }
    }

    // This scope covers both the new table and its rows; CreateTable opens and commits its own
    // scope inside it.
    WriteScope scope(connection);
    CreateTable(connection, schema);
    std::string columns;
    for (size_t i = 0; i < schema.fields.size(); ++i)
        columns += (i > 0 ? ", " : "") + QuoteName(schema.fields[i].name);
    // The columns are named in the order of the SELECT, so each value goes to the field described
    // from it.
    Statement insert =
        connection.Prepare("INSERT INTO " + QuoteName(schema.name) + " (" + columns + ") " + statement.sql, false);
    for (size_t i = 0; i < parameters.size(); ++i)
        insert.Bind(static_cast<int>(i) + 1, parameters[i]);
    insert.Step();
    // The count is read straight after the insert, so that it belongs to that statement.
    const long rows = connection.RecordsAffected();
    scope.Commit();
    return rows;
}

} // namespace dao_detail
