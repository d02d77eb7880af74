// CTTDFile: one named part of a document, whichever of the two containers
// holds it. A ".ttd" path is tried as a workflow container (CDocFile) first
// and as an archive container (CZFile) second; any other path the other way
// round. Every file operation then goes to the inner file that opened.
#pragma once

#include "textcore/sequentialfile.h"
#include "win/types.h"

class CDocFile;
class CZFile;

class CTTDFile : public CSequentialFile {
    DECLARE_DYNAMIC(CTTDFile)
public:
    // Both are handed unchanged to the inner file (NULL: its defaults).
    explicit CTTDFile(LPCSTR lpszEntryName = NULL, LPCSTR lpszMode = NULL);
    // Opens at once and raises CFileException when that fails.
    CTTDFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CTTDFile() override;

    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Abort() override;
    void Flush() override;
    void Close() override;

    // Whether the last extension of the path is ".ttd", in any case.
    static BOOL IsWorkflowPath(LPCSTR lpszFileName);

protected:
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
