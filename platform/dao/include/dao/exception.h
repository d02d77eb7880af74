// The framework's database exception: thrown as a pointer, with the engine's
// error number and description in m_pErrorInfo.
#pragma once

#include "afx/cstring.h"
#include "afx/exceptions.h"
#include "dao/constants.h"
#include "win/types.h"

typedef LONG SCODE;

// The engine's error numbers this layer raises.
enum DaoEngineError : LONG {
    daoErrInvalidArgument = 3001,
    daoErrTableExists = 3010,
    daoErrNoCurrentIndex = 3019,
    daoErrUpdateWithoutEdit = 3020,
    daoErrNoCurrentRecord = 3021,
    daoErrDuplicateKey = 3022,
    daoErrFileNotFound = 3024,
    daoErrReadOnly = 3027,
    daoErrDiskError = 3043,
    daoErrInvalidPath = 3044,
    daoErrFileInUse = 3045,
    daoErrCorrupt = 3049,
    daoErrNoPermission = 3051,
    daoErrIndexNull = 3058,
    daoErrTooFewParameters = 3061,
    daoErrSelectExecuted = 3065,
    daoErrSyntax = 3075,
    daoErrTableNotFound = 3078,
    daoErrNotABookmark = 3159,
    daoErrFieldTooSmall = 3163,
    daoErrFieldNotUpdatable = 3164,
    daoErrRecordDeleted = 3167,
    daoErrFieldExists = 3191,
    daoErrDatabaseExists = 3204,
    daoErrTableInUse = 3211,
    daoErrInvalidOperation = 3219,
    daoErrNotSupported = 3251,
    daoErrLocked = 3260,
    daoErrNoFields = 3264,
    daoErrItemNotFound = 3265,
    daoErrFieldInIndex = 3280,
    daoErrRequiredNull = 3314,
    daoErrUnrecognizedFormat = 3343,
    daoErrIndexExists = 3375,
    daoErrNoSuchTable = 3376,
    daoErrConversion = 3421,
    daoErrTypeMismatch = 3464,
    daoErrNotAnIndex = 3800,
};

class CDaoErrorInfo {
public:
    LONG m_lErrorCode;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    LONG m_lHelpContext;
};

class CDaoException : public CException {
    DECLARE_DYNAMIC(CDaoException)
public:
    CDaoException();
    ~CDaoException() override;

    // The engine's error (the one error this layer reports), or NULL for a
    // failure of the framework itself (m_nAfxDaoError).
    CDaoErrorInfo* m_pErrorInfo;
    SCODE m_scode;
    int m_nAfxDaoError;

    short GetErrorCount();
    void GetErrorInfo(int nIndex);

    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

// A framework failure (nAfxDaoError) or an engine failure with its status.
[[noreturn]] void AfxThrowDaoException(int nAfxDaoError = NO_AFX_DAO_ERROR, SCODE scode = S_OK);

// An engine error with its number; lpszDetail fills the name in the
// engine's text where it has one (a table, a field, a file).
[[noreturn]] void DaoThrowError(LONG lErrorCode, LPCSTR lpszDetail = NULL);
