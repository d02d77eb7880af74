// The 1.09 layout of a memory file: its fixed tables, the three tables of
// each language, their columns and indexes, made through the framework's
// DAO table definitions.
#pragma once

#include <cstddef>

#include "afx/cstring.h"

class CDaoDatabase;

struct TMFieldSpec {
    const char* name;
    short type;       // DAO field type (dbLong, dbText ...)
    long size;        // characters of a Text column, else 0 (the type's own)
    long attributes;  // dbUpdatableField, dbFixedField, dbAutoIncrField or 0
};

struct TMIndexSpec {
    const char* name;
    const char* fields; // "IndexWord,IndexWordNum", all ascending
    bool primary;
    bool unique;
};

struct TMTableSpec {
    const char* name; // NULL for the per-language tables, named by the caller
    const TMFieldSpec* fields;
    size_t fieldCount;
    const TMIndexSpec* indexes;
    size_t indexCount;
};

// The fixed tables in the order a new memory creates them: TMSource,
// TMProject, TMLanguages, TMSystem, TMTransID, TMOptions, TMFilters, TMFilterCon.
extern const TMTableSpec kTMFixedTables[];
extern const size_t kTMFixedTableCount;
// Made only when the client asks for it (TMOPT_ANALYSIS_TABLE).
extern const TMTableSpec kTMAnalysisTable;

// Per-language tables; FormatString only with the analysis flag of updates.
const TMTableSpec& TMDataTableSpec(bool withFormatString);
extern const TMTableSpec kTMAuxTable;
extern const TMTableSpec kTMIndexTable;

// Creates and appends the table (named lpszName, or desc.name) with its
// columns and indexes. Database errors pass on to the caller.
void TMCreateTable(CDaoDatabase& database, const TMTableSpec& desc, LPCSTR lpszName = NULL);
// Creates one of the desc's indexes on an existing table.
void TMCreateIndex(CDaoDatabase& database, LPCSTR lpszTable, const TMIndexSpec& index);
