// The code pages this layer converts: for each one the road its text takes,
// the iconv names behind it and the facts GetCPInfo and the multi-language
// component report.
#pragma once

#include "win/types.h"

#include <cstdint>
#include <span>

namespace wincp {

enum class Road : uint8_t {
    Utf8,       // own codec
    Symbol,     // bytes 0x20-0xFF to the private-use block U+F020-U+F0FF
    SingleByte, // 256-entry tables built from iconv at first use
    Iconv,      // double-byte and other multibyte code pages, iconv per call
    Hz,         // HZ-GB-2312: own shifting over the GB2312 tables of iconv
};

// How the multi-language component carries a stateful encoding's shift state
// from one call to the next in its mode word.
enum class Shift : uint8_t { None, Iso2022Jp, Iso2022Kr, Hz };

struct LeadRange {
    uint8_t first;
    uint8_t last;
};

struct CodePageRow {
    UINT codePage;
    Road road;
    Shift shift;
    bool system;         // converted by MultiByteToWideChar and IsValidCodePage
    bool fillC1;         // Windows ANSI page: undefined 0x80-0x9F read as U+0080-U+009F
    const char* decoder; // iconv name of the bytes, for reading
    const char* encoder; // iconv name of the bytes, for writing
    uint8_t maxCharSize;
    LeadRange lead[3];   // DBCS lead-byte ranges, {0, 0} ends the list
    BYTE gdiCharset;
    const char16_t* description;
    const char16_t* webCharset;
};

// The row of a real code page (pseudo code pages resolved beforehand), or null.
const CodePageRow* FindCodePage(UINT codePage);

// All rows in ascending code-page order.
std::span<const CodePageRow> AllCodePages();

// Position of a row in AllCodePages(), for per-code-page caches.
size_t RowIndex(const CodePageRow& row);

// CP_ACP, CP_OEMCP, CP_MACCP and CP_THREAD_ACP to the code page they stand for;
// other values are returned unchanged.
UINT ResolveCodePage(UINT codePage);

bool IsLeadByte(const CodePageRow& row, uint8_t byte);

// iconv's name for UTF-16 in this machine's byte order, the form WCHAR text has.
const char* Utf16Name();

} // namespace wincp
