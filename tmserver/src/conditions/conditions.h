// Condition lists (TMConditionList): the text in which clients hand the
// memory restrictions on translation units and get stored ones back, and
// the WHERE body made of such a list.
//
// A list is a run of records, each the six fields Indent, IsDate, IsAnd,
// Field, Operation and Value, every one followed by a TAB, closed by "}@{".
// The WHERE body names its tables through the words DATA_TABLE and
// AUX_TABLE, which the caller replaces by the target language's tables.
#pragma once

#include "afx/coll_typed.h"
#include "afx/cstring.h"
#include "win/types.h"

// One item of a condition list (one row of TMFilterCon).
struct TMConditionItem {
    int nIndent = 0;     // nesting depth; 0 is the outer level
    BOOL bIsDate = FALSE; // Value is a date number, Field a date column
    BOOL bIsAnd = TRUE;  // joins the items before it with AND, else OR
    CString strField;
    CString strOperation;
    CString strValue;
};

class CTMConditionList {
public:
    // The records of a list: the text before each "}@{". Text after the
    // last "}@{" is no record; two record ends in a row give an empty one.
    static void Split(LPCSTR lpszList, CStringArray& records);

    // Reads one record (without its "}@{"). A field counts only when a TAB
    // follows it; it and every later field keep their defaults otherwise.
    static void ParseCondition(LPCSTR lpszRecord, TMConditionItem& item);
    static void ParseCondition(LPCSTR lpszRecord, int& nIndent, BOOL& bIsDate, BOOL& bIsAnd, CString& strField,
                               CString& strOperation, CString& strValue);

    // One record as the memory writes it (string 1017), "}@{" included. A
    // text holding a TAB or "}@{" does not read back as it was.
    static CString FormatRecord(int nIndent, BOOL bIsDate, BOOL bIsAnd, LPCSTR lpszField, LPCSTR lpszOperation,
                                LPCSTR lpszValue);
    static CString FormatRecord(const TMConditionItem& item);

    // The WHERE body (without "WHERE") of a list; empty when the list holds
    // no complete record. Fields, operations and nesting are checked and
    // values become literals, so a list can only ever restrict the rows:
    // anything the memory cannot vouch for gives FALSE, an empty body and
    // the reason in strError, for the caller's last error.
    static BOOL BuildConditionWhere(LPCSTR lpszList, CString& strWhere, CString& strError);
};
