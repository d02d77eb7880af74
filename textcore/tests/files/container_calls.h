// One entry written or read through the container's own calls, with every
// result kept for the tests to look at.
#pragma once

#include <string>

#include "afx/file.h"
#include "textcore/zarchive.h"
#include "win/errors.h"

struct EntryRead {
    int find = 0;   // ZStreamFindEntry's result (1 when the open failed)
    int read = 0;   // the first negative ZStreamRead result, else 0
    DWORD error = 0; // the last error after the failing call
    std::string data;
};

// Reads the whole entry in calls of chunk bytes.
inline EntryRead ReadEntry(const std::string& path, const char* name, UINT chunk = 4096)
{
    EntryRead result;
    ZStream* z = ZStreamOpenRead(path.c_str());
    if (!z) {
        result.find = 1;
        return result;
    }
    SetLastError(0);
    result.find = ZStreamFindEntry(z, name);
    result.error = GetLastError();
    if (result.find == 0) {
        std::string buf(chunk, '\0');
        for (;;) {
            int n = ZStreamRead(z, buf.data(), chunk);
            if (n < 0) {
                result.read = n;
                result.error = GetLastError();
                break;
            }
            if (n == 0)
                break;
            result.data.append(buf.data(), static_cast<size_t>(n));
        }
    }
    ZStreamCloseRead(z);
    return result;
}

// The inflating ceiling lowered for one test, so that what passes it stays small.
class LoweredCeiling {
public:
    explicit LoweredCeiling(unsigned long long ceiling) : m_old(ZStreamSetPlainCeiling(ceiling)) {}
    ~LoweredCeiling() { ZStreamSetPlainCeiling(m_old); }
    LoweredCeiling(const LoweredCeiling&) = delete;
    LoweredCeiling& operator=(const LoweredCeiling&) = delete;

private:
    unsigned long long m_old;
};

// Writes one entry (opened with ZStreamOpenEntry) and closes: the first
// nonzero result, or 1 when the container does not open.
inline int WriteEntry(const std::string& path, const char* name, const std::string& plain,
                      UINT flags = CFile::modeCreate | CFile::modeWrite)
{
    ZStream* z = ZStreamOpen(path.c_str(), flags);
    if (!z)
        return 1;
    int r = ZStreamOpenEntry(z, name, 1);
    if (r == 0)
        r = ZStreamWrite(z, plain.data(), static_cast<UINT>(plain.size()));
    if (r != 0) {
        ZStreamAbort(z);
        return r;
    }
    return ZStreamClose(z);
}
