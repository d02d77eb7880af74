// CSequentialFile: what the document files (CDocFile, CTTDFile) have in
// common. They serve a sequential archive only: Seek gives -1, GetLength 1,
// GetBufferPtr 0, and what an archive never asks for raises through
// ThrowFileException.
#pragma once

#include "afx/exceptions.h"
#include "afx/file.h"
#include "win/types.h"

class CSequentialFile : public CFile {
    DECLARE_DYNAMIC(CSequentialFile)
public:
    DWORD GetPosition() const override;
    CFile* Duplicate() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;
    DWORD GetLength() const override;
    void LockRange(DWORD dwPos, DWORD dwCount) override;
    void UnlockRange(DWORD dwPos, DWORD dwCount) override;
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = NULL, void** ppBufMax = NULL) override;

    // The file exception of the thread's last system error (cause generic
    // when it is 0).
    virtual void ThrowFileException() const;

protected:
    CSequentialFile() = default;

    DWORD GetLastError() const;
};
