// The run-time library's current multibyte code page, per thread, and the
// stepping through 8-bit text that depends on it.
#include "codepage_codec.h"
#include "win/codepage.h"
#include "win/crtlocale.h"

#include <climits>
#include <cstring>

namespace {

// Until set, the current multibyte code page is whatever GetACP says.
constexpr int kFollowAnsi = INT_MIN;
// Holds MB_CP_SBCS, a resolved code page number or kFollowAnsi. The last asks GetACP on each use,
// whereas MB_CP_ANSI stores the number GetACP gives at the time of the call.
thread_local int t_multibyteCodePage = kFollowAnsi;

// A null row makes the callers treat each byte as a character of its own.
const wincp::CodePageRow* CurrentRow()
{
    const int codePage = getmbcp8();
    return codePage == MB_CP_SBCS ? nullptr : wincp::FindCodePage(static_cast<UINT>(codePage));
}

size_t LengthAt(const char* p)
{
    const wincp::CodePageRow* row = CurrentRow();
    if (!row || !*p)
        return 1;
    // The strnlen bound of 4 covers the longest character and keeps the view from reaching past
    // the terminator when a character is cut short.
    return wincp::CharLength(*row, std::string_view(p, strnlen(p, 4)));
}

} // namespace

int setmbcp8(int codePage)
{
    switch (codePage) {
    case MB_CP_SBCS:
        t_multibyteCodePage = MB_CP_SBCS;
        return 0;
    case MB_CP_ANSI:
        t_multibyteCodePage = static_cast<int>(GetACP());
        return 0;
    case MB_CP_OEM:
        t_multibyteCodePage = static_cast<int>(GetOEMCP());
        return 0;
    case MB_CP_LOCALE: {
        const UINT locale = GetRuntimeLocaleCodePage();
        // The C locale reports 0, which is replaced by the ANSI code page.
        t_multibyteCodePage = static_cast<int>(locale ? locale : GetACP());
        return 0;
    }
    default:
        // Negative values and the placeholder numbers up to CP_THREAD_ACP are refused before the
        // cast to UINT. On -1 the earlier setting stays in force.
        if (codePage <= CP_THREAD_ACP || !IsValidCodePage(static_cast<UINT>(codePage)))
            return -1;
        t_multibyteCodePage = codePage;
        return 0;
    }
}

int getmbcp8()
{
    return t_multibyteCodePage == kFollowAnsi ? static_cast<int>(GetACP()) : t_multibyteCodePage;
}

int ismbblead8(unsigned int c)
{
    const wincp::CodePageRow* row = CurrentRow();
    if (!row || c > 0xFF)
        return 0;
    // 0xC0, 0xC1 and bytes above 0xF4 never start a well-formed UTF-8 character.
    if (row->road == wincp::Road::Utf8)
        return c >= 0xC2 && c <= 0xF4;
    return wincp::IsLeadByte(*row, static_cast<uint8_t>(c)) ? 1 : 0;
}

size_t mbclen8(const char* current)
{
    return LengthAt(current);
}

const char* mbsinc8(const char* current)
{
    return current + LengthAt(current);
}

// A trail byte can look like a lead byte or a letter, so stepping back directly is ambiguous; the
// text is walked forward from start. With a double-byte character at 0 and a single byte at 2,
// current = 3 gives 2. A current inside a character gives the start of that character.
const char* mbsdec8(const char* start, const char* current)
{
    if (!start || !current || current <= start)
        return nullptr;
    const char* p = start;
    for (;;) {
        const char* next = p + LengthAt(p);
        if (next >= current)
            return p;
        p = next;
    }
}
