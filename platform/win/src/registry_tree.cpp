/*
 * Implements the in-memory registry tree and its case-blind lookups. FoldRegName gives the
 * compared form of a name; subkeys are found in a map under that form, while values sit in a
 * vector in the order they were added and carry their folded name with them. RegTree::Find walks a
 * path one part at a time from a root. Nothing here locks, so callers must serialise access
 * themselves.
 */
#include "registry_tree.h"

#include <unicode/uchar.h>

namespace winbase {

const char* RegRootName(RegRoot root)
{
    switch (root) {
    case RegRoot::CurrentUser:
        return "HKEY_CURRENT_USER";
    case RegRoot::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RegRoot::Users:
        return "HKEY_USERS";
    }
    return "";
}

std::u16string FoldRegName(std::u16string_view name)
{
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        // ASCII letters are shifted by hand, 'a' (0x61) to 'A' (0x41). Surrogates match neither
        // branch and stay unchanged, as half a pair has no case of its own.
        if (unit < 0x80) {
            if (unit >= u'a' && unit <= u'z')
                unit = static_cast<char16_t>(unit - (u'a' - u'A'));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            // Unit by unit, so every name keeps its length; a character whose
            // upper case lies outside the basic plane stays as it is.
            const UChar32 upper = u_toupper(unit);
            if (upper <= 0xFFFF)
                unit = static_cast<char16_t>(upper);
        }
    }
    return folded;
}

RegKey* RegKey::FindSubkey(std::u16string_view name)
{
    auto it = m_subkeys.find(FoldRegName(name));
    return it == m_subkeys.end() ? nullptr : it->second.get();
}

const RegKey* RegKey::FindSubkey(std::u16string_view name) const
{
    auto it = m_subkeys.find(FoldRegName(name));
    return it == m_subkeys.end() ? nullptr : it->second.get();
}

RegKey& RegKey::ObtainSubkey(std::u16string_view name, bool* created)
{
    // operator[] inserts an empty slot for a new name, which is filled just below. An existing key
    // keeps its first spelling: asking for "SOFTWARE" after "Software" returns the same key, still
    // named "Software".
    auto& slot = m_subkeys[FoldRegName(name)];
    if (created)
        *created = !slot;
    if (!slot)
        slot = std::make_unique<RegKey>(std::u16string(name));
    return *slot;
}

bool RegKey::RemoveSubkey(std::u16string_view name)
{
    // The map owns the subkey, so everything below it is destroyed too and pointers into it become
    // invalid.
    return m_subkeys.erase(FoldRegName(name)) != 0;
}

const RegValue* RegKey::FindValue(std::u16string_view name) const
{
    const std::u16string folded = FoldRegName(name);
    for (const RegValue& value : m_values) {
        if (value.folded == folded)
            return &value;
    }
    return nullptr;
}

void RegKey::SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data)
{
    const std::u16string folded = FoldRegName(name);
    for (RegValue& value : m_values) {
        if (value.folded == folded) {
            // Only type and data change; the value keeps its position and the spelling it was
            // first given.
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    // Appending may move the whole vector, so a pointer from FindValue must not be kept across
    // this call.
    m_values.push_back(RegValue{std::u16string(name), folded, type, std::move(data)});
}

bool RegKey::RemoveValue(std::u16string_view name)
{
    const std::u16string folded = FoldRegName(name);
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (it->folded == folded) {
            m_values.erase(it);
            return true;
        }
    }
    return false;
}

const RegKey* RegTree::Find(RegRoot root, const std::vector<std::u16string>& path) const
{
    // An empty path yields the root key itself, never nullptr.
    const RegKey* key = &Root(root);
    for (const auto& part : path) {
        key = key->FindSubkey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

RegKey* RegTree::Find(RegRoot root, const std::vector<std::u16string>& path)
{
    // Casting const away is sound because this overload is only called on a tree that is not
    // const.
    return const_cast<RegKey*>(static_cast<const RegTree*>(this)->Find(root, path));
}

const std::vector<std::u16string>& ClassesRootPath()
{
    static const std::vector<std::u16string> path{u"Software", u"Classes"};
    return path;
}

} // namespace winbase
