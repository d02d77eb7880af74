// Locale identifiers over ICU's table of them, and the code pages of each
// locale: the script decides (Cyrillic 1251, Greek 1253 ...), with the Latin
// languages of central Europe, Turkey, the Baltic and Vietnam on pages of
// their own; scripts without a Windows ANSI page (Devanagari, Georgian ...)
// have none.
#include "nls_locale.h"

#include "win/codepage.h"
#include "win/errors.h"
#include "win/nls.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace winnls {

namespace {

// Serves both as the fallback user locale and as the one locale whose OEM page is 437 instead of
// 850.
constexpr LCID kEnglishUnitedStates = 0x0409;

// Zero means not worked out yet: UserLcid fills it on first use and SetProcessDefaultLCID
// overwrites it.
std::atomic<LCID> g_userLcid{0};
// Zero means the thread has no locale of its own, and GetThreadLocale then answers with the
// user's.
thread_local LCID t_threadLcid = 0;

bool IsOneOf(std::string_view value, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Languages are told apart only within Latin script. Serbian shows why both arguments are needed:
// "sr" with "Latn" gives 1250, with "Cyrl" it gives 1251 from the table. A script outside the
// table gives 0.
UINT AnsiCodePageFor(const std::string& language, const std::string& script)
{
    if (script == "Latn") {
        if (IsOneOf(language, {"cs", "hu", "pl", "ro", "sk", "sl", "hr", "bs", "sr", "sq", "tk"}))
            return 1250;
        if (IsOneOf(language, {"tr", "az", "uz"}))
            return 1254;
        if (IsOneOf(language, {"et", "lv", "lt"}))
            return 1257;
        if (language == "vi")
            return 1258;
        return 1252;
    }
    static const std::pair<std::string_view, UINT> kByScript[] = {
        {"Cyrl", 1251}, {"Grek", 1253}, {"Hebr", 1255}, {"Arab", 1256}, {"Thai", 874},
        {"Jpan", 932},  {"Hans", 936},  {"Kore", 949},  {"Hant", 950},
    };
    for (const auto& [name, codePage] : kByScript)
        if (script == name)
            return codePage;
    return 0;
}

// Works from the ANSI page, so ansiCodePage, language and lcid must be filled in before the call.
UINT OemCodePageFor(const LocaleFacts& facts)
{
    switch (facts.ansiCodePage) {
    case 0:
        return 1; // no OEM page either
    case 1250:
        return 852;
    case 1251:
        return facts.language == "sr" ? 855 : 866;
    case 1252:
        return facts.lcid == kEnglishUnitedStates ? 437 : 850;
    case 1253:
        return 737;
    case 1254:
        return 857;
    case 1255:
        return 862;
    case 1256:
        return 720;
    case 1257:
        return 775;
    default:
        return facts.ansiCodePage; // 874, 932, 936, 949, 950, 1258
    }
}

// The language tests must come before the switch, whose pages are shared by whole groups: Croatian
// and Romanian (ANSI 1250) would end at 10029, Ukrainian (1251) at 10007 and Icelandic (1252) at
// 10000.
UINT MacCodePageFor(const LocaleFacts& facts)
{
    if (facts.language == "is")
        return 10079;
    if (facts.language == "uk")
        return 10017;
    if (facts.language == "hr")
        return 10082;
    if (facts.language == "ro")
        return 10010;
    switch (facts.ansiCodePage) {
    case 0:
        return 2;
    case 874:
        return 10021;
    case 932:
        return 10001;
    case 936:
        return 10008;
    case 949:
        return 10003;
    case 950:
        return 10002;
    case 1250:
    case 1257:
        return 10029;
    case 1251:
        return 10007;
    case 1253:
        return 10006;
    case 1254:
        return 10081;
    case 1255:
        return 10005;
    case 1256:
        return 10004;
    default:
        return 10000;
    }
}

// Runs one of ICU's functions that take a name and write a part or variant of it. Failure and an
// absent part both give an empty string.
std::string IcuPart(int32_t (*part)(const char*, char*, int32_t, UErrorCode*), const char* name)
{
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = part(name, buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    // Taken by length, because a result that just fills the buffer is a success without a
    // terminator.
    return std::string(buffer, static_cast<size_t>(std::min<int32_t>(length, sizeof buffer)));
}

LCID UserLcidFromEnvironment()
{
    const LCID lcid = uloc_getLCID(uloc_getDefault());
    // The C and POSIX locales come back as ICU's "computer" English.
    if (lcid == 0 || PRIMARYLANGID(lcid) == LANG_INVARIANT)
        return kEnglishUnitedStates;
    return lcid;
}

LCID UserLcid()
{
    LCID lcid = g_userLcid.load(std::memory_order_relaxed);
    if (lcid == 0) {
        LCID expected = 0;
        // Exchanges only from zero, so a locale stored meanwhile by SetProcessDefaultLCID or by
        // another thread wins. The reload then returns that stored value, not the one computed
        // here.
        g_userLcid.compare_exchange_strong(expected, UserLcidFromEnvironment());
        lcid = g_userLcid.load(std::memory_order_relaxed);
    }
    return lcid;
}

// Compares without the sort bits, so a default identifier that carries a sort order still counts
// as one.
bool IsDefaultIdentifier(LCID lcid)
{
    const LANGID language = LANGIDFROMLCID(lcid);
    return language == LOCALE_NEUTRAL || language == LOCALE_USER_DEFAULT ||
           language == LOCALE_SYSTEM_DEFAULT || language == LOCALE_CUSTOM_DEFAULT ||
           language == LOCALE_CUSTOM_UNSPECIFIED || language == LOCALE_CUSTOM_UI_DEFAULT;
}

std::unique_ptr<LocaleFacts> ComputeFacts(LCID lcid)
{
    char name[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
    if (U_FAILURE(status) || length <= 0 || std::string_view(name) == "root")
        return nullptr;
    auto facts = std::make_unique<LocaleFacts>(FactsOfName(name));
    // FactsOfName takes the LCID from the name, which need not give back the identifier asked for.
    // The requested one is put in its place, and the OEM page, which depends on it, is worked out
    // again.
    facts->lcid = lcid;
    facts->oemCodePage = OemCodePageFor(*facts);
    return facts;
}

} // namespace

LCID ResolveLcid(LCID lcid)
{
    if (IsDefaultIdentifier(lcid))
        return UserLcid();
    // Keeps the low 16 bits: 0x00010407 becomes 0x0407, so the sort variants of a locale share one
    // entry in FactsOf.
    return LANGIDFROMLCID(lcid);
}

const LocaleFacts* FactsOf(LCID lcid)
{
    lcid = ResolveLcid(lcid);
    // Never destroyed: the facts handed out stay valid while the process ends.
    static auto* lock = new std::mutex;
    // Failures are kept too, as null pointers, so an unknown identifier asks ICU once. Entries are
    // not erased or replaced, which keeps the returned pointers good.
    static auto* known = new std::unordered_map<LCID, std::unique_ptr<LocaleFacts>>;
    // Held during ComputeFacts as well, so two threads do not compute the same locale.
    // ComputeFacts must therefore not call FactsOf: the mutex is not recursive.
    std::lock_guard guard(*lock);
    auto it = known->find(lcid);
    if (it == known->end())
        it = known->emplace(lcid, ComputeFacts(lcid)).first;
    return it->second.get();
}

LocaleFacts FactsOfName(const std::string& icuName)
{
    LocaleFacts facts;
    facts.icuName = icuName;
    facts.lcid = uloc_getLCID(icuName.c_str());
    // Serves only to find the script: "de_DE" grows to "de_Latn_DE". Language and country are read
    // from the name as given, so that a neutral "de" keeps its empty country.
    const std::string likely = IcuPart(uloc_addLikelySubtags, icuName.c_str());
    facts.language = IcuPart(uloc_getLanguage, icuName.c_str());
    facts.script = IcuPart(uloc_getScript, likely.c_str());
    facts.country = IcuPart(uloc_getCountry, icuName.c_str());
    // The order counts: the ANSI page needs language and script, and the other two pages need the
    // ANSI page.
    facts.ansiCodePage = AnsiCodePageFor(facts.language, facts.script);
    facts.oemCodePage = OemCodePageFor(facts);
    facts.macCodePage = MacCodePageFor(facts);
    return facts;
}

UINT TextCodePageOf(LCID lcid)
{
    const LocaleFacts* facts = FactsOf(lcid);
    if (!facts)
        return 0;
    return facts->ansiCodePage ? facts->ansiCodePage : GetACP();
}

} // namespace winnls

using namespace winnls;

LCID GetUserDefaultLCID()
{
    return UserLcid();
}

// User and system default are one value here, so SetProcessDefaultLCID changes both.
LCID GetSystemDefaultLCID()
{
    return UserLcid();
}

LANGID GetUserDefaultLangID()
{
    return LANGIDFROMLCID(UserLcid());
}

LANGID GetSystemDefaultLangID()
{
    return LANGIDFROMLCID(UserLcid());
}

LCID GetThreadLocale()
{
    return t_threadLcid ? t_threadLcid : UserLcid();
}

BOOL SetThreadLocale(LCID Locale)
{
    if (!FactsOf(Locale)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A default identifier makes the thread follow the user's locale again.
    t_threadLcid = IsDefaultIdentifier(Locale) ? 0 : ResolveLcid(Locale);
    return TRUE;
}

BOOL SetProcessDefaultLCID(LCID Locale)
{
    // A default identifier stands for the very value being set, so it is refused; LOCALE_NEUTRAL
    // would even store 0, which means unset. Threads with a locale of their own keep it.
    if (IsDefaultIdentifier(Locale) || !FactsOf(Locale))
        return FALSE;
    g_userLcid.store(LANGIDFROMLCID(Locale), std::memory_order_relaxed);
    return TRUE;
}

BOOL IsValidLocale(LCID Locale, DWORD dwFlags)
{
    if (dwFlags != LCID_INSTALLED && dwFlags != LCID_SUPPORTED)
        return FALSE;
    // Default identifiers are not valid here, although FactsOf would resolve them. Both flags get
    // the same answer.
    return IsDefaultIdentifier(Locale) ? FALSE : FactsOf(Locale) != nullptr;
}

LCID LocaleNameToLCID(LPCWSTR lpName, DWORD dwFlags)
{
    if (!lpName || !*lpName)
        return GetUserDefaultLCID();
    std::string name;
    for (const WCHAR* p = lpName; *p; ++p) {
        // Tested before the cast below, which could turn a wide character into a plain letter:
        // 0x0141 would become 0x41, "A".
        if (*p >= 0x80 || name.size() >= LOCALE_NAME_MAX_LENGTH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        name.push_back(*p == u'-' ? '_' : static_cast<char>(*p));
    }
    const LCID lcid = uloc_getLCID(name.c_str());
    if (lcid == 0 || !FactsOf(lcid))
        SetLastError(ERROR_INVALID_PARAMETER);
    return lcid;
}

// The name is one more locale value, so the size query with cchName 0, the counted terminator and
// the errors are those of GetLocaleInfoW.
int LCIDToLocaleName(LCID Locale, LPWSTR lpName, int cchName, DWORD dwFlags)
{
    return GetLocaleInfoW(Locale, LOCALE_SNAME, lpName, cchName);
}
