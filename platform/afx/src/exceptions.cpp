// The framework's exception classes, their texts and the throw helpers.
#include "afx/exceptions.h"

#include <cstring>

#include "afx/msgbox.h"
#include "win/errors.h"

// Defines the exception classes, turns their causes into messages and provides the helpers that
// throw them. Exceptions travel as pointers, so code that catches one finishes with Delete, which
// frees it only if it was made to be freed. ReportError asks the virtual GetErrorMessage for a
// text, falls back to a string resource and then to a fixed sentence, and shows the result. File
// and archive exceptions pick their text by cause and put the file name into it.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// Copies text into the caller's buffer, cut to fit, always terminated.
BOOL CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError)
{
    // With no room even for the terminator nothing is written, and FALSE says there is no message.
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    size_t n = strlen(text);
    // One byte is kept for the terminator: with nMaxError 5, "Out of memory." is cut to its first
    // four characters and the zero goes to index 4.
    if (n >= nMaxError)
        n = nMaxError - 1;
    memcpy(lpszError, text, n);
    lpszError[n] = '\0';
    return TRUE;
}

// Puts the file name where the text has %1.
BOOL CopyMessageWithName(LPCSTR text, const CString& name, LPSTR lpszError, UINT nMaxError)
{
    CString message(text);
    // The name goes in before the cut, so a long file name can push the end of the sentence out of
    // the buffer.
    message.Replace("%1", name);
    return CopyMessage(message, lpszError, nMaxError);
}

} // namespace

// ---- CException -----------------------------------------------------------

CException::CException() : m_bAutoDelete(TRUE), m_bReadyForDelete(FALSE) {}

// FALSE is for objects that do not live on the heap, such as the static memory exception below;
// Delete then leaves them alone.
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_bReadyForDelete(FALSE) {}

CException::~CException() = default;

// Called by whoever catches the exception and is done with it. The pointer must not be used
// afterwards, since the object may be gone.
void CException::Delete()
{
    if (m_bAutoDelete > 0) {
        m_bReadyForDelete = TRUE;
        delete this;
    }
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError != 0)
        *lpszError = '\0';
    // The base class has no text of its own, but leaves an empty string in the buffer. FALSE sends
    // ReportError to its fallbacks.
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID)
{
    // The size includes the terminator, so messages longer than 511 characters are cut.
    char szErrorMessage[512];
    UINT nHelpContext = 0;
    if (GetErrorMessage(szErrorMessage, sizeof szErrorMessage, &nHelpContext))
        return AfxMessageBox(szErrorMessage, nType, nHelpContext);
    CString text;
    // The caller's string resource is tried only when the exception itself has no message.
    if (nMessageID == 0 || !text.LoadString(nMessageID))
        text = "No error message is available.";
    return AfxMessageBox(text, nType, nHelpContext);
}

// ---- the plain exceptions ---------------------------------------------------

CMemoryException::CMemoryException() = default;
CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // These messages have no help topic, and the caller's variable is set even if the copy then
    // fails.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("Out of memory.", lpszError, nMaxError);
}

CNotSupportedException::CNotSupportedException() = default;
CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    return CopyMessage("An unsupported operation was attempted.", lpszError, nMaxError);
}

CUserException::CUserException() = default;
CUserException::CUserException(BOOL bAutoDelete) : CException(bAutoDelete) {}

// ---- CArchiveException ------------------------------------------------------

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // The cause is the index, so the order must match the cause values and badSchema must stay the
    // last entry.
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading %1.",
        "An attempt was made to write to %1 while it was being read.",
        "An attempt was made to access %1 past its end.",
        "An attempt was made to read from %1 while it was being written.",
        "%1 has a bad format.",
        "%1 contained an unexpected object.",
        "%1 contains an incorrect schema.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // m_cause is a plain int that can hold anything; a value outside the table gets the generic
    // text instead of reading past the array.
    int cause = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : generic;
    return CopyMessageWithName(texts[cause], m_strFileName, lpszError, nMaxError);
}

// ---- CFileException ---------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Indexed by cause like the archive texts, with endOfFile as the last entry.
    static const char* const texts[] = {
        "No error occurred.",
        "An unknown error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an invalid path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An invalid file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1.",
        "A hardware I/O error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "Disk full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : generic;
    return CopyMessageWithName(texts[cause], m_strFileName, lpszError, nMaxError);
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // Zero means no error, and the call then simply returns. Code that relies on not coming back
    // has to pass a nonzero error.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName)
{
    // The errno value is converted twice: to the cause that picks the message, and to the Win32
    // code kept in m_lOsError.
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), static_cast<LONG>(Win32ErrorFromErrno(nErrno)),
                              lpszFileName);
}

// ---- throw helpers ----------------------------------------------------------

void AfxThrowMemoryException()
{
    // Kept in static storage: raising it must not need the heap.
    static CMemoryException memoryException(FALSE);
    // All throws share this one object. It was built with FALSE, so the usual Delete in a handler
    // does not try to free it.
    throw &memoryException;
}

// Made on the heap with auto-delete on, as in the helpers below, so the handler that ends the
// exception has to call Delete.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowUserException() { throw new CUserException; }

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
