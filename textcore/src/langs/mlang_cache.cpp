// The daily cache of the multi-language component's code pages, "mlang.tmp":
// a framework archive of CCodePageInfo records. The component is slow to
// enumerate, so the first process of a day (UTC) rewrites the cache and the
// others of that day read it.
#include "cpcatalogue_parts.h"

#include "afx/exceptions.h"
#include "afx/file.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const UINT kCacheBufferSize = 4096;

BOOL SameUtcDay(time_t a, time_t b)
{
    struct tm dayA;
    struct tm dayB;
    gmtime_r(&a, &dayA);
    gmtime_r(&b, &dayB);
    return dayA.tm_mday == dayB.tm_mday && dayA.tm_mon == dayB.tm_mon && dayA.tm_year == dayB.tm_year;
}

// The file's modification time is the cache's day stamp (there is no
// creation time to set); a rewritten cache counts as today's.
void StampToday(const CString& cachePath)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = 0;
    times[1].tv_nsec = UTIME_NOW;
    utimensat(AT_FDCWD, cachePath, times, 0);
}

} // namespace

BOOL IsMLangCacheFresh(const CString& cachePath)
{
    struct stat status;
    if (stat(cachePath, &status) != 0 || access(cachePath, R_OK) != 0)
        return FALSE;
    return SameUtcDay(status.st_mtime, time(NULL));
}

void LoadMLangCache(const CString& cachePath, CCodePageInfoList& records)
{
    CFile file(cachePath, CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load, kCacheBufferSize);
    DWORD count = ar.ReadCount();
    ar.CheckBytesLeft(count); // a byte a record at least
    for (DWORD i = 0; i < count; ++i) {
        CCodePageInfo info;
        info.Serialize(ar);
        records.AddTail(info);
    }
}

void StoreMLangCache(const CString& cachePath, CCodePageInfoList& records)
{
    CFile file(cachePath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    // Closed explicitly: a failed store must not flush again on unwinding.
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kCacheBufferSize);
    ar.WriteCount(records.GetCount());
    POSITION pos = records.GetHeadPosition();
    while (pos != NULL)
        records.GetNext(pos).Serialize(ar);
    ar.Close();
    file.Close();
    StampToday(cachePath);
}

void ReadMLangCodePages(const CString& cachePath, CCodePageInfoList& records)
{
    BOOL fresh = IsMLangCacheFresh(cachePath);
    if (!fresh)
        EnumMLangCodePages(records);
    try {
        if (fresh)
            LoadMLangCache(cachePath, records);
        else
            StoreMLangCache(cachePath, records);
    } catch (CFileException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
}
