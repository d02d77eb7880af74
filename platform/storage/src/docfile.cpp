/*
 * Opens, creates, loads and saves a compound file through one descriptor. Open and Create check
 * the file and take the share locks before they read it into a tree or write an empty one. Save
 * builds the whole image in memory and hands it to WriteBeside, which falls back to WriteAll where
 * the folder takes no new file. The methods share m_fd: a save beside the old file swaps it for
 * the new file's descriptor, and Close sets it to -1, after which Save answers STG_E_REVERTED.
 */
#include "docfile.h"

#include "cfb_format.h"
#include "cfb_reader.h"
#include "cfb_writer.h"
#include "leftovers.h"
#include "native_path.h"
#include "share_lock.h"
#include "storage/stgerr.h"
#include "storage/stgflags.h"
#include "win/errors.h"

// System headers last: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage_detail {

namespace {

FILETIME ToFileTime(const struct timespec& t)
{
    constexpr uint64_t kEpochDifference = 11644473600ULL; // 1601 to 1970, in seconds
    // FILETIME counts 100 ns ticks from 1601, so seconds are shifted and scaled by 10,000,000, and
    // nanoseconds are divided by 100. The Unix epoch itself gives 116444736000000000, and 150 ns
    // more adds a single tick.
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

DocFile::DocFile(int fd, DWORD grfMode, std::u16string_view widePath, std::string nativePath, bool deleteOnRelease)
    : m_fd(fd), m_grfMode(grfMode), m_widePath(widePath), m_nativePath(std::move(nativePath)), m_deleteOnRelease(deleteOnRelease)
{
}

DocFile::~DocFile()
{
    Close();
}

void DocFile::Close()
{
    // The destructor calls this too, so a second call must do nothing.
    if (m_fd < 0)
        return;
    // The name goes while the descriptor, and with it the locks, is still held.
    if (m_deleteOnRelease)
        unlink(m_nativePath.c_str());
    close(m_fd);
    m_fd = -1;
}

HRESULT DocFile::Open(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root)
{
    std::string native = NativePath(path);
    const bool writes = (grfMode & 3) != STGM_READ;
    // Even a write-only mode opens for reading as well, because Load has to read the old content.
    const int fd = open(native.c_str(), (writes ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return StorageErrorFromErrno(errno, native, STG_E_READFAULT);
    // From here the DocFile owns fd, and a failing return below closes it through the destructor.
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<DocFile> opened(new DocFile(fd, grfMode, path, std::move(native), false));
    HRESULT hr = CheckRegularFile(fd);
    if (SUCCEEDED(hr))
        hr = AcquireShareLocks(fd, grfMode);
    if (SUCCEEDED(hr))
        hr = opened->Load(root);
    if (FAILED(hr))
        return hr;
    opened->RemoveLeftoversOfKilledSaves();
    file = std::move(opened);
    return S_OK;
}

HRESULT DocFile::Create(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root)
{
    std::string native = NativePath(path);
    bool isNew = true;
    // O_EXCL makes this succeed only for a file that did not exist, so isNew tells whether a later
    // failure may delete it.
    int fd = open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST && (grfMode & STGM_CREATE)) {
        isNew = false;
        fd = open(native.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return StorageErrorFromErrno(errno, native, STG_E_WRITEFAULT);
    std::shared_ptr<DocFile> created(new DocFile(fd, grfMode, path, native, (grfMode & STGM_DELETEONRELEASE) != 0));
    HRESULT hr = CheckRegularFile(fd);
    // The locks come before anything is truncated: a file in use elsewhere stays as it is.
    if (SUCCEEDED(hr))
        hr = AcquireShareLocks(fd, grfMode);
    ElementPtr empty = NewElement(ElementKind::Storage, kRootEntryName);
    // Save may close fd and put another descriptor into m_fd, so fd must not be used after this
    // call.
    if (SUCCEEDED(hr))
        hr = created->Save(*empty);
    if (FAILED(hr)) {
        if (isNew)
            unlink(native.c_str());
        // Keeps the destructor from deleting a file that was there before. A new one has already
        // lost its name above.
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
    // pread may return less than asked for, so done moves on by what came: 5000 bytes may arrive
    // as 4096 and then 904. An empty file skips the loop and gives an empty image.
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
    // root is set only after a successful parse, so the caller keeps its old tree on failure.
    root = std::move(loaded);
    return S_OK;
}

namespace {

// Writes the whole image at the start of fd.
int WriteImage(int fd, const std::vector<uint8_t>& image)
{
    size_t done = 0;
    while (done < image.size()) {
        const ssize_t put = pwrite(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that puts nothing counts as a full disk; otherwise the loop could spin for ever.
        // The result is 0 or an errno value.
        if (put <= 0)
            return put < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// The file a path names, through a symbolic link: the link stays a link.
std::string FileBehind(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info{};
    // A rename onto the link's own name would replace the link, hence the resolved path. A link
    // that cannot be resolved is returned as given.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

} // namespace

HRESULT DocFile::WriteBeside(const std::vector<uint8_t>& image)
{
    const std::string target = FileBehind(m_nativePath);
    const size_t slash = target.find_last_of('/');
    // The folder is needed for the sync after the rename: "a.doc" gives ".", "/a.doc" gives "/"
    // and "/x/a.doc" gives "/x".
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    RemoveLeftoversOfKilledSaves();
    std::string temp = NewFileTemplate(target);
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        // A folder we may not write in: the old way, in place.
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return WriteAll(image);
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_WRITEFAULT);
    }
    // Drops the new file and leaves m_fd alone, so after a failure the object still holds the old
    // file and its locks. err is taken by value before close and unlink can change errno.
    auto fail = [&](int err) {
        close(fd);
        unlink(temp.c_str());
        return StorageErrorFromErrno(err, m_nativePath, STG_E_WRITEFAULT);
    };
    // The new file keeps the old one's permissions, and is locked as the
    // old one is before its name is taken, so that no open slips in between.
    struct stat info{};
    // mkostemp creates the file with mode 0600, which would otherwise shut out users the old file
    // let in.
    if (fstat(m_fd, &info) == 0 && fchmod(fd, info.st_mode & 07777) != 0)
        return fail(errno);
    if (FAILED(AcquireShareLocks(fd, m_grfMode)))
        return fail(EAGAIN);
    if (const int err = WriteImage(fd, image))
        return fail(err);
    // The content must reach the disk before the rename, or a crash could leave the name on a file
    // with missing data.
    if (fdatasync(fd) != 0)
        return fail(errno);
    if (rename(temp.c_str(), target.c_str()) != 0)
        return fail(errno);
    // The rename itself lasts once the folder is on the disk.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    // Only now is the old descriptor given up; later loads and saves work on the new file.
    close(m_fd);
    m_fd = fd;
    return S_OK;
}

void DocFile::RemoveLeftoversOfKilledSaves() const
{
    if (KeepsWritersOut(m_grfMode))
        RemoveLeftovers(FileBehind(m_nativePath));
}

HRESULT DocFile::WriteAll(const std::vector<uint8_t>& image) const
{
    struct stat info{};
    if (fstat(m_fd, &info) != 0)
        return StorageErrorFromErrno(errno, m_nativePath, STG_E_WRITEFAULT);
    const off_t oldSize = info.st_size;
    const off_t newSize = static_cast<off_t>(image.size());
    if (newSize > oldSize) {
        // Reserves the space before an old byte is overwritten, so a full disk is found while the
        // old content is still whole. EOPNOTSUPP and EINVAL are let through for file systems that
        // cannot reserve, and the write is tried anyway.
        const int err = posix_fallocate(m_fd, 0, newSize);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            if (ftruncate(m_fd, oldSize) != 0) {
                // The old bytes are whole; only the tail may stay longer.
            }
            return StorageErrorFromErrno(err, m_nativePath, STG_E_WRITEFAULT);
        }
    }
    if (const int err = WriteImage(m_fd, image))
        return StorageErrorFromErrno(err, m_nativePath, STG_E_WRITEFAULT);
    // A smaller image is cut to size only after it is written: 4608 bytes over 10240 leave an old
    // tail of 5632 to remove.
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
    // The image is complete before the disk is touched, so a tree that cannot be built leaves the
    // file as it was.
    const HRESULT hr = BuildCompoundFile(root, image);
    if (FAILED(hr))
        return hr;
    return WriteBeside(image);
}

void DocFile::FileTimes(FILETIME& created, FILETIME& modified, FILETIME& accessed) const
{
    struct stat info{};
    // A closed file, or a failing fstat, gives three zero times instead of an error.
    if (m_fd < 0 || fstat(m_fd, &info) != 0) {
        created = modified = accessed = FILETIME{};
        return;
    }
    created = ToFileTime(info.st_ctim);
    modified = ToFileTime(info.st_mtim);
    accessed = ToFileTime(info.st_atim);
}

} // namespace storage_detail
