/*
 * Forwards case mapping, comparison, collation and multibyte stepping to the run-time locale
 * functions, and converts between 8-bit and wide text. Both conversions follow one path: ask for
 * the locale's code page, measure, convert, and fall back to a unit-by-unit loop when there is no
 * code page or measuring gives nothing.
 */
#include "runtime_text.h"

#include "win/codepage.h"
#include "win/crtlocale.h"

namespace textcore::rt {

int CompareNoCase(const WCHAR* a, const WCHAR* b)
{
    return wcsicmp16(a, b);
}

int CompareNoCase(const char* a, const char* b)
{
    return stricmp8(a, b);
}

int CompareNoCaseN(const WCHAR* a, const WCHAR* b, int n)
{
    // A count of zero or less compares as equal; cast to size_t, a negative n would become a huge
    // limit.
    return n <= 0 ? 0 : wcsnicmp16(a, b, static_cast<size_t>(n));
}

int CompareNoCaseN(const char* a, const char* b, int n)
{
    return n <= 0 ? 0 : strnicmp8(a, b, static_cast<size_t>(n));
}

int Collate(const WCHAR* a, const WCHAR* b)
{
    return wcscoll16(a, b);
}

int Collate(const char* a, const char* b)
{
    return strcoll8(a, b);
}

WCHAR ToUpper(WCHAR ch)
{
    return towupper16(ch);
}

char ToUpper(char ch)
{
    // The byte goes through unsigned char so that 0xE9 is passed as 233 and not as a negative
    // number.
    return static_cast<char>(toupper8(static_cast<unsigned char>(ch)));
}

WCHAR ToLower(WCHAR ch)
{
    return towlower16(ch);
}

char ToLower(char ch)
{
    return static_cast<char>(tolower8(static_cast<unsigned char>(ch)));
}

bool IsMultiByteSpace(unsigned int value)
{
    return ismbcspace16(value) != 0;
}

int MultiByteStep(const char* p)
{
    return static_cast<int>(mbsinc8(p) - p);
}

// In the "C" locale a byte is the unit of the same value and back; units
// above 0xFF have no byte there and become '?'.
std::u16string NarrowToWide(const char* text, int length)
{
    if (length <= 0)
        return {};
    const UINT codePage = GetRuntimeLocaleCodePage();
    if (codePage != 0) {
        const int n = MultiByteToWideChar(codePage, 0, text, length, NULL, 0);
        if (n > 0) {
            std::u16string out(static_cast<size_t>(n), u'\0');
            MultiByteToWideChar(codePage, 0, text, length, out.data(), n);
            return out;
        }
    }
    // Reached for code page 0 and when measuring returned 0. The unsigned char cast below keeps
    // 0xE9 at U+00E9; sign extension would give U+FFE9.
    std::u16string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return out;
}

std::string WideToNarrow(const WCHAR* text, int length)
{
    if (length <= 0)
        return {};
    const UINT codePage = GetRuntimeLocaleCodePage();
    if (codePage != 0) {
        // The length is explicit, so n counts no added terminator, and zeros inside the text are
        // converted too.
        const int n = WideCharToMultiByte(codePage, 0, text, length, NULL, 0, NULL, NULL);
        if (n > 0) {
            std::string out(static_cast<size_t>(n), '\0');
            WideCharToMultiByte(codePage, 0, text, length, out.data(), n, NULL, NULL);
            return out;
        }
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out += text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
    return out;
}

} // namespace textcore::rt
