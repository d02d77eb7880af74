// What a word list gives its callers: the words and their counts, the
// IndexString, the plain and raw texts, each in the code page asked for.
#include "wordtree/tmwordlist.h"

#include "tmmemory.h"

#include "textcore/zefconv.h"

#include <algorithm>
#include <vector>

namespace {

// Words and IndexStrings are kept to this many bytes (IndexWord holds 250).
constexpr int MAX_WORD_BYTES = 250;
// The IndexString: the first words, joined by TABs, within 128 characters.
constexpr int MAX_INDEX_STRING = 128;
// A floor, not a cap: BuildIndexString takes more than this from a list of 18 words or more.
constexpr int INDEX_STRING_WORDS = 8;

// The longest start of the bytes, at most nLimit long, that ends with a
// whole character of the code page.
int CutAtCharacter(const char* pBytes, int nLength, int nLimit, UINT nCodePage)
{
    if (nLength <= nLimit)
        return nLength;
    if (nCodePage == CP_UTF8) {
        // Since nLength exceeds nLimit, pBytes[nLimit] exists and is the first byte to be dropped.
        // While it is a continuation byte, the cut would split a character, so the cut moves back
        // to that character's lead byte. With a limit of 250 and a three-byte character at 249 to
        // 251, the result is 249.
        int n = nLimit;
        while (n > 0 && (static_cast<unsigned char>(pBytes[n]) & 0xC0) == 0x80)
            --n;
        return n;
    }
    // In a double-byte code page a trail byte can have the value of a lead byte, so character
    // boundaries are found only by walking from the start. The walk ends before nLength because
    // the text is longer than nLimit.
    int n = 0;
    for (;;) {
        const int nChar = IsDBCSLeadByteEx(nCodePage, static_cast<BYTE>(pBytes[n])) ? 2 : 1;
        if (n + nChar > nLimit)
            return n;
        n += nChar;
    }
}

} // namespace

const CTMWordEntries& CTMWordList::ListInUse() const
{
    // The fallback list may still hold short words that came before the first long one; they stop
    // counting as soon as the main list has an entry.
    return m_mainList.IsEmpty() ? m_fallbackList : m_mainList;
}

int CTMWordList::GetWordListSize() const
{
    return ListInUse().GetSize();
}

const char* CTMWordList::GetWord(int nIndex, UINT nCodePage)
{
    const CTMWordEntries& list = ListInUse();
    if (nIndex < 0 || nIndex >= list.GetSize())
        return NULL;
    return Narrow(m_wordA, list.GetWord(nIndex), list.GetLength(nIndex),
                  nCodePage ? nCodePage : m_nCodePage, MAX_WORD_BYTES);
}

int CTMWordList::GetOccurrences(int nIndex) const
{
    const CTMWordEntries& list = ListInUse();
    if (nIndex < 0 || nIndex >= list.GetSize())
        return 0;
    return list.GetOccurrences(nIndex);
}

const char* CTMWordList::GetIndexString(UINT nCodePage)
{
    if (m_indexString.empty())
        return NULL;
    return Narrow(m_indexStringA, m_indexString.data(), static_cast<int>(m_indexString.size()),
                  nCodePage ? nCodePage : m_nCodePage, MAX_WORD_BYTES);
}

const WCHAR* CTMWordList::GetPlainText(int nbspAsIs)
{
    if (nbspAsIs)
        return m_plainText.c_str();
    // Made at the first request and kept until the next text clears the flag. DecodeEntities has
    // already turned a plain "&nbsp;" into U+00A0, so one still standing comes from text such as
    // "&amp;nbsp;".
    if (!m_bNbspTextMade)
        TMRaiseMemoryException([&] { MakeNbspText(); });
    return m_nbspText.c_str();
}

const char* CTMWordList::GetPlainTextA(int nbspAsSpace, UINT nCodePage)
{
    // The two flags have opposite senses, hence the negation. This call must come before the
    // length is read, because it is what fills m_nbspText.
    const WCHAR* text = GetPlainText(!nbspAsSpace);
    const int nLength = static_cast<int>(nbspAsSpace ? m_nbspText.size() : m_plainText.size());
    return Narrow(m_plainTextA, text, nLength, nCodePage ? nCodePage : m_nCodePage, -1);
}

const char* CTMWordList::GetRawTextA(UINT nCodePage)
{
    return Narrow(m_rawTextA, m_rawText.data(), static_cast<int>(m_rawText.size()),
                  nCodePage ? nCodePage : m_nCodePage, -1);
}

int CTMWordList::ContainsPhrase(CTMWordList& other)
{
    const int nWords = GetWordListSize();
    const int nOther = other.GetWordListSize();
    // Tested before the empty phrase, so two empty lists give 0, not 1.
    if (nOther == 0)
        return 0;
    if (nWords == 0)
        return 1;
    if (nWords > nOther)
        return 0;

    return TMRaiseMemoryException([&] {
        // GetWord hands out a buffer that its next call overwrites, so the words are copied before
        // they are compared. Asking for UTF-8 makes lists of different locales comparable.
        const auto utf8Words = [](CTMWordList& list, int nCount) {
            std::vector<std::string> words(nCount);
            for (int i = 0; i < nCount; ++i)
                words[i] = list.GetWord(i, CP_UTF8);
            return words;
        };
        const std::vector<std::string> phrase = utf8Words(*this, nWords);
        const std::vector<std::string> text = utf8Words(other, nOther);
        const auto found = std::search(text.begin(), text.end(), phrase.begin(), phrase.end());
        return found != text.end() ? 1 : 0;
    });
}

void CTMWordList::BuildIndexString()
{
    m_indexString.clear();
    const CTMWordEntries& list = ListInUse();
    const int nWords = list.GetSize();
    if (nWords == 0)
        return;

    // Eight words or half the list, whichever is more: 5 words give 5, 12 give 8 and 40 give 20.
    int nTaken = std::min(nWords, INDEX_STRING_WORDS);
    if (nWords / 2 > nTaken)
        nTaken = nWords / 2;
    // The sum counts one separator per word, and the word that crosses the limit is still taken.
    // With words of 30 characters the sums are 31, 62, 93, 124 and 155, so five are taken; the
    // joined 154 characters are then cut to 128, which leaves four characters of the fifth word.
    int nSum = 0;
    for (int i = 0; i < nTaken; ++i) {
        nSum += list.GetLength(i) + 1;
        if (nSum > MAX_INDEX_STRING) {
            nTaken = i + 1;
            break;
        }
    }

    for (int i = 0; i < nTaken && static_cast<int>(m_indexString.size()) < MAX_INDEX_STRING; ++i) {
        if (i > 0)
            m_indexString.push_back(u'\t');
        m_indexString.append(list.GetWord(i), list.GetLength(i));
    }
    if (m_indexString.size() > MAX_INDEX_STRING)
        m_indexString.resize(MAX_INDEX_STRING);
    // CleanWord leaves single spaces where a word had inner punctuation; here they become
    // separators like those between words.
    std::replace(m_indexString.begin(), m_indexString.end(), u' ', u'\t');
}

const char* CTMWordList::Narrow(std::string& out, const WCHAR* pText, int nLength, UINT nCodePage,
                                int nMaxBytes)
{
    return TMRaiseMemoryException([&] {
        out.clear();
        if (nLength == 0)
            return out.c_str();
        // UTF-8 takes at most three bytes a unit; other code pages are measured.
        int nRoom = nCodePage == CP_UTF8
                        ? nLength * 3
                        : zefWideCharToMultiByte(nCodePage, 0, pText, nLength, NULL, 0, NULL, NULL);
        // A size of 0 means the conversion failed; out is already empty, so the caller gets "".
        if (nRoom == 0)
            return out.c_str();
        out.resize(nRoom);
        int nBytes =
            zefWideCharToMultiByte(nCodePage, 0, pText, nLength, out.data(), nRoom, NULL, NULL);
        if (nMaxBytes >= 0)
            nBytes = CutAtCharacter(out.data(), nBytes, nMaxBytes, nCodePage);
        // Drops the unused part of the UTF-8 estimate and whatever the cut removed; a conversion
        // that wrote nothing ends as "".
        out.resize(nBytes);
        return out.c_str();
    });
}
