// CZFile: one entry of an archive container as a framework file, so that
// archives, document loading and saving work over it unchanged. Opened for
// writing it (re)writes its entry; opened for reading it delivers the entry,
// or, for a file that is no container, a gzip file decompressed or any other
// file byte for byte.
#pragma once

#include <zlib.h>

#include "afx/file.h"
#include "win/types.h"

struct IStream;
struct ZStream;

class CZFile : public CFile {
    DECLARE_DYNAMIC(CZFile)
public:
    // Entry "-", no mode letters.
    CZFile();
    // A NULL or empty entry name means "-". Only the mode's first letter
    // counts: 'm' never falls back to gzip or plain files, 'c' always starts
    // a fresh container.
    CZFile(const char* pszEntry, const char* pszMode);
    // Entry "-", opened at once; raises CFileException on failure.
    CZFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CZFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    // The same with the container on the caller's stream, which stays the
    // caller's; the gzip fallback opens lpszName as a disk path.
    virtual BOOL OpenStream(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream, CFileException* pError = NULL);

    // Only a gzip or plain file has a position; elsewhere this raises.
    DWORD GetPosition() const override;
    // Moves only in a gzip or plain file; elsewhere returns 0 and does nothing.
    LONG Seek(LONG lOff, UINT nFrom) override;
    // Always 1: the length of the data is not known ahead.
    DWORD GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
    // Always 0: archives over this file keep a buffer of their own.
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL) override;

    // Not supported: each raises through ThrowFileException.
    CFile* Duplicate() const override;
    void SetLength(DWORD dwNewLen) override;
    void LockRange(DWORD dwPos, DWORD dwCount) override;
    void UnlockRange(DWORD dwPos, DWORD dwCount) override;

    // Raises CFileException for the thread's last system error code (cause
    // generic when it is 0).
    [[noreturn]] virtual void ThrowFileException() const;

protected:
    DWORD GetLastError() const;

    gzFile m_gzFile;       // a file that is no container, being read
    ZStream* m_pWriter;    // the entry being written
    ZStream* m_pReader;    // the entry being read
    CString m_strEntry;
    BOOL m_bNoFallback;    // mode 'm'
    BOOL m_bAlwaysCreate;  // mode 'c'

private:
    BOOL OpenEntry(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream, CFileException* pError);
    ZStream* OpenWriter(LPCSTR lpszName, UINT nOpenFlags, IStream* pStream);
    BOOL OpenReader(LPCSTR lpszName, IStream* pStream);
    BOOL HasHandle() const { return m_gzFile != NULL || m_pWriter != NULL || m_pReader != NULL; }

    // Exceptions in flight when the entry was opened: more at destruction
    // means the object is being torn down by one.
    int m_nUncaughtAtOpen;
};
