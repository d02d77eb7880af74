/*
 * Turns an HKEY into the root, path and access rights it stands for. Predefined roots are
 * recognised by value and never enter the table; other handles live in one process-wide table
 * guarded by its own mutex. OpenKeyHandle adds an entry, ResolveKeyHandle copies it out and
 * CloseKeyHandle drops it, so such a handle resolves only between opening and closing.
 */
#include "registry_handles.h"

#include "win/registry.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace winbase {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HKEY, std::unique_ptr<KeyHandle>> open;
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

bool Predefined(HKEY hKey, KeyHandle& out)
{
    out = KeyHandle{};
    out.access = KEY_ALL_ACCESS;
    out.predefined = true;
    if (hKey == HKEY_CURRENT_USER) {
        out.root = RegRoot::CurrentUser;
    } else if (hKey == HKEY_CLASSES_ROOT) {
        out.root = RegRoot::CurrentUser;
        out.path = ClassesRootPath();
    } else if (hKey == HKEY_LOCAL_MACHINE) {
        out.root = RegRoot::LocalMachine;
    } else if (hKey == HKEY_USERS) {
        out.root = RegRoot::Users;
    } else {
        return false;
    }
    return true;
}

} // namespace

LONG ResolveKeyHandle(HKEY hKey, KeyHandle& out)
{
    if (Predefined(hKey, out))
        return ERROR_SUCCESS;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    auto it = table.open.find(hKey);
    if (it == table.open.end())
        return ERROR_INVALID_HANDLE;
    // A copy, so the caller can go on using it once the mutex is released, even if another thread
    // closes the handle.
    out = *it->second;
    return ERROR_SUCCESS;
}

HKEY OpenKeyHandle(KeyHandle key)
{
    auto owned = std::make_unique<KeyHandle>(std::move(key));
    // The address of the heap object serves as the handle, so it is unique among open ones; moving
    // the pointer into the table leaves the object where it is.
    HKEY handle = reinterpret_cast<HKEY>(owned.get());
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.open.emplace(handle, std::move(owned));
    return handle;
}

LONG CloseKeyHandle(HKEY hKey)
{
    KeyHandle predefined;
    if (Predefined(hKey, predefined))
        return ERROR_SUCCESS;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    return table.open.erase(hKey) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

REGSAM NormaliseKeyAccess(REGSAM samDesired)
{
    REGSAM access = samDesired & ~static_cast<REGSAM>(KEY_WOW64_RES);
    if (access & (GENERIC_ALL | MAXIMUM_ALLOWED))
        access |= KEY_ALL_ACCESS;
    // The generic bit stays set beside the rights it adds: GENERIC_READ comes back as GENERIC_READ
    // | KEY_READ.
    if (access & GENERIC_READ)
        access |= KEY_READ;
    if (access & GENERIC_WRITE)
        access |= KEY_WRITE;
    if (access & GENERIC_EXECUTE)
        access |= KEY_EXECUTE;
    return access;
}

} // namespace winbase
