// Writing a recognised item for a locale: a date or time by the locale's
// pattern of a format index, a number with the locale's grouping separator,
// an acronym as it stands. Nothing here consults the process locale.
#include "automatch_locale_table.h"
#include "document/amlocale.h"

namespace {

// Writes a recognised value in the form another locale uses. FormatString picks the format to
// follow and, by its index, hands the value to FormatDateTime, FormatNumber or FormatAcronym.
// Dates are built by walking the locale row's pattern, numbers by exchanging the grouping
// separator in the matched text. An empty string means that no form could be produced.
bool IsPatternLetter(WCHAR c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

CUString Number(int value, bool twoDigits)
{
    CUString s;
    s.Format(twoDigits ? u"%02d" : u"%d", value);
    return s;
}

} // namespace

CUString CAutoMatchLocale::FormatString(const CAMFormat* value, const CAMFormat* src, const CAMFormat* tran) const
{
    if (value == nullptr)
        return CUString();
    // tran takes precedence over src. The chosen format supplies just the index, while the content
    // comes from value: a date matched with index 4 and a tran of the same type with index 6 is
    // written by pattern 6. With no format, an acronym format or a different type, the value's own
    // index is used.
    const CAMFormat* format = tran != nullptr ? tran : src;
    if (format == nullptr || format->GetType() == CAMFormat::Acronym || format->GetType() != value->GetType())
        format = value;
    const int index = format->m_nIndex;
    if (index >= 0 && index < 12)
        return FormatDateTime(*value, index);
    if (index == CAMFormat::NUMBER_INDEX)
        return FormatNumber(*value, value->m_strMatched);
    if (index == CAMFormat::ACRONYM_INDEX)
        return FormatAcronym(*value);
    return CUString();
}

CUString CAutoMatchLocale::FormatDateTime(const CAMFormat& value, int index) const
{
    if (m_pRow == nullptr)
        return value.m_strMatched;
    // The same locale and pattern return the text as matched, since rebuilding could alter it:
    // "3:05 PM" would come back as "03:05 PM".
    if (value.m_pLocale == this && value.m_nIndex == index)
        return value.m_strMatched;
    if (value.m_value.GetKind() != AMFormattable::kDate)
        return CUString();
    const COleDateTime& date = value.m_value.GetDate();
    const int hour = date.GetHour();
    const WCHAR* pattern = m_pRow->patterns[index];
    CUString out;
    bool quoted = false;
    for (int pi = 0; pattern[pi] != 0;) {
        const WCHAR c = pattern[pi];
        if (c == u'\'') {
            // A doubled quote is one literal apostrophe, inside or outside quoted text, and leaves
            // the quoting state alone.
            if (pattern[pi + 1] == u'\'') {
                out += u'\'';
                pi += 2;
            } else {
                quoted = !quoted;
                ++pi;
            }
            continue;
        }
        if (quoted || !IsPatternLetter(c)) {
            out += c;
            ++pi;
            continue;
        }
        int run = 0;
        // Also stops at the end of the pattern, because the terminating null differs from any
        // letter.
        while (pattern[pi] == c) {
            ++run;
            ++pi;
        }
        switch (c) {
        case u'E':
            // GetDayOfWeek counts from 1 for Sunday and the names start with Sunday, hence the
            // minus one.
            out += m_pRow->names[(run <= 3 ? AM_SHORT_WEEKDAY : AM_WEEKDAY) + date.GetDayOfWeek() - 1];
            break;
        case u'y':
            out += run <= 2 ? Number(date.GetYear() % 100, true) : Number(date.GetYear(), false);
            break;
        case u'M':
            // March is "3" for M, "03" for MM, the short name for MMM and the full name for longer
            // runs.
            if (run <= 2)
                out += Number(date.GetMonth(), run == 2);
            else
                out += m_pRow->names[(run == 3 ? AM_SHORT_MONTH : AM_MONTH) + date.GetMonth() - 1];
            break;
        case u'd': out += Number(date.GetDay(), run > 1); break;
        case u'H': out += Number(hour, true); break;
        // Maps 0 and 12 to 12 and 13 to 1. Hours, minutes and seconds get two digits whatever the
        // run length.
        case u'h': out += Number((hour + 11) % 12 + 1, true); break;
        case u'm': out += Number(date.GetMinute(), true); break;
        case u's': out += Number(date.GetSecond(), true); break;
        // Noon is written with the PM marker, midnight with the AM marker.
        case u'a': out += m_pRow->names[hour < 12 ? AM_MARKER_AM : AM_MARKER_PM]; break;
        default: break;
        }
    }
    return out;
}

CUString CAutoMatchLocale::FormatNumber(const CAMFormat& value, const CUString& text) const
{
    if (m_pRow == nullptr)
        return CUString();
    const CAutoMatchLocale* from = value.m_pLocale;
    // Text under four characters is too short to hold a group, as in "999", and is returned
    // unchanged, as is text whose source locale is unknown or uses the same separator.
    if (text.GetLength() < 4 || from == nullptr || from->Row() == nullptr
        || from->GroupSeparator() == GroupSeparator())
        return text;
    CUString out(text);
    // Replaces each occurrence: "1,234,567" from en_US becomes "1.234.567" for de_DE.
    out.Replace(from->GroupSeparator(), GroupSeparator());
    return out;
}

CUString CAutoMatchLocale::FormatAcronym(const CAMFormat& value) const
{
    if (value.m_value.GetKind() != AMFormattable::kText)
        return CUString();
    return value.m_value.getString();
}
