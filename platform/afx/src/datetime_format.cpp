// The strftime-like formatter behind the date classes. Written out here
// rather than calling strftime so that the output never depends on the
// process locale and the '#' flag works as the framework documents it.
#include "datetime_format.h"

#include <cstdio>

namespace {

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// With dropZeros the width is ignored: 5 at width 2 gives "05", or "5" when zeros are dropped.
void AppendNumber(std::string& out, long value, int width, bool dropZeros)
{
    char buf[32];
    if (dropZeros)
        std::snprintf(buf, sizeof buf, "%ld", value);
    else
        std::snprintf(buf, sizeof buf, "%0*ld", width, value);
    out += buf;
}

void AppendShortName(std::string& out, const char* name)
{
    // Every name in both tables has at least three letters; "May" has exactly three.
    out.append(name, 3);
}

int Hour12(int hour)
{
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    return hour % 12 == 0 ? 12 : hour % 12;
}

} // namespace

std::string AfxFormatBrokenDownTime(const struct tm& t, const char* format, const char* zone)
{
    std::string out;
    if (format == nullptr)
        return out;
    // The remainder of a negative number is negative in C++, so 7 is added before the second one:
    // -1 becomes 6. This keeps both table indexes in range whatever the structure holds.
    const int wday = ((t.tm_wday % 7) + 7) % 7;
    const int mon = ((t.tm_mon % 12) + 12) % 12;
    for (const char* p = format; *p != '\0'; p++) {
        // A percent sign that ends the format has no code after it and is copied as it stands.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char* code = ++p;
        // '#' counts as a flag only when a code follows it. In a format ending in "%#" it is taken
        // as the code itself and comes out unchanged through the default case.
        const bool alt = *p == '#' && p[1] != '\0';
        if (alt)
            code = ++p;
        switch (*code) {
        case 'a': AppendShortName(out, kDayNames[wday]); break;
        case 'A': out += kDayNames[wday]; break;
        case 'b': AppendShortName(out, kMonthNames[mon]); break;
        case 'B': out += kMonthNames[mon]; break;
        case 'c':
            // The composite codes call this function again with a fixed format. Those formats hold
            // only simple codes, so the nesting goes one level deep.
            out += AfxFormatBrokenDownTime(t, alt ? "%A, %B %#d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S", zone);
            break;
        case 'x': out += AfxFormatBrokenDownTime(t, alt ? "%A, %B %#d, %Y" : "%m/%d/%y", zone); break;
        case 'X': out += AfxFormatBrokenDownTime(t, "%H:%M:%S", zone); break;
        case 'd': AppendNumber(out, t.tm_mday, 2, alt); break;
        case 'H': AppendNumber(out, t.tm_hour, 2, alt); break;
        case 'I': AppendNumber(out, Hour12(t.tm_hour), 2, alt); break;
        case 'j': AppendNumber(out, t.tm_yday + 1, 3, alt); break;
        case 'm': AppendNumber(out, mon + 1, 2, alt); break;
        case 'M': AppendNumber(out, t.tm_min, 2, alt); break;
        case 'p': out += t.tm_hour < 12 ? "AM" : "PM"; break;
        case 'S': AppendNumber(out, t.tm_sec, 2, alt); break;
        // Weeks start on Sunday, and the days before the first Sunday are week 0. If 5 January is
        // a Sunday, (4 + 7 - 0) / 7 = 1, while the Saturday before gives (3 + 7 - 6) / 7 = 0.
        case 'U': AppendNumber(out, (t.tm_yday + 7 - wday) / 7, 2, alt); break;
        case 'w': AppendNumber(out, wday, 1, alt); break;
        // The same count with weeks starting on Monday: (wday + 6) % 7 turns Monday into 0 and
        // Sunday into 6.
        case 'W': AppendNumber(out, (t.tm_yday + 7 - (wday + 6) % 7) / 7, 2, alt); break;
        case 'y': AppendNumber(out, (t.tm_year + 1900) % 100, 2, alt); break;
        case 'Y': AppendNumber(out, t.tm_year + 1900, 1, alt); break;
        case 'z':
        case 'Z':
            if (zone != nullptr)
                out += zone;
            break;
        case '%': out += '%'; break;
        default:
            // Not a code: kept as written.
            out += '%';
            if (alt)
                out += '#';
            out += *code;
            break;
        }
    }
    return out;
}

std::string AfxFormatSpan(long days, long hours, long minutes, long seconds, const char* format)
{
    std::string out;
    if (format == nullptr)
        return out;
    // There is no '#' flag here, and an unknown code is kept with its percent sign. One day, 2
    // hours, 3 minutes and 4 seconds under "%D:%H:%M:%S" gives "1:02:03:04", as only the days go
    // unpadded.
    for (const char* p = format; *p != '\0'; p++) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': AppendNumber(out, days, 1, true); break;
        case 'H': AppendNumber(out, hours, 2, false); break;
        case 'M': AppendNumber(out, minutes, 2, false); break;
        case 'S': AppendNumber(out, seconds, 2, false); break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += *p;
            break;
        }
    }
    return out;
}
