// Choosing a locale's row, the names table of its date matching, and the
// recognised items and their values.
#include "amnames.h"
#include "automatch_locale_table.h"
#include "document/amlocale.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

// "EN-US" -> en and US; "PT" -> pt and no country.
const AMLocaleRow* SelectRow(const CString& locale)
{
    const char* s = locale;
    const int n = locale.GetLength();
    if (n < 2)
        return nullptr;
    // Only the first two characters choose the language, and position 2 is not looked at, so
    // "de_DE" and "de-DE" select the same row.
    char language[3] = {static_cast<char>(std::tolower(static_cast<unsigned char>(s[0]))),
                        static_cast<char>(std::tolower(static_cast<unsigned char>(s[1]))), 0};
    char country[3] = {0, 0, 0};
    if (n > 3) {
        country[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[3])));
        country[1] = n > 4 ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[4]))) : 0;
    }
    const AMLocaleRow* languageRow = nullptr;
    for (const AMLocaleRow& row : g_amLocaleRows) {
        if (std::strcmp(row.language, language) != 0)
            continue;
        // The first row of the language is kept as the fallback: "pt-XX" finds no row with its
        // country and ends up with this one.
        if (languageRow == nullptr)
            languageRow = &row;
        // Variants are not compared, so of several rows with the same language and country the
        // first in table order wins.
        if (std::strcmp(row.country, country) == 0)
            return &row;
    }
    return languageRow;
}

} // namespace

CAMNameLengths::CAMNameLengths(const AMLocaleRow& row)
{
    for (int i = 0; i < AM_NAME_COUNT; ++i) {
        const WCHAR* name = row.names[i];
        int length = 0;
        while (name[length] != 0)
            ++length;
        lengths[i] = length;
        if (length > 0 && firstChars.Find(name[0]) < 0)
            firstChars += name[0];
        // One bit per ASCII character, split over two 64-bit words: 'M' is 77, so it sets bit 13
        // of the second word.
        if (length > 0 && name[0] < 128)
            asciiFirst[name[0] / 64] |= 1ull << (name[0] % 64);
    }
    for (int i = 0; i < AM_PATTERN_COUNT; ++i)
        repeats[i] = i > 0 && std::u16string_view(row.patterns[i]) == std::u16string_view(row.patterns[i - 1]);
}

CAutoMatchLocale::CAutoMatchLocale(CString locale, int bDateTime, int bNumeric, int bAcronym)
    : m_bDateTime(bDateTime), m_bNumeric(bNumeric), m_bAcronym(bAcronym), m_strLocale(locale)
{
    m_pRow = SelectRow(locale);
    if (m_pRow == nullptr) {
        // Dates and numbers need a row for their names, patterns and separator. Acronyms need
        // none, so m_bAcronym keeps what the caller asked for.
        m_bDateTime = 0;
        m_bNumeric = 0;
    }
    // Stays null while dates are off, which is why the parsing methods test this pointer before
    // using it.
    if (m_bDateTime)
        m_pNames = std::make_unique<CAMNameLengths>(*m_pRow);
}

CAutoMatchLocale::CAutoMatchLocale(const CAutoMatchLocale& other)
    : m_bDateTime(other.m_bDateTime), m_bNumeric(other.m_bNumeric), m_bAcronym(other.m_bAcronym),
      m_strLocale(other.m_strLocale), m_pRow(other.m_pRow)
{
    // Each object owns its lengths and so needs a copy of its own, whereas m_pRow points into the
    // constant table and can be shared.
    if (other.m_pNames)
        m_pNames = std::make_unique<CAMNameLengths>(*other.m_pNames);
}

CAutoMatchLocale::~CAutoMatchLocale() = default;

WCHAR CAutoMatchLocale::GroupSeparator() const
{
    return m_pRow != nullptr ? m_pRow->groupSeparator : 0;
}

// --- values ---

AMFormattable& AMFormattable::operator=(const COleDateTime& date)
{
    m_kind = kDate;
    m_date = date;
    m_text.Empty();
    return *this;
}

AMFormattable& AMFormattable::operator=(const CUString& text)
{
    m_kind = kText;
    m_text = text;
    return *this;
}

AMFormattable& AMFormattable::operator=(DWORD number)
{
    // Going through decimal text gives an assigned 1 the same stored form as a parsed "0001", so
    // the two compare equal.
    CUString digits;
    digits.Format(u"%u", static_cast<unsigned>(number));
    SetNumber(digits);
    return *this;
}

void AMFormattable::SetNumber(const CUString& digits)
{
    m_kind = kNumber;
    const WCHAR* p = digits;
    int skip = 0;
    // The last digit is kept whatever it is: "0001" becomes "1" and "000" becomes "0".
    while (skip + 1 < digits.GetLength() && p[skip] == u'0')
        ++skip;
    m_text = digits.Mid(skip);
}

DWORD AMFormattable::GetNumber() const
{
    if (m_kind != kNumber)
        return 0;
    unsigned long long n = 0;
    const WCHAR* p = m_text;
    for (int i = 0; i < m_text.GetLength(); ++i) {
        n = n * 10 + (p[i] - u'0');
        // Tested after each digit, so n is at most UINT_MAX before the next multiplication and
        // cannot overflow 64 bits. "4294967297" gives 4294967295.
        if (n > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<DWORD>(n);
}

bool AMFormattable::operator==(const AMFormattable& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case kDate: return m_date.GetStatus() == other.m_date.GetStatus() && m_date.m_dt == other.m_date.m_dt;
    case kText:
    case kNumber: return m_text == other.m_text;
    default: return true;
    }
}

CAMFormat::FType CAMFormat::GetType() const
{
    // Renderings multiplies the type by 4 to get back to the first index of its group, so these
    // ranges and the order of the enum must agree.
    if (m_nIndex >= 0 && m_nIndex < 4)
        return DateTime;
    if (m_nIndex >= 4 && m_nIndex < 8)
        return Date;
    if (m_nIndex >= 8 && m_nIndex < 12)
        return Time;
    if (m_nIndex == NUMBER_INDEX)
        return Number;
    if (m_nIndex == ACRONYM_INDEX)
        return Acronym;
    return None;
}

namespace {

bool IsDateOrTime(CAMFormat::FType t)
{
    return t == CAMFormat::DateTime || t == CAMFormat::Date || t == CAMFormat::Time;
}

} // namespace

int CAMFormat::IsAutoMatchPair(const CAMFormat& other) const
{
    const FType a = GetType(), b = other.GetType();
    if (a == Acronym || b == Acronym)
        return a == b;
    return a == b || (IsDateOrTime(a) && IsDateOrTime(b));
}

int CAMFormat::IsEqualMatchPair(const CAMFormat& other) const
{
    const FType a = GetType(), b = other.GetType();
    // An acronym passes this test beside any type. The values then decide, and their comparison
    // still demands the same kind of value.
    const bool compatible = a == Acronym || b == Acronym || a == b || (IsDateOrTime(a) && IsDateOrTime(b));
    return compatible && m_value == other.m_value;
}
