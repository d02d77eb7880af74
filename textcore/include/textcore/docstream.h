// The data stream of a CDocFile: one IStream of a compound file, read and
// written as the framework's OLE stream file does. Storage errors of Read,
// Write and Flush are raised as the framework's file exceptions.
#pragma once

#include "afx/cstring.h"
#include "afx/exceptions.h"
#include "storage/objidl.h"
#include "win/types.h"

class CDocStream {
public:
    CDocStream();
    ~CDocStream();
    CDocStream(const CDocStream&) = delete;
    CDocStream& operator=(const CDocStream&) = delete;

    // grfMode is a set of STGM flags. On failure the stream stays closed and
    // *pError (when given) holds the cause of the storage error.
    BOOL CreateStream(IStorage* pStorage, LPCSTR lpszStreamName, DWORD grfMode, CFileException* pError = NULL);
    BOOL OpenStream(IStorage* pStorage, LPCSTR lpszStreamName, DWORD grfMode, CFileException* pError = NULL);

    UINT Read(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nCount);
    void Flush();
    // Gives the IStream back; nothing happens when there is none.
    void Close();

    IStream* GetStream() const { return m_lpStream; }

    // The file-exception cause of a storage result code.
    static int StorageErrorToCause(HRESULT hr);

private:
    [[noreturn]] void ThrowStorageError(HRESULT hr) const;

    IStream* m_lpStream;
    CString m_strStreamName;
};
