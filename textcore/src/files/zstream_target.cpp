// The new container lives in a file of its own beside the old one until it is
// complete; a rename then swaps it in, so no moment leaves a half container
// under the document's name.
#include "zstream_target.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afx/exceptions.h"
#include "win/errors.h"

namespace {

ZStreamNewFileProc g_pfnNewFile = NULL;

CFile* NewPlainFile() { return new CFile; }

DWORD RecordErrorCode(const std::error_code& ec)
{
    DWORD dwError = Win32ErrorFromErrno(ec.value());
    SetLastError(dwError);
    return dwError;
}

namespace fs = std::filesystem;

constexpr char kTempPrefix[] = "zar";
constexpr char kTempSuffix[] = ".TMP";

fs::path FolderOf(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// "zar<hex>~<name of the container>.TMP" in the container's folder: the name
// tells whose new container a file is, so what a save killed half-way
// leaves behind is known for that container's own.
std::string NewContainerName(const fs::path& target, unsigned number)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
    return (FolderOf(target) / (kTempPrefix + std::string(hex) + "~" + target.filename().string() + kTempSuffix))
        .string();
}

bool IsNewContainerName(const std::string& name, const std::string& targetName)
{
    const std::string tail = "~" + targetName + kTempSuffix;
    const size_t nPrefix = sizeof kTempPrefix - 1;
    if (name.size() <= nPrefix + tail.size() || name.compare(0, nPrefix, kTempPrefix) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const size_t nDigits = name.size() - nPrefix - tail.size();
    return nDigits <= 4 && std::all_of(name.begin() + nPrefix, name.begin() + nPrefix + nDigits,
                                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Creates a free name of that form, the file private to the user.
BOOL ReserveContainerName(const fs::path& target, std::string& name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    unsigned number = static_cast<unsigned>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    for (unsigned tries = 0; tries < 0x10000; ++tries, ++number) {
        name = NewContainerName(target, number);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return TRUE;
        }
        if (errno != EEXIST) {
            SetLastError(Win32ErrorFromErrno(errno));
            return FALSE;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
}

// A plain file of the user's that no open file holds: a save in progress
// holds its new container to the end, so this one was left by a save that
// never ended.
bool IsAbandoned(const std::string& path)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return false;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    file.Close();
    return true;
}

} // namespace

void ZRemoveLeftoverContainers(const char* target)
{
    const fs::path path(target);
    const std::string targetName = path.filename().string();
    if (targetName.empty())
        return;
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        if (IsNewContainerName(it->path().filename().string(), targetName))
            found.push_back(it->path());
    }
    for (const fs::path& leftover : found) {
        if (IsAbandoned(leftover.string()))
            fs::remove(leftover, ec);
    }
}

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
    ZRemoveLeftoverContainers(z.strTarget);
    std::string temp;
    if (!ReserveContainerName(static_cast<LPCSTR>(z.strTarget), temp))
        return FALSE;
    const char* szTemp = temp.c_str();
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
