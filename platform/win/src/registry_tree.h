// The registry in memory: three root keys (current user, local machine,
// users), each a tree of keys holding typed values. Names keep their case;
// lookups ignore it.
#pragma once

#include "win/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winbase {

enum class RegRoot { CurrentUser, LocalMachine, Users };
constexpr size_t kRegRootCount = 3;

// The name of a root as the registry file writes it.
const char* RegRootName(RegRoot root);

// The form in which names are compared: every unit upper-cased.
std::u16string FoldRegName(std::u16string_view name);

struct RegValue {
    std::u16string name;
    std::u16string folded;
    DWORD type = 0;
    std::vector<BYTE> data; // string types hold UTF-16 units
};

class RegKey {
public:
    explicit RegKey(std::u16string name = {}) : m_name(std::move(name)) {}

    const std::u16string& Name() const { return m_name; }

    RegKey* FindSubkey(std::u16string_view name);
    const RegKey* FindSubkey(std::u16string_view name) const;
    // The subkey of that name, created when missing.
    RegKey& ObtainSubkey(std::u16string_view name, bool* created = nullptr);
    bool RemoveSubkey(std::u16string_view name);
    // Keyed by folded name: iteration gives the alphabetical order.
    const std::map<std::u16string, std::unique_ptr<RegKey>>& Subkeys() const { return m_subkeys; }

    const RegValue* FindValue(std::u16string_view name) const;
    // Replaces the data of an existing value in its place, else appends.
    void SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view name);
    const std::vector<RegValue>& Values() const { return m_values; }

private:
    std::u16string m_name;
    std::map<std::u16string, std::unique_ptr<RegKey>> m_subkeys;
    std::vector<RegValue> m_values;
};

struct RegTree {
    RegKey roots[kRegRootCount];

    RegKey& Root(RegRoot root) { return roots[static_cast<size_t>(root)]; }
    const RegKey& Root(RegRoot root) const { return roots[static_cast<size_t>(root)]; }

    // The key at the path below root; nullptr when a part is missing.
    const RegKey* Find(RegRoot root, const std::vector<std::u16string>& path) const;
    RegKey* Find(RegRoot root, const std::vector<std::u16string>& path);
};

// Where HKEY_CLASSES_ROOT lives: HKEY_CURRENT_USER\Software\Classes.
const std::vector<std::u16string>& ClassesRootPath();

} // namespace winbase
