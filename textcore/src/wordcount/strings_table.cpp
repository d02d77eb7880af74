// The K63Ext string table of the checks and counts. The texts are registered
// on first use, so they are there in every binary the core is built into,
// whether or not the linker keeps this file for its own sake.
#include "textcore/wordcount_strings.h"

#include "afx/resources.h"

#include <iterator>
#include <mutex>

namespace {

const ResourceString kWordCountStrings[] = {
    {IDS_FILE_CONSISTENCY_ERROR,
     "File Consistency Error: segment=%d format=\"%s\"\nPlease contact Support\n\n"
     "Do you wish to continue checking for errors?"},
};

} // namespace

void RegisterWordCountStrings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AfxRegisterStringTable(AfxThisModule(), kWordCountStrings, std::size(kWordCountStrings));
    });
}
