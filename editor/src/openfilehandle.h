// The handle that keeps an open document's file from being opened by any
// other program (another editor included) while the editor has it open.
#pragma once

#include <memory>

#include "win/types.h"

class CFile;

class COpenFileHandle {
public:
    COpenFileHandle();
    ~COpenFileHandle();
    COpenFileHandle(const COpenFileHandle&) = delete;
    COpenFileHandle& operator=(const COpenFileHandle&) = delete;

    // Opens the file (creating it when missing) for reading without
    // sharing; FALSE when that is refused.
    BOOL Hold(const char* pszPath);
    void Release();
    BOOL IsHeld() const { return m_pFile != nullptr; }

    // TRUE when another open of the file refuses to share it.
    static BOOL IsHeldElsewhere(const char* pszPath);

private:
    std::unique_ptr<CFile> m_pFile;
};
