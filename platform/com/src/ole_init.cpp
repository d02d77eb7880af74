// OLE's initialisation sits on COM's, always apartment-threaded.
#include "com/objbase.h"

namespace {

thread_local ULONG t_oleCount = 0;

} // namespace

HRESULT OleInitialize(LPVOID pvReserved)
{
    const HRESULT hr = CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
    if (FAILED(hr))
        return hr;
    ++t_oleCount;
    return hr;
}

void OleUninitialize()
{
    // A call without a successful OleInitialize before it on this thread is ignored, so it cannot
    // undo a COM initialisation made directly.
    if (t_oleCount == 0)
        return;
    --t_oleCount;
    CoUninitialize();
}
