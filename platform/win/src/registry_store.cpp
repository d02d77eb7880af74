/*
 * Keeps a parsed copy of the registry file in memory and runs callers' functions on it. Read and
 * Write take the mutex, then a lock on the file, let Refresh reload the tree if the file's stamp
 * has changed, and only then call the function; Write ends in Save when a change was reported.
 * Between BeginBatch and EndBatch the first change takes the file lock and keeps it, later calls
 * work on the same tree, and the outermost EndBatch saves once.
 */
#include "registry_store.h"

#include "win/errors.h"
#include "win/replace_file.h"

#include "registry_format.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace winbase {

namespace {

std::string HomeFolder()
{
    // A variable set to an empty string counts as unset, here and in RegistryFilePath.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return "/tmp";
}

std::string FolderOf(const std::string& path)
{
    // "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives ".".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder)
{
    struct stat st{};
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(folder);
    // The recursion creates missing parents first. It stops at a folder that exists, or at "/" or
    // ".", which are their own parents.
    if (parent != folder && !MakeFolders(parent))
        return false;
    // Another process may create the folder between the stat and the mkdir, so EEXIST counts as
    // success.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool ReadWholeFile(int fd, std::string& out)
{
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

std::string RegistryFilePath()
{
    if (const char* file = std::getenv("K63_REGISTRY_FILE"); file && *file)
        return file;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/k63/registry.reg";
    return HomeFolder() + "/.config/k63/registry.reg";
}

// flock on "<file>.lock", opened afresh for every operation: a descriptor
// inherited over fork would share its lock with the parent. The lock file
// also holds the generation count that writers raise.
class RegistryStore::Lock {
public:
    Lock(const std::string& path, bool exclusive)
    {
        // Only a writer creates the folders. For a reader a missing folder just makes the open
        // below fail, and Held() is then false.
        if (exclusive && !MakeFolders(FolderOf(path)))
            return;
        m_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            if (errno != EINTR) {
                close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~Lock()
    {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool Held() const { return m_fd >= 0; }

    unsigned long long Generation() const
    {
        unsigned long long generation = 0;
        // A newly created lock file is empty, so the read comes up short and the generation counts
        // as 0.
        if (m_fd < 0 || pread(m_fd, &generation, sizeof generation, 0) != sizeof generation)
            return 0;
        return generation;
    }

    void SetGeneration(unsigned long long generation)
    {
        if (m_fd >= 0 && pwrite(m_fd, &generation, sizeof generation, 0) != sizeof generation) {
            // A lost count only costs readers a needless reload.
        }
    }

private:
    int m_fd = -1;
};

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore store;
    return store;
}

RegistryStore::Stamp RegistryStore::StampOf(const std::string& path, const Lock& lock)
{
    Stamp stamp;
    stamp.generation = lock.Generation();
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeSeconds = st.st_mtim.tv_sec;
    stamp.mtimeNanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

// Brings the cached tree up to the file's current version.
LONG RegistryStore::Refresh(const std::string& path, const Lock& lock)
{
    // The stamp is taken before the file is read: an edit that lands in between leaves the older
    // stamp in the cache, and the next Refresh reloads.
    const Stamp stamp = StampOf(path, lock);
    if (m_loaded && m_path == path && stamp == m_stamp)
        return ERROR_SUCCESS;

    // Parsed into a fresh tree, because the parser adds to what it is given. A file that does not
    // exist leaves the tree empty and is no error.
    RegTree tree;
    RegParseResult parsed;
    if (stamp.exists) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::string text;
        const bool read = fd >= 0 && ReadWholeFile(fd, text);
        if (fd >= 0)
            close(fd);
        if (!read) {
            m_loaded = false;
            return ERROR_CANTREAD;
        }
        parsed = ParseRegistryText(text, tree);
    }
    // HKEY_CLASSES_ROOT always exists.
    RegKey* key = &tree.Root(RegRoot::CurrentUser);
    for (const auto& part : ClassesRootPath())
        key = &key->ObtainSubkey(part);

    m_tree = std::move(tree);
    m_path = path;
    m_stamp = stamp;
    m_damaged = stamp.exists && parsed.Damaged();
    m_loaded = true;
    return ERROR_SUCCESS;
}

// A file that could not be read in full is kept beside the new one.
void RegistryStore::KeepDamagedCopy(const std::string& path)
{
    const std::string copy = path + ".bad";
    // link fails if the target name exists, so an earlier copy has to go first. The link keeps the
    // old content reachable after the rename gives path a new file; where linking fails, the bytes
    // are copied instead.
    unlink(copy.c_str());
    if (link(path.c_str(), copy.c_str()) == 0)
        return;
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    std::string text;
    const bool read = ReadWholeFile(in, text);
    close(in);
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        return;
    if (read)
        winfile::WriteAllBytes(out, text);
    close(out);
}

LONG RegistryStore::Save(const std::string& path, Lock& lock)
{
    const bool damaged = m_damaged;
    const auto keepDamaged = [&] {
        if (damaged)
            KeepDamagedCopy(path);
    };
    // keepDamaged runs after the new content is written but before the rename, while path still
    // names the old file.
    if (winfile::ReplaceFileWhole(path, FormatRegistryText(m_tree), 0600, keepDamaged) != winfile::ReplaceResult::kReplaced)
        return ERROR_CANTWRITE;
    // Raised under the exclusive lock, so two writers cannot start from the same count: a file
    // loaded at generation 7 is saved as 8, and a process whose cache is stamped 7 reloads. The
    // new stamp is taken afterwards, so this process does not reload its own write.
    lock.SetGeneration(m_stamp.generation + 1);
    m_stamp = StampOf(path, lock);
    m_damaged = false;
    return ERROR_SUCCESS;
}

LONG RegistryStore::Read(const std::function<LONG(const RegTree&)>& reader)
{
    // Recursive, so the thread that has a batch open can still read; other threads wait here until
    // the batch ends.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // The batch's lock keeps the tree current, and a shared lock of this
    // process's own would wait for it for ever.
    if (m_batchLock)
        return reader(m_tree);
    const std::string path = RegistryFilePath();
    // Without a lock file (a read-only folder, say) the file is still read:
    // it is only ever replaced whole, so it is never seen half written.
    Lock lock(path, false);
    const LONG status = Refresh(path, lock);
    if (status != ERROR_SUCCESS)
        return status;
    return reader(m_tree);
}

LONG RegistryStore::Write(const std::function<LONG(RegTree&, bool&)>& change)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_batchDepth > 0)
        return WriteInBatch(change);
    const std::string path = RegistryFilePath();
    // Outside a batch, the change function must not call Read or Write itself: the mutex would let
    // this thread in, but the new file lock would wait for this one for ever.
    Lock lock(path, true);
    // Unlike a reader, a writer does not go on without the lock, since two writers could then
    // overwrite each other's changes.
    if (!lock.Held())
        return ERROR_CANTWRITE;
    LONG status = Refresh(path, lock);
    if (status != ERROR_SUCCESS)
        return status;
    bool changed = false;
    status = change(m_tree, changed);
    if (status != ERROR_SUCCESS || !changed)
        return status;
    status = Save(path, lock);
    if (status != ERROR_SUCCESS)
        m_loaded = false; // the tree holds a change the file does not
    return status;
}

LONG RegistryStore::WriteInBatch(const std::function<LONG(RegTree&, bool&)>& change)
{
    // Only the first change of a batch locks and refreshes. Later ones skip both, as a reload
    // would drop the changes not yet saved.
    if (!m_batchLock) {
        const std::string path = RegistryFilePath();
        auto lock = std::make_unique<Lock>(path, true);
        if (!lock->Held())
            return ERROR_CANTWRITE;
        const LONG status = Refresh(path, *lock);
        if (status != ERROR_SUCCESS)
            return status;
        // Handed over only after a successful Refresh; on the error paths above the local lock is
        // released, and the next change tries again.
        m_batchLock = std::move(lock);
        m_batchPath = path;
    }
    bool changed = false;
    const LONG status = change(m_tree, changed);
    if (status == ERROR_SUCCESS && changed)
        m_batchChanged = true;
    return status;
}

void RegistryStore::BeginBatch()
{
    // Stays locked until the matching EndBatch, which must therefore run on the same thread.
    m_mutex.lock();
    ++m_batchDepth;
}

void RegistryStore::EndBatch()
{
    // An inner EndBatch only lowers the depth, say from 2 to 1. A batch that took no file lock has
    // nothing to save or release.
    if (--m_batchDepth == 0 && m_batchLock) {
        if (m_batchChanged && Save(m_batchPath, *m_batchLock) != ERROR_SUCCESS)
            m_loaded = false; // the tree holds changes the file does not
        m_batchLock.reset();
        m_batchChanged = false;
    }
    m_mutex.unlock();
}

} // namespace winbase
