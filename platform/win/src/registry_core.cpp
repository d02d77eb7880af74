/*
 * Carries out the registry calls on the one tree that RegistryStore guards. A call first turns its
 * HKEY into a KeyHandle, which holds a root and a path rather than a pointer, and then looks that
 * path up again inside a Read or Write callback, so a key deleted in the meantime gives
 * ERROR_KEY_DELETED. Write callbacks set changed when they have altered the tree, whatever status
 * they return otherwise. String data is kept as UTF-16 bytes and converted for ANSI callers on the
 * way in and out. The default-value calls are put together from the open, create, query and set
 * calls.
 */
#include "registry_core.h"

#include "win/registry.h"

#include "registry_handles.h"
#include "registry_store.h"
#include "text_utf.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace winbase {

namespace {

// Counts UTF-16 units in one part of a path, not in the whole path: a part of 255 passes, one of
// 256 gives ERROR_INVALID_PARAMETER.
constexpr size_t kMaxKeyNameLength = 255;

// These types are converted for ANSI callers; data of other types passes through as raw bytes in
// both forms.
bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// A line break would end the name's line in the registry file.
bool HasLineBreak(std::u16string_view name)
{
    return name.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// "a\b\c" into its parts. A trailing backslash is allowed; a leading one or
// an empty part is not.
LONG SplitKeyPath(const OptionalName& subKey, std::vector<std::u16string>& parts)
{
    parts.clear();
    // No path is a success with no parts, which leaves callers working on the parent key itself.
    if (!subKey || subKey->empty())
        return ERROR_SUCCESS;
    std::u16string_view path = *subKey;
    if (path.front() == u'\\')
        return ERROR_BAD_PATHNAME;
    // Drops a single backslash. "a\b\" gives a and b, while "a\b\\" still has an empty last part
    // and fails in the loop.
    if (path.back() == u'\\')
        path.remove_suffix(1);
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find(u'\\', start);
        // When a backslash is the last character left, start equals the path's size; substr
        // accepts that and gives the empty part that is refused next.
        const std::u16string_view part = path.substr(start, slash == path.npos ? path.npos : slash - start);
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > kMaxKeyNameLength || HasLineBreak(part))
            return ERROR_INVALID_PARAMETER;
        parts.emplace_back(part);
        if (slash == path.npos)
            return ERROR_SUCCESS;
        start = slash + 1;
    }
}

// An odd last byte is dropped, so 5 bytes give 2 units. The bytes are copied rather than read in
// place because a byte buffer may not be accessed as char16_t.
std::u16string Units(const std::vector<BYTE>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    if (!units.empty())
        std::memcpy(units.data(), data.data(), units.size() * sizeof(char16_t));
    return units;
}

// Null data is fine when size is 0 and gives an empty vector; RegSetValueCore turns away null with
// any other size.
std::vector<BYTE> Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
}

// The result can differ in size from the stored data: three ASCII units take 6 bytes in the store
// and 3 in ANSI form. Sizes reported to a caller must therefore come from this result, not from
// value.data.
std::vector<BYTE> DataForCaller(const RegValue& value, TextForm form)
{
    if (form == TextForm::Ansi && IsStringType(value.type)) {
        const std::string text = WideToAnsi(Units(value.data));
        return Bytes(text.data(), text.size());
    }
    return value.data;
}

// The reverse of DataForCaller. The text's length comes from size and not from a terminator, so
// zeros inside a REG_MULTI_SZ reach the conversion.
std::vector<BYTE> DataFromCaller(DWORD type, const BYTE* data, DWORD size, TextForm form)
{
    if (form == TextForm::Ansi && IsStringType(type)) {
        const std::u16string units = AnsiToWide(std::string_view(reinterpret_cast<const char*>(data), size));
        return Bytes(units.data(), units.size() * sizeof(char16_t));
    }
    return Bytes(data, size);
}

// For ANSI this counts bytes after conversion, which need not equal the number of UTF-16 units.
size_t NameLength(const std::u16string& name, TextForm form)
{
    return form == TextForm::Ansi ? WideToAnsi(name).size() : name.size();
}

// The handle's key in tree; nullptr when it was deleted since the handle
// was opened (the handle then fails with ERROR_KEY_DELETED).
template <class Tree>
auto FindHandleKey(Tree& tree, const KeyHandle& handle)
{
    // As a template this serves both the const tree of a Read and the mutable tree of a Write, and
    // auto passes on the pointer type that each Find gives.
    return tree.Find(handle.root, handle.path);
}

// Every bit in needed must be present in the handle's access; having some of them is not enough.
// This runs before the store is entered, so a refused call does not touch the tree.
LONG Resolve(HKEY hKey, REGSAM needed, KeyHandle& handle)
{
    const LONG status = ResolveKeyHandle(hKey, handle);
    if (status != ERROR_SUCCESS)
        return status;
    return (handle.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Tells RegDeleteKeyCore which keys must stay. Since an empty path counts as protected, that
// function can rely on a last part existing once this returns false.
bool IsProtectedKey(const KeyHandle& handle, const std::vector<std::u16string>& path)
{
    if (path.empty())
        return true; // a root
    // Equal sizes keep the index into ClassesRootPath() in range and limit the match to that exact
    // key. Keys above it are not matched, but a delete refuses them anyway while they still have
    // subkeys.
    if (handle.root != RegRoot::CurrentUser || path.size() != ClassesRootPath().size())
        return false;
    for (size_t i = 0; i < path.size(); ++i) {
        // Both sides are folded so that another spelling in upper or lower case is recognised as
        // the same key.
        if (FoldRegName(path[i]) != FoldRegName(ClassesRootPath()[i]))
            return false;
    }
    return true; // the home of HKEY_CLASSES_ROOT
}

// Where opening, creating and deleting a subkey start: the parent's handle
// and the parts of the path below it.
LONG ResolveSubkeyPath(HKEY parent, const OptionalName& subKey, KeyHandle& base,
                       std::vector<std::u16string>& parts)
{
    // The handle is checked before the path, so a bad handle is reported even when the path is bad
    // too.
    const LONG status = ResolveKeyHandle(parent, base);
    if (status != ERROR_SUCCESS)
        return status;
    return SplitKeyPath(subKey, parts);
}

// Opening and creating start alike: the result is NULL until a key opens,
// and a predefined key asked for with no path below it is its own result.
LONG StartOpening(HKEY parent, const OptionalName& subKey, PHKEY result, KeyHandle& base,
                  std::vector<std::u16string>& parts)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = NULL;
    const LONG status = ResolveSubkeyPath(parent, subKey, base, parts);
    // A non-null result tells both callers that there is nothing left to open. An ordinary handle
    // with no path below it leaves the result NULL, and the caller goes on to make a second handle
    // to the same key with the access asked for.
    if (status == ERROR_SUCCESS && parts.empty() && base.predefined)
        *result = parent;
    return status;
}

// Runs read(key) on the handle's key under the store's read lock, once the
// handle has the needed access and its key still exists.
template <class Reader>
LONG ReadKey(HKEY hKey, REGSAM needed, Reader read)
{
    KeyHandle handle;
    const LONG status = Resolve(hKey, needed, handle);
    if (status != ERROR_SUCCESS)
        return status;
    // The key reference is good only while the callback runs, so read must copy out whatever its
    // caller needs.
    return RegistryStore::Instance().Read([&](const RegTree& tree) -> LONG {
        const RegKey* key = FindHandleKey(tree, handle);
        return key ? read(*key) : ERROR_KEY_DELETED;
    });
}

// The same for a change: write(key, changed) under the write lock.
template <class Writer>
LONG WriteKey(HKEY hKey, REGSAM needed, Writer write)
{
    KeyHandle handle;
    const LONG status = Resolve(hKey, needed, handle);
    if (status != ERROR_SUCCESS)
        return status;
    // Nothing here sets changed: a writer that alters the key must set it itself, or the store is
    // not told of the change.
    return RegistryStore::Instance().Write([&](RegTree& tree, bool& changed) -> LONG {
        RegKey* key = FindHandleKey(tree, handle);
        return key ? write(*key, changed) : ERROR_KEY_DELETED;
    });
}

// Runs use(key) on the parent itself when there is no subkey, else on the
// subkey that open(&key) gives, closing it afterwards.
template <class Opener, class User>
LONG WithSubkey(HKEY parent, const OptionalName& subKey, Opener open, User use)
{
    // The parent handle belongs to the caller, so it is not closed, and its own access decides
    // what use may do.
    if (!subKey || subKey->empty())
        return use(parent);
    HKEY key = NULL;
    const LONG status = open(&key);
    if (status != ERROR_SUCCESS)
        return status;
    const LONG result = use(key);
    // Closes the key whether or not use succeeded. A non-empty subkey that opens has at least one
    // part, so key is a new handle here and not the caller's parent.
    CloseKeyHandle(key);
    return result;
}

} // namespace

// Checks the handle alone: no access right is asked for and the tree is not searched here.
LONG RegCheckHandle(HKEY key)
{
    KeyHandle handle;
    return ResolveKeyHandle(key, handle);
}

LONG RegOpenCore(HKEY parent, const OptionalName& subKey, REGSAM access, PHKEY result)
{
    KeyHandle base;
    std::vector<std::u16string> parts;
    LONG status = StartOpening(parent, subKey, result, base, parts);
    // A result already set is the predefined key itself, which needs no new handle.
    if (status != ERROR_SUCCESS || *result)
        return status;
    // The new handle starts at the parent's path and carries the access asked for in this call,
    // not the parent's.
    KeyHandle opened{base.root, base.path, NormaliseKeyAccess(access), false};
    status = RegistryStore::Instance().Read([&](const RegTree& tree) -> LONG {
        const RegKey* key = FindHandleKey(tree, base);
        if (!key)
            return ERROR_KEY_DELETED;
        for (const auto& part : parts) {
            key = key->FindSubkey(part);
            if (!key)
                return ERROR_FILE_NOT_FOUND;
            // Records the name as the tree spells it, not as the caller typed it.
            opened.path.push_back(key->Name());
        }
        return ERROR_SUCCESS;
    });
    // The handle is made only after the whole path was found, so a failed open leaves the result
    // NULL and nothing to close.
    if (status == ERROR_SUCCESS)
        *result = OpenKeyHandle(std::move(opened));
    return status;
}

LONG RegCreateCore(HKEY parent, const OptionalName& subKey, REGSAM access, PHKEY result, LPDWORD disposition)
{
    KeyHandle base;
    std::vector<std::u16string> parts;
    LONG status = StartOpening(parent, subKey, result, base, parts);
    if (status != ERROR_SUCCESS)
        return status;
    // A predefined key is already there, so it is reported as opened and not as created.
    if (*result) {
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    }
    KeyHandle opened{base.root, base.path, NormaliseKeyAccess(access), false};
    bool createdLast = false;
    status = RegistryStore::Instance().Write([&](RegTree& tree, bool& changed) -> LONG {
        RegKey* key = FindHandleKey(tree, base);
        if (!key)
            return ERROR_KEY_DELETED;
        // Find how much of the path exists before changing anything.
        size_t existing = 0;
        // Only looks, creating nothing. For a\b\c where just a exists, it stops with existing at
        // 1; when all parts exist it ends at 3.
        for (RegKey* probe = key; existing < parts.size(); ++existing) {
            probe = probe->FindSubkey(parts[existing]);
            if (!probe)
                break;
        }
        // The parent's right to create matters only if some part is missing. The test has to come
        // before the loop below, so that a refusal leaves no half-made path in the tree.
        if (existing < parts.size() && !(base.access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        for (const auto& part : parts) {
            bool created = false;
            // ObtainSubkey gives the existing subkey or makes one, and reports which through
            // created.
            key = &key->ObtainSubkey(part, &created);
            changed = changed || created;
            // Overwritten on each round, so the last part decides the disposition. With no parts
            // at all it stays false and the key counts as opened.
            createdLast = created;
            opened.path.push_back(key->Name());
        }
        return ERROR_SUCCESS;
    });
    // On failure the disposition is left as it was and the result stays NULL.
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = createdLast ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = OpenKeyHandle(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyCore(HKEY parent, const OptionalName& subKey)
{
    KeyHandle base;
    std::vector<std::u16string> parts;
    LONG status = ResolveSubkeyPath(parent, subKey, base, parts);
    if (status != ERROR_SUCCESS)
        return status;
    // The check needs the joined path, so that a protected key is recognised whether it is named
    // by the handle, by the subkey or by both together.
    std::vector<std::u16string> path = base.path;
    path.insert(path.end(), parts.begin(), parts.end());
    if (IsProtectedKey(base, path))
        return ERROR_ACCESS_DENIED;
    return RegistryStore::Instance().Write([&](RegTree& tree, bool& changed) -> LONG {
        // Without this test a handle to a deleted key would be reported as ERROR_FILE_NOT_FOUND.
        if (!FindHandleKey(tree, base))
            return ERROR_KEY_DELETED;
        // The path is not empty here, because IsProtectedKey has refused roots, so end() - 1 and
        // back() are valid. With no subkey given, the owner is the key above the handle's own, and
        // the handle's key is the one deleted.
        RegKey* owner = tree.Find(base.root, std::vector<std::u16string>(path.begin(), path.end() - 1));
        const RegKey* target = owner ? owner->FindSubkey(path.back()) : nullptr;
        if (!target)
            return ERROR_FILE_NOT_FOUND;
        // A key that still has subkeys is not deleted; a caller removing a whole branch must start
        // from its leaves.
        if (!target->Subkeys().empty())
            return ERROR_ACCESS_DENIED;
        owner->RemoveSubkey(path.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueCore(HKEY hKey, const OptionalName& name, TextForm form, LPDWORD type, LPBYTE data,
                       LPDWORD size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    return ReadKey(hKey, KEY_QUERY_VALUE, [&](const RegKey& key) -> LONG {
        const RegValue* value = key.FindValue(name.value_or(u""));
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        // Converted before any size is compared, since the caller's room is counted in its own
        // form.
        const std::vector<BYTE> bytes = DataForCaller(*value, form);
        if (type)
            *type = value->type;
        if (!size)
            return ERROR_SUCCESS;
        // The room must be read before the size is overwritten. For 10 bytes of data and room for
        // 4, the size becomes 10, ERROR_MORE_DATA is returned and data is left untouched, so the
        // caller can try again with enough room.
        const DWORD room = *size;
        *size = static_cast<DWORD>(bytes.size());
        // Null data with a size is a question about the size alone and succeeds.
        if (!data)
            return ERROR_SUCCESS;
        if (room < bytes.size())
            return ERROR_MORE_DATA;
        std::copy(bytes.begin(), bytes.end(), data);
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueCore(HKEY hKey, const OptionalName& name, DWORD type, const BYTE* data, DWORD size,
                     TextForm form)
{
    if (!data && size != 0)
        return ERROR_NOACCESS;
    // A break in the name would split its line in the saved file, so it is refused. Breaks in the
    // data are allowed, because such text is saved as a hex list.
    if (name && HasLineBreak(*name))
        return ERROR_INVALID_PARAMETER;
    // Converted before the write lock is taken, which keeps the conversion out of the locked part.
    std::vector<BYTE> stored = DataFromCaller(type, data, size, form);
    return WriteKey(hKey, KEY_SET_VALUE, [&](RegKey& key, bool& changed) -> LONG {
        // A setting written again as it stands changes nothing on disk:
        // programs write their settings whole, and each rewrite is flushed.
        const RegValue* current = key.FindValue(name.value_or(u""));
        if (current != nullptr && current->type == type && current->data == stored)
            return ERROR_SUCCESS;
        // This moves stored away, so the comparison above has to come first.
        key.SetValue(name.value_or(u""), type, std::move(stored));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueCore(HKEY hKey, const OptionalName& name)
{
    return WriteKey(hKey, KEY_SET_VALUE, [&](RegKey& key, bool& changed) -> LONG {
        // A missing value returns before changed is set.
        if (!key.RemoveValue(name.value_or(u"")))
            return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyCore(HKEY hKey, DWORD index, std::u16string& name)
{
    return ReadKey(hKey, KEY_ENUMERATE_SUB_KEYS, [&](const RegKey& key) -> LONG {
        if (index >= key.Subkeys().size())
            return ERROR_NO_MORE_ITEMS;
        // Steps through the subkeys from the first, so the cost grows with index. Positions shift
        // as keys come and go: once the key at 0 is deleted, the one that was at 1 is found at 0,
        // and a caller that deletes while counting up skips keys.
        name = std::next(key.Subkeys().begin(), index)->second->Name();
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueCore(HKEY hKey, DWORD index, TextForm form, EnumeratedValue& out)
{
    return ReadKey(hKey, KEY_QUERY_VALUE, [&](const RegKey& key) -> LONG {
        if (index >= key.Values().size())
            return ERROR_NO_MORE_ITEMS;
        const RegValue& value = key.Values()[index];
        out.name = value.name;
        out.type = value.type;
        // Filled in the caller's form, so the A and W calls can see different sizes for the same
        // value.
        out.data = DataForCaller(value, form);
        return ERROR_SUCCESS;
    });
}

LONG RegQueryInfoCore(HKEY hKey, TextForm form, KeyInfo& info)
{
    return ReadKey(hKey, KEY_QUERY_VALUE, [&](const RegKey& key) -> LONG {
        // The maxima below only grow, so they must start from zero and not from what the caller
        // passed in.
        info = KeyInfo{};
        info.subKeys = static_cast<DWORD>(key.Subkeys().size());
        for (const auto& entry : key.Subkeys())
            info.maxSubKeyLength = std::max(info.maxSubKeyLength, static_cast<DWORD>(NameLength(entry.second->Name(), form)));
        info.values = static_cast<DWORD>(key.Values().size());
        for (const RegValue& value : key.Values()) {
            info.maxValueNameLength = std::max(info.maxValueNameLength, static_cast<DWORD>(NameLength(value.name, form)));
            // Each value is converted just to measure it, as the ANSI size cannot be told from the
            // stored size.
            info.maxValueLength = std::max(info.maxValueLength, static_cast<DWORD>(DataForCaller(value, form).size()));
        }
        return ERROR_SUCCESS;
    });
}

LONG RegQueryDefaultCore(HKEY parent, const OptionalName& subKey, TextForm form, std::vector<BYTE>& text)
{
    const auto open = [&](PHKEY key) { return RegOpenCore(parent, subKey, KEY_QUERY_VALUE, key); };
    return WithSubkey(parent, subKey, open, [&](HKEY key) -> LONG {
        DWORD type = 0;
        DWORD size = 0;
        // The first query passes no buffer and fetches only type and size.
        LONG status = RegQueryValueCore(key, std::nullopt, form, &type, nullptr, &size);
        // Size of a terminator in bytes. Wide data 61 00 stored without one comes back as 61 00 00
        // 00.
        const size_t unit = form == TextForm::Ansi ? 1 : sizeof(char16_t);
        // This covers only a missing value. A missing subkey fails in open with the same code, and
        // WithSubkey returns that before this code runs.
        if (status == ERROR_FILE_NOT_FOUND) {
            // A key without a default value reads as an empty text.
            text.assign(unit, 0);
            return ERROR_SUCCESS;
        }
        if (status != ERROR_SUCCESS)
            return status;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return ERROR_INVALID_DATA;
        text.resize(size);
        // The lock is released between the two queries, so the value may have changed. If it grew,
        // this gives ERROR_MORE_DATA, which is returned at the end; if it shrank, the resize that
        // follows cuts text to the new size.
        status = RegQueryValueCore(key, std::nullopt, form, &type, text.data(), &size);
        text.resize(size);
        // Stored text without its terminator still reads as a whole string.
        if (text.size() < unit || !std::all_of(text.end() - static_cast<long>(unit), text.end(), [](BYTE b) { return b == 0; }))
            text.insert(text.end(), unit, 0);
        return status;
    });
}

LONG RegSetDefaultCore(HKEY parent, const OptionalName& subKey, const std::u16string& text)
{
    // The handle asks for KEY_SET_VALUE because RegSetValueCore demands it; without a subkey, the
    // parent handle must have that right itself.
    const auto create = [&](PHKEY key) { return RegCreateCore(parent, subKey, KEY_SET_VALUE, key, nullptr); };
    return WithSubkey(parent, subKey, create, [&](HKEY key) -> LONG {
        std::u16string terminated = text;
        // The terminator is part of the stored data and is counted in the size: "ab" is written as
        // 3 units, 6 bytes.
        terminated.push_back(0);
        return RegSetValueCore(key, std::nullopt, REG_SZ, reinterpret_cast<const BYTE*>(terminated.data()),
                               static_cast<DWORD>(terminated.size() * sizeof(char16_t)), TextForm::Wide);
    });
}

} // namespace winbase
