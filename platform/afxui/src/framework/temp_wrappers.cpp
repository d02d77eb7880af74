// Temporary framework objects for drawing handles.
#include "temp_wrappers.h"

#include "afxui/afxgdi.h"

#include <map>
#include <memory>

namespace afxui {

namespace {

std::map<void*, CObject*>& Wrappers()
{
    // The map is never destroyed, so handles that go away during static destruction can still be
    // looked up.
    static auto* wrappers = new std::map<void*, CObject*>;
    return *wrappers;
}

} // namespace

CObject* TempWrapper(void* handle, const std::function<CObject*()>& make)
{
    auto& wrappers = Wrappers();
    auto found = wrappers.find(handle);
    if (found != wrappers.end())
        return found->second;
    CObject* wrapper = make();
    // Stored only after make() has returned, so make() may itself use the map. The map owns the
    // wrapper; callers must not delete it.
    wrappers[handle] = wrapper;
    return wrapper;
}

void ForgetTempWrapper(void* handle)
{
    auto& wrappers = Wrappers();
    auto found = wrappers.find(handle);
    if (found == wrappers.end())
        return;
    CObject* wrapper = found->second;
    // The entry goes first, so a reused handle value cannot find the old wrapper.
    wrappers.erase(found);
    // The wrapper must not free the handle it only borrowed.
    if (auto* dc = dynamic_cast<CDC*>(wrapper))
        dc->Detach();
    else if (auto* object = dynamic_cast<CGdiObject*>(wrapper))
        object->Detach();
    delete wrapper;
}

} // namespace afxui
