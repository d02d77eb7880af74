// Faces by description, resolved through fontconfig once and kept.
#include "font_catalogue.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace usp {
namespace {

// Held for the whole of FaceFor, which is how the maps in Faces, ResolvedFiles and HbFace go
// without locks of their own. It is not recursive: nothing called from FaceFor may take it again.
std::mutex g_lock;
// Null until UspSetDevice is called. Only the address is kept, so the caller's UspDevice must
// outlive its use here.
const UspDevice* g_device = nullptr;

// Stays with an empty file and family when fontconfig finds no match. BuildFont takes the empty
// file as the sign to make no font.
struct Resolved {
    std::string file;
    int index = 0;
    std::string family;
};

// The language whose letters a character set stands for; null for the
// sets that name no script (ANSI, default, symbol, OEM).
const char* LanguageOf(BYTE charSet)
{
    // A null answer makes Resolve skip its language test and keep the face as matched.
    switch (charSet) {
    case 128: return "ja";    // SHIFTJIS
    case 129: return "ko";    // HANGUL
    case 130: return "ko";    // JOHAB
    case 134: return "zh-cn"; // GB2312
    case 136: return "zh-tw"; // CHINESEBIG5
    case 161: return "el";    // GREEK
    case 162: return "tr";    // TURKISH
    case 163: return "vi";    // VIETNAMESE
    case 177: return "he";    // HEBREW
    case 178: return "ar";    // ARABIC
    case 186: return "lt";    // BALTIC
    case 204: return "ru";    // RUSSIAN
    case 222: return "th";    // THAI
    case 238: return "pl";    // EASTEUROPE
    default: return nullptr;
    }
}

bool HasLanguage(FcPattern* match, const char* language)
{
    // The language set belongs to the pattern and must not be destroyed here. Anything but a
    // different language passes, so a face listed for the same language in another territory
    // counts as having it.
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) != FcLangDifferentLang;
}

// The best face for the pattern's family, or, when a language is given
// and that face lacks its letters, the best face that has them.
FcPattern* Match(const char* family, const char* language, const UspFontDesc& desc)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (language != nullptr)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // A weight of 0 or less means no preference and becomes 400. Fontconfig has its own weight
    // scale, hence the conversion: 400 turns into 80 and 700 into 200.
    const int weight = desc.weight <= 0 ? 400 : desc.weight;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before the match. The first applies the configured rules,
    // which turn a generic name such as "serif" into real families, and the second fills in
    // properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This picks the nearest face even when the family asked for is not installed, so a result is
    // no proof that the name was found. The caller owns the returned pattern.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

Resolved Resolve(const UspFontDesc& desc)
{
    Resolved out;
    // With no face name, the pitch and family bits choose a generic family.
    const char* family = desc.face[0] != '\0' ? desc.face : GenericFamily(desc.pitchAndFamily);
    const char* language = LanguageOf(desc.charSet);
    FcPattern* match = Match(family, nullptr, desc);
    // The first match ignores the character set, so a named face that has the letters is kept.
    // Only if it lacks them is it dropped for a generic family plus the language: character set
    // 222 with a face without Thai ends in a search for "th".
    if (match != nullptr && language != nullptr && !HasLanguage(match, language)) {
        FcPatternDestroy(match);
        match = Match(GenericFamily(desc.pitchAndFamily), language, desc);
    }
    if (match != nullptr) {
        // These strings belong to the match, so they are copied into out before the pattern is
        // destroyed.
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            out.index = index;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    return out;
}

using DescKey = std::tuple<std::string, LONG, LONG, int, int, int, int, int>;

DescKey KeyOf(const UspFontDesc& desc)
{
    // The flags are reduced to 0 or 1, so an italic byte of 1 and one of 255 find the same face.
    // The strnlen keeps the read inside the array when the name fills it.
    return DescKey(std::string(desc.face, strnlen(desc.face, sizeof desc.face)), desc.height, desc.weight,
                   desc.italic != 0, desc.underline != 0, desc.strikeOut != 0, desc.pitchAndFamily, desc.charSet);
}

struct FaceHolder {
    Face face;
    ~FaceHolder()
    {
        if (face.font != nullptr)
            hb_font_destroy(face.font);
    }
};

// Keyed by the description text that FaceFor builds, not by a file path. The number beside it is 0
// in each key.
std::map<std::pair<std::string, int>, Resolved>& ResolvedFiles()
{
    static std::map<std::pair<std::string, int>, Resolved> files;
    return files;
}

// Entries are not erased, and each holder has its own allocation. That is why FaceFor can hand out
// plain pointers that stay valid after the lock is released.
std::map<DescKey, std::unique_ptr<FaceHolder>>& Faces()
{
    static std::map<DescKey, std::unique_ptr<FaceHolder>> faces;
    return faces;
}

struct HbFaceRelease {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};

// HarfBuzz faces by file and index: one blob a file however many sizes.
// The fonts made from a face hold a reference of their own to it.
hb_face_t* HbFace(const std::string& file, int index)
{
    static std::map<std::pair<std::string, int>, std::unique_ptr<hb_face_t, HbFaceRelease>> faces;
    auto found = faces.find({file, index});
    if (found != faces.end())
        return found->second.get();
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    // The face takes its own reference to the blob, so the local one can be dropped straight away.
    // The map then owns the face, and callers get a borrowed pointer.
    hb_face_t* face = hb_face_create(blob, (unsigned)index);
    hb_blob_destroy(blob);
    faces[{file, index}].reset(face);
    return face;
}

void BuildFont(Face& face)
{
    // Without a file the font stays null and ascent and descent stay 0. Users of a Face have to
    // test font first, as UspFaceRanges does.
    if (face.file.empty())
        return;
    hb_face_t* hbFace = HbFace(face.file, face.index);
    face.font = hb_font_create(hbFace);
    // Scaling by 64 makes HarfBuzz report positions in 64ths of a pixel: a 13 pixel font gets a
    // scale of 832.
    const int scale = face.pixelSize * 64;
    hb_font_set_scale(face.font, scale, scale);
    hb_font_set_ppem(face.font, (unsigned)face.pixelSize, (unsigned)face.pixelSize);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face.font, &extents);
    // Rounded up so that the line cell covers the whole extent: an ascender of 773 is 12.08 pixels
    // and becomes 13. The descender is negative below the baseline, so its sign is flipped to give
    // a positive depth.
    face.ascent = (int)std::ceil(extents.ascender / 64.0);
    face.descent = (int)std::ceil(-extents.descender / 64.0);
}

} // namespace

const char* GenericFamily(BYTE pitchAndFamily)
{
    // The low two bits are the pitch and the high four the family. Fixed pitch is tested first and
    // wins: 0x11, a fixed roman, gives "monospace", while 0x12 gives "serif".
    if ((pitchAndFamily & 0x3) == 1 /* FIXED_PITCH */ || (pitchAndFamily & 0xF0) == 0x30 /* FF_MODERN */)
        return "monospace";
    if ((pitchAndFamily & 0xF0) == 0x10 /* FF_ROMAN */)
        return "serif";
    return "sans-serif";
}

const Face* FaceFor(const UspFontDesc& desc)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto& faces = Faces();
    const DescKey key = KeyOf(desc);
    auto found = faces.find(key);
    if (found != faces.end())
        return &found->second->face;
    auto holder = std::make_unique<FaceHolder>();
    // Size, underline and strike-out do not affect which file is chosen, so they are cleared for
    // the lookup. One family at -13 and at -16 costs one fontconfig search but yields two faces.
    const UspFontDesc plain = [&] {
        UspFontDesc s = desc;
        s.height = 0;
        s.underline = s.strikeOut = 0;
        return s;
    }();
    auto& files = ResolvedFiles();
    const std::string fileKey = std::get<0>(KeyOf(plain)) + "|" + std::to_string(plain.weight) + "|" +
                                std::to_string(plain.italic) + "|" + std::to_string(plain.pitchAndFamily) + "|" +
                                std::to_string(plain.charSet);
    auto file = files.find({fileKey, 0});
    if (file == files.end())
        file = files.emplace(std::make_pair(fileKey, 0), Resolve(plain)).first;
    holder->face.file = file->second.file;
    holder->face.index = file->second.index;
    holder->face.family = file->second.family;
    holder->face.weight = desc.weight <= 0 ? 400 : desc.weight;
    holder->face.italic = desc.italic != 0;
    holder->face.pixelSize = UspPixelSize(desc.height);
    holder->face.underline = desc.underline != 0;
    holder->face.strikeOut = desc.strikeOut != 0;
    BuildFont(holder->face);
    // Taken before the move. Moving the unique_ptr hands over the same object, so the address
    // still holds once the map owns it.
    const Face* result = &holder->face;
    faces.emplace(key, std::move(holder));
    return result;
}

const UspDevice* Device()
{
    return g_device;
}

} // namespace usp

void UspSetDevice(const UspDevice* device)
{
    usp::g_device = device;
}

int UspPixelSize(LONG height)
{
    // The display sizes fonts by their character height; a cell height
    // (positive) includes the internal leading, about a fifth.
    if (height == 0)
        height = -13;
    // A negative height is used as it stands, so -16 gives 16. A positive 16 gives 16 * 0.82 + 0.5
    // = 13.62, cut to 13. Zero has become -13 by now and gives 13.
    const int pixels = height < 0 ? (int)-height : (int)(height * 0.82 + 0.5);
    return pixels > 0 ? pixels : 1;
}

bool UspResolveFamily(const UspFontDesc& desc, char* family, int capacity)
{
    const usp::Face* face = usp::FaceFor(desc);
    // The face itself is not null, but its family is empty when nothing matched.
    if (face->family.empty() || family == nullptr || capacity < 1)
        return false;
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    // With a capacity of 8, "DejaVu Sans" is cut after its first seven characters.
    std::strncpy(family, face->family.c_str(), (size_t)capacity - 1);
    family[capacity - 1] = '\0';
    return true;
}
