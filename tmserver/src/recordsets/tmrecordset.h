// The common ground of the memory's recordset classes: each is made on a
// given database (the memory or the other memory of a transfer), picks its
// columns by a mode number and removes trailing blanks from the text
// columns that the fixed-width layout pads.
#pragma once

#include "dao/recordset.h"

class CTMRecordset : public CDaoRecordset {
    DECLARE_DYNAMIC(CTMRecordset)
public:
    explicit CTMRecordset(CDaoDatabase* pDatabase);

    int m_nMode;      // which column set is bound
    BOOL m_bSnapshot; // open as a snapshot instead of a dynaset

    CString GetDefaultDBName() override;

protected:
    // A forward-only snapshot (or, without bForwardOnly, a scrollable one)
    // when m_bSnapshot is set, else a dynaset.
    void OpenQuery(LPCSTR lpszSQL, BOOL bForwardOnly = TRUE);
    void OpenTable(LPCSTR lpszTable);
    // A whole table by name when bTable is set, else a query.
    void OpenTableOrQuery(LPCSTR lpszSource, BOOL bTable);
    // Removes the blanks the fixed-width columns are padded with, when the
    // row has just been read into the members.
    static void TrimRead(CDaoFieldExchange* pFX, CString& value);
};
