// Faces for text a font lacks, through fontconfig, and the characters of a
// face, each kept once found.
#include "uniscribe/usplink.h"

#include "font_catalogue.h"
#include "script_table.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace usp {
namespace {

// The language fontconfig knows the script's letters by ("hi", "th",
// "zh-cn"); empty for scripts of no one language.
std::string LanguageOfScript(WORD eScript)
{
    const int icu = IcuOfScript(eScript);
    // Punctuation, digits and marks shared between scripts point to no language. An empty answer
    // makes LinkPattern leave the language out.
    if (icu == USCRIPT_COMMON || icu == USCRIPT_INHERITED)
        return std::string();
    const char* name = uscript_getShortName((UScriptCode)icu);
    if (name == nullptr)
        return std::string();
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU fills in the most likely language and country for a bare script: "und_Deva" becomes
    // "hi_Deva_IN", from which "hi" is taken below.
    uloc_addLikelySubtags((std::string("und_") + name).c_str(), likely, sizeof likely, &status);
    if (U_FAILURE(status))
        return std::string();
    char language[ULOC_LANG_CAPACITY] = {};
    char country[ULOC_COUNTRY_CAPACITY] = {};
    // ICU calls return at once when the status already holds a failure, so the single test after
    // these two covers both.
    uloc_getLanguage(likely, language, sizeof language, &status);
    uloc_getCountry(likely, country, sizeof country, &status);
    if (U_FAILURE(status) || language[0] == '\0' || std::strcmp(language, "und") == 0)
        return std::string();
    std::string tag = language;
    // Chinese letters differ by country; other languages are named alone.
    if (tag == "zh" && country[0] != '\0') {
        // Fontconfig writes its tags in lower case with a hyphen, so "zh" and "CN" become "zh-cn".
        tag += '-';
        for (const char* c = country; *c != '\0'; c++)
            tag += (char)std::tolower((unsigned char)*c);
    }
    return tag;
}

FcCharSet* CharSetOf(const WCHAR* text, int length)
{
    // The caller owns the returned set and destroys it. It can be empty, for instance when the
    // text is all spaces.
    FcCharSet* chars = FcCharSetCreate();
    for (int i = 0; i < length; i++) {
        FcChar32 c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The index then steps over the second half so that it is not added as a
            // character of its own.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i++;
        }
        // Spaces and controls say nothing about the script's letters.
        if (c > 0x20 && c != 0xA0 && !(c >= 0x200B && c <= 0x200F))
            FcCharSetAddChar(chars, c);
    }
    return chars;
}

FcPattern* LinkPattern(const char* family, const std::string& language, const UspFontDesc& desc)
{
    // The caller owns the pattern and may still add to it, as FindLinkFaces does with the
    // character set. It comes back with the substitutions applied, which FcFontSort expects.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (!language.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(desc.weight <= 0 ? 400 : desc.weight));
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Each family once, in the order of the sorted fonts, of those fonts the
// test keeps; at most limit of them.
template <class Keep>
std::vector<std::string> SortedFamilies(FcPattern* pattern, size_t limit, Keep keep)
{
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. Fontconfig would otherwise drop fonts that add no characters to
    // those before them, and the keep test would not get to see them.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::vector<std::string> families;
    // The limit counts families, not fonts: the regular and bold of one family use up one place.
    // The walk stops as soon as the limit is reached.
    for (int i = 0; fonts != nullptr && i < fonts->nfont && families.size() < limit; i++) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !keep(fonts->fonts[i]))
            continue;
        // Copied because the string belongs to the font set, which is destroyed before the
        // families are returned.
        const std::string name = reinterpret_cast<const char*>(family);
        if (std::find(families.begin(), families.end(), name) == families.end())
            families.push_back(name);
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    return families;
}

// Past the first few faces that have some of a script's letters, a face
// adds none that the ones before it lack.
constexpr size_t kMaxLinkFaces = 8;
// Also bounds the linear search for duplicates in SortedFamilies.
constexpr size_t kMaxLanguageFaces = 16;

// The faces that have any of the characters, in fontconfig's order for the
// language (the sort puts the faces that lack fewest first).
std::vector<std::string> FindLinkFaces(const UspFontDesc& desc, const std::string& language, FcCharSet* chars)
{
    FcPattern* pattern = LinkPattern(GenericFamily(desc.pitchAndFamily), language, desc);
    // The pattern keeps its own reference to the set, so destroying the pattern leaves the
    // caller's set usable, and UspLinkFace still has to release it.
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    std::vector<std::string> faces = SortedFamilies(pattern, kMaxLinkFaces, [chars](FcPattern* font) {
        FcCharSet* covered = nullptr;
        // One shared character is enough to keep a face. An empty set shares none with any face,
        // so it gives an empty list.
        return FcPatternGetCharSet(font, FC_CHARSET, 0, &covered) == FcResultMatch &&
               FcCharSetIntersectCount(chars, covered) > 0;
    });
    FcPatternDestroy(pattern);
    return faces;
}

bool IsFixedPitch(FcPattern* font)
{
    // Spacing values rise from proportional (0) through dual (90) and mono (100) to charcell
    // (110), so dual-width faces count as fixed. A face that states no spacing counts as
    // proportional.
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_DUAL;
}

std::vector<std::string> FindLanguageFaces(const std::string& language, bool fixedPitch)
{
    // The defaults ask for an upright face of weight 400, since no font description is at hand
    // here.
    UspFontDesc plain;
    FcPattern* pattern = LinkPattern(fixedPitch ? "monospace" : "sans-serif", language, plain);
    const FcChar8* tag = reinterpret_cast<const FcChar8*>(language.c_str());
    // The sort only ranks faces by pitch and language and does not exclude any, so both are tested
    // here for each font. As in the catalogue, the same language in another territory passes.
    auto speaks = [tag, fixedPitch](FcPattern* font) {
        FcLangSet* languages = nullptr;
        return IsFixedPitch(font) == fixedPitch &&
               FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
               FcLangSetHasLang(languages, tag) != FcLangDifferentLang;
    };
    std::vector<std::string> faces = SortedFamilies(pattern, kMaxLanguageFaces, speaks);
    FcPatternDestroy(pattern);
    return faces;
}

struct Range {
    WCHAR first;
    WORD count;
};

// Ranges come out in ascending order. A piece holds at most 0xFFFF characters, so a face covering
// 0 to 0xFFFF gives two: 0 with a count of 0xFFFF, then 0xFFFF with a count of 1.
std::vector<Range> RangesOf(hb_face_t* face)
{
    std::vector<Range> ranges;
    hb_set_t* set = hb_set_create();
    hb_face_collect_unicodes(face, set);
    // The invalid value tells hb_set_next_range to start at the beginning. Each later call
    // continues after last, so both variables must carry over from one turn to the next.
    hb_codepoint_t first = HB_SET_VALUE_INVALID;
    hb_codepoint_t last = HB_SET_VALUE_INVALID;
    while (hb_set_next_range(set, &first, &last) && first <= 0xFFFF) {
        // A range that crosses the end of the plane is cut here. The next call then starts above
        // 0xFFFF, which ends the loop.
        if (last > 0xFFFF)
            last = 0xFFFF;
        // A count is 16 bits wide: a longer range is given in pieces.
        for (hb_codepoint_t from = first; from <= last; from += 0xFFFF)
            ranges.push_back(Range{(WCHAR)from, (WORD)std::min<hb_codepoint_t>(last - from + 1, 0xFFFF)});
    }
    hb_set_destroy(set);
    return ranges;
}

bool CopyFamily(const std::vector<std::string>& faces, int index, char* family, int capacity)
{
    // Callers count up from 0 until this fails, so the end of the list is an ordinary answer. The
    // buffer is left untouched then.
    if (index < 0 || (size_t)index >= faces.size())
        return false;
    std::strncpy(family, faces[(size_t)index].c_str(), (size_t)capacity - 1);
    family[capacity - 1] = '\0';
    return true;
}

} // namespace
} // namespace usp

bool UspLinkFace(const UspFontDesc& desc, WORD eScript, const WCHAR* text, int length, int index, char* family,
                 int capacity)
{
    // CopyFamily relies on this test: it writes to family[capacity - 1] without checking either
    // value itself.
    if (text == nullptr || length < 1 || family == nullptr || capacity < 1)
        return false;
    // FaceFor takes and releases the catalogue's lock before the one below is taken, so the two
    // are not held together.
    const usp::Face* face = usp::FaceFor(desc);
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, WORD>, std::vector<std::string>> linked;
    std::lock_guard<std::mutex> guard(lock);
    // Keyed by the resolved file rather than the description, so all sizes of a face share one
    // list. The text is not part of the key.
    const auto key = std::make_tuple(face->file, face->index, eScript);
    auto found = linked.find(key);
    if (found == linked.end()) {
        FcCharSet* chars = usp::CharSetOf(text, length);
        // The search runs under the lock, so two threads asking for the same face and script do
        // not both pay for it.
        found = linked.emplace(key, usp::FindLinkFaces(desc, usp::LanguageOfScript(eScript), chars)).first;
        FcCharSetDestroy(chars);
    }
    return usp::CopyFamily(found->second, index, family, capacity);
}

bool UspLanguageFace(const char* language, bool fixedPitch, int index, char* family, int capacity)
{
    if (language == nullptr || language[0] == '\0' || family == nullptr || capacity < 1)
        return false;
    static std::mutex lock;
    static std::map<std::pair<std::string, bool>, std::vector<std::string>> faces;
    std::lock_guard<std::mutex> guard(lock);
    // Pitch is part of the key, as the fixed and the proportional faces of a language are separate
    // lists. An empty list is stored too, so a language without faces is searched for once.
    const auto key = std::make_pair(std::string(language), fixedPitch);
    auto found = faces.find(key);
    if (found == faces.end())
        found = faces.emplace(key, usp::FindLanguageFaces(language, fixedPitch)).first;
    return usp::CopyFamily(found->second, index, family, capacity);
}

int UspFaceRanges(const UspFontDesc& desc, WCHAR* firsts, WORD* counts, int capacity)
{
    const usp::Face* face = usp::FaceFor(desc);
    // No font object means that no file was found, so there is nothing to list.
    if (face->font == nullptr)
        return 0;
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, std::vector<usp::Range>> faces;
    std::lock_guard<std::mutex> guard(lock);
    // The character coverage depends on the file and index alone, so one list serves every size
    // and style made from them.
    const auto key = std::make_pair(face->file, face->index);
    auto found = faces.find(key);
    if (found == faces.end())
        found = faces.emplace(key, usp::RangesOf(hb_font_get_face(face->font))).first;
    const std::vector<usp::Range>& ranges = found->second;
    // Stops at the smaller of the two counts. With a capacity of 0 neither array is touched.
    for (int i = 0; i < capacity && (size_t)i < ranges.size(); i++) {
        firsts[i] = ranges[(size_t)i].first;
        counts[i] = ranges[(size_t)i].count;
    }
    // The full count, even when fewer ranges were copied. A caller can ask with a capacity of 0,
    // allocate that many and call again.
    return (int)ranges.size();
}
