// Descriptions of fields, indexes, table definitions and parameters, as the
// framework's info structures hand them in and out.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "com/ole_variant.h"
#include "win/types.h"

struct CDaoFieldInfo {
    CString m_strName;
    short m_nType = 0;
    LONG m_lSize = 0;
    LONG m_lAttributes = 0;
    short m_nOrdinalPosition = 0;
    BOOL m_bRequired = FALSE;
    BOOL m_bAllowZeroLength = FALSE;
    LONG m_lCollatingOrder = 0;
    CString m_strForeignName;
    CString m_strSourceField;
    CString m_strSourceTable;
    CString m_strValidationRule;
    CString m_strValidationText;
    CString m_strDefaultValue;
};

struct CDaoIndexFieldInfo {
    CString m_strName;
    BOOL m_bDescending = FALSE;
};

// On input the caller owns m_pFieldInfos; an index description filled by
// GetIndexInfo owns its field array and frees it.
class CDaoIndexInfo {
public:
    CDaoIndexInfo();
    ~CDaoIndexInfo();
    CDaoIndexInfo(const CDaoIndexInfo&) = delete;
    CDaoIndexInfo& operator=(const CDaoIndexInfo&) = delete;

    CString m_strName;
    CDaoIndexFieldInfo* m_pFieldInfos;
    short m_nFields;
    BOOL m_bPrimary;
    BOOL m_bUnique;
    BOOL m_bClustered;
    BOOL m_bIgnoreNulls;
    BOOL m_bRequired;
    BOOL m_bForeign;
    LONG m_lDistinctCount;

    BOOL m_bCleanupFieldInfo;
};

struct CDaoTableDefInfo {
    CString m_strName;
    BOOL m_bUpdatable = FALSE;
    LONG m_lAttributes = 0;
    COleDateTime m_dateCreated;
    COleDateTime m_dateLastUpdated;
    CString m_strSrcTableName;
    CString m_strConnect;
    CString m_strValidationRule;
    CString m_strValidationText;
    LONG m_lRecordCount = 0;
};

struct CDaoParameterInfo {
    CString m_strName;
    short m_nType = 0;
    COleVariant m_varValue;
};
