// CTMWordList: what the memory calls a word. One text of a translation unit
// in the TM string form (inline tags, entities) is stripped of its markup,
// cut into words by the character classes of its locale, lower-cased and
// counted; the list also gives the unit's word count and its IndexString.
// Every text that the memory stores, indexes, searches for or compares goes
// through here, so these rules decide what a search can find.
//
// A list is reused for text after text: its buffers only grow.
#pragma once

#include "wordtree/tmwordentries.h"
#include "win/types.h"

#include <string>
#include <vector>

// Flags of SetText.
constexpr DWORD TMWL_KEEPCASE = 0x1;  // no lower-casing
constexpr DWORD TMWL_STRIPONLY = 0x2; // remove tags and decode entities, no words

class CTMWordList {
public:
    // An empty list with no locale: it yields nothing until SetText gives one.
    CTMWordList();
    CTMWordList(const WCHAR* pszText, LCID lcid, DWORD dwFlags);
    ~CTMWordList();
    CTMWordList(const CTMWordList&) = delete;
    CTMWordList& operator=(const CTMWordList&) = delete;

    // Empties every output, takes the locale and flags and tokenises.
    void SetText(const WCHAR* pszText, LCID lcid, DWORD dwFlags);
    // Nothing happens for a null or empty text or without a locale.
    void Tokenise(const WCHAR* pszText);

    // The number of words by the counting rule, not the number of entries.
    int WordCount() const { return m_nWordCount; }
    // The words are those of the main list when it has any, else those of
    // the fallback list of one- and two-character words.
    int GetWordListSize() const;
    // The word in nCodePage (0: the locale's ANSI code page), cut to 250
    // bytes at a character boundary; empty when the conversion fails; NULL
    // outside the list. Valid until the next GetWord.
    const char* GetWord(int nIndex, UINT nCodePage = 0);
    // 0 outside the list.
    int GetOccurrences(int nIndex) const;
    // Converted and cut like GetWord; NULL when the text has no words.
    const char* GetIndexString(UINT nCodePage = 0);
    // The text without tags, entities decoded; with nbspAsIs 0 the copy in
    // which every "&nbsp;" still standing is one space.
    const WCHAR* GetPlainText(int nbspAsIs);
    // The plain text converted; with nbspAsSpace 1 from the copy in which
    // every "&nbsp;" still standing is one space.
    const char* GetPlainTextA(int nbspAsSpace, UINT nCodePage = 0);
    // The text as passed in, converted.
    const char* GetRawTextA(UINT nCodePage = 0);
    // 1 when this list's words, in order, stand as one unbroken run among
    // the other list's words (compared as UTF-8); an empty list is contained
    // in any non-empty one.
    int ContainsPhrase(CTMWordList& other);

    LCID GetLCID() const { return m_lcid; }
    // The locale's ANSI code page; 0 until a text was tokenised.
    UINT GetCodePage() const { return m_nCodePage; }

protected:
    const CTMWordEntries& ListInUse() const;
    void Reset();
    void StripTags();
    void DecodeEntities();
    void MakeNbspText();
    UINT ReadCodePage();
    void ClassifyPlainText();
    void CutWords();
    void AddPendingWord(int& nStart, int& nLength);
    void AddWord(const WCHAR* pWord, int nLength, bool bSingleCharacter);
    // Cleans pWord into pOut (room for nLength units); returns the length.
    static int CleanWord(const WCHAR* pWord, int nLength, WCHAR* pOut);
    // Lower-cases the word in place through the locale's ANSI code page;
    // returns the new length (at most 255; pWord has room for 256).
    int LowerCaseWord(WCHAR* pWord, int nLength);
    void BuildIndexString();
    // Converts into out, cut to nMaxBytes (-1: no limit) at a character
    // boundary; "" when the conversion fails.
    const char* Narrow(std::string& out, const WCHAR* pText, int nLength, UINT nCodePage,
                       int nMaxBytes);

    std::string m_wordA;        // GetWord
    std::string m_indexStringA; // GetIndexString
    std::u16string m_nbspText;  // plain text, "&nbsp;" as a space, made on demand
    bool m_bNbspTextMade;
    std::string m_plainTextA;
    std::u16string m_rawText; // the text as passed in
    std::u16string m_plainText;
    std::string m_rawTextA;
    CTMWordEntries m_mainList;
    CTMWordEntries m_fallbackList;
    std::u16string m_indexString;
    int m_nWordCount;
    LCID m_lcid;
    UINT m_nCodePage;
    DWORD m_dwFlags;

    // Character classes of the plain text, one per UTF-16 unit.
    std::vector<WORD> m_types;
    // Room to clean and lower-case one word.
    std::u16string m_wordScratch;
    // The code page last read and the locale it belongs to.
    LCID m_lcidOfCodePage;
    UINT m_nLocaleCodePage;
};
