// BSTR allocation with the platform's layout: a 32-bit byte count right
// before the characters, and a zero unit after them.
#include "win/oleauto.h"

#include "win/system.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPrefixBytes = sizeof(uint32_t);
// Longest byte length whose prefix, data and terminator still fit in 32 bits.
constexpr uint64_t kMaxBytes = UINT32_MAX - kPrefixBytes - sizeof(OLECHAR);

uint32_t* PrefixOf(BSTR bstr)
{
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(bstr) - kPrefixBytes);
}

// Room for byteLength bytes of data; copies them from source when given.
BSTR AllocateBytes(const void* source, uint64_t byteLength)
{
    if (byteLength > kMaxBytes)
        return NULL;
    // The terminator is a whole zero unit even after an odd byte count.
    char* block = static_cast<char*>(std::malloc(kPrefixBytes + byteLength + sizeof(OLECHAR)));
    if (!block)
        return NULL;
    const uint32_t length = static_cast<uint32_t>(byteLength);
    std::memcpy(block, &length, kPrefixBytes);
    char* data = block + kPrefixBytes;
    if (source)
        std::memcpy(data, source, byteLength);
    data[byteLength] = 0;
    data[byteLength + 1] = 0;
    return reinterpret_cast<BSTR>(data);
}

} // namespace

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return NULL;
    return AllocateBytes(psz, static_cast<uint64_t>(u16len(psz)) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    return AllocateBytes(strIn, static_cast<uint64_t>(ui) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len)
{
    return AllocateBytes(psz, len);
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return FALSE;
    // Allocate first: psz may point into the string being replaced.
    BSTR fresh = psz ? SysAllocString(psz) : NULL;
    if (psz && !fresh)
        return FALSE;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, unsigned int len)
{
    if (!pbstr)
        return FALSE;
    BSTR fresh = SysAllocStringLen(psz, len);
    if (!fresh)
        return FALSE;
    // Without a source the old characters stay, as a resize in place would keep them.
    if (!psz && *pbstr) {
        const UINT kept = SysStringLen(*pbstr) < len ? SysStringLen(*pbstr) : len;
        std::memcpy(fresh, *pbstr, kept * sizeof(OLECHAR));
    }
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(PrefixOf(bstrString));
}

UINT SysStringLen(BSTR pbstr)
{
    return pbstr ? *PrefixOf(pbstr) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR bstr)
{
    return bstr ? *PrefixOf(bstr) : 0;
}
