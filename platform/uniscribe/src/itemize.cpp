// Items: stretches of one bidirectional level and one script. Characters
// of no script of their own (spaces, punctuation, digits, marks) go with
// the script before them, or after them at the start of a level run.
#include "script_table.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <memory>
#include <vector>

namespace {

// Splits UTF-16 text into stretches that can each be shaped in one go. ScriptItemize has ICU give
// every code unit a bidirectional level, ResolveScripts builds an equally long array of scripts,
// and a new item starts wherever either value differs from the unit before. The levels array
// belongs to the UBiDi object, which therefore has to live until the last item is written. The
// item array ends with an extra entry holding the text length, so an item's length is the next
// entry's iCharPos minus its own.
struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

bool IsNeutralScript(UScriptCode script)
{
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

// One script a character, neutral characters resolved inside each level run.
void ResolveScripts(const WCHAR* text, int n, const UBiDiLevel* levels, std::vector<UScriptCode>& scripts)
{
    scripts.assign((size_t)n, USCRIPT_COMMON);
    const UChar* chars = reinterpret_cast<const UChar*>(text);
    for (int i = 0; i < n;) {
        UChar32 c;
        int next = i;
        U16_NEXT(chars, next, n, c);
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &err);
        // Both halves of a surrogate pair get the same script, so a script change never falls
        // between them.
        for (int k = i; k < next; k++)
            scripts[(size_t)k] = U_SUCCESS(err) ? script : USCRIPT_COMMON;
        i = next;
    }
    int runStart = 0;
    // i goes one past the last character so that the final level run is closed by the same code as
    // the others.
    for (int i = 0; i <= n; i++) {
        if (i < n && (i == 0 || levels[i] == levels[i - 1]))
            continue;
        // Level run [runStart, i): neutrals take the script before, leading ones the first real one.
        UScriptCode current = USCRIPT_COMMON;
        // Look ahead for the first real script, so that "(A" becomes Latin, Latin. A run with
        // neutrals alone finds none and ends up as USCRIPT_COMMON throughout.
        for (int k = runStart; k < i; k++) {
            if (!IsNeutralScript(scripts[(size_t)k])) {
                current = scripts[(size_t)k];
                break;
            }
        }
        for (int k = runStart; k < i; k++) {
            if (IsNeutralScript(scripts[(size_t)k]))
                scripts[(size_t)k] = current;
            else
                current = scripts[(size_t)k];
        }
        runStart = i;
    }
}

} // namespace

HRESULT ScriptItemize(const WCHAR* pwcInChars, int cInChars, int cMaxItems, const SCRIPT_CONTROL* /*psControl*/,
                      const SCRIPT_STATE* psState, SCRIPT_ITEM* pItems, int* pcItems)
{
    // Two entries are the least that can hold one item and the closing entry.
    if (pwcInChars == nullptr || cInChars <= 0 || pItems == nullptr || cMaxItems < 2)
        return E_INVALIDARG;
    // Just the lowest bit counts, the paragraph direction: a level of 3 gives 1.
    const UBiDiLevel paraLevel = psState != nullptr ? (UBiDiLevel)(psState->uBidiLevel & 1) : 0;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(cInChars, 0, &err));
    if (U_FAILURE(err))
        return E_OUTOFMEMORY;
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(pwcInChars), cInChars, paraLevel, nullptr, &err);
    if (U_FAILURE(err))
        return E_FAIL;
    const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &err);
    if (U_FAILURE(err) || levels == nullptr)
        return E_FAIL;
    std::vector<UScriptCode> scripts;
    ResolveScripts(pwcInChars, cInChars, levels, scripts);

    int count = 0;
    for (int i = 0; i < cInChars; i++) {
        if (i > 0 && levels[i] == levels[i - 1] && scripts[(size_t)i] == scripts[(size_t)i - 1])
            continue;
        // One slot stays reserved for the closing entry: with cMaxItems 2, a second item fails
        // here, before *pcItems is written.
        if (count + 1 >= cMaxItems)
            return E_OUTOFMEMORY;
        SCRIPT_ITEM& item = pItems[count++];
        item = SCRIPT_ITEM{};
        item.iCharPos = i;
        item.a.eScript = usp::ScriptOfIcu(scripts[(size_t)i]);
        // Odd levels run right to left, so a number at level 2 inside right-to-left text is a
        // left-to-right item.
        item.a.fRTL = levels[i] & 1;
        item.a.fLayoutRTL = levels[i] & 1;
        item.a.s.uBidiLevel = levels[i];
    }
    // The closing entry is not included in *pcItems.
    pItems[count] = SCRIPT_ITEM{};
    pItems[count].iCharPos = cInChars;
    if (pcItems != nullptr)
        *pcItems = count;
    return S_OK;
}
