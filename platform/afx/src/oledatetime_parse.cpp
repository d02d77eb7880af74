// COleDateTime::ParseDateTime: the date and time forms people and files
// commonly write, read without regard to the process locale.
#include "afx/datetime.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Turns date and time text into a COleDateTime. ParseDateTime passes the text to ParseText, which
// moves one Scanner forward over an optional day name, date and time and gathers the fields in a
// DateParts. A helper that returns false ends the whole parse, so the helpers need not put the
// scanner back when they fail. Calendar ranges are not checked while reading; the status that
// SetDateTime returns decides them at the end.
const char* const kMonthNames[12] = {"january", "february", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};
const char* const kDayNames[7] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// The defaults are 30 December 1899, the day an OLE date counts as zero, at midnight, so a text
// with only a time gives a value with no day part.
struct DateParts {
    bool hasDate = false;
    bool hasTime = false;
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

// A cursor over text it does not own. The text must end in a zero byte, which stops each loop here
// because it is neither blank, digit, letter nor dot.
class Scanner {
public:
    explicit Scanner(const char* text) : m_p(text) {}

    void SkipSpaces()
    {
        while (*m_p == ' ' || *m_p == '\t')
            m_p++;
    }
    bool AtEnd() const { return *m_p == '\0'; }
    char Peek() const { return *m_p; }
    // The cast matters: isdigit and isalpha are undefined for the negative values a plain char can
    // hold.
    bool PeekDigit() const { return std::isdigit((unsigned char)*m_p) != 0; }
    bool PeekAlpha() const { return std::isalpha((unsigned char)*m_p) != 0; }

    // Moves only on a match, so a caller can ignore the result for optional punctuation. Don't
    // pass '\0': it would match the terminator and step past the end.
    bool Take(char c)
    {
        if (*m_p != c)
            return false;
        m_p++;
        return true;
    }

    // A run of digits; its length tells a four-digit year from the rest.
    bool Number(int& value, int& digits)
    {
        value = 0;
        digits = 0;
        while (std::isdigit((unsigned char)*m_p)) {
            // Only the first nine digits enter the value, which keeps it within int, but all are
            // counted and skipped: "1234567890" gives 123456789 with digits 10.
            if (digits < 9)
                value = value * 10 + (*m_p - '0');
            digits++;
            m_p++;
        }
        return digits > 0;
    }

    // Dots belong to the word and letters come back in lower case, so "P.M." is read in one go as
    // "p.m.".
    std::string Word()
    {
        std::string word;
        while (std::isalpha((unsigned char)*m_p) || *m_p == '.')
            word += (char)std::tolower((unsigned char)*m_p++);
        return word;
    }

    const char* Mark() const { return m_p; }
    void Reset(const char* mark) { m_p = mark; }

private:
    const char* m_p;
};

// A month name or its first three letters or more ("sept", "Jan.").
int MonthFromWord(std::string word)
{
    while (!word.empty() && word.back() == '.')
        word.pop_back();
    // Two letters can't tell June from July, and an empty word would match January, since a
    // comparison of zero characters succeeds.
    if (word.size() < 3)
        return 0;
    for (int i = 0; i < 12; i++) {
        // Compares as many characters as the word has: "sept" matches, while "mayo" fails against
        // the terminator of "may".
        if (std::strncmp(kMonthNames[i], word.c_str(), word.size()) == 0)
            return i + 1;
    }
    return 0;
}

// Uses the same prefix test as MonthFromWord, so "tues" and "thurs." pass. ParseText only skips
// the word; it is not compared with the date.
bool IsDayWord(std::string word)
{
    while (!word.empty() && word.back() == '.')
        word.pop_back();
    if (word.size() < 3)
        return false;
    for (const char* name : kDayNames) {
        if (std::strncmp(name, word.c_str(), word.size()) == 0)
            return true;
    }
    return false;
}

// Years of one or two digits fall in 1930 to 2029: 29 gives 2029 and 30 gives 1930. The digit
// count decides, not the value, so "0029" stays year 29.
int FullYear(int year, int digits)
{
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// "Month D[,] Y"
bool ParseMonthFirst(Scanner& s, DateParts& parts)
{
    const int month = MonthFromWord(s.Word());
    if (month == 0)
        return false;
    s.Take('.');
    s.SkipSpaces();
    int day, dayDigits, year, yearDigits;
    if (!s.Number(day, dayDigits))
        return false;
    s.Take(',');
    s.SkipSpaces();
    if (!s.Number(year, yearDigits))
        return false;
    parts.year = FullYear(year, yearDigits);
    parts.month = month;
    parts.day = day;
    return true;
}

// Numeric dates, and "D Month Y" / "D-Mon-Y".
bool ParseNumberFirst(Scanner& s, DateParts& parts)
{
    // Kept so that a number with no date separator after it can be handed back unread.
    const char* start = s.Mark();
    int first, firstDigits;
    s.Number(first, firstDigits);
    const char sep = s.Peek();
    if (sep == ' ' || sep == '-') {
        // A month name after the day?
        const char* afterNumber = s.Mark();
        s.Take(sep);
        s.SkipSpaces();
        // For "5-Mar-99" the word gives month 3, the second dash is taken and 99 becomes 1999. A
        // word that is no month ends the parse, so "5 pm" is refused.
        if (s.PeekAlpha()) {
            const int month = MonthFromWord(s.Word());
            if (month == 0)
                return false;
            s.Take(',');
            if (sep == '-')
                s.Take('-');
            s.SkipSpaces();
            int year, yearDigits;
            if (!s.Number(year, yearDigits))
                return false;
            parts.year = FullYear(year, yearDigits);
            parts.month = month;
            parts.day = first;
            return true;
        }
        // No letter followed, as in "5-3-99", so the scanner goes back to the separator for the
        // numeric reading.
        s.Reset(afterNumber);
    }
    if (sep != '-' && sep != '/' && sep != '.') {
        s.Reset(start);
        return false;
    }
    s.Take(sep);
    int second, secondDigits, third, thirdDigits;
    // The same separator must stand in both places; "3/4-99" is refused.
    if (!s.Number(second, secondDigits) || !s.Take(sep) || !s.Number(third, thirdDigits))
        return false;
    if (firstDigits >= 3) { // year first: ISO and its relatives
        parts.year = first;
        parts.month = second;
        parts.day = third;
    } else if (sep == '.') { // day first, as written with dots
        // The separator picks the order: "5.3.99" is 5 March 1999, but "5/3/99" is May 3.
        parts.day = first;
        parts.month = second;
        parts.year = FullYear(third, thirdDigits);
    } else { // month first
        parts.month = first;
        parts.day = second;
        parts.year = FullYear(third, thirdDigits);
    }
    return true;
}

// Needs at least hour and minute with a colon between them; seconds, a fraction and an am/pm
// marker may follow.
bool ParseTime(Scanner& s, DateParts& parts)
{
    int hour, hourDigits, minute, minuteDigits;
    if (!s.Number(hour, hourDigits) || !s.Take(':') || !s.Number(minute, minuteDigits))
        return false;
    int second = 0, secondDigits = 0;
    if (s.Take(':')) {
        if (!s.Number(second, secondDigits))
            return false;
        if (s.Take('.')) { // fractions of a second are dropped
            int fraction, fractionDigits;
            s.Number(fraction, fractionDigits);
        }
    }
    s.SkipSpaces();
    if (s.PeekAlpha()) {
        std::string marker = s.Word();
        std::string letters;
        for (char c : marker) {
            if (c != '.')
                letters += c;
        }
        if (letters != "am" && letters != "pm")
            return false;
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the afternoon is added: 12 am gives 0, 12 pm gives
        // 12 and 3 pm gives 15.
        hour = hour % 12 + (letters == "pm" ? 12 : 0);
    }
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    return true;
}

bool ParseText(const char* text, DateParts& parts)
{
    Scanner s(text);
    s.SkipSpaces();
    if (s.PeekAlpha()) {
        const char* start = s.Mark();
        if (IsDayWord(s.Word())) {
            s.Take(',');
            s.SkipSpaces();
        } else {
            // The word may be a month, so it is given back for ParseMonthFirst to read.
            s.Reset(start);
        }
    }
    if (s.PeekAlpha()) {
        if (!ParseMonthFirst(s, parts))
            return false;
        parts.hasDate = true;
    } else if (s.PeekDigit()) {
        // Dates and times both start with digits. This looks past the first number for a colon and
        // then returns, so the chosen parser sees the number again.
        const char* start = s.Mark();
        int n, digits;
        s.Number(n, digits);
        const bool timeFirst = s.Peek() == ':';
        s.Reset(start);
        if (!timeFirst) {
            if (!ParseNumberFirst(s, parts))
                return false;
            parts.hasDate = true;
        }
    }
    s.SkipSpaces();
    // The T of the ISO form, as in "2024-03-05T10:20", counts only after a date.
    if (parts.hasDate && (s.Peek() == 'T' || s.Peek() == 't'))
        s.Take(s.Peek());
    if (s.PeekDigit()) {
        if (!ParseTime(s, parts))
            return false;
        parts.hasTime = true;
    }
    s.SkipSpaces();
    // Text left over makes the parse fail, and so does a day name alone or an empty text, as
    // neither flag is then set.
    return s.AtEnd() && (parts.hasDate || parts.hasTime);
}

} // namespace

BOOL COleDateTime::ParseDateTime(LPCSTR lpszDate, DWORD dwFlags, LCID /*lcid*/)
{
    DateParts parts;
    if (lpszDate != NULL && ParseText(lpszDate, parts)) {
        // The flags drop a part after the whole text was parsed, so a bad time still fails a call
        // that wants only the date.
        if (dwFlags & VAR_DATEVALUEONLY)
            parts.hour = parts.minute = parts.second = 0;
        if (dwFlags & VAR_TIMEVALUEONLY) {
            parts.year = 1899;
            parts.month = 12;
            parts.day = 30;
        }
        if (SetDateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second) == valid)
            return TRUE;
    }
    // Reached for a null pointer, for text that can't be read and for fields SetDateTime rejects.
    m_dt = 0;
    m_status = invalid;
    return FALSE;
}
