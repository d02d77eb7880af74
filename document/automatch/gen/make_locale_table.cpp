// Writes automatch_locale_table.cpp, the AutoMatch locale rows, from ICU's
// locale data. Run by hand when the rows are to be refreshed:
//   g++ -std=c++20 make_locale_table.cpp $(pkg-config --cflags --libs icu-i18n icu-uc) -o mk
//   ./mk > ../src/automatch_locale_table.cpp
// ICU's patterns are reduced to the pattern letters the AutoMatch parser
// reads (E d M y H h m s a and quotes); the rows whose values the editor has
// always shipped with are written as they stand (see Fixed()).
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using icu::UnicodeString;

// Prints a C++ source file to standard output, with one initializer row for each key in kRows. For
// each key, MakeRow splits it, maps it to a locale ICU knows, collects the day, month and AM/PM
// names, reduces twelve ICU patterns and picks the grouping separator from the hand-kept lists
// below. Fixed then overwrites parts of some rows, so it has to run after MakeRow has filled the
// vectors it indexes. Put finally writes each string as an escaped literal, in the member order
// the table expects.
struct Key {
    std::string lang, country, variant;
};

// Rows are printed in this order into an array sized by AM_LOCALE_ROW_COUNT, so that constant and
// this list have to agree: an extra key would not compile, a missing one would leave an element
// without data. Split cuts keys at fixed positions, which needs two-letter language and country
// codes.
static const char* kRows[] = {
    "ar", "ar_AE", "ar_BH", "ar_DZ", "ar_EG", "ar_IQ", "ar_JO", "ar_KW", "ar_LB", "ar_LY", "ar_MA",
    "ar_OM", "ar_QA", "ar_SA", "ar_SD", "ar_SY", "ar_TN", "ar_YE", "be", "be_BY", "bg", "bg_BG", "ca",
    "ca_ES", "ca_ES_EURO", "cs", "cs_CZ", "da", "da_DK", "de", "de_AT", "de_AT_EURO", "de_CH", "de_DE",
    "de_DE_EURO", "de_LU", "de_LU_EURO", "el", "el_GR", "en", "en_AU", "en_BE", "en_CA", "en_GB",
    "en_IE", "en_IE_EURO", "en_NZ", "en_US", "en_ZA", "es", "es_AR", "es_BO", "es_CL", "es_CO",
    "es_CR", "es_DO", "es_EC", "es_ES", "es_ES_EURO", "es_GT", "es_HN", "es_MX", "es_NI", "es_PA",
    "es_PE", "es_PR", "es_PY", "es_SV", "es_UY", "es_VE", "et", "et_EE", "fi", "fi_FI", "fi_FI_EURO",
    "fr", "fr_BE", "fr_BE_EURO", "fr_CA", "fr_CH", "fr_FR", "fr_FR_EURO", "fr_LU", "fr_LU_EURO", "he",
    "he_IL", "hr", "hr_HR", "hu", "hu_HU", "is", "is_IS", "it", "it_CH", "it_IT", "it_IT_EURO", "iw",
    "iw_IL", "ja", "ja_JP", "ko", "ko_KR", "lt", "lt_LT", "lv", "lv_LV", "mk", "mk_MK", "nl", "nl_BE",
    "nl_BE_EURO", "nl_NL", "nl_NL_EURO", "no", "no_NO", "no_NO_NY", "pl", "pl_PL", "pt", "pt_BR",
    "pt_PT", "pt_PT_EURO", "ro", "ro_RO", "ru", "ru_RU", "sh", "sh_YU", "sk", "sk_SK", "sl", "sl_SI",
    "sq", "sq_AL", "sr", "sr_YU", "sv", "sv_SE", "th", "th_TH", "tr", "tr_TR", "uk", "uk_UA", "vi",
    "vi_VN", "zh", "zh_CN", "zh_HK", "zh_TW",
};

// Separators are listed by full key, not inherited from the language: "es_MX" is here, while "es"
// and "es_ES" fall through to the full stop. A new key in kRows needs its own entry unless the
// full stop suits it.
static const char* kComma[] = {"en", "en_AU", "en_BE", "en_CA", "en_GB", "en_IE", "en_IE_EURO", "en_NZ",
    "en_US", "en_ZA", "es_BO", "es_CO", "es_CR", "es_DO", "es_EC", "es_GT", "es_HN", "es_MX", "es_NI",
    "es_PA", "es_PR", "es_SV", "he", "he_IL", "iw", "iw_IL", "ja", "ja_JP", "ko", "ko_KR", "th", "th_TH"};
static const char* kNbsp[] = {"be", "be_BY", "bg", "bg_BG", "cs", "cs_CZ", "et", "et_EE", "fi", "fi_FI",
    "fi_FI_EURO", "fr", "fr_CA", "fr_FR", "fr_FR_EURO", "fr_LU", "fr_LU_EURO", "hu", "hu_HU", "lv",
    "lv_LV", "no", "no_NO", "no_NO_NY", "pl", "pl_PL", "ru", "ru_RU", "sk", "sk_SK", "sv", "sv_SE"};
static const char* kApostrophe[] = {"de_CH", "fr_CH", "it_CH"};

// Taking the array by reference keeps its size N, so the loop knows where to stop. Keys are
// compared whole: "fr" in a list does not cover "fr_BE".
template <size_t N>
static bool In(const char* (&set)[N], const std::string& key)
{
    for (const char* s : set)
        if (key == s)
            return true;
    return false;
}

// The language test comes first and covers all Arabic and Chinese rows without listing them. For
// example "zh_TW" gives a comma, "fr_FR" a no-break space, "de_CH" an apostrophe, and "de_DE",
// found in no list, the full stop.
static char16_t Separator(const Key& k, const std::string& key)
{
    if (k.lang == "ar" || k.lang == "zh" || In(kComma, key))
        return u',';
    if (In(kNbsp, key))
        return 0x00A0;
    if (In(kApostrophe, key))
        return u'\'';
    return u'.';
}

// "de_DE_EURO" gives "de", "DE" and "EURO"; "en" leaves country and variant empty. The size checks
// skip the parts a short key does not have.
static Key Split(const std::string& s)
{
    Key k;
    k.lang = s.substr(0, 2);
    if (s.size() > 3)
        k.country = s.substr(3, 2);
    if (s.size() > 6)
        k.variant = s.substr(6);
    return k;
}

// The locale ICU knows the row by.
static icu::Locale IcuLocale(const Key& k)
{
    std::string lang = k.lang;
    std::string country = k.country;
    // Old language codes are replaced by current ones, and "no" is split by variant: "no_NO_NY"
    // reads Nynorsk data, "no" and "no_NO" read Bokmål.
    if (lang == "iw")
        lang = "he";
    if (lang == "no")
        lang = k.variant == "NY" ? "nn" : "nb";
    // Returns before the country is looked at, so "sh" and "sh_YU" both read Serbian in Latin
    // script.
    if (lang == "sh")
        return icu::Locale("sr_Latn");
    if (country == "YU")
        country = "RS";
    // The variant is not passed on, so "de_DE_EURO" reads the same ICU data as "de_DE".
    return icu::Locale(lang.c_str(), country.c_str());
}

// The length is passed explicitly because the buffer of a UnicodeString need not end in a null.
static std::u16string U16(const UnicodeString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), s.length());
}

static bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// ICU pattern -> the letters of the AutoMatch patterns.
static std::u16string Reduce(const std::u16string& in)
{
    // Example: "h:mm:ss a zzzz" becomes "h:mm:ss a", since the zone goes together with the space
    // before it. "HH:mm:ss (zzzz)" first becomes "HH:mm:ss ()", and the clean-up after the loop
    // leaves "HH:mm:ss".
    std::u16string out;
    bool quoted = false;
    for (size_t i = 0; i < in.size();) {
        char16_t c = in[i];
        // The quotes stay in the output, because the reader of the pattern needs them to tell
        // literal text from fields: in "d 'de' MMMM" the letters of "de" must not be taken for a
        // day and a weekday.
        if (c == u'\'') {
            out += c;
            quoted = !quoted;
            ++i;
            continue;
        }
        if (c == 0x200E || c == 0x200F || c == 0x061C) {
            ++i; // direction marks: typed text does not carry them
            continue;
        }
        // Tested after the direction marks, so those are dropped inside quotes too. No-break,
        // narrow no-break and thin spaces all become a plain space.
        if (quoted || !IsLetter(c)) {
            out += (c == 0x202F || c == 0x00A0 || c == 0x2009) ? u' ' : c;
            ++i;
            continue;
        }
        // A run of one letter is a single field whose length selects its form, so it is consumed
        // whole before the switch.
        size_t run = 1;
        while (i + run < in.size() && in[i + run] == c)
            ++run;
        i += run;
        switch (c) {
        // Two letters keep the two-digit year; any other length, including ICU's common single
        // "y", becomes the full year.
        case u'y': case u'Y': case u'u': out += run == 2 ? u"yy" : u"yyyy"; break;
        case u'M': case u'L': out += std::u16string(run > 4 ? 4 : run, u'M'); break;
        // Runs of four, five or more letters become the long name, except six, which is ICU's
        // short form; shorter runs become the abbreviated name.
        case u'E': case u'c': case u'e': out += run >= 4 && run != 6 ? u"EEEE" : u"EEE"; break;
        case u'd': out += std::u16string(run > 2 ? 2 : run, u'd'); break;
        // The hour letters are folded in pairs, k into H and K into h, leaving one 24-hour and one
        // 12-hour letter.
        case u'H': case u'k': out += std::u16string(run > 2 ? 2 : run, u'H'); break;
        case u'h': case u'K': out += std::u16string(run > 2 ? 2 : run, u'h'); break;
        case u'm': out += std::u16string(run > 2 ? 2 : run, u'm'); break;
        case u's': out += std::u16string(run > 2 ? 2 : run, u's'); break;
        case u'a': case u'b': case u'B': out += u'a'; break;
        default:
            // Eras, zones, quarters and the like: dropped with the space before.
            while (!out.empty() && out.back() == u' ')
                out.pop_back();
            break;
        }
    }
    // Leftovers of a dropped zone: " ()" and trailing blanks or commas.
    for (;;) {
        size_t p = out.find(u"()");
        if (p == std::u16string::npos)
            break;
        out.erase(p, 2);
    }
    while (!out.empty() && (out.back() == u' ' || out.back() == u','))
        out.pop_back();
    return out;
}

// One table row before printing. names holds 7 short weekdays, 7 weekdays, 12 short months, 12
// months, then AM and PM at 38 and 39; patterns holds date-time at 0 to 3, date at 4 to 7 and time
// at 8 to 11, each from short to full. Readers index by these positions, so the order of filling
// is part of the format.
struct Row {
    std::string key, langName, countryName, variantName;
    Key k;
    std::vector<std::u16string> names;    // 40
    std::vector<std::u16string> patterns; // 12
    char16_t sep;
};

// Takes ownership of f and deletes it, so callers can pass the result of an ICU create call
// directly. The cast is needed because toPattern belongs to SimpleDateFormat, not to the
// DateFormat base.
static std::u16string Pattern(icu::DateFormat* f)
{
    UnicodeString p;
    static_cast<icu::SimpleDateFormat*>(f)->toPattern(p);
    delete f;
    return Reduce(U16(p));
}

static Row MakeRow(const std::string& key)
{
    Row r;
    r.key = key;
    r.k = Split(key);
    // Built from the key's own codes, not from IcuLocale, so the printed names follow the row;
    // names for the old codes are then set by hand.
    icu::Locale display(r.k.lang.c_str(), r.k.country.c_str());
    UnicodeString s;
    std::string utf8;
    display.getDisplayLanguage(icu::Locale::getEnglish(), s).toUTF8String(utf8);
    r.langName = utf8;
    if (r.k.lang == "sh")
        r.langName = "Serbo-Croatian";
    if (r.k.lang == "iw")
        r.langName = "Hebrew";
    if (r.k.lang == "no")
        r.langName = "Norwegian";
    // toUTF8String appends, so without this the country name would start with the language name.
    // It also leaves the name empty for rows without a country.
    utf8.clear();
    if (!r.k.country.empty()) {
        display.getDisplayCountry(icu::Locale::getEnglish(), s).toUTF8String(utf8);
        if (r.k.country == "YU")
            utf8 = "Yugoslavia";
        if (r.k.country == "HK")
            utf8 = "Hong Kong";
    }
    r.countryName = utf8;
    r.variantName = r.k.variant == "EURO" ? "Euro" : r.k.variant == "NY" ? "Nynorsk" : "";

    icu::Locale loc = IcuLocale(r.k);
    UErrorCode err = U_ZERO_ERROR;
    icu::DateFormatSymbols sym(loc, err);
    int32_t n = 0;
    const UnicodeString* w = sym.getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    // ICU's weekday array is indexed from 1 for Sunday, with element 0 unused, whereas its month
    // arrays start at 0.
    for (int i = 1; i <= 7; ++i)
        r.names.push_back(U16(w[i]));
    w = sym.getWeekdays(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int i = 1; i <= 7; ++i)
        r.names.push_back(U16(w[i]));
    const UnicodeString* m = sym.getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    for (int i = 0; i < 12; ++i)
        r.names.push_back(U16(m[i]));
    m = sym.getMonths(n, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int i = 0; i < 12; ++i)
        r.names.push_back(U16(m[i]));
    const UnicodeString* ap = sym.getAmPmStrings(n);
    r.names.push_back(U16(ap[0]));
    r.names.push_back(U16(ap[1]));
    // The names get the same treatment of direction marks and no-break spaces as the patterns, so
    // that both agree with plainly typed text.
    for (std::u16string& name : r.names) {
        std::u16string clean;
        for (char16_t c : name)
            if (c != 0x200E && c != 0x200F && c != 0x061C)
                clean += (c == 0x202F || c == 0x00A0) ? u' ' : c;
        name = clean;
    }

    const icu::DateFormat::EStyle styles[] = {icu::DateFormat::kShort, icu::DateFormat::kMedium,
                                               icu::DateFormat::kLong, icu::DateFormat::kFull};
    for (auto st : styles)
        r.patterns.push_back(Pattern(icu::DateFormat::createDateTimeInstance(st, st, loc)));
    for (auto st : styles)
        r.patterns.push_back(Pattern(icu::DateFormat::createDateInstance(st, loc)));
    for (auto st : styles)
        r.patterns.push_back(Pattern(icu::DateFormat::createTimeInstance(st, loc)));
    r.sep = Separator(r.k, key);
    return r;
}

// Replaces all names with the 38 day and month names; the caller must append the AM and PM markers
// to get back to 40.
static void SetNames(Row& r, std::vector<std::u16string> shortDays, std::vector<std::u16string> days,
                     std::vector<std::u16string> shortMonths, std::vector<std::u16string> months)
{
    r.names.clear();
    for (auto* v : {&shortDays, &days, &shortMonths, &months})
        r.names.insert(r.names.end(), v->begin(), v->end());
}

// The rows the editor's matching has always been checked against.
static void Fixed(Row& r)
{
    // The variant is left out of the comparison, so "de_DE_EURO" and "fr_FR_EURO" receive the same
    // fixed values as their base rows.
    const std::string lc = r.k.lang + "_" + r.k.country;
    if (lc == "en_US") {
        r.patterns = {u"M/d/yy h:mm a", u"MMM d, yyyy h:mm:ss a", u"MMMM d, yyyy h:mm:ss a",
                      u"EEEE, MMMM d, yyyy h:mm:ss a", u"M/d/yy", u"MMM d, yyyy", u"MMMM d, yyyy",
                      u"EEEE, MMMM d, yyyy", u"h:mm a", u"h:mm:ss a", u"h:mm:ss a", u"h:mm:ss a"};
        r.names[38] = u"AM";
        r.names[39] = u"PM";
    } else if (lc == "de_DE") {
        SetNames(r, {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"},
                 {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
                 {u"Jan", u"Feb", u"M\u00e4r", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"},
                 {u"Januar", u"Februar", u"M\u00e4rz", u"April", u"Mai", u"Juni", u"Juli", u"August",
                  u"September", u"Oktober", u"November", u"Dezember"});
        r.names.push_back(u"AM");
        r.names.push_back(u"PM");
        r.patterns = {u"dd.MM.yy HH:mm", u"dd.MM.yyyy HH:mm:ss", u"d. MMMM yyyy HH:mm:ss",
                      u"EEEE, d. MMMM yyyy H.mm' Uhr '", u"dd.MM.yy", u"dd.MM.yyyy", u"d. MMMM yyyy",
                      u"EEEE, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"HH:mm:ss", u"H.mm' Uhr '"};
    } else if (lc == "fr_FR") {
        r.names[38] = u"AM";
        r.names[39] = u"PM";
        r.patterns = {u"dd/MM/yy HH:mm", u"d MMM yy HH:mm:ss", u"d MMMM yyyy HH:mm:ss",
                      u"EEEE d MMMM yyyy HH' h 'mm", u"dd/MM/yy", u"d MMM yy", u"d MMMM yyyy",
                      u"EEEE d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"HH:mm:ss", u"HH' h 'mm"};
    } else if (lc == "hu_HU") {
        r.names[38] = u"DE";
        r.names[39] = u"DU";
        // Only the short date is replaced here; the other eleven patterns stay as reduced from
        // ICU.
        r.patterns[4] = u"yyyy.MM.dd.";
    } else if (lc == "zh_HK") {
        r.patterns[4] = u"yy'\u5e74'M'\u6708'd'\u65e5'";
    }
}

static void Put(const std::u16string& s)
{
    std::printf("u\"");
    for (char16_t c : s) {
        if (c == u'"' || c == u'\\')
            std::printf("\\%c", static_cast<char>(c));
        else if (c >= 0x20 && c < 0x7F)
            std::printf("%c", static_cast<char>(c));
        else
            std::printf("\\u%04x", static_cast<unsigned>(c));
    }
    std::printf("\"");
}

int main()
{
    std::printf("// The AutoMatch locale rows: names, date and time patterns and the\n"
                "// grouping separator of numbers of each locale the editor adapts matches\n"
                "// between. Data only; written by gen/make_locale_table.cpp from ICU's locale\n"
                "// data, with the long-standing rows kept as the editor has always had them.\n"
                "#include \"automatch_locale_table.h\"\n\n"
                "const AMLocaleRow g_amLocaleRows[AM_LOCALE_ROW_COUNT] = {\n");
    for (const char* key : kRows) {
        Row r = MakeRow(key);
        Fixed(r);
        // The initializer is positional, so these fields, then names, patterns and separator, must
        // keep the order of the members of AMLocaleRow.
        std::printf("    {\"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\",\n     {", r.langName.c_str(),
                    r.countryName.c_str(), r.variantName.c_str(), r.k.lang.c_str(), r.k.country.c_str(),
                    r.k.variant.c_str());
        for (size_t i = 0; i < r.names.size(); ++i) {
            if (i)
                std::printf(i % 7 == 0 ? ",\n      " : ", ");
            Put(r.names[i]);
        }
        std::printf("},\n     {");
        for (size_t i = 0; i < r.patterns.size(); ++i) {
            if (i)
                std::printf(",\n      ");
            Put(r.patterns[i]);
        }
        std::printf("},\n     0x%04x},\n", static_cast<unsigned>(r.sep));
    }
    std::printf("};\n");
    return 0;
}
