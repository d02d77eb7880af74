#include "otfsave.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "K63Ext/exchange.h"

namespace {

// The permissions a newly created file gets.
mode_t CreationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int SaveOTFBytes(const CString& path, const std::string& bytes, CString& error)
{
    std::string temp = std::string(static_cast<const char*>(path)) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error.Format(IDS_OTF_OPEN_ERROR, static_cast<const char*>(path));
        return FALSE;
    }
    bool written = fchmod(fd, CreationMode()) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temp.c_str(), path) != 0) {
        unlink(temp.c_str());
        error.Format(IDS_OTF_WRITE_ERROR, static_cast<const char*>(path));
        return FALSE;
    }
    return TRUE;
}
