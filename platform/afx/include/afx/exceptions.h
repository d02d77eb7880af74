// The framework's exceptions: thrown as pointers, freed by the catcher with
// Delete() (the TRY/CATCH macros do that on their own).
#pragma once

#include "afx/cstring.h"
#include "afx/object.h"
#include "win/types.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    ~CException() override;

    // Frees a heap exception; exceptions kept in static storage stay.
    void Delete();

    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    // Shows the error text in a message box; nMessageID names a string
    // resource used when the exception has no text of its own.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

protected:
    BOOL m_bAutoDelete;
    BOOL m_bReadyForDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

// Thrown after the user has already been told: catchers stay silent.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
    explicit CUserException(BOOL bAutoDelete);
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        generic,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    explicit CArchiveException(int cause = CArchiveException::none, LPCSTR lpszArchiveName = NULL);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1,
                            LPCSTR lpszArchiveName = NULL);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    // Cause of a system error code (ERROR_*) or of a C library errno value.
    static int OsErrorToException(LONG lOsError);
    static int ErrnoToException(int nErrno);
    // Both do nothing for 0.
    static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = NULL);
    static void ThrowErrno(int nErrno, LPCSTR lpszFileName = NULL);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = NULL);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = NULL);

// The framework's exception macros over C++ exceptions. An exception caught
// by CATCH is deleted when the block ends unless THROW_LAST passed it on.
struct AFX_EXCEPTION_LINK {
    CException* m_pException = NULL;
    AFX_EXCEPTION_LINK() = default;
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
    ~AFX_EXCEPTION_LINK()
    {
        if (m_pException)
            m_pException->Delete();
    }
};

#define TRY                                                                    \
    {                                                                          \
        AFX_EXCEPTION_LINK _afxExceptionLink;                                  \
        try {

#define CATCH(class_name, e)                                                   \
        }                                                                      \
        catch (class_name * e)                                                 \
        {                                                                      \
            _afxExceptionLink.m_pException = e;

#define AND_CATCH(class_name, e) CATCH(class_name, e)

#define END_CATCH                                                              \
        }                                                                      \
    }

#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH

// A TRY block without handlers: exceptions are caught and deleted.
#define END_TRY                                                                \
        }                                                                      \
        catch (CException * e)                                                 \
        {                                                                      \
            _afxExceptionLink.m_pException = e;                                \
        }                                                                      \
    }

#define THROW(e) throw e
#define THROW_LAST()                                                           \
    do {                                                                       \
        _afxExceptionLink.m_pException = NULL;                                 \
        throw;                                                                 \
    } while (0)
