// The new container lives in a file of its own beside the old one until it is
// complete; a rename then swaps it in, so no moment leaves a half container
// under the document's name.
#include "zstream_target.h"

#include <filesystem>
#include <system_error>

#include "afx/exceptions.h"
#include "win/errors.h"
#include "win/system.h"

namespace {

ZStreamNewFileProc g_pfnNewFile = NULL;

CFile* NewPlainFile() { return new CFile; }

DWORD RecordErrorCode(const std::error_code& ec)
{
    DWORD dwError = Win32ErrorFromErrno(ec.value());
    SetLastError(dwError);
    return dwError;
}

} // namespace

ZStreamNewFileProc ZStreamSetNewFileProc(ZStreamNewFileProc pfnNewFile)
{
    ZStreamNewFileProc pfnOld = g_pfnNewFile;
    g_pfnNewFile = pfnNewFile;
    return pfnOld;
}

CFile* ZMakeNewFileObject() { return (g_pfnNewFile ? g_pfnNewFile : NewPlainFile)(); }

CString ZTargetOf(const char* path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return CString(resolved.c_str());
    }
    return CString(path);
}

BOOL ZCreateNewContainerFile(ZStream& z)
{
    std::filesystem::path folder = std::filesystem::path(static_cast<LPCSTR>(z.strTarget)).parent_path();
    if (folder.empty())
        folder = ".";
    char szTemp[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "zar", 0, szTemp) == 0)
        return FALSE;
    z.strTemp = szTemp;
    // The reserved name comes with private permissions; made anew, the file
    // gets those of any new file (or, below, the old container's).
    std::error_code ec;
    std::filesystem::remove(szTemp, ec);
    std::unique_ptr<CFile> pFile(ZMakeNewFileObject());
    if (!pFile || !pFile->Open(szTemp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    if (z.pOld) {
        auto perms = std::filesystem::status(static_cast<LPCSTR>(z.strTarget), ec).permissions();
        if (!ec)
            std::filesystem::permissions(szTemp, perms, ec);
    }
    z.pFile = std::move(pFile);
    return TRUE;
}

void ZReplaceTarget(ZStream& z)
{
    // The bytes are on the disk before the name points at them.
    z.pFile->Flush();
    z.pFile->Close();
    z.pFile.reset();
    std::error_code ec;
    std::filesystem::rename(static_cast<LPCSTR>(z.strTemp), static_cast<LPCSTR>(z.strTarget), ec);
    if (ec)
        CFileException::ThrowOsError(static_cast<LONG>(RecordErrorCode(ec)), z.strTarget);
    z.strTemp.Empty();
}
