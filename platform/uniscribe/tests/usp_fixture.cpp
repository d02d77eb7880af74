/*
 * Connects the script layer to a fake device and wraps its main calls for the tests. Install must
 * run before a FakeDC handle is used; from then on the layer reads fonts and draws through the two
 * functions here. Itemize gives the analysis that Shape then takes through ScriptShape and
 * ScriptPlace.
 */
#include "usp_fixture.h"

namespace {

BOOL FontOf(HDC hdc, UspFontDesc* desc)
{
    if (hdc == nullptr)
        return FALSE;
    *desc = reinterpret_cast<FakeDC*>(hdc)->desc;
    return TRUE;
}

// Copies the glyphs, so the record does not depend on the caller's arrays. Position, options and
// rectangle are ignored.
BOOL DrawGlyphs(HDC hdc, int, int, UINT, const RECT*, const UspGlyphRun* run)
{
    reinterpret_cast<FakeDC*>(hdc)->drawn.emplace_back(run->glyphs, run->glyphs + run->count);
    return TRUE;
}

const UspDevice kDevice{FontOf, DrawGlyphs};

} // namespace

void FakeDC::Install()
{
    UspSetDevice(&kDevice);
}

ShapedRun Shape(HDC hdc, SCRIPT_CACHE* cache, const std::u16string& text, SCRIPT_ANALYSIS sa)
{
    ShapedRun run;
    run.sa = sa;
    const int n = (int)text.size();
    // Room for more glyphs than characters: 26 for a text of 5.
    const int capacity = n * 2 + 16;
    run.glyphs.resize((size_t)capacity);
    run.clusters.resize((size_t)n);
    run.attrs.resize((size_t)capacity);
    int count = 0;
    run.hr = ScriptShape(hdc, cache, text.data(), n, capacity, &run.sa, run.glyphs.data(), run.clusters.data(),
                         run.attrs.data(), &count);
    // After a failure here the arrays keep their full capacity and the width stays 0, so check hr
    // first.
    if (FAILED(run.hr))
        return run;
    run.glyphs.resize((size_t)count);
    run.attrs.resize((size_t)count);
    run.advances.resize((size_t)count);
    run.offsets.resize((size_t)count);
    ABC abc{};
    run.hr = ScriptPlace(hdc, cache, run.glyphs.data(), count, run.attrs.data(), &run.sa, run.advances.data(),
                         run.offsets.data(), &abc);
    // abcB is unsigned; the cast keeps the sum signed when abcA or abcC is negative.
    run.width = abc.abcA + (int)abc.abcB + abc.abcC;
    return run;
}

std::vector<SCRIPT_ITEM> Itemize(const std::u16string& text, int paragraphLevel)
{
    // One item per unit at most, plus the end entry and one spare.
    std::vector<SCRIPT_ITEM> items(text.size() + 2);
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = paragraphLevel;
    int count = 0;
    if (FAILED(ScriptItemize(text.data(), (int)text.size(), (int)items.size(), &control, &state, items.data(),
                             &count)))
        return {};
    // The count leaves out the end entry, which is kept because its iCharPos is the text length.
    items.resize((size_t)count + 1);
    return items;
}
