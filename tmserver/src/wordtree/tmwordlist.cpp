// Cutting a TM string into the memory's words and counting them.
#include "wordtree/tmwordlist.h"

#include "tmcharset.h"
#include "tmmemory.h"

#include "win/nls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Words are kept to this many characters; a longer run is cut into pieces.
constexpr int MAX_WORD = 250;
// Katakana, hiragana and ideographs are words of one character each.
constexpr WORD SINGLE_CHARACTER_TYPES = C3_IDEOGRAPH | C3_HIRAGANA | C3_KATAKANA;
// Room to clean a piece of MAX_WORD + 1 characters and to take back a word
// of 255 bytes from the code page.
constexpr size_t WORD_SCRATCH = 512;

// The characters that end a word, in the memory's order.
constexpr CTMCharSet kSeparators(u"/\\|\":<>()[]{} .,;?!\t\n\u00A0\u201C\u201D");

bool IsHighSurrogate(WCHAR ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool IsLowSurrogate(WCHAR ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The fallback of a word that cleaning empties: the word without quotes,
// bars and line ends, so that "..." stays a word.
int StripQuotes(const WCHAR* pWord, int nLength, WCHAR* pOut)
{
    int nOut = 0;
    for (int i = 0; i < nLength; ++i) {
        const WCHAR ch = pWord[i];
        if (ch != u'"' && ch != u'\'' && ch != u'|' && ch != u'\n' && ch != u'\r')
            pOut[nOut++] = ch;
    }
    return nOut;
}

} // namespace

CTMWordList::CTMWordList()
    : m_bNbspTextMade(false), m_nWordCount(0), m_lcid(0), m_nCodePage(0), m_dwFlags(0),
      m_lcidOfCodePage(0), m_nLocaleCodePage(0)
{
    TMRaiseMemoryException([&] { m_wordScratch.resize(WORD_SCRATCH); });
}

CTMWordList::CTMWordList(const WCHAR* pszText, LCID lcid, DWORD dwFlags) : CTMWordList()
{
    SetText(pszText, lcid, dwFlags);
}

CTMWordList::~CTMWordList() = default;

void CTMWordList::Reset()
{
    m_wordA.clear();
    m_indexStringA.clear();
    m_nbspText.clear();
    m_bNbspTextMade = false;
    m_plainTextA.clear();
    m_rawText.clear();
    m_plainText.clear();
    m_rawTextA.clear();
    m_mainList.Clear(0);
    m_fallbackList.Clear(0);
    m_indexString.clear();
    m_nWordCount = 0;
}

void CTMWordList::SetText(const WCHAR* pszText, LCID lcid, DWORD dwFlags)
{
    Reset();
    m_lcid = lcid;
    m_dwFlags = dwFlags;
    Tokenise(pszText);
}

void CTMWordList::Tokenise(const WCHAR* pszText)
{
    if (pszText == NULL || pszText[0] == 0 || m_lcid == 0)
        return;
    TMRaiseMemoryException([&] {
        m_nWordCount = 0;
        m_indexString.clear();
        m_bNbspTextMade = false;
        m_rawText.assign(pszText);
        StripTags();
        DecodeEntities();
        if (m_dwFlags & TMWL_STRIPONLY) {
            m_mainList.Clear(0);
            m_fallbackList.Clear(0);
            return;
        }

        // No text has more distinct words than characters.
        const int nMaxWords = static_cast<int>(m_rawText.size()) + 1;
        m_mainList.Clear(nMaxWords);
        m_fallbackList.Clear(nMaxWords);
        m_nCodePage = ReadCodePage();
        if (m_nCodePage == 0)
            return;
        ClassifyPlainText();
        CutWords();
        BuildIndexString();
    });
}

UINT CTMWordList::ReadCodePage()
{
    if (m_lcid != m_lcidOfCodePage) {
        char szCodePage[10] = {};
        if (GetLocaleInfoA(m_lcid, LOCALE_IDEFAULTANSICODEPAGE, szCodePage, sizeof szCodePage) == 0)
            szCodePage[0] = 0;
        m_nLocaleCodePage = static_cast<UINT>(atol(szCodePage));
        m_lcidOfCodePage = m_lcid;
    }
    return m_nLocaleCodePage;
}

// One class per UTF-16 unit of the plain text, within its length. ASCII has
// no kana or ideographs and none of its separators is a letter, so its
// classes decide nothing: only the runs of other units are asked for.
void CTMWordList::ClassifyPlainText()
{
    const WCHAR* text = m_plainText.data();
    const int nLength = static_cast<int>(m_plainText.size());
    m_types.assign(m_plainText.size(), 0);
    for (int i = 0; i < nLength;) {
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        const int nStart = i;
        while (i < nLength && text[i] >= 0x80)
            ++i;
        if (!GetStringTypeExW(m_lcid, CT_CTYPE3, text + nStart, i - nStart, &m_types[nStart]))
            std::fill(m_types.begin() + nStart, m_types.begin() + i, 0);
    }
}

void CTMWordList::CutWords()
{
    const WCHAR* text = m_plainText.data();
    const int nLength = static_cast<int>(m_plainText.size());
    bool bAfterSeparator = true;
    bool bAfterSingle = false;
    // The pending word is always a run of the plain text.
    int nPendingStart = 0;
    int nPending = 0;

    for (int i = 0; i < nLength; ++i) {
        const WCHAR ch = text[i];
        const WORD type = m_types[i];
        if (type & SINGLE_CHARACTER_TYPES) {
            bAfterSeparator = false;
            bAfterSingle = true;
            ++m_nWordCount;
            AddPendingWord(nPendingStart, nPending);
            // An ideograph beyond the BMP is one character in two units.
            const int nUnits =
                IsHighSurrogate(ch) && i + 1 < nLength && IsLowSurrogate(text[i + 1]) ? 2 : 1;
            AddWord(text + i, nUnits, true);
            i += nUnits - 1;
        } else if ((type & C3_ALPHA) || !kSeparators.Contains(ch)) {
            bAfterSeparator = false;
            bAfterSingle = false;
            if (nPending == 0)
                nPendingStart = i;
            if (++nPending > MAX_WORD)
                AddPendingWord(nPendingStart, nPending);
        } else {
            if (!bAfterSeparator && !bAfterSingle) {
                bAfterSeparator = true;
                ++m_nWordCount;
            }
            AddPendingWord(nPendingStart, nPending);
            bAfterSingle = false;
        }
    }
    if (nLength > 0 && !bAfterSeparator && !bAfterSingle)
        ++m_nWordCount;
    AddPendingWord(nPendingStart, nPending);

    if (m_nWordCount == 0)
        AddWord(text, std::min(nLength, MAX_WORD), false);
}

void CTMWordList::AddPendingWord(int& nStart, int& nLength)
{
    if (nLength > 0)
        AddWord(m_plainText.data() + nStart, nLength, false);
    nLength = 0;
}

void CTMWordList::AddWord(const WCHAR* pWord, int nLength, bool bSingleCharacter)
{
    if (nLength == 0)
        return;
    WCHAR* word = m_wordScratch.data();
    int n;
    if (bSingleCharacter) {
        std::memcpy(word, pWord, nLength * sizeof(WCHAR));
        n = nLength;
    } else {
        n = CleanWord(pWord, nLength, word);
        if (n == 0)
            n = StripQuotes(pWord, nLength, word);
    }
    if (n > MAX_WORD) {
        n = MAX_WORD;
        if (IsHighSurrogate(word[n - 1]))
            --n; // never half a character
    }
    if (n == 0)
        return;
    if (!(m_dwFlags & TMWL_KEEPCASE))
        n = LowerCaseWord(word, n);

    if (bSingleCharacter || n > 2)
        m_mainList.Add(word, n);
    else if (m_mainList.IsEmpty())
        m_fallbackList.Add(word, n);
    // Once the text has a long word, its short ones are no words.
}
