// Class and interface identifiers as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <cstring>

#include "com/objbase.h"

namespace {

// Two braces, four dashes and 32 hex digits; buffers need 39 characters with the terminator.
constexpr int kGuidChars = 38; // without the terminator

// Gives 0 to 15 for a digit of either case and -1 for everything else, the terminator included.
int HexValue(OLECHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Reads digits hex digits at text[pos]; false when one is not a digit.
bool ReadHex(LPCOLESTR text, int pos, int digits, unsigned long long& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0)
            return false;
        // Each digit shifts the earlier ones up: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// Fills guid field by field, so after a failure it may be partly written; callers pass a local and
// copy it only on success.
bool ParseBracedGuid(LPCOLESTR text, GUID& guid)
{
    // Makes sure that 38 characters exist before the fixed positions below are read. It stops at
    // the first terminator and so never reads past a short string.
    for (int i = 0; i < kGuidChars; ++i)
        if (text[i] == 0)
            return false;
    // The terminator must follow at position 38, so trailing text is refused.
    if (text[kGuidChars] != 0 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' || text[14] != u'-'
        || text[19] != u'-' || text[24] != u'-')
        return false;
    unsigned long long v = 0;
    if (!ReadHex(text, 1, 8, v))
        return false;
    guid.Data1 = static_cast<DWORD>(v);
    if (!ReadHex(text, 10, 4, v))
        return false;
    guid.Data2 = static_cast<WORD>(v);
    if (!ReadHex(text, 15, 4, v))
        return false;
    guid.Data3 = static_cast<WORD>(v);
    // Start of each byte's digit pair. The first two bytes lie between the dashes at 19 and 24,
    // the other six after the second of these.
    static constexpr int kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePos[i], 2, v))
            return false;
        guid.Data4[i] = static_cast<BYTE>(v);
    }
    return true;
}

// The text comes from CoTaskMemAlloc, and the caller frees it with CoTaskMemFree.
HRESULT StringFromGuidAlloc(REFGUID guid, LPOLESTR* lplpsz)
{
    if (!lplpsz)
        return E_INVALIDARG;
    *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(OLECHAR)));
    if (!*lplpsz)
        return E_OUTOFMEMORY;
    StringFromGUID2(guid, *lplpsz, kGuidChars + 1);
    return S_OK;
}

} // namespace

// Returns the characters written with the terminator, 39, or 0 with nothing written if the buffer
// is null or too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    if (!lpsz || cchMax < kGuidChars + 1)
        return 0;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int pos = 0;
    auto put = [&](unsigned long long value, int digits) {
        // Highest digit first: 0x2A with two digits shifts by 4 for '2', then by 0 for 'A'.
        // Leading zeros are kept, so the length is constant.
        for (int i = digits - 1; i >= 0; --i)
            lpsz[pos++] = static_cast<OLECHAR>(kDigits[(value >> (i * 4)) & 0xF]);
    };
    lpsz[pos++] = u'{';
    put(rguid.Data1, 8);
    lpsz[pos++] = u'-';
    put(rguid.Data2, 4);
    lpsz[pos++] = u'-';
    put(rguid.Data3, 4);
    lpsz[pos++] = u'-';
    put(rguid.Data4[0], 2);
    put(rguid.Data4[1], 2);
    lpsz[pos++] = u'-';
    for (int i = 2; i < 8; ++i)
        put(rguid.Data4[i], 2);
    lpsz[pos++] = u'}';
    lpsz[pos++] = 0;
    return pos;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz)
{
    return StringFromGuidAlloc(rclsid, lplpsz);
}

HRESULT StringFromIID(REFIID riid, LPOLESTR* lplpsz)
{
    return StringFromGuidAlloc(riid, lplpsz);
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid)
{
    if (!lpiid)
        return E_INVALIDARG;
    // A null string counts as GUID_NULL and succeeds; an empty one fails in the parser.
    if (!lpsz) {
        *lpiid = GUID_NULL;
        return S_OK;
    }
    // Parsed into a local so that a malformed string leaves the caller's value untouched.
    GUID guid;
    if (!ParseBracedGuid(lpsz, guid))
        return CO_E_CLASSSTRING;
    *lpiid = guid;
    return S_OK;
}

// Takes either a braced identifier or a ProgID, and tries the braced form first.
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    if (!lpsz) {
        *pclsid = GUID_NULL;
        return S_OK;
    }
    GUID guid;
    if (ParseBracedGuid(lpsz, guid)) {
        *pclsid = guid;
        return S_OK;
    }
    // Text that opens with a brace is a malformed identifier and is not looked up as a ProgID.
    if (lpsz[0] == u'{')
        return CO_E_CLASSSTRING;
    // Every lookup result other than S_OK is reported as CO_E_CLASSSTRING.
    return CLSIDFromProgID(lpsz, pclsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
}
