// Tables as DAO describes them, kept in the file: SQLite holds the tables,
// columns and indexes (a DAO index I on table T is the SQLite index "T$I");
// the catalogue tables MSysFields and MSysIndexes hold what SQLite has no
// place for (DAO field type and size, attributes, positions, index flags).
//
// Physical form, the same for every tool that reads a memory or termbase:
// Long, Integer, Byte and Boolean (0 or 1) are INTEGER; Double, Single,
// Currency and Date (an automation date) are REAL; Text and Memo are TEXT
// compared without regard to ASCII case (COLLATE NOCASE), a Text column
// refusing more characters than its size; Binary and Long Binary are BLOB.
#pragma once

#include <string>
#include <vector>

#include "jet_translate.h"
#include "value.h"

namespace dao_detail {

class Connection;

struct FieldDef {
    std::string name;
    short type = 0;
    long size = 0;
    long attributes = 0;
    short ordinal = 0;
    bool required = false;
    bool allowZeroLength = false;
    std::string defaultValue; // a Jet expression, as DAO keeps it
};

struct IndexFieldDef {
    std::string name;
    bool descending = false;
};

struct IndexDef {
    std::string name;       // DAO's
    std::string sqliteName; // "T$I"
    std::vector<IndexFieldDef> fields;
    bool primary = false;
    bool unique = false;
    bool clustered = false;
    bool ignoreNulls = false;
    bool required = false;
    bool foreign = false;
};

struct TableSchema {
    std::string name;
    long attributes = 0;
    std::vector<FieldDef> fields; // in ordinal order, which is also SQLite's column order
    std::vector<IndexDef> indexes;

    // -1 when absent; names compare without regard to case.
    int FieldIndex(const std::string& field) const;
    const IndexDef* FindIndex(const std::string& index) const;
};

extern const char* const kFieldCatalogue;
extern const char* const kIndexCatalogue;

// The physical name of DAO index I on table T.
std::string SqliteIndexName(const std::string& table, const std::string& index);

// Reads a table's description from the file; FALSE when there is no table.
bool LoadTable(Connection& connection, const std::string& name, TableSchema* pSchema);
// Tables in name order, the catalogue tables among them.
std::vector<std::string> ListTables(Connection& connection);

// The changes of the schema, each one unit of work. They raise the engine's
// errors (3010 table exists, 3265 no such item, 3375 index exists ...).
void CreateTable(Connection& connection, const TableSchema& schema);
void AddField(Connection& connection, const std::string& table, const FieldDef& field);
void DropField(Connection& connection, const std::string& table, const std::string& field);
void CreateIndex(Connection& connection, const std::string& table, const IndexDef& index);
void DropIndex(Connection& connection, const std::string& table, const std::string& index);
void RenameTable(Connection& connection, const std::string& table, const std::string& newName);
void DropTable(Connection& connection, const std::string& table);

// SELECT ... INTO: a new table with the selected columns (described as the
// columns they come from) holding the selected rows. Returns the row count.
long SelectInto(Connection& connection, const JetStatement& statement, const std::vector<DaoValue>& parameters);

} // namespace dao_detail
