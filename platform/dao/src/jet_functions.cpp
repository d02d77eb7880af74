// Jet's LIKE and functions as SQL functions.
#include "jet_functions.h"

#include <cmath>
#include <cstdint>
#include <sqlite3.h>
#include <vector>

#include "afx/datetime.h"

namespace dao_detail {

namespace {

// One character of UTF-8; a byte that starts no valid sequence stands alone
// (mapped above the Unicode range so it never equals a real character).
uint32_t NextChar(const std::string& text, size_t* pPos)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = *pPos;
    // Read without a bounds check, so callers must pass a position below text.size().
    const unsigned char c = s[i];
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        *pPos = i + 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        *pPos = i + 1;
        return 0x110000u + c;
    }
    // The last continuation byte sits at i + extra and must exist. A lone 0xC3 at the end of the
    // text has i + 1 == n and counts as a character by itself.
    if (i + static_cast<size_t>(extra) >= n) {
        *pPos = i + 1;
        return 0x110000u + c;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char t = s[i + static_cast<size_t>(k)];
        if ((t & 0xC0) != 0x80) {
            *pPos = i + 1;
            return 0x110000u + c;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 0x03, and (0x03 << 6) | 0x29
        // gives 0xE9.
        cp = (cp << 6) | (t & 0x3F);
    }
    *pPos = i + 1 + static_cast<size_t>(extra);
    return cp;
}

// Folds ASCII letters to upper case and leaves other characters alone. Pattern and text must go
// through the same folding, or letters would stop matching.
uint32_t Fold(uint32_t c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

std::vector<uint32_t> Decode(const std::string& text)
{
    std::vector<uint32_t> chars;
    size_t pos = 0;
    while (pos < text.size())
        chars.push_back(NextChar(text, &pos));
    return chars;
}

// One step of a compiled pattern. ch counts only for a Literal and is stored folded; negate and
// ranges count only for a Class.
struct PatternItem {
    enum Type { Literal, Any, Digit, Class, Star } type = Literal;
    uint32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<uint32_t, uint32_t>> ranges; // folded, inclusive
};

using Pattern = std::vector<PatternItem>;

// Turns each pattern character into one item, except that a closed bracket group becomes a single
// Class item.
Pattern Compile(const std::string& patternText)
{
    const std::vector<uint32_t> p = Decode(patternText);
    Pattern pattern;
    for (size_t i = 0; i < p.size(); ++i) {
        PatternItem item;
        if (p[i] == '*') {
            item.type = PatternItem::Star;
        } else if (p[i] == '?') {
            item.type = PatternItem::Any;
        } else if (p[i] == '#') {
            item.type = PatternItem::Digit;
        } else if (p[i] == '[') {
            size_t j = i + 1;
            if (j < p.size() && p[j] == '!') {
                item.negate = true;
                ++j;
            }
            const size_t first = j;
            // A ']' right at the start is a member, so "[]]" matches ']'.
            while (j < p.size() && (p[j] != ']' || j == first))
                ++j;
            if (j >= p.size()) {
                // i stays on the bracket, so the characters after it are compiled one by one:
                // "[ab" matches the text "[ab". A negate flag already set does no harm, as a
                // Literal ignores it.
                item.ch = '['; // no closing bracket: a plain '['
            } else {
                item.type = PatternItem::Class;
                for (size_t k = first; k < j; ++k) {
                    // A '-' makes a range only with a member on both sides inside the brackets.
                    // "[a-f0]" gives A-F and 0, while "[a-]" gives the two members A and '-'.
                    if (k + 2 < j && p[k + 1] == '-') {
                        item.ranges.emplace_back(Fold(p[k]), Fold(p[k + 2]));
                        k += 2;
                    } else {
                        item.ranges.emplace_back(Fold(p[k]), Fold(p[k]));
                    }
                }
                // Leaves i on the closing bracket; the loop's ++i then steps past it.
                i = j;
            }
        } else {
            item.ch = Fold(p[i]);
        }
        pattern.push_back(std::move(item));
    }
    return pattern;
}

// Tests one character against one item. Match handles a Star before it calls this, so the default
// case is not a way for a star to match.
bool MatchesOne(const PatternItem& item, uint32_t c)
{
    switch (item.type) {
    case PatternItem::Any:
        return true;
    case PatternItem::Digit:
        return c >= '0' && c <= '9';
    case PatternItem::Class: {
        const uint32_t folded = Fold(c);
        bool in = false;
        for (const auto& [low, high] : item.ranges) {
            if (folded >= low && folded <= high) {
                in = true;
                break;
            }
        }
        // With negate set the result flips: "[!a-c]" accepts D because no range holds it, and
        // refuses b.
        return in != item.negate;
    }
    case PatternItem::Literal:
        return Fold(c) == item.ch;
    default:
        return false;
    }
}

// Greedy matching that goes back to the last star on a mismatch; every item
// but the star takes exactly one character.
bool Match(const std::vector<uint32_t>& text, const Pattern& pattern)
{
    // Trace of "*b" on "abcb": the star first takes nothing, 'a' fails, and the star grows to one
    // character. 'b' then matches, but text is left over, so the star grows again until it covers
    // "abc" and the final 'b' ends both. Going back to the last star alone is enough, since an
    // earlier star that took as little as possible leaves the most text for the rest.
    size_t t = 0, p = 0;
    size_t starP = SIZE_MAX, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].type == PatternItem::Star) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && MatchesOne(pattern[p], text[t])) {
            ++t;
            ++p;
        } else if (starP != SIZE_MAX) {
            // The star takes one character more, and matching resumes with the item after it.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "a*" matches "a". Any other item left over
    // means the text was too short.
    while (p < pattern.size() && pattern[p].type == PatternItem::Star)
        ++p;
    return p == pattern.size();
}

std::string ValueText(sqlite3_value* value)
{
    // The text must be fetched before its size: sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then gives the length of the converted form.
    const unsigned char* text = sqlite3_value_text(value);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_value_bytes(value)))
                           : std::string();
}

// SQLite calls this when it drops a cached pattern, so LikeFunction must not delete one it has
// handed over.
void DeletePattern(void* p)
{
    delete static_cast<Pattern*>(p);
}

// like(pattern, text): "text LIKE pattern".
void LikeFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL
    // SQLite can keep the compiled pattern between rows when the argument is constant in the
    // statement. For a pattern that changes from row to row this returns null, and the pattern is
    // compiled anew.
    Pattern* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(context, 0));
    if (pattern == nullptr) {
        pattern = new Pattern(Compile(ValueText(argv[0])));
        sqlite3_set_auxdata(context, 0, pattern, DeletePattern);
        // sqlite3_set_auxdata may drop the pattern at once and call DeletePattern, leaving the old
        // pointer dangling. Only what is fetched back may be used; if nothing comes back, a local
        // copy serves this one call.
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(context, 0));
        if (pattern == nullptr) {
            const Pattern local = Compile(ValueText(argv[0]));
            sqlite3_result_int(context, Match(Decode(ValueText(argv[1])), local) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(context, Match(Decode(ValueText(argv[1])), *pattern) ? 1 : 0);
}

void NowFunction(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_double(context, COleDateTime::GetCurrentTime().m_dt);
}

void DateFunction(sqlite3_context* context, int, sqlite3_value**)
{
    // The whole part of m_dt is the day and the fraction the time, so rounding down keeps only the
    // day: 45000.75 becomes 45000.
    sqlite3_result_double(context, std::floor(COleDateTime::GetCurrentTime().m_dt));
}

// Serves both UCase and LCase, told apart by whether user data was registered. Only ASCII letters
// change, so UTF-8 sequences stay whole and the length stays the same. A NULL argument sets no
// result, which SQLite returns as NULL.
void CaseFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const bool upper = sqlite3_user_data(context) != nullptr;
    std::string text = ValueText(argv[0]);
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, which is destroyed when this function returns.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Counts characters, not bytes, by the rules of NextChar: a two-byte letter counts as one, and so
// does a stray byte.
void LenFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    // Counted in place: a memo can hold thousands of characters.
    const std::string text = ValueText(argv[0]);
    sqlite3_int64 nChars = 0;
    for (size_t pos = 0; pos < text.size(); ++nChars) {
        if (static_cast<unsigned char>(text[pos]) < 0x80)
            ++pos;
        else
            NextChar(text, &pos);
    }
    sqlite3_result_int64(context, nChars);
}

// Passes a value that is not NULL through with its type unchanged. Otherwise the second argument,
// if given, is the result: Nz(NULL, 0) gives 0, and a NULL there stays NULL.
void NzFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(context, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(context, argv[1]);
    else
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
}

} // namespace

// Compiles the pattern on each call; only the SQL function caches it.
bool JetLikeMatch(const std::string& text, const std::string& pattern)
{
    return Match(Decode(text), Compile(pattern));
}

void RegisterJetFunctions(sqlite3* db)
{
    // The deterministic flag lets SQLite reuse a result for equal arguments. Now and Date go
    // without it because their results change with the clock.
    const int deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Only the address matters: CaseFunction checks that it is not null. It is static because
    // SQLite holds the pointer as long as the function is registered.
    static int upperTag = 1;
    // SQLite evaluates "x LIKE p" as like(p, x), so registering the two-argument form replaces the
    // operator on this connection. LIKE with ESCAPE calls a three-argument form, which is not
    // replaced here.
    sqlite3_create_function(db, "like", 2, deterministic, nullptr, LikeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Now", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Date", 0, SQLITE_UTF8, nullptr, DateFunction, nullptr, nullptr);
    sqlite3_create_function(db, "UCase", 1, deterministic, &upperTag, CaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "LCase", 1, deterministic, nullptr, CaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Len", 1, deterministic, nullptr, LenFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Nz", 1, deterministic, nullptr, NzFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Nz", 2, deterministic, nullptr, NzFunction, nullptr, nullptr);
}

} // namespace dao_detail
