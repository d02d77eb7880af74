/*
 * Puts the file behaviour the classes expect on top of POSIX calls and C streams. Names are
 * converted to ANSI bytes before they reach the system, and a failing errno comes back as a
 * run-time error number. CZefInputFile reads bytes and counts positions from 1. CZefOutputFile
 * gathers text in m_pending, converts it in FlushPending and keeps its first error in m_error, so
 * a caller has to look at the result of Close to know that everything was written.
 */
#include "zef_files.h"

#include <cerrno>
#include <fcntl.h>
#include <fnmatch.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zef_errors.h"

namespace {

std::string Path(const ZString& name)
{
    return ToAnsi(name);
}

std::string LastPart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool ListingFinds(const ZString& name)
{
    if (name.empty())
        return false;
    const std::string path = Path(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const std::string base = LastPart(path);
    return !base.empty() && base[0] != '.';
}

bool SearchFinds(const ZString& name)
{
    if (name.empty())
        return false;
    const std::string path = Path(name);
    // Names without * or ? skip glob, so a bracket in such a name is not taken for a pattern.
    if (path.find_first_of("*?") == std::string::npos) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    glob_t found;
    // GLOB_NOESCAPE leaves a backslash in the name an ordinary character.
    const int rc = glob(path.c_str(), GLOB_NOSORT | GLOB_NOESCAPE, nullptr, &found);
    const bool any = rc == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

// Looks at the owner's write bit, not at whether this process may write. A file that cannot be
// examined counts as not read-only.
bool IsReadOnly(const ZString& name)
{
    struct stat st;
    return stat(Path(name).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

int ClearReadOnly(const ZString& name)
{
    const std::string path = Path(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return ZefErrorFromErrno(errno);
    // The mask keeps the permission bits and drops the file type: mode 0444 becomes 0644.
    if (chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return ZefErrorFromErrno(errno);
    return 0;
}

int CopyFileTo(const ZString& from, const ZString& to)
{
    // The source is opened before the target is truncated, so a missing source leaves the target
    // as it was.
    CZefInputFile in;
    if (int err = in.Open(from))
        return err;
    const std::string target = Path(to);
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out)
        return ZefErrorFromErrno(errno);
    std::string chunk;
    int err = 0;
    while (err == 0) {
        err = in.Read(64 * 1024, chunk);
        if (err || chunk.empty())
            break;
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
            err = ZefErrorFromErrno(errno);
    }
    // fclose writes out what is still buffered, so a full disk may show here first. An earlier
    // error is kept.
    if (std::fclose(out) != 0 && err == 0)
        err = ZefErrorFromErrno(errno);
    return err;
}

int KillFile(const ZString& name)
{
    const std::string path = Path(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return kZefFileNotFound;
    // A read-only file cannot be killed, as on the system the classes expect.
    if ((st.st_mode & S_IWUSR) == 0)
        return kZefPermissionDenied;
    // unlink goes by the folder's permissions, not the file's own, which is why the write bit is
    // tested separately above.
    if (unlink(path.c_str()) != 0)
        return ZefErrorFromErrno(errno);
    return 0;
}

std::string FollowLinks(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        // lstat also fails when the last link names a file that does not exist yet; that path is
        // then the answer.
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // A link's size is the length of its target; where it is reported as 0, 4096 is assumed.
        // The extra byte reveals a cut target: a result that fills the buffer is not used.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return current;
        target.resize(static_cast<size_t>(length));
        // A relative target counts from the folder of the link: /a/b pointing to c gives /a/c.
        if (target.empty() || target[0] != '/') {
            const size_t slash = current.find_last_of('/');
            target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
        }
        current = target;
    }
    return current;
}

bool IsSameFile(const ZString& a, const ZString& b)
{
    // Equal names match even when no such file exists.
    if (a == b)
        return true;
    struct stat first;
    struct stat second;
    // Device and inode together identify a file, so hard and symbolic links to it match as well.
    return stat(Path(a).c_str(), &first) == 0 && stat(Path(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int CZefInputFile::Open(const ZString& name)
{
    Close();
    const std::string path = Path(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return ZefErrorFromErrno(errno);
    // fopen can open a folder for reading and fail at the first read, so folders are refused here.
    if (S_ISDIR(st.st_mode))
        return kZefPathAccess;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return ZefErrorFromErrno(errno);
    m_file.reset(f);
    // The length is that at opening; later growth of the file does not change it.
    m_length = static_cast<long long>(st.st_size);
    return 0;
}

void CZefInputFile::Close()
{
    m_file.reset();
}

int CZefInputFile::Read(size_t count, std::string& bytes)
{
    bytes.clear();
    if (!m_file)
        return kZefBadFileNumber;
    bytes.resize(count);
    const size_t got = std::fread(bytes.data(), 1, count, m_file.get());
    bytes.resize(got);
    // A short read without a stream error is the end of the file: the result is 0 with fewer bytes
    // or none, and CopyFileTo stops on the empty piece.
    if (got < count && std::ferror(m_file.get()))
        return kZefPathAccess;
    return 0;
}

long long CZefInputFile::Position() const
{
    return m_file ? static_cast<long long>(std::ftell(m_file.get())) + 1 : 0;
}

int CZefInputFile::Seek(long long position)
{
    if (!m_file)
        return kZefBadFileNumber;
    if (position < 1)
        return kZefInvalidCall;
    // Position 1 is offset 0. A position beyond the end is accepted, and the next Read then yields
    // no bytes.
    if (std::fseek(m_file.get(), static_cast<long>(position - 1), SEEK_SET) != 0)
        return kZefInvalidCall;
    return 0;
}

int CZefOutputFile::Open(const ZString& name)
{
    Close();
    // Reset after Close, which may itself have recorded an error for the previous file.
    m_error = 0;
    FILE* f = std::fopen(Path(name).c_str(), "wb");
    if (!f)
        return ZefErrorFromErrno(errno);
    m_file.reset(f);
    return 0;
}

// After a first failure pending text is dropped unwritten and the same error is returned until the
// next Open.
int CZefOutputFile::FlushPending()
{
    if (m_error == 0 && !m_pending.empty()) {
        const std::string bytes = ToAnsi(m_pending);
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file.get()) != bytes.size())
            m_error = ZefErrorFromErrno(errno);
    }
    m_pending.clear();
    return m_error;
}

int CZefOutputFile::Write(const ZString& text)
{
    if (!m_file)
        return kZefBadFileNumber;
    m_pending += text;
    // Whole pieces only: a surrogate pair is never split between two.
    if (m_pending.size() >= 64 * 1024 && !(m_pending.back() >= 0xD800 && m_pending.back() < 0xDC00))
        return FlushPending();
    return m_error;
}

int CZefOutputFile::WriteBytes(const std::string& bytes)
{
    if (!m_file)
        return kZefBadFileNumber;
    // Pending text goes out first, so the bytes land after everything written before them.
    if (FlushPending() == 0 && std::fwrite(bytes.data(), 1, bytes.size(), m_file.get()) != bytes.size())
        m_error = ZefErrorFromErrno(errno);
    return m_error;
}

int CZefOutputFile::Close()
{
    if (!m_file)
        return 0;
    FlushPending();
    // Released from the pointer because its deleter would discard the result of fclose. A second
    // Close finds no file and returns 0.
    FILE* f = m_file.release();
    if (std::fflush(f) != 0 && m_error == 0)
        m_error = ZefErrorFromErrno(errno);
    if (std::fclose(f) != 0 && m_error == 0)
        m_error = ZefErrorFromErrno(errno);
    return m_error;
}
