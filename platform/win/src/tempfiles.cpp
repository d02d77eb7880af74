// Temporary folder and temporary file names.
#include "win/system.h"

#include "text_utf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An unset or empty TMPDIR falls back to /tmp. The result always ends in a slash, and the folder
// is not checked for existence.
std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    if (path.back() != '/')
        path += '/';
    return path;
}

// On success returns the length without the terminator; otherwise writes nothing and returns the
// size needed with it. For "/tmp/" a size of 6 returns 5, while a size of 5 returns 6.
template <class Char>
DWORD CopyWithSizeRule(const std::basic_string<Char>& text, Char* buffer, DWORD size)
{
    if (!buffer || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

std::string FormName(const std::string& folder, const std::string& prefix, UINT unique)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    // The prefix is cut to three characters, not three bytes.
    const std::u16string widePrefix = winbase::Utf8ToUtf16(prefix).substr(0, 3);
    name += winbase::Utf16ToUtf8(widePrefix);
    char number[16];
    // Only the low 16 bits reach the name: 0x12345 gives "2345.TMP".
    std::snprintf(number, sizeof number, "%X.TMP", unique & 0xFFFF);
    return name + number;
}

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Returns the number used (0 on failure, last error set); fills name.
UINT MakeTempFileName(const std::string& folder, const std::string& prefix, UINT unique, std::string& name)
{
    // Room for the prefix, four hex digits, ".TMP" and the terminator.
    if (folder.size() > MAX_PATH - 14) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // With a number given by the caller the name is only put together: no file is created and the
    // folder is not checked.
    if (unique != 0) {
        name = FormName(folder, prefix, unique);
        return unique;
    }
    if (!IsFolder(folder.empty() ? "." : folder)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Starting from the clock makes it likely that the first try hits a free name.
    UINT number = static_cast<UINT>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) & 0xFFFF;
    for (UINT tries = 0; tries < 0xFFFF; ++tries) {
        // 0 is the failure result, so it is never used as a number. The 0xFFFF tries thus cover
        // each of the values 1 to 0xFFFF once.
        if (number == 0)
            number = 1;
        name = FormName(folder, prefix, number);
        // O_EXCL makes test and creation one step, so two processes cannot both get the same name.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // The empty file stays behind to hold the name; removing it is up to the caller.
            close(fd);
            return number;
        }
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST) {
            SetLastError(Win32ErrorFromErrno(errno));
            return 0;
        }
        number = (number + 1) & 0xFFFF;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

} // namespace

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    return CopyWithSizeRule(TempFolder(), lpBuffer, nBufferLength);
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    return CopyWithSizeRule(winbase::Utf8ToUtf16(TempFolder()), lpBuffer, nBufferLength);
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    const UINT used = MakeTempFileName(lpPathName, lpPrefixString ? lpPrefixString : "", uUnique, name);
    // The output is written only on success and is cut to MAX_PATH characters, terminator
    // included.
    if (used != 0)
        lstrcpynA(lpTempFileName, name.c_str(), MAX_PATH);
    return used;
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    const UINT used = MakeTempFileName(winbase::Utf16ToUtf8(lpPathName),
                                       lpPrefixString ? winbase::Utf16ToUtf8(lpPrefixString) : "", uUnique, name);
    if (used != 0)
        lstrcpynW(lpTempFileName, winbase::Utf8ToUtf16(name).c_str(), MAX_PATH);
    return used;
}
