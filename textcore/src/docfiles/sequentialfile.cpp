/*
 * Gives sequential files their default answers for operations that need random access. Seek,
 * GetLength and GetBufferPtr return fixed values, while position, duplication, resizing and
 * locking raise through ThrowFileException, which builds its exception from the thread's last
 * error.
 */
#include "textcore/sequentialfile.h"

#include "win/errors.h"

IMPLEMENT_DYNAMIC(CSequentialFile, CFile)

DWORD CSequentialFile::GetLastError() const
{
    return ::GetLastError();
}

void CSequentialFile::ThrowFileException() const
{
    const DWORD dwError = GetLastError();
    // With no error recorded there is no code to translate, so a generic cause with -1 is raised.
    if (dwError == 0)
        AfxThrowFileException(CFileException::generic, -1, m_strFileName);
    CFileException::ThrowOsError(static_cast<LONG>(dwError), m_strFileName);
}

// ---- what a sequential archive needs -----------------------------------------

LONG CSequentialFile::Seek(LONG, UINT)
{
    return -1;
}

DWORD CSequentialFile::GetLength() const
{
    return 1;
}

UINT CSequentialFile::GetBufferPtr(UINT, UINT, void**, void**)
{
    // Zero tells an archive that it cannot work directly in the file's own buffer.
    return 0;
}

// ---- not supported -----------------------------------------------------------

DWORD CSequentialFile::GetPosition() const
{
    ThrowFileException();
    return 0;
}

CFile* CSequentialFile::Duplicate() const
{
    ThrowFileException();
    return NULL;
}

void CSequentialFile::SetLength(DWORD)
{
    ThrowFileException();
}

void CSequentialFile::LockRange(DWORD, DWORD)
{
    ThrowFileException();
}

void CSequentialFile::UnlockRange(DWORD, DWORD)
{
    ThrowFileException();
}
