// Literals of condition values. A value never reaches the SQL as anything
// but a number or a quoted text.
#include "condition_parts.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace tm_conditions {

namespace {

// Texts that the callers replace anywhere in a finished statement (the
// table words and the numbered "%sN" places), and where to cut each inside
// a literal so that no replacement can reach into it.
struct Placeholder {
    const char* pszText;
    int nCut;
};

const Placeholder kPlaceholders[] = {{"%s", 1}, {"DATA_TABLE", 5}, {"AUX_TABLE", 4}};

bool StartsWithNoCase(LPCSTR lpszText, LPCSTR lpszPrefix)
{
    for (; *lpszPrefix != '\0'; ++lpszText, ++lpszPrefix) {
        const char a = (*lpszText >= 'a' && *lpszText <= 'z') ? static_cast<char>(*lpszText - 'a' + 'A') : *lpszText;
        const char b = (*lpszPrefix >= 'a' && *lpszPrefix <= 'z') ? static_cast<char>(*lpszPrefix - 'a' + 'A')
                                                                    : *lpszPrefix;
        if (a != b)
            return false;
    }
    return true;
}

// One quoted piece: Jet reads a doubled quote inside as one quote.
CString QuotedPiece(const CString& piece)
{
    CString escaped(piece);
    escaped.Replace("\"", "\"\"");
    return "\"" + escaped + "\"";
}

bool IsLeadingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

long ReadWholeNumber(LPCSTR lpszText)
{
    LPCSTR p = lpszText != NULL ? lpszText : "";
    while (IsLeadingBlank(*p))
        ++p;
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Saturates instead of wrapping, like the run-time library on overflow.
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > static_cast<int64_t>(INT32_MAX) + 1)
            magnitude = static_cast<int64_t>(INT32_MAX) + 1;
    }
    const int64_t value = bNegative ? -magnitude : magnitude;
    return static_cast<long>(value > INT32_MAX ? INT32_MAX : value);
}

CString TextLiteral(LPCSTR lpszValue)
{
    // A value that holds a placeholder is written as joined pieces
    // ("DATA_" & "TABLE"), which Jet reads as the same text.
    const CString value(lpszValue);
    CString literal;
    int nPieceStart = 0;
    int nPieces = 0;
    for (int i = 0; i < value.GetLength(); ++i) {
        for (const Placeholder& placeholder : kPlaceholders) {
            if (!StartsWithNoCase(static_cast<LPCSTR>(value) + i, placeholder.pszText))
                continue;
            const int nCut = i + placeholder.nCut;
            literal += (nPieces++ > 0 ? " & " : "") + QuotedPiece(value.Mid(nPieceStart, nCut - nPieceStart));
            nPieceStart = nCut;
        }
    }
    if (nPieces == 0)
        return QuotedPiece(value);
    literal += " & " + QuotedPiece(value.Mid(nPieceStart));
    return "(" + literal + ")";
}

CString WholeNumberLiteral(long value)
{
    CString literal;
    literal.Format("%li", value);
    return literal;
}

CString DateNumberLiteral(double value)
{
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace tm_conditions
