// Recordsets over the name tables of a memory: source files, projects and
// languages.
#pragma once

#include "recordsets/tmrecordset.h"

// Pairs a source's id with its name; the name comes back without trailing blanks.
class CTMSourceSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMSourceSet)
public:
    explicit CTMSourceSet(CDaoDatabase* pDatabase);

    LONG m_SourceID;
    CString m_SourceName;

    // Has no mode or field count, so the query must return all columns of the set. The same goes
    // for the other two classes here.
    void Open(LPCSTR lpszSQL);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CTMProjectSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMProjectSet)
public:
    explicit CTMProjectSet(CDaoDatabase* pDatabase);

    LONG m_ProjectID;
    CString m_ProjectName;

    void Open(LPCSTR lpszSQL);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// Has no numeric id, unlike the two sets above; a row is told by m_Lang, which is trimmed on
// reading.
class CTMLangSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMLangSet)
public:
    explicit CTMLangSet(CDaoDatabase* pDatabase);

    CString m_Lang;
    BOOL m_Indexed;
    CString m_Description;

    void Open(LPCSTR lpszSQL);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};
