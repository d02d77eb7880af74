// CTTDFile: one named part of a document, whichever of the two containers
// holds it. A ".ttd" path is tried as a workflow container (CDocFile) first
// and as an archive container (CZFile) second; any other path the other way
// round. Every file operation then goes to the inner file that opened.
#pragma once

#include "afx/exceptions.h"
#include "afx/file.h"
#include "win/types.h"

class CDocFile;
class CZFile;

class CTTDFile : public CFile {
    DECLARE_DYNAMIC(CTTDFile)
public:
    // Both are handed unchanged to the inner file (NULL: its defaults).
    explicit CTTDFile(LPCSTR lpszEntryName = NULL, LPCSTR lpszMode = NULL);
    // Opens at once and raises CFileException when that fails.
    CTTDFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CTTDFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    DWORD GetPosition() const override;
    CFile* Duplicate() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void LockRange(DWORD dwPos, DWORD dwCount) override;
    void UnlockRange(DWORD dwPos, DWORD dwCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL) override;

    // The file exception of the thread's last system error (cause generic
    // when it is 0).
    virtual void ThrowFileException() const;

    // Whether the last extension of the path is ".ttd", in any case.
    static BOOL IsWorkflowPath(LPCSTR lpszFileName);

protected:
    DWORD GetLastError() const;

    CZFile* m_pZFile;
    CDocFile* m_pDocFile;
    const char* m_lpszEntryName;
    const char* m_lpszMode;

private:
    CFile* InnerFile() const;
    void DeleteInnerFiles();
    BOOL TryDocFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException& error);
    BOOL TryZFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException& error);
};
