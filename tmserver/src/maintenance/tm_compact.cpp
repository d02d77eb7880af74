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
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    const CString oldName = TMAnsiFromBSTR(bstrOld);
    const CString newName = TMAnsiFromBSTR(bstrNew);
    if (oldName.IsEmpty() || newName.IsEmpty() || oldName == newName)
        return S_OK;
    *nRetVal = 0;
    CTMWaitCursor wait;
    try {
        CDaoWorkspace::CompactDatabase(oldName, newName, kMemoryLocale, 0);
        *nRetVal = 1;
    } catch (CDaoException* e) {
        wait.End();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        wait.End();
        ReportMemoryException(e);
    }
    return S_OK;
}
