/*
 * Serves message texts by id from a per-thread map, loading each on first use; an id that has no
 * text is remembered as empty too.
 */
#include "zef_messages.h"

#include <unordered_map>

#include "afx/resources.h"

ZString ZefMessage(UINT id)
{
    // Repairs log the same few messages many times over.
    thread_local std::unordered_map<UINT, ZString> loaded;
    auto it = loaded.find(id);
    if (it != loaded.end())
        return it->second;
    LPWSTR text = NULL;
    // Size 0 yields a pointer to the unterminated resource itself, so length bounds the copy.
    const int length = LoadStringW(AfxThisModule(), id, reinterpret_cast<LPWSTR>(&text), 0);
    ZString message = length > 0 && text ? ZString(text, static_cast<size_t>(length)) : ZString();
    loaded.emplace(id, message);
    return message;
}
