// The handle that keeps an open document's file from being opened by any
// other program (another editor included) while the editor has it open.
#pragma once

#include <memory>
#include <string>

#include "win/types.h"

class CFile;

class COpenFileHandle {
public:
    COpenFileHandle();
    ~COpenFileHandle();
    COpenFileHandle(const COpenFileHandle&) = delete;
    COpenFileHandle& operator=(const COpenFileHandle&) = delete;

    // Opens the file for reading without sharing; FALSE when it is not
    // there or another open refuses.
    BOOL Hold(const char* pszPath);
    void Release();
    BOOL IsHeld() const { return m_pFile != nullptr; }
    // TRUE when the file held is the one at pszPath.
    BOOL IsHolding(const char* pszPath) const;
    // The path of the file held, empty when none.
    const std::string& HeldPath() const { return m_path; }

    // TRUE when another open of the file refuses to share it.
    static BOOL IsHeldElsewhere(const char* pszPath);

private:
    std::unique_ptr<CFile> m_pFile;
    std::string m_path;
};
