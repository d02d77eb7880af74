// Shaping and placing over HarfBuzz.
#include "script_cache.h"
#include "script_table.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <vector>

namespace usp {

// Turns characters into glyphs, measures them and hands them to the device for drawing. CacheFor
// ties a SCRIPT_CACHE to one face on first use, and every later call with it uses that face, so a
// cache must be freed before it can serve another font. ScriptShape runs HarfBuzz and leaves the
// run's glyphs and rounded positions in the cache, where ScriptPlace picks them up if it is given
// the same glyphs. HarfBuzz positions are in 1/64 pixel here, results in whole pixels.
Cache* CacheFor(HDC hdc, SCRIPT_CACHE* psc)
{
    if (psc == nullptr)
        return nullptr;
    // A filled cache is used without looking at hdc, so callers may pass a null hdc from then on.
    if (*psc != nullptr)
        return static_cast<Cache*>(*psc);
    const UspDevice* device = Device();
    UspFontDesc desc;
    if (hdc == nullptr || device == nullptr || device->fontOf == nullptr || !device->fontOf(hdc, &desc))
        return nullptr;
    auto* cache = new Cache;
    cache->face = FaceFor(desc);
    *psc = cache;
    return cache;
}

} // namespace usp

namespace {

constexpr char16_t kZeroWidthJoiner = 0x200D;

// One buffer a thread, emptied at each call but kept allocated. Its contents last until the next
// call on the same thread, so two runs can't be held at once.
hb_buffer_t* ThreadBuffer()
{
    thread_local struct Holder {
        hb_buffer_t* buffer = hb_buffer_create();
        ~Holder() { hb_buffer_destroy(buffer); }
    } holder;
    hb_buffer_clear_contents(holder.buffer);
    return holder.buffer;
}

// Rounded pen positions, so that the rounding of one advance never adds
// up over a line.
int RoundedAdvance(hb_position_t& pen, hb_position_t advance)
{
    // Three advances of 96 (1.5 pixels) move the pen to 1.5, 3 and 4.5, which round to 2, 3 and 5.
    // The results are 2, 1 and 2, where rounding each alone would give 6 in all.
    const int before = (int)std::lround(pen / 64.0);
    pen += advance;
    return (int)std::lround(pen / 64.0) - before;
}

// Each character's cluster: the lowest glyph index of the glyphs its
// cluster made, so that glyphs [cluster, next cluster's) belong to it in
// either direction.
void FillClusters(const hb_glyph_info_t* info, int glyphs, int chars, int base, WORD* logClust)
{
    thread_local std::vector<int> lowest;
    lowest.assign((size_t)chars, -1);
    for (int g = 0; g < glyphs; g++) {
        // HarfBuzz counts clusters from the start of the text it was given, so a joiner placed in
        // front has to be subtracted.
        const int c = (int)info[g].cluster - base;
        if (c >= 0 && c < chars && (lowest[(size_t)c] < 0 || g < lowest[(size_t)c]))
            lowest[(size_t)c] = g;
    }
    // A character without a glyph of its own shares the cluster before it. Glyphs of clusters 0
    // and 2 for three characters give {0, 0, 1}; right to left, in the order 2 and 0, they give
    // {1, 1, 0}. At the very start there is nothing before, so the next character with a glyph is
    // used.
    int current = 0;
    for (int c = 0; c < chars; c++) {
        if (lowest[(size_t)c] >= 0) {
            current = lowest[(size_t)c];
        } else if (c == 0) {
            for (int k = 1; k < chars; k++)
                if (lowest[(size_t)k] >= 0) {
                    current = lowest[(size_t)k];
                    break;
                }
        }
        logClust[c] = (WORD)current;
    }
}

} // namespace

HRESULT ScriptShape(HDC hdc, SCRIPT_CACHE* psc, const WCHAR* pwcChars, int cChars, int cMaxGlyphs,
                    SCRIPT_ANALYSIS* psa, WORD* pwOutGlyphs, WORD* pwLogClust, SCRIPT_VISATTR* psva, int* pcGlyphs)
{
    if (pwcChars == nullptr || cChars <= 0 || psa == nullptr || pwOutGlyphs == nullptr || pwLogClust == nullptr ||
        psva == nullptr || pcGlyphs == nullptr)
        return E_INVALIDARG;
    usp::Cache* cache = usp::CacheFor(hdc, psc);
    if (cache == nullptr)
        return E_PENDING;
    // Null when the face has no font; the run then still gets its glyphs, all of them missing
    // ones.
    hb_font_t* font = cache->face->font;

    hb_buffer_t* buffer = ThreadBuffer();
    // A run that joins its neighbour is shaped with a joiner beside it.
    thread_local std::vector<uint16_t> text;
    text.clear();
    if (psa->fLinkBefore)
        text.push_back(kZeroWidthJoiner);
    const int base = (int)text.size();
    text.insert(text.end(), pwcChars, pwcChars + cChars);
    if (psa->fLinkAfter)
        text.push_back(kZeroWidthJoiner);
    // The joiners lie outside the range given here, so HarfBuzz sees them as context and makes no
    // glyphs for them.
    hb_buffer_add_utf16(buffer, text.data(), (int)text.size(), (unsigned)base, cChars);
    hb_buffer_set_direction(buffer, psa->fRTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, usp::HbScriptOf(psa->eScript));
    // Fills in what is still unset, so the direction and script above are kept and the language is
    // what remains to be guessed.
    hb_buffer_guess_segment_properties(buffer);
    // Keeps characters in clusters of their own unless shaping merges them, with values that run
    // in one direction, which FillClusters depends on.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);

    if (font != nullptr) {
        if (psa->eScript == SCRIPT_UNDEFINED) {
            // No shaping: one glyph a character through the character map.
            unsigned count = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            for (unsigned i = 0; i < count; i++) {
                hb_codepoint_t glyph = 0;
                // codepoint holds the character before this and the glyph after. A failed lookup
                // leaves 0, the missing glyph.
                hb_font_get_nominal_glyph(font, info[i].codepoint, &glyph);
                info[i].codepoint = glyph;
            }
            hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_GLYPHS);
            // hb_shape returns right-to-left glyphs in left-to-right screen order; this path
            // doesn't call it and has to reverse them itself.
            if (psa->fRTL)
                hb_buffer_reverse(buffer);
            // Positions of unshaped glyphs: their advances alone.
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; i++) {
                pos[i] = hb_glyph_position_t{};
                pos[i].x_advance = hb_font_get_glyph_h_advance(font, info[i].codepoint);
            }
        } else {
            // Scripts that need no shaping get one glyph a character, as
            // their text is measured and cut character by character.
            static const hb_feature_t kNoLigatures[] = {
                {HB_TAG('l', 'i', 'g', 'a'), 0, 0, (unsigned)-1},
                {HB_TAG('c', 'l', 'i', 'g'), 0, 0, (unsigned)-1},
            };
            // Complex scripts keep all default features, as their ligatures are part of correct
            // writing.
            if (usp::IsComplex(psa->eScript))
                hb_shape(font, buffer, nullptr, 0);
            else
                hb_shape(font, buffer, kNoLigatures, 2);
        }
    } else {
        // No font installed: every character is missing.
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        for (unsigned i = 0; i < count; i++)
            info[i].codepoint = 0;
        hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_GLYPHS);
        // Asking for positions makes HarfBuzz create them as zeros, so these glyphs have no width.
        hb_buffer_get_glyph_positions(buffer, &count);
    }

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // Leaves before the outputs and the cache are touched, so the caller can retry with larger
    // arrays.
    if ((int)count > cMaxGlyphs)
        return E_OUTOFMEMORY;
    FillClusters(info, (int)count, cChars, base, pwLogClust);
    // Replaces whatever run the cache held, so ScriptPlace has to be called before the next run is
    // shaped.
    cache->lastGlyphs.resize(count);
    cache->lastAdvances.resize(count);
    cache->lastOffsets.resize(count);
    // The test for font also protects the hb_font_get_face call in the loop.
    const bool complex = font != nullptr && psa->eScript != SCRIPT_UNDEFINED && usp::IsComplex(psa->eScript);
    hb_position_t pen = 0;
    for (unsigned g = 0; g < count; g++) {
        pwOutGlyphs[g] = (WORD)info[g].codepoint;
        cache->lastGlyphs[g] = pwOutGlyphs[g];
        cache->lastAdvances[g] = RoundedAdvance(pen, positions[g].x_advance);
        // Offsets move a glyph right and up from its pen position.
        cache->lastOffsets[g] = GOFFSET{(LONG)std::lround(positions[g].x_offset / 64.0),
                                        (LONG)std::lround(positions[g].y_offset / 64.0)};
        psva[g] = SCRIPT_VISATTR{};
        const int c = (int)info[g].cluster - base;
        // Of several glyphs in one cluster just the lowest is the start, as that is the one
        // logClust names.
        psva[g].fClusterStart = (c >= 0 && c < cChars && pwLogClust[c] == g) ? 1 : 0;
        // Tests the exact advance: one of 20/64 pixel may round to 0 but isn't marked as zero
        // width.
        psva[g].fZeroWidth = positions[g].x_advance == 0 ? 1 : 0;
        // Marks matter to the scripts that are shaped; the others have none to place.
        psva[g].fDiacritic = (complex && hb_ot_layout_get_glyph_class(hb_font_get_face(font), info[g].codepoint) ==
                                             HB_OT_LAYOUT_GLYPH_CLASS_MARK)
                                 ? 1
                                 : 0;
    }
    *pcGlyphs = (int)count;
    return S_OK;
}

HRESULT ScriptPlace(HDC hdc, SCRIPT_CACHE* psc, const WORD* pwGlyphs, int cGlyphs, const SCRIPT_VISATTR* /*psva*/,
                    SCRIPT_ANALYSIS* psa, int* piAdvance, GOFFSET* pGoffset, ABC* pABC)
{
    if (pwGlyphs == nullptr || cGlyphs <= 0 || psa == nullptr || piAdvance == nullptr)
        return E_INVALIDARG;
    usp::Cache* cache = usp::CacheFor(hdc, psc);
    if (cache == nullptr)
        return E_PENDING;
    // The sizes are compared first, as std::equal would otherwise read past the cached glyphs.
    const bool shapedHere = (int)cache->lastGlyphs.size() == cGlyphs &&
                            std::equal(pwGlyphs, pwGlyphs + cGlyphs, cache->lastGlyphs.begin());
    hb_font_t* font = cache->face->font;
    hb_position_t pen = 0;
    int total = 0;
    for (int g = 0; g < cGlyphs; g++) {
        if (shapedHere) {
            piAdvance[g] = cache->lastAdvances[(size_t)g];
            if (pGoffset != nullptr)
                pGoffset[g] = cache->lastOffsets[(size_t)g];
        } else {
            // Glyphs that aren't the last shaped run get the font's plain advances, without
            // kerning or mark offsets.
            const hb_position_t advance = font != nullptr ? hb_font_get_glyph_h_advance(font, pwGlyphs[g]) : 0;
            piAdvance[g] = RoundedAdvance(pen, advance);
            if (pGoffset != nullptr)
                pGoffset[g] = GOFFSET{0, 0};
        }
        total += piAdvance[g];
    }
    // The whole width goes into the middle part, so A + B + C is the sum of the advances.
    if (pABC != nullptr)
        *pABC = ABC{0, (UINT)total, 0};
    return S_OK;
}

HRESULT ScriptGetFontProperties(HDC hdc, SCRIPT_CACHE* psc, SCRIPT_FONTPROPERTIES* sfp)
{
    // The caller has to set cBytes before the call.
    if (sfp == nullptr || sfp->cBytes != (int)sizeof(SCRIPT_FONTPROPERTIES))
        return E_INVALIDARG;
    usp::Cache* cache = usp::CacheFor(hdc, psc);
    if (cache == nullptr)
        return E_PENDING;
    hb_font_t* font = cache->face->font;
    hb_codepoint_t blank = 0;
    hb_codepoint_t kashida = 0;
    if (font != nullptr) {
        hb_font_get_nominal_glyph(font, 0x20, &blank);
        hb_font_get_nominal_glyph(font, 0x0640, &kashida);
    }
    sfp->wgBlank = (WORD)blank;
    sfp->wgDefault = 0;
    sfp->wgInvalid = 0;
    // 0xFFFF says that the font has no kashida; the width below is then 0.
    sfp->wgKashida = kashida != 0 ? (WORD)kashida : 0xFFFF;
    sfp->iKashidaWidth =
        kashida != 0 ? (int)std::lround(hb_font_get_glyph_h_advance(font, kashida) / 64.0) : 0;
    return S_OK;
}

// Frees the cache but not its face, which Cache merely points to. With the handle cleared, the
// next call fills it again from its hdc, possibly with another font.
HRESULT ScriptFreeCache(SCRIPT_CACHE* psc)
{
    if (psc == nullptr)
        return E_INVALIDARG;
    delete static_cast<usp::Cache*>(*psc);
    *psc = nullptr;
    return S_OK;
}

HRESULT ScriptTextOut(HDC hdc, SCRIPT_CACHE* psc, int x, int y, UINT fuOptions, const RECT* lprc,
                      const SCRIPT_ANALYSIS* psa, const WCHAR* /*pwcReserved*/, int /*iReserved*/,
                      const WORD* pwGlyphs, int cGlyphs, const int* piAdvance, const int* piJustify,
                      const GOFFSET* pGoffset)
{
    if (hdc == nullptr || psa == nullptr || pwGlyphs == nullptr || cGlyphs <= 0 || piAdvance == nullptr)
        return E_INVALIDARG;
    usp::Cache* cache = usp::CacheFor(hdc, psc);
    if (cache == nullptr)
        return E_PENDING;
    const usp::Face* face = cache->face;
    const UspDevice* device = usp::Device();
    // With no device to draw on, or a face without a file, nothing is drawn and the call still
    // succeeds.
    if (device == nullptr || device->drawGlyphs == nullptr || face->file.empty())
        return S_OK;
    // The cast of pGoffset below reads the offsets as a flat array of LONG, which holds just as
    // long as GOFFSET has no padding or further fields.
    static_assert(sizeof(GOFFSET) == 2 * sizeof(LONG), "offsets are du, dv pairs");
    // Justified advances replace the natural ones when given. The run merely borrows the arrays of
    // the caller and the strings of the face.
    UspGlyphRun run{face->file.c_str(), face->index, face->family.c_str(), face->weight, face->italic, face->pixelSize, face->ascent, face->descent,
                    face->underline, face->strikeOut, cGlyphs, pwGlyphs,
                    piJustify != nullptr ? piJustify : piAdvance, reinterpret_cast<const LONG*>(pGoffset)};
    return device->drawGlyphs(hdc, x, y, fuOptions, lprc, &run) ? S_OK : E_FAIL;
}
