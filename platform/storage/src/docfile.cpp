#include "docfile.h"

#include "cfb_format.h"
#include "cfb_reader.h"
#include "cfb_writer.h"
#include "native_path.h"
#include "share_lock.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "win/errors.h"

// System headers last: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage_detail {

namespace {

FILETIME ToFileTime(const struct timespec& t)
{
    constexpr uint64_t kEpochDifference = 11644473600ULL; // 1601 to 1970, in seconds
    const uint64_t ticks = (static_cast<uint64_t>(t.tv_sec) + kEpochDifference) * 10000000ULL +
                           static_cast<uint64_t>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A folder or device is no compound file; it is refused as on the original platform.
HRESULT CheckRegularFile(int fd)
{
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

} // namespace

DocFile::DocFile(int fd, std::u16string_view widePath, std::string nativePath, bool deleteOnRelease)
    : m_fd(fd), m_widePath(widePath), m_nativePath(std::move(nativePath)), m_deleteOnRelease(deleteOnRelease)
{
}

DocFile::~DocFile()
{
    Close();
}

void DocFile::Close()
{
    if (m_fd < 0)
        return;
    if (m_deleteOnRelease)
        unlink(m_nativePath.c_str());
    close(m_fd);
    m_fd = -1;
}

HRESULT DocFile::Open(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root)
{
    std::string native = NativePath(path);
    const bool writes = (grfMode & 3) != STGM_READ;
    const int fd = open(native.c_str(), (writes ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return StorageErrorFromErrno(errno, native, STG_E_READFAULT);
    std::shared_ptr<DocFile> opened(new DocFile(fd, path, std::move(native), false));
    HRESULT hr = CheckRegularFile(fd);
    if (SUCCEEDED(hr))
        hr = AcquireShareLocks(fd, grfMode);
    if (SUCCEEDED(hr))
        hr = opened->Load(root);
    if (FAILED(hr))
        return hr;
    file = std::move(opened);
    return S_OK;
}

HRESULT DocFile::Create(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root)
{
    std::string native = NativePath(path);
    bool isNew = true;
    int fd = open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST && (grfMode & STGM_CREATE)) {
        isNew = false;
        fd = open(native.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return StorageErrorFromErrno(errno, native, STG_E_WRITEFAULT);
    std::shared_ptr<DocFile> created(new DocFile(fd, path, native, (grfMode & STGM_DELETEONRELEASE) != 0));
    HRESULT hr = CheckRegularFile(fd);
    // The locks come before anything is truncated: a file in use elsewhere stays as it is.
    if (SUCCEEDED(hr))
        hr = AcquireShareLocks(fd, grfMode);
    ElementPtr empty = NewElement(ElementKind::Storage, kRootEntryName);
    if (SUCCEEDED(hr))
        hr = created->Save(*empty);
    if (FAILED(hr)) {
        if (isNew)
            unlink(native.c_str());
        created->m_deleteOnRelease = false;
        return hr;
    }
    file = std::move(created);
    root = std::move(empty);
    return S_OK;
}

HRESULT DocFile::ReadAll(std::vector<uint8_t>& image) const
{
    struct stat info{};
    if (fstat(m_fd, &info) != 0)
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_READFAULT);
    try {
        image.resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t got = pread(m_fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return StorageErrorFromErrno(errno, m_nativePath, STG_E_READFAULT);
        if (got == 0)
            break; // cut short while we read: the parser judges what is there
        done += static_cast<size_t>(got);
    }
    image.resize(done);
    return S_OK;
}

HRESULT DocFile::Load(ElementPtr& root)
{
    std::vector<uint8_t> image;
    HRESULT hr = ReadAll(image);
    if (FAILED(hr))
        return hr;
    ElementPtr loaded;
    hr = ParseCompoundFile(std::move(image), loaded);
    if (FAILED(hr))
        return hr;
    root = std::move(loaded);
    return S_OK;
}

HRESULT DocFile::WriteAll(const std::vector<uint8_t>& image) const
{
    struct stat info{};
    if (fstat(m_fd, &info) != 0)
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_WRITEFAULT);
    const off_t oldSize = info.st_size;
    const off_t newSize = static_cast<off_t>(image.size());
    if (newSize > oldSize) {
        const int err = posix_fallocate(m_fd, 0, newSize);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            if (ftruncate(m_fd, oldSize) != 0) {
                // The old bytes are whole; only the tail may stay longer.
            }
            return StorageErrorFromErrno(err, m_nativePath, STG_E_WRITEFAULT);
        }
    }
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t put = pwrite(m_fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return StorageErrorFromErrno(put < 0 ? errno : ENOSPC, m_nativePath, STG_E_WRITEFAULT);
        done += static_cast<size_t>(put);
    }
    if (newSize < oldSize && ftruncate(m_fd, newSize) != 0)
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_WRITEFAULT);
    if (fdatasync(m_fd) != 0)
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_WRITEFAULT);
    return S_OK;
}

HRESULT DocFile::Save(const Element& root)
{
    if (m_fd < 0)
        return STG_E_REVERTED;
    std::vector<uint8_t> image;
    const HRESULT hr = BuildCompoundFile(root, image);
    if (FAILED(hr))
        return hr;
    return WriteAll(image);
}

void DocFile::FileTimes(FILETIME& created, FILETIME& modified, FILETIME& accessed) const
{
    struct stat info{};
    if (m_fd < 0 || fstat(m_fd, &info) != 0) {
        created = modified = accessed = FILETIME{};
        return;
    }
    created = ToFileTime(info.st_ctim);
    modified = ToFileTime(info.st_mtim);
    accessed = ToFileTime(info.st_atim);
}

} // namespace storage_detail
