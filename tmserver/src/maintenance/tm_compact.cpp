// CompactDatabase: a compacted copy of a memory file under a new name.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "object/tmbstr.h"
#include "tmserver/tmpump.h"

namespace {

// The locale memories are created with.
const char kMemoryLocale[] = ";LANGID=0x0409;CP=1252;COUNTRY=0";

} // namespace

STDMETHODIMP CTMDaoEngine::CompactDatabase(BSTR* bstrOld, BSTR* bstrNew, LONG* nRetVal)
{
    // The last error stays unless the compaction fails.
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        const CString oldName = TMAnsiFromBSTR(bstrOld);
        const CString newName = TMAnsiFromBSTR(bstrNew);
        if (oldName.IsEmpty() || newName.IsEmpty() || oldName == newName)
            return;
        *nRetVal = 0;
        CTMWaitCursor wait;
        CDaoWorkspace::CompactDatabase(oldName, newName, kMemoryLocale, 0);
        *nRetVal = 1;
    });
}
