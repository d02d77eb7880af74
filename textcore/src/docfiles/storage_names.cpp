/*
 * Converts 8-bit names to UTF-16 for storage calls and reads the first element of a storage. Both
 * converters share ToWide, which measures first and converts second; null, empty or unconvertible
 * text gives an empty string.
 */
#include "storage_names.h"

#include "textcore/ustring.h"
#include "textcore/zefconv.h"
#include "win/codepage.h"

namespace docfile_detail {

namespace {

template <class Convert>
std::u16string ToWide(const char* text, Convert convert)
{
    if (!text || !*text)
        return std::u16string();
    const int needed = convert(text, static_cast<WCHAR*>(nullptr), 0);
    if (needed <= 0)
        return std::u16string();
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    const int written = convert(text, wide.data(), needed);
    // The source length of -1 makes both counts include the terminator: "abc" needs 4 units and is
    // cut back to 3.
    wide.resize(written > 0 ? static_cast<size_t>(written - 1) : 0); // less the terminator
    return wide;
}

} // namespace

std::u16string EditorToWide(const char* text)
{
    return ToWide(text, [](const char* src, WCHAR* dst, int size) {
        return zefMultiByteToWideChar(g_mbcp, 0, src, -1, dst, size);
    });
}

std::u16string AnsiToWide(const char* text)
{
    return ToWide(text, [](const char* src, WCHAR* dst, int size) {
        return MultiByteToWideChar(CP_ACP, 0, src, -1, dst, size);
    });
}

FirstElement GetFirstElement(IStorage* pStorage)
{
    FirstElement first;
    IEnumSTATSTG* pEnum = NULL;
    if (FAILED(pStorage->EnumElements(0, NULL, 0, &pEnum)) || !pEnum)
        return first;
    STATSTG stat{};
    ULONG fetched = 0;
    if (pEnum->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        first.found = true;
        first.type = stat.type;
        if (stat.pwcsName)
            first.name = stat.pwcsName;
        // The enumerator allocated this name for the caller, so it is freed here, after first.name
        // has taken its copy.
        CoTaskMemFree(stat.pwcsName);
    }
    pEnum->Release();
    return first;
}

} // namespace docfile_detail
