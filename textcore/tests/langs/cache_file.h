// Writes "mlang.tmp" files byte by byte in the framework's archive format,
// with a chosen day stamp, for the catalogue tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

struct CacheRecord {
    uint32_t codePage;
    uint8_t gdiCharset;
    std::string description, webCharset, headerCharset, bodyCharset;
};

inline void AppendFrameworkString(std::string& bytes, const std::string& text)
{
    // Short texts only: a one-byte length prefix.
    bytes += static_cast<char>(text.size());
    bytes += text;
}

// count: the collection count written in front (the records may be fewer).
inline std::string CacheBytes(const std::vector<CacheRecord>& records, uint16_t count)
{
    std::string bytes;
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    for (const CacheRecord& r : records) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((r.codePage >> (8 * i)) & 0xFF);
        bytes += static_cast<char>(r.gdiCharset);
        AppendFrameworkString(bytes, r.description);
        AppendFrameworkString(bytes, r.webCharset);
        AppendFrameworkString(bytes, r.headerCharset);
        AppendFrameworkString(bytes, r.bodyCharset);
    }
    return bytes;
}

inline std::string TestFolder()
{
    const char* folder = getenv("K63_TEST_DIR");
    return folder != nullptr ? folder : "/tmp";
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void SetModificationTime(const std::string& path, time_t when)
{
    struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline time_t ModificationTime(const std::string& path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status.st_mtime;
}

// Writes the cache and stamps it with the given time.
inline void WriteCacheFile(const std::string& path, const std::string& bytes, time_t stamp)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    SetModificationTime(path, stamp);
}

inline bool SameUtcDay(time_t a, time_t b)
{
    struct tm dayA = {};
    struct tm dayB = {};
    gmtime_r(&a, &dayA);
    gmtime_r(&b, &dayB);
    return dayA.tm_year == dayB.tm_year && dayA.tm_yday == dayB.tm_yday;
}
