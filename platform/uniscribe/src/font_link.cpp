// Linked faces through fontconfig, kept per face and script.
#include "uniscribe/usplink.h"

#include "font_catalogue.h"
#include "script_table.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace usp {
namespace {

// The language fontconfig knows the script's letters by ("hi", "th",
// "zh-cn"); empty for scripts of no one language.
std::string LanguageOfScript(WORD eScript)
{
    const int icu = IcuOfScript(eScript);
    if (icu == USCRIPT_COMMON || icu == USCRIPT_INHERITED)
        return std::string();
    const char* name = uscript_getShortName((UScriptCode)icu);
    if (name == nullptr)
        return std::string();
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags((std::string("und_") + name).c_str(), likely, sizeof likely, &status);
    if (U_FAILURE(status))
        return std::string();
    char language[ULOC_LANG_CAPACITY] = {};
    char country[ULOC_COUNTRY_CAPACITY] = {};
    uloc_getLanguage(likely, language, sizeof language, &status);
    uloc_getCountry(likely, country, sizeof country, &status);
    if (U_FAILURE(status) || language[0] == '\0' || std::strcmp(language, "und") == 0)
        return std::string();
    std::string tag = language;
    // Chinese letters differ by country; other languages are named alone.
    if (tag == "zh" && country[0] != '\0') {
        tag += '-';
        for (const char* c = country; *c != '\0'; c++)
            tag += (char)std::tolower((unsigned char)*c);
    }
    return tag;
}

FcCharSet* CharSetOf(const WCHAR* text, int length)
{
    FcCharSet* chars = FcCharSetCreate();
    for (int i = 0; i < length; i++) {
        FcChar32 c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i++;
        }
        // Spaces and controls say nothing about the script's letters.
        if (c > 0x20 && c != 0xA0 && !(c >= 0x200B && c <= 0x200F))
            FcCharSetAddChar(chars, c);
    }
    return chars;
}

// The family of the face that covers the characters best, in fontconfig's
// order for the language; empty when none covers any.
std::string FindLinked(const UspFontDesc& desc, const std::string& language, FcCharSet* chars)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(desc.pitchAndFamily)));
    if (!language.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(desc.weight <= 0 ? 400 : desc.weight));
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    std::string best;
    FcChar32 bestMissing = FcCharSetCount(chars);
    for (int i = 0; fonts != nullptr && i < fonts->nfont && bestMissing > 0; i++) {
        FcCharSet* covered = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch ||
            FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        const FcChar32 missing = FcCharSetSubtractCount(chars, covered);
        if (missing < bestMissing) {
            bestMissing = missing;
            best = reinterpret_cast<const char*>(family);
        }
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    return best;
}

} // namespace
} // namespace usp

bool UspLinkedFamily(const UspFontDesc& desc, WORD eScript, const WCHAR* text, int length, char* family,
                     int capacity)
{
    if (text == nullptr || length < 1 || family == nullptr || capacity < 1)
        return false;
    const usp::Face* face = usp::FaceFor(desc);
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, WORD>, std::string> linked;
    std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_tuple(face->file, face->index, eScript);
    auto found = linked.find(key);
    if (found == linked.end()) {
        FcCharSet* chars = usp::CharSetOf(text, length);
        found = linked.emplace(key, usp::FindLinked(desc, usp::LanguageOfScript(eScript), chars)).first;
        FcCharSetDestroy(chars);
    }
    if (found->second.empty())
        return false;
    std::strncpy(family, found->second.c_str(), (size_t)capacity - 1);
    family[capacity - 1] = '\0';
    return true;
}
