// Recognising dates and times (by the locale's twelve patterns), numbers
// (digits grouped by the locale's separator) and acronyms in a text.
#include "amnames.h"
#include "automatch_locale_table.h"
#include "document/amlocale.h"

namespace {

// The terminating zero is not a digit, so loops over digits stop at the end of the text without a
// length.
bool IsDigit(WCHAR c)
{
    return c >= u'0' && c <= u'9';
}

bool IsPatternLetter(WCHAR c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Every consecutive digit; a value beyond every field's range stays beyond
// it instead of wrapping round into it.
int ReadNumber(const WCHAR* text, long long& value)
{
    int n = 0;
    value = 0;
    while (IsDigit(text[n])) {
        // The value stops growing at nine digits while n goes on counting. 4294967299 is read as
        // 429496729, which is still far above 31 and so no valid day.
        if (value < 100000000)
            value = value * 10 + (text[n] - u'0');
        ++n;
    }
    return n;
}

// Length of the longest of the names that the text starts with, its index
// in which; 0 when none.
int ReadName(const WCHAR* text, const WCHAR* const* names, const int* lengths, int count, int& which)
{
    int best = 0;
    for (int i = 0; i < count; ++i) {
        const int n = lengths[i];
        // Only a strictly longer name can replace the best one, so empty names are passed over and
        // of two equal names the first index wins.
        if (n <= best)
            continue;
        int k = 0;
        // Case matters here. The text's terminator differs from every character of a name, so the
        // comparison cannot run past the end of the text.
        while (k < n && text[k] == names[i][k])
            ++k;
        if (k == n) {
            best = n;
            which = i;
        }
    }
    return best;
}

struct DateFields {
    // -1 marks a field that the pattern did not read; MatchPattern replaces it with a default once
    // the whole pattern has matched.
    long long year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int marker = -1; // 0 AM, 1 PM

    // The field a numeric pattern letter reads, with its range.
    long long& Field(WCHAR letter, long long& low, long long& high)
    {
        low = 0;
        switch (letter) {
        case u'd': low = 1; high = 31; return day;
        case u'y': high = 9999; return year;
        case u'H': case u'h': high = 23; return hour;
        case u'm': high = 59; return minute;
        default: high = 59; return second;
        }
    }
};

} // namespace

// Walks the pattern and the text side by side and returns how many characters of the text were
// used, or 0 as soon as something differs. The text may go on after the match. The value is
// written only on success, so a failed pattern leaves the caller's date alone.
int CAutoMatchLocale::MatchPattern(const WCHAR* pattern, const WCHAR* text, int index, COleDateTime& value) const
{
    const WCHAR* const* names = m_pRow->names;
    const int* lengths = m_pNames->lengths;
    DateFields f;
    int ti = 0;
    bool quoted = false;
    for (int pi = 0; pattern[pi] != 0;) {
        const WCHAR c = pattern[pi];
        if (c == u'\'') {
            // A doubled quote stands for one apostrophe, inside or outside quoted text, and so
            // must be recognised before a single quote toggles the quoting.
            if (pattern[pi + 1] == u'\'') {
                if (text[ti] != u'\'')
                    return 0;
                ++ti;
                pi += 2;
                continue;
            }
            quoted = !quoted;
            ++pi;
            continue;
        }
        // Tested before the quoting, so even in quoted text a run of spaces matches one or more
        // spaces, whatever their number on either side.
        if (c == u' ') {
            while (pattern[pi] == u' ')
                ++pi;
            if (text[ti] != u' ')
                return 0;
            while (text[ti] == u' ')
                ++ti;
            continue;
        }
        if (quoted || !IsPatternLetter(c)) {
            if (text[ti] != c)
                return 0;
            ++ti;
            ++pi;
            continue;
        }
        int run = 0;
        // The run length tells the forms of a field apart: MM is a number, MMM a short name and
        // MMMM a full name.
        while (pattern[pi] == c) {
            ++run;
            ++pi;
        }
        long long number = 0;
        int which = 0;
        int used = 0;
        switch (c) {
        case u'E':
            // The weekday has to be a known name but is not compared with the date that the other
            // fields give.
            used = run <= 3 ? ReadName(text + ti, names + AM_SHORT_WEEKDAY, lengths + AM_SHORT_WEEKDAY, 7, which)
                            : ReadName(text + ti, names + AM_WEEKDAY, lengths + AM_WEEKDAY, 7, which);
            if (used == 0)
                return 0;
            break;
        case u'M':
            if (run >= 3) {
                const int first = run == 3 ? AM_SHORT_MONTH : AM_MONTH;
                used = ReadName(text + ti, names + first, lengths + first, 12, which);
                number = which + 1;
            } else {
                // The run length does not limit the digits, so "5" and "05" both satisfy M as well
                // as MM.
                used = ReadNumber(text + ti, number);
            }
            if (used == 0 || number < 1 || number > 12)
                return 0;
            f.month = number;
            break;
        case u'd': case u'y': case u'H': case u'h': case u'm': case u's': {
            used = ReadNumber(text + ti, number);
            long long low = 0, high = 0;
            // A reference into f, so that the assignment below stores the number in the field that
            // the letter stands for.
            long long& field = f.Field(c, low, high);
            if (used == 0 || number < low || number > high)
                return 0;
            field = number;
            break;
        }
        case u'a':
            used = ReadName(text + ti, names + AM_MARKER_AM, lengths + AM_MARKER_AM, 2, which);
            if (used == 0)
                return 0;
            f.marker = which;
            break;
        default:
            break;
        }
        ti += used;
    }

    long long hour = f.hour < 0 ? 0 : f.hour;
    // Twelve o'clock read with a marker is midnight (AM) or noon (PM), as the
    // formatter writes them.
    if (f.marker == 1 && hour != 12)
        hour += 12;
    else if (f.marker == 0 && hour == 12)
        hour = 0;
    // A missing date becomes 30 December 1899, the zero day of an OLE date. A two-digit year below
    // 50 falls in the 2000s and the others in the 1900s: 01 is 2001 and 75 is 1975.
    long long year = f.year < 0 ? 1899 : f.year;
    if (f.year >= 0 && f.year < 100)
        year = f.year < 50 ? 2000 + f.year : 1900 + f.year;
    const int month = static_cast<int>(f.month < 0 ? 12 : f.month);
    const int day = static_cast<int>(f.day < 0 ? 30 : f.day);
    const int minute = static_cast<int>(f.minute < 0 ? 0 : f.minute);
    const int second = static_cast<int>(f.second < 0 ? 0 : f.second);
    // The marker can push an hour out of range: 15 with PM makes 27, which is no time.
    if (hour > 23)
        return 0;

    COleDateTime result;
    if (index < 4)
        result.SetDateTime(static_cast<int>(year), month, day, static_cast<int>(hour), minute, second);
    else if (index < 8)
        result.SetDate(static_cast<int>(year), month, day);
    else
        result.SetTime(static_cast<int>(hour), minute, second);
    // The field ranges alone let 2/30/01 through; building the date is what turns down a day that
    // its month does not have.
    if (result.GetStatus() != COleDateTime::valid)
        return 0;
    value = result;
    return ti;
}

int CAutoMatchLocale::ParseDateTime(const WCHAR* text, COleDateTime& value, int& index) const
{
    if (m_pRow == nullptr || m_pNames == nullptr)
        return 0;
    if (!IsDigit(text[0]) && !m_pNames->StartsAName(text[0]))
        return 0;
    // The first pattern that matches wins, not the longest. The patterns with both date and time
    // come first, so a date followed by a time is not cut short after the date.
    for (int i = 0; i < AM_PATTERN_COUNT; ++i) {
        // An equal pattern is not tried again, so the index reported is that of the first of the
        // equal neighbours.
        if (m_pNames->repeats[i])
            continue;
        const int length = MatchPattern(m_pRow->patterns[i], text, i, value);
        if (length > 0) {
            index = i;
            return length;
        }
    }
    return 0;
}

// Returns the length of a well-formed number and puts its digits, without separators, in digits.
// On failure it returns 0, digits may hold part of the run, and skip tells how far the caller
// should move on.
int CAutoMatchLocale::ParseNumber(const WCHAR* text, CUString& digits, int& skip) const
{
    skip = 0;
    if (!IsDigit(text[0]))
        return 0;
    const WCHAR sep = GroupSeparator();
    int i = 0;
    int firstSep = -1;
    digits.Empty();
    for (;;) {
        const WCHAR c = text[i];
        if (IsDigit(c)) {
            // Once a separator has been seen, every fourth position from it must hold another. In
            // "1,2345" the 5 stands at such a place and ends the loop, and the test for a proper
            // end then rejects the number.
            if (firstSep >= 0 && (i - firstSep) % 4 == 0)
                break; // a separator belongs here
            digits += c;
            ++i;
        } else if (c == sep && c != 0) {
            // The first separator needs one to three digits before it; later ones must lie a
            // multiple of four from it, as at positions 1 and 5 of "1,234,567".
            if (firstSep < 0 ? (i < 1 || i > 3) : (i - firstSep) % 4 != 0)
                break;
            if (firstSep < 0)
                firstSep = i;
            ++i;
        } else {
            break;
        }
    }
    // The last group must have three digits: "1,234" stops at 5, four past its separator, while
    // "1,234," stops at 6 and fails.
    const bool fullGroups = firstSep < 0 || ((i - firstSep) % 4 == 0 && IsDigit(text[i - 1]));
    // A zero separator means no grouping. Without that test the end of the text would count as a
    // separator and no number could end there.
    const bool ends = !IsDigit(text[i]) && (text[i] != sep || sep == 0);
    if (i > 0 && fullGroups && ends)
        return i;
    // Passes over the whole malformed run, so that the 23 of "1,23" is not picked up as a number
    // of its own.
    skip = i;
    while (IsDigit(text[skip]) || (text[skip] == sep && sep != 0))
        ++skip;
    return 0;
}

int CAutoMatchLocale::ParseAcronym(const WCHAR* text, CUString& value) const
{
    const WCHAR first = text[0];
    if (!((first >= u'A' && first <= u'Z') || IsDigit(first)))
        return 0;
    int capitals = 0, digits = 0, others = 0, n = 0;
    for (;; ++n) {
        const WCHAR c = text[n];
        if (c >= u'A' && c <= u'Z')
            ++capitals;
        else if (IsDigit(c))
            ++digits;
        else if ((c >= u'a' && c <= u'z') || c == u'/' || c == u'-')
            ++others;
        else
            break;
    }
    // Two capitals are enough, as in "NATO"; otherwise a digit must stand with something that is
    // not a digit, as in "A4". "Ab" and plain "12" are neither.
    if (capitals >= 2 || (digits >= 1 && capitals + others >= 1)) {
        value = CUString(text, n);
        return n;
    }
    return 0;
}

// A quick filter ahead of the parsers. It must accept every character that one of them can start
// with, or items would be missed without notice.
bool CAutoMatchLocale::MayStartAt(WCHAR c) const
{
    if (IsDigit(c))
        return true;
    if (m_bAcronym && c >= u'A' && c <= u'Z')
        return true;
    return m_bDateTime && m_pRow != nullptr && m_pNames != nullptr && m_pNames->StartsAName(c);
}

CAMFormat* CAutoMatchLocale::ParseAt(const WCHAR* text, int& length, int& skip) const
{
    skip = 0;
    length = 0;
    // Most positions of a text are inside words, where nothing starts.
    if (!MayStartAt(text[0]))
        return nullptr;
    // Dates go first because the number parser would be content with the 5 of "5/3/01". Numbers go
    // before acronyms for the same reason: the earlier kind takes the text.
    if (m_bDateTime) {
        COleDateTime date;
        int index = 0;
        length = ParseDateTime(text, date, index);
        if (length > 0) {
            AMFormattable value;
            value = date;
            return new CAMFormat(this, value, index, CUString(text, length));
        }
    }
    if (m_bNumeric) {
        CUString digits;
        length = ParseNumber(text, digits, skip);
        if (length > 0) {
            AMFormattable value;
            value.SetNumber(digits);
            return new CAMFormat(this, value, CAMFormat::NUMBER_INDEX, CUString(text, length));
        }
    }
    if (m_bAcronym) {
        CUString acronym;
        length = ParseAcronym(text, acronym);
        if (length > 0)
            return new CAMFormat(this, AMFormattable(acronym), CAMFormat::ACRONYM_INDEX, acronym);
    }
    return nullptr;
}

// Returns the first item in the text, which the caller must delete, and sets start to its
// position. Without an item it returns null and leaves start as it was.
CAMFormat* CAutoMatchLocale::ParseString(const WCHAR* text, int& start, int& length) const
{
    if (text == nullptr)
        return nullptr;
    for (int pos = 0; text[pos] != 0;) {
        if (text[pos] == u' ') {
            ++pos;
            continue;
        }
        int skip = 0;
        if (CAMFormat* item = ParseAt(text + pos, length, skip)) {
            start = pos;
            return item;
        }
        // In "1,23 45" the failed number gives a skip of 4, so the search resumes at the space and
        // finds 45 at position 5.
        pos += skip > 0 ? skip : 1;
    }
    return nullptr;
}

// Does the full parse and discards the item, so a caller who needs the item as well should call
// ParseString alone.
int CAutoMatchLocale::IsAutoMatchCandidate(const WCHAR* text) const
{
    int start = 0, length = 0;
    CAMFormat* item = ParseString(text, start, length);
    delete item;
    return item != nullptr;
}
