// CDocFile: one stream of an OLE compound file read or written through the
// framework's file interface, so archives serialise into workflow
// containers. The path is fixed at three levels: the root storage, one
// sub-storage of the root and one stream in it. Only what a sequential
// archive needs is supported: Seek gives -1, GetLength 1, GetBufferPtr 0.
#pragma once

#include "afx/cstring.h"
#include "storage/objidl.h"
#include "textcore/docstream.h"
#include "textcore/sequentialfile.h"
#include "win/types.h"

class CDocFile : public CSequentialFile {
    DECLARE_DYNAMIC(CDocFile)
public:
    // An empty or NULL entry name means "-", the stream "Contents"; a mode
    // beginning with 'c' makes writing create a new compound file.
    explicit CDocFile(LPCSTR lpszEntryName = NULL, LPCSTR lpszMode = NULL);
    // Opens at once and raises CFileException when that fails.
    CDocFile(LPCSTR lpszFileName, LPCSTR lpszSubStorage, UINT nOpenFlags);
    ~CDocFile() override;

    using CFile::Open;
    // Without a sub-storage name the first element of the root is used.
    // Reading and writing keep every other element of the file.
    virtual BOOL Open(LPCSTR lpszFileName, LPCSTR lpszSubStorage, UINT nOpenFlags, CFileException* pError = NULL);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Drops the storages without committing; raises nothing.
    void Abort() override;
    void Flush() override;
    // Commits when opened for writing; a failed commit raises after both
    // storages are released.
    void Close() override;

protected:
    UINT m_nOpenFlags;
    IStorage* m_pRootStorage;
    IStorage* m_pSubStorage;
    CDocStream m_stream;
    CString m_strEntryName;
    BOOL m_bCreateAlways;

private:
    BOOL IsOpen() const;
    CString StreamName() const;
    void ReleaseStorages();
    void OpenForWriting(const WCHAR* pwcsFileName, LPCSTR lpszSubStorage);
    BOOL OpenForReading(const WCHAR* pwcsFileName, LPCSTR lpszSubStorage, CFileException* pError);
    void OpenSubStorageForWriting(LPCSTR lpszSubStorage);
    void OpenSubStorageForReading(LPCSTR lpszSubStorage);
};
