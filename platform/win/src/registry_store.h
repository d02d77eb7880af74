// The registry file shared by every program of the user: read under a
// shared lock, changed under an exclusive one, replaced atomically.
#pragma once

#include "registry_tree.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <sys/types.h>

namespace winbase {

// $K63_REGISTRY_FILE, else $XDG_CONFIG_HOME/k63/registry.reg, else
// ~/.config/k63/registry.reg.
std::string RegistryFilePath();

class RegistryStore {
public:
    static RegistryStore& Instance();

    // Runs reader on the current tree. Returns the reader's result, or an
    // error when the file cannot be read.
    LONG Read(const std::function<LONG(const RegTree&)>& reader);

    // Runs change on the current tree; when it succeeds and reports a
    // change, the file is written before the lock is released, or at the
    // end of the batch open on this thread.
    LONG Write(const std::function<LONG(RegTree&, bool& changed)>& change);

    // Changes made on this thread from here to EndBatch are written to the
    // file once, at its end. The file stays locked from the first change to
    // the end, so that other programs see all of the changes or none of
    // them, and other threads wait. Batches nest: the outermost one writes.
    void BeginBatch();
    void EndBatch();

private:
    // What identifies one version of the file: a writer always changes the
    // generation in the lock file, and any other edit changes the file itself.
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeSeconds = 0;
        long mtimeNanoseconds = 0;
        unsigned long long generation = 0;
        bool operator==(const Stamp&) const = default;
    };

    class Lock;

    LONG WriteInBatch(const std::function<LONG(RegTree&, bool&)>& change);
    LONG Refresh(const std::string& path, const Lock& lock);
    LONG Save(const std::string& path, Lock& lock);
    static Stamp StampOf(const std::string& path, const Lock& lock);
    void KeepDamagedCopy(const std::string& path);

    // Held by a batch from its beginning to its end.
    std::recursive_mutex m_mutex;
    std::string m_path; // the file the cache belongs to
    bool m_loaded = false;
    Stamp m_stamp;
    bool m_damaged = false; // the file on disk holds parts the tree left out
    RegTree m_tree;

    int m_batchDepth = 0;
    std::unique_ptr<Lock> m_batchLock; // from the batch's first change on
    std::string m_batchPath;
    bool m_batchChanged = false;
};

} // namespace winbase
