// A thin file layer over SQLite's default one that counts writes and fails
// them on request, as SQLite's own tests do, to show that every unit of
// work survives a failing disk whole or not at all.
#include "fault_vfs.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <sqlite3.h>

#include "dao/engine.h"

namespace dao_detail {

namespace {

std::atomic<int> g_writeCount{0};
std::atomic<int> g_failFrom{0};
// Only the write numbered g_failFrom fails (a passing fault).
std::atomic<bool> g_failOnce{false};

struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // the default layer's file, allocated right after this
};

sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_faultVfs;
sqlite3_io_methods g_faultMethods;
char g_faultVfsName[40];

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<FaultFile*>(file)->real;
}

bool Failing()
{
    const int from = g_failFrom.load();
    return from > 0 && !g_failOnce.load() && g_writeCount.load() >= from;
}

int FaultClose(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xClose(real);
}

int FaultRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int FaultWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    const int count = ++g_writeCount;
    const int from = g_failFrom.load();
    if (from > 0 && (g_failOnce.load() ? count == from : count >= from))
        return SQLITE_IOERR_WRITE;
    sqlite3_file* real = Real(file);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int FaultTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    if (Failing())
        return SQLITE_IOERR_TRUNCATE;
    sqlite3_file* real = Real(file);
    return real->pMethods->xTruncate(real, size);
}

int FaultSync(sqlite3_file* file, int flags)
{
    if (Failing())
        return SQLITE_IOERR_FSYNC;
    sqlite3_file* real = Real(file);
    return real->pMethods->xSync(real, flags);
}

int FaultFileSize(sqlite3_file* file, sqlite3_int64* pSize)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xFileSize(real, pSize);
}

int FaultLock(sqlite3_file* file, int level)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xLock(real, level);
}

int FaultUnlock(sqlite3_file* file, int level)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xUnlock(real, level);
}

int FaultCheckReservedLock(sqlite3_file* file, int* pResOut)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xCheckReservedLock(real, pResOut);
}

int FaultFileControl(sqlite3_file* file, int op, void* pArg)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xFileControl(real, op, pArg);
}

int FaultSectorSize(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xSectorSize(real);
}

int FaultDeviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

int FaultShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** pp)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMMAP;
    return real->pMethods->xShmMap(real, page, pageSize, extend, pp);
}

int FaultShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion < 2)
        return SQLITE_IOERR_SHMLOCK;
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void FaultShmBarrier(sqlite3_file* file)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion >= 2)
        real->pMethods->xShmBarrier(real);
}

int FaultShmUnmap(sqlite3_file* file, int deleteFlag)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion < 2)
        return SQLITE_OK;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int FaultFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pp)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion < 3) {
        *pp = nullptr;
        return SQLITE_OK;
    }
    return real->pMethods->xFetch(real, offset, amount, pp);
}

int FaultUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* p)
{
    sqlite3_file* real = Real(file);
    if (real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return real->pMethods->xUnfetch(real, offset, p);
}

int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* pOutFlags)
{
    FaultFile* faultFile = reinterpret_cast<FaultFile*>(file);
    faultFile->base.pMethods = nullptr;
    faultFile->real = reinterpret_cast<sqlite3_file*>(faultFile + 1);
    const int rc = g_realVfs->xOpen(g_realVfs, name, faultFile->real, flags, pOutFlags);
    if (faultFile->real->pMethods != nullptr)
        faultFile->base.pMethods = &g_faultMethods;
    return rc;
}

void Register()
{
    g_realVfs = sqlite3_vfs_find(nullptr);
    g_faultVfs = *g_realVfs;
    g_faultVfs.pNext = nullptr;
    // A name of this module's own: SQLite finds a file system by name, and
    // would give every module the one registered last.
    std::snprintf(g_faultVfsName, sizeof g_faultVfsName, "k63-dao-%p", static_cast<void*>(&g_faultVfs));
    g_faultVfs.zName = g_faultVfsName;
    g_faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_realVfs->szOsFile;
    g_faultVfs.xOpen = FaultOpen;

    g_faultMethods = sqlite3_io_methods{};
    g_faultMethods.iVersion = 3;
    g_faultMethods.xClose = FaultClose;
    g_faultMethods.xRead = FaultRead;
    g_faultMethods.xWrite = FaultWrite;
    g_faultMethods.xTruncate = FaultTruncate;
    g_faultMethods.xSync = FaultSync;
    g_faultMethods.xFileSize = FaultFileSize;
    g_faultMethods.xLock = FaultLock;
    g_faultMethods.xUnlock = FaultUnlock;
    g_faultMethods.xCheckReservedLock = FaultCheckReservedLock;
    g_faultMethods.xFileControl = FaultFileControl;
    g_faultMethods.xSectorSize = FaultSectorSize;
    g_faultMethods.xDeviceCharacteristics = FaultDeviceCharacteristics;
    g_faultMethods.xShmMap = FaultShmMap;
    g_faultMethods.xShmLock = FaultShmLock;
    g_faultMethods.xShmBarrier = FaultShmBarrier;
    g_faultMethods.xShmUnmap = FaultShmUnmap;
    g_faultMethods.xFetch = FaultFetch;
    g_faultMethods.xUnfetch = FaultUnfetch;
    sqlite3_vfs_register(&g_faultVfs, 0);
}

// Each module that carries this layer registers its own file system with
// the one shared SQLite library, and opens its connections on it alone: a
// connection keeps its file system to the end, so one opened on another
// module's would walk into that module's code after it was unloaded. A
// module that is unloaded takes its file system out again.
struct Unregister {
    ~Unregister()
    {
        if (g_faultVfs.zName != nullptr)
            sqlite3_vfs_unregister(&g_faultVfs);
    }
} g_unregister;

} // namespace

const char* FaultVfsName()
{
    static std::once_flag once;
    std::call_once(once, Register);
    return g_faultVfs.zName;
}

} // namespace dao_detail

void DaoSetWriteFault(int nthWrite)
{
    dao_detail::g_writeCount = 0;
    dao_detail::g_failOnce = false;
    dao_detail::g_failFrom = nthWrite > 0 ? nthWrite : 0;
}

void DaoSetWriteFaultOnce(int nthWrite)
{
    dao_detail::g_writeCount = 0;
    dao_detail::g_failOnce = true;
    dao_detail::g_failFrom = nthWrite > 0 ? nthWrite : 0;
}

int DaoGetWriteCount()
{
    return dao_detail::g_writeCount.load();
}
