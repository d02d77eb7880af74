// Hash values of map keys. Code may specialise HashKey for its own key type.
#pragma once

#include "win/types.h"

#include <type_traits>

#ifndef AFXAPI
#define AFXAPI
#endif

// Strings hash as h = h * 33 + c over their bytes (taken as signed chars,
// so text above 0x7F spreads over the buckets exactly as on the original).
UINT AFXAPI AfxHashString(const char* key);

template <class ARG_KEY>
UINT AFXAPI HashKey(ARG_KEY key)
{
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_convertible_v<ARG_KEY, const char*> && !std::is_integral_v<Key>)
        return AfxHashString(static_cast<const char*>(key));
    else if constexpr (std::is_pointer_v<Key>)
        return (UINT)((UINT_PTR)key >> 4);
    else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>)
        return (UINT)((DWORD)key >> 4);
    else
        static_assert(std::is_integral_v<Key>, "specialise HashKey for this key type");
}

template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return AfxHashString(key);
}
