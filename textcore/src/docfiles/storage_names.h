// Names on the way into the storage layer: 8-bit paths and names as UTF-16,
// and the first element of a storage.
#pragma once

#include <string>

#include "storage/objidl.h"
#include "win/types.h"

namespace docfile_detail {

// Through the editor's conversion in g_mbcp (file and sub-storage names).
std::u16string EditorToWide(const char* text);
// Through the system's ANSI code page, as the framework converts names.
std::u16string AnsiToWide(const char* text);

struct FirstElement {
    bool found = false;
    std::u16string name;
    DWORD type = 0;
};
// What the storage's enumerator returns first.
FirstElement GetFirstElement(IStorage* pStorage);

} // namespace docfile_detail
