// String tables of the modules, and LoadStringA / LoadStringW over them.
#include "afx/resources.h"

#include "module_state.h"

#include "win/codepage.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Keeps string resources as UTF-16, keyed by module handle and then by id, and hands them out as
// wide or ANSI text. Registration converts UTF-8 entries and merges them into the module's map;
// the query and load functions all look them up through Find. One mutex guards the maps during
// registration, removal and lookup. Empty texts are not stored, so an empty string and a missing
// one look the same to callers.
struct StringTables {
    std::mutex lock;
    std::map<HINSTANCE, std::map<UINT, std::u16string>> modules;
};

// Built on first use: tables register from static initialisers of any module.
StringTables& Tables()
{
    // Allocated once and not deleted, so the tables still exist when static destructors run at
    // exit.
    static StringTables* tables = new StringTables;
    return *tables;
}

std::u16string Utf16FromUtf8(const char* text)
{
    // The length -1 makes the count include the terminator: "Hi" gives 3, and the resize below
    // brings it back to 2. A count of 1 is an empty text and 0 a failed conversion; both give an
    // empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    if (n <= 1)
        return std::u16string();
    std::u16string wide((size_t)n, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
    wide.resize((size_t)n - 1);
    return wide;
}

// The resource text, or NULL. The pointer stays valid until the module's
// table changes.
const std::u16string* Find(HINSTANCE hModule, UINT uID)
{
    StringTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto module = tables.modules.find(hModule);
    if (module == tables.modules.end())
        return NULL;
    auto entry = module->second.find(uID);
    return entry == module->second.end() ? NULL : &entry->second;
}

int ToAnsi(const char16_t* text, int length, LPSTR out, int outSize)
{
    return WideCharToMultiByte(CP_ACP, 0, text, length, out, outSize, NULL, NULL);
}

} // namespace

void AfxRegisterStringTable(HINSTANCE hModule, const ResourceString* entries, size_t count)
{
    StringTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto& module = tables.modules[hModule];
    for (size_t i = 0; i < count; i++) {
        std::u16string text = entries[i].utf8Text != NULL ? Utf16FromUtf8(entries[i].utf8Text) : std::u16string();
        // Registering an id again replaces its text, and an empty or NULL text removes it.
        if (text.empty())
            module.erase(entries[i].id);
        else
            module[entries[i].id] = std::move(text);
    }
}

void AfxUnregisterStringTable(HINSTANCE hModule)
{
    StringTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    tables.modules.erase(hModule);
}

BOOL AfxModuleHasString(HINSTANCE hModule, UINT uID)
{
    return Find(hModule, uID) != NULL;
}

BOOL AfxModuleHasStringBlock(HINSTANCE hModule, UINT nBlock)
{
    // Blocks count from 1 and hold 16 ids each: block 2 covers ids 16 to 31. Block 0 would make
    // the unsigned subtraction wrap.
    if (nBlock == 0)
        return FALSE;
    for (UINT id = (nBlock - 1) * 16; id < nBlock * 16; id++) {
        if (Find(hModule, id) != NULL)
            return TRUE;
    }
    return FALSE;
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == NULL || cchBufferMax < 0)
        return 0;
    const std::u16string* text = Find(hInstance, uID);
    // With size 0, lpBuffer is taken as the address of a pointer, which receives the stored text
    // itself. The caller gets the length and must not change or free the text.
    if (cchBufferMax == 0) {
        *reinterpret_cast<const WCHAR**>(lpBuffer) = text != NULL ? text->data() : NULL;
        return text != NULL ? (int)text->size() : 0;
    }
    int n = 0;
    if (text != NULL) {
        // One unit is kept for the terminator: a buffer of 4 takes at most 3 units.
        n = (int)text->size() < cchBufferMax - 1 ? (int)text->size() : cchBufferMax - 1;
        text->copy(lpBuffer, (size_t)n);
    }
    lpBuffer[n] = 0;
    return n;
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == NULL || cchBufferMax <= 0)
        return 0;
    lpBuffer[0] = '\0';
    const std::u16string* found = Find(hInstance, uID);
    if (found == NULL)
        return 0;
    const std::u16string text = *found;
    const int room = cchBufferMax - 1;
    // Without an output buffer the call only measures the bytes needed.
    int n = ToAnsi(text.data(), (int)text.size(), NULL, 0);
    if (n <= room) {
        n = ToAnsi(text.data(), (int)text.size(), lpBuffer, room + 1);
    } else {
        // Too long: whole characters only, as many as fit.
        n = 0;
        for (size_t i = 0; i < text.size();) {
            // Both halves of a surrogate pair are converted together, since neither is a character
            // alone. With room 3 and two-byte characters, the first is stored and the second stops
            // the loop, as 2 + 2 exceeds 3.
            const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
            const int units = pair ? 2 : 1;
            const int bytes = ToAnsi(text.data() + i, units, NULL, 0);
            if (n + bytes > room)
                break;
            n += ToAnsi(text.data() + i, units, lpBuffer + n, room - n);
            i += (size_t)units;
        }
    }
    lpBuffer[n] = '\0';
    return n;
}
