// The registry operations behind both the A and the W calls. Names arrive
// as UTF-16; value data is exchanged in the caller's form (string types as
// 8-bit text for the A calls, UTF-16 for the W calls).
#pragma once

#include "win/types.h"

#include <optional>
#include <string>
#include <vector>

namespace winbase {

enum class TextForm { Ansi, Wide };

// A missing (NULL) name is the same as an empty one: the key itself, or the
// key's default value.
using OptionalName = std::optional<std::u16string>;

LONG RegOpenCore(HKEY parent, const OptionalName& subKey, REGSAM access, PHKEY result);
LONG RegCreateCore(HKEY parent, const OptionalName& subKey, REGSAM access, PHKEY result, LPDWORD disposition);
LONG RegDeleteKeyCore(HKEY parent, const OptionalName& subKey);

LONG RegQueryValueCore(HKEY key, const OptionalName& name, TextForm form, LPDWORD type, LPBYTE data,
                       LPDWORD size);
LONG RegSetValueCore(HKEY key, const OptionalName& name, DWORD type, const BYTE* data, DWORD size,
                     TextForm form);
LONG RegDeleteValueCore(HKEY key, const OptionalName& name);

LONG RegEnumKeyCore(HKEY key, DWORD index, std::u16string& name);

struct EnumeratedValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data; // in the caller's form
};
LONG RegEnumValueCore(HKEY key, DWORD index, TextForm form, EnumeratedValue& value);

struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLength = 0;    // characters of the form, no terminator
    DWORD values = 0;
    DWORD maxValueNameLength = 0; // characters of the form, no terminator
    DWORD maxValueLength = 0;     // bytes in the form
};
LONG RegQueryInfoCore(HKEY key, TextForm form, KeyInfo& info);

// The text of a subkey's default value (empty when it has none), with its
// terminator, in the caller's form.
LONG RegQueryDefaultCore(HKEY parent, const OptionalName& subKey, TextForm form, std::vector<BYTE>& text);
// Sets a subkey's default value to text (REG_SZ), creating the subkey.
LONG RegSetDefaultCore(HKEY parent, const OptionalName& subKey, const std::u16string& text);

LONG RegCheckHandle(HKEY key);

} // namespace winbase
