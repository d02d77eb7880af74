// Look-ups over the language rows and the code-page catalogue.
#include "termbase/tblanguages.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "afx/coll_typed.h"

namespace {

// Answers look-ups between LCIDs, ISO codes, names and code pages by walking two tables that end
// at a null pointer. Language questions scan the rows in order and take the first hit, so row
// order decides ambiguous cases. Code page questions turn the LCID into an ISO code, search the
// catalogue with it and remember the answer per thread. A failed language look-up gives null, -1
// or an empty string.
const TermBaseLanguage* FindLanguage(long lcid)
{
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row)
        if (row->lcid == lcid)
            return row;
    return nullptr;
}

// Whole tokens are compared: for "EN-GB" with primary "EN" the list "DE EN" matches, but "EN-US"
// does not.
bool ListHasToken(const char* list, const CString& code, const CString& primary)
{
    CString rest = list;
    while (!rest.IsEmpty()) {
        const int blank = rest.Find(' ');
        const CString token = blank < 0 ? rest : rest.Left(blank);
        // Doubled blanks leave empty tokens, which would otherwise match the empty code of an
        // unknown language.
        if (!token.IsEmpty() && (token == code || token == primary))
            return true;
        rest = blank < 0 ? CString() : rest.Mid(blank + 1);
    }
    return false;
}

} // namespace

const CodePageEntry* FindCodePageRecordForISOCode(const CString& code, BYTE kind)
{
    InitCodePageTable();
    const CString primary = code.Left(2);
    const CodePageEntry* fallback = nullptr;
    for (const CodePageEntry* entry = g_CodePageTable; entry != nullptr && entry->lpszDescription != nullptr;
         ++entry) {
        if ((entry->dwMask & kind) == 0)
            continue;
        const char* languages = entry->lpszLanguages != nullptr ? entry->lpszLanguages : "";
        if (ListHasToken(languages, code, primary))
            return entry;
        // An entry without languages serves as the fallback. The walk goes on, so a later listed
        // match still wins, and among several fallbacks the last one is kept.
        if (*languages == '\0')
            fallback = entry;
    }
    return fallback;
}

const CodePageEntry* FindCodePageRecordForLCID(long lcid, BYTE kind)
{
    // Imports and exports ask this for every text they convert; the walk
    // over the catalogue is kept once per thread and language, as long as
    // the catalogue stays the one the answers point into.
    thread_local const CodePageEntry* table = nullptr;
    thread_local std::unordered_map<uint64_t, const CodePageEntry*> known;
    InitCodePageTable();
    // The remembered pointers lead into the old catalogue, so they must go as soon as the table
    // changes.
    if (table != g_CodePageTable) {
        known.clear();
        table = g_CodePageTable;
    }
    // The kind fills the low eight bits and the LCID the bits above: LCID 0x409 with kind 1 gives
    // 0x40901, so no two pairs share a key.
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(lcid)) << 8 | kind;
    auto found = known.find(key);
    if (found != known.end())
        return found->second;
    const CodePageEntry* entry = FindCodePageRecordForISOCode(GetISOCodeFromLCID(lcid), kind);
    // A null answer is kept too, which spares a repeated walk for a language without a record.
    known.emplace(key, entry);
    return entry;
}

UINT GetCodePageForLCID(long lcid, BYTE kind)
{
    const CodePageEntry* entry = FindCodePageRecordForLCID(lcid, kind);
    return entry != nullptr ? entry->uiCodePage : 0;
}

BYTE GetCharsetForLCID(long lcid, BYTE kind)
{
    const CodePageEntry* entry = FindCodePageRecordForLCID(lcid, kind);
    return entry != nullptr ? entry->bGDICharset : 1;
}

// Only the argument is raised to upper case, so the codes in the rows must already be upper case.
// Without exact, "EN" finds the first row whose code starts with those letters.
long GetLCID(CString code, BOOL exact)
{
    code.MakeUpper();
    // Asked for every cell of an import: no string is made per row.
    const size_t length = static_cast<size_t>(code.GetLength());
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row) {
        if (exact ? std::strcmp(row->lpszCode, code) == 0 : std::strncmp(row->lpszCode, code, length) == 0)
            return row->lcid;
    }
    return -1;
}

// Without exact, one word contained in a row's name is enough. The rows form the outer loop, so
// "Swiss German" gives the earliest row holding either word, not the row holding both.
long GetLCIDFromLanguageName(CString name, BOOL exact)
{
    name.MakeUpper();
    if (exact) {
        for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row) {
            CString rowName = row->lpszName;
            rowName.MakeUpper();
            if (rowName == name)
                return row->lcid;
        }
        return -1;
    }
    CStringArray words;
    CString rest = name;
    while (!rest.IsEmpty()) {
        const int blank = rest.Find(' ');
        const CString word = blank < 0 ? rest : rest.Left(blank);
        if (!word.IsEmpty())
            words.Add(word);
        rest = blank < 0 ? CString() : rest.Mid(blank + 1);
    }
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row) {
        CString rowName = row->lpszName;
        rowName.MakeUpper();
        for (int i = 0; i < words.GetSize(); ++i)
            if (rowName.Find(words[i]) >= 0)
                return row->lcid;
    }
    return -1;
}

CString GetLanguageName(long lcid)
{
    const TermBaseLanguage* row = FindLanguage(lcid);
    return row != nullptr ? CString(row->lpszName) : CString();
}

CString GetShortLanguageName(long lcid)
{
    const TermBaseLanguage* row = FindLanguage(lcid);
    return row != nullptr ? CString(row->lpszShortName) : CString();
}

CString GetISOCodeFromLCID(long lcid)
{
    const TermBaseLanguage* row = FindLanguage(lcid);
    return row != nullptr ? CString(row->lpszCode) : CString();
}
