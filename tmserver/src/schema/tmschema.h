// The 1.09 layout of a memory file: its fixed tables, the three tables of
// each language, their columns and indexes, made through the framework's
// DAO table definitions.
#pragma once

#include <cstddef>

#include "afx/cstring.h"

class CDaoDatabase;

struct TMFieldLayout {
    const char* name;
    short type;       // DAO field type (dbLong, dbText ...)
    long size;        // characters of a Text column, else 0 (the type's own)
    long attributes;  // dbUpdatableField, dbFixedField, dbAutoIncrField or 0
};

struct TMIndexLayout {
    const char* name;
    const char* fields; // "IndexWord,IndexWordNum", all ascending
    bool primary;
    bool unique;
};

struct TMTableLayout {
    const char* name; // NULL for the per-language tables, named by the caller
    const TMFieldLayout* fields;
    size_t fieldCount;
    const TMIndexLayout* indexes;
    size_t indexCount;
};

// The fixed tables in the order a new memory creates them: TMSource,
// TMProject, TMLanguages, TMSystem, TMTransID, TMOptions, TMFilters, TMFilterCon.
extern const TMTableLayout kTMFixedTables[];
extern const size_t kTMFixedTableCount;
// Made only when the client asks for it (TMOPT_ANALYSIS_TABLE).
extern const TMTableLayout kTMAnalysisTable;

// Per-language tables; FormatString only with the analysis flag of updates.
const TMTableLayout& TMDataTableLayout(bool withFormatString);
extern const TMTableLayout kTMAuxTable;
extern const TMTableLayout kTMIndexTable;

// Creates and appends the table (named lpszName, or desc.name) with its
// columns and indexes. Database errors pass on to the caller.
void TMCreateTable(CDaoDatabase& database, const TMTableLayout& desc, LPCSTR lpszName = NULL);
// Creates one of the desc's indexes on an existing table.
void TMCreateIndex(CDaoDatabase& database, LPCSTR lpszTable, const TMIndexLayout& index);
