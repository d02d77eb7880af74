// StgIsStorageFile, StgOpenStorage and StgCreateDocfile.
#include "cfb_format.h"
#include "docfile.h"
#include "mode_flags.h"
#include "native_path.h"
#include "storage/stgapi.h"
#include "storage_object.h"

// System headers last: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace storage_detail;

namespace {

bool IsEmptyName(const WCHAR* name)
{
    return !name || !*name;
}

} // namespace

// S_OK when the file starts with the compound-file signature, S_FALSE when it can be read but does
// not; errors are left for files that cannot be opened or read.
HRESULT StgIsStorageFile(const WCHAR* pwcsName)
{
    if (IsEmptyName(pwcsName))
        return STG_E_INVALIDNAME;
    const std::string path = NativePath(pwcsName);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return StorageErrorFromErrno(errno, path, STG_E_READFAULT);
    uint8_t header[kHeaderSize];
    size_t got = 0;
    int err = 0;
    while (got < sizeof header) {
        // pread may return less than asked, so the loop goes on from got. Zero means the end of
        // the file: a file shorter than a header leaves with err 0 and becomes S_FALSE.
        const ssize_t n = pread(fd, header + got, sizeof header - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    // The read error was saved in err beforehand, as close may change errno.
    close(fd);
    if (err)
        return StorageErrorFromErrno(err, path, STG_E_READFAULT);
    return got == sizeof header && std::memcmp(header, kSignature, sizeof kSignature) == 0 ? S_OK : S_FALSE;
}

HRESULT StgOpenStorage(const WCHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                       IStorage** ppstgOpen)
{
    if (!ppstgOpen)
        return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (reserved || snbExclude)
        return STG_E_INVALIDPARAMETER;
    HRESULT hr = CheckMode(grfMode, ModeUse::OpenRoot);
    if (FAILED(hr))
        return hr;
    std::u16string path;
    if (pstgPriority) {
        const std::shared_ptr<DocFile> previous = FileOfRootStorage(pstgPriority);
        if (!previous)
            return STG_E_INVALIDPARAMETER;
        // Copied, because the path is still needed when previous goes out of scope, before the
        // file is opened again.
        path = previous->Path();
        // The caller's reference is used up here, even if the opening below fails. pwcsName is not
        // looked at on this path.
        pstgPriority->Release(); // the earlier opening gives way to this one
    } else if (IsEmptyName(pwcsName)) {
        return STG_E_INVALIDNAME;
    } else {
        path = pwcsName;
    }
    std::shared_ptr<DocFile> file;
    ElementPtr root;
    hr = DocFile::Open(path, grfMode, file, root);
    // Two steps: DocFile opens the file and yields its tree, then a root storage object takes over
    // both. The out pointer stays null unless both succeed.
    if (SUCCEEDED(hr))
        hr = OpenRootStorage(std::move(file), std::move(root), grfMode, ppstgOpen);
    return hr;
}

HRESULT StgCreateDocfile(const WCHAR* pwcsName, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen)
{
    if (!ppstgOpen)
        return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    // The mode is judged before the name and before the file system is touched, so a bad mode
    // cannot create or replace a file.
    HRESULT hr = CheckMode(grfMode, ModeUse::CreateRoot);
    if (FAILED(hr))
        return hr;
    if (IsEmptyName(pwcsName))
        return STG_E_INVALIDNAME; // temporary compound files are not offered
    std::shared_ptr<DocFile> file;
    ElementPtr root;
    hr = DocFile::Create(pwcsName, grfMode, file, root);
    if (SUCCEEDED(hr))
        hr = OpenRootStorage(std::move(file), std::move(root), grfMode, ppstgOpen);
    return hr;
}
