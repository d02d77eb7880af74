/*
 * Writes the finished bytes through ReplaceFileWhole and turns its outcome into TRUE, or FALSE
 * with a message naming the path.
 */
#include "otfsave.h"

#include <sys/stat.h>
#include <unistd.h>

#include "K63Ext/exchange.h"
#include "win/replace_file.h"

namespace {

// The permissions a newly created file gets.
mode_t CreationMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

int SaveOTFBytes(const CString& path, const std::string& bytes, CString& error)
{
    switch (winfile::ReplaceFileWhole(static_cast<const char*>(path), bytes, CreationMode())) {
    case winfile::ReplaceResult::kReplaced:
        return TRUE;
    case winfile::ReplaceResult::kNotCreated:
        error.Format(IDS_OTF_OPEN_ERROR, static_cast<const char*>(path));
        return FALSE;
    case winfile::ReplaceResult::kNotWritten:
        break;
    }
    error.Format(IDS_OTF_WRITE_ERROR, static_cast<const char*>(path));
    return FALSE;
}
