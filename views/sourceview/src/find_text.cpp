/*
 * Looks for a phrase in a run of UTF-16 units, with optional case folding through ICU and an
 * optional whole-word test. Both Find overloads end in the pointer version, which slides a window
 * over the text, compares it through Equal and then checks the units on either side against the
 * separator table. The window shrinks at the far end, so a partial match is a valid result. The
 * options are fixed at construction, and searches leave no state behind.
 */
#include "find_text.h"

#include "textcore/ustring.h"

#include <unicode/uchar.h>

#include <cstring>

namespace {

const WCHAR kWordSeparators[] = {
    0x20, 0x09, 0xA0, 0x60, 0xAC, 0xA6, 0x21, 0x22, 0xA3, 0x24, 0x25, 0x5E,
    0x26, 0x2A, 0x28, 0x29, 0x5F, 0x2D, 0x2B, 0x7B, 0x7D, 0x5B, 0x5D, 0x3A,
    0x3B, 0x40, 0x7E, 0x23, 0x3C, 0x2C, 0x3E, 0x2E, 0x3F, 0x2F, 0x7C, 0x5C};

// Turkish and Azerbaijani fold the dotted and dotless i by their own rules.
bool IsTurkic(const CString& language)
{
    CString code = language;
    code.MakeUpper();
    return code == "TR" || code.Left(3) == "TR-" || code == "AZ" || code.Left(3) == "AZ-";
}

} // namespace

CFindText::CFindText(const CString& language, BOOL bMatchCase, BOOL bWholeWord)
    : m_bTurkic(IsTurkic(language)), m_bMatchCase(bMatchCase != 0), m_bWholeWord(bWholeWord != 0)
{
}

bool CFindText::IsWordSeparator(WCHAR ch)
{
    for (WCHAR s : kWordSeparators)
        if (s == ch)
            return true;
    return false;
}

WCHAR CFindText::Fold(WCHAR ch) const
{
    // With the Turkic option "I" folds to dotless "ı", so it no longer matches "i".
    const UChar32 folded = u_foldCase(ch, m_bTurkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    // A unit whose folding leaves the basic plane (or a surrogate) stays.
    return folded <= 0xFFFF ? (WCHAR)folded : ch;
}

bool CFindText::Equal(const WCHAR* text, const WCHAR* what, int n) const
{
    if (m_bMatchCase)
        return std::memcmp(text, what, (size_t)n * sizeof(WCHAR)) == 0;
    for (int i = 0; i < n; i++)
        if (text[i] != what[i] && Fold(text[i]) != Fold(what[i]))
            return false;
    return true;
}

int CFindText::Find(const CUString& text, int nStart, int bDown, const WCHAR* pszWhat) const
{
    return Find((const WCHAR*)text, text.GetLength(), nStart, bDown, pszWhat);
}

int CFindText::Find(const WCHAR* text, int nLength, int nStart, int bDown, const WCHAR* pszWhat) const
{
    int nWhat = 0;
    while (pszWhat != NULL && pszWhat[nWhat] != 0)
        nWhat++;
    if (nWhat == 0 || text == NULL)
        return -1;
    auto wholeWord = [&](int pos, int k) {
        if (!m_bWholeWord)
            return true;
        return (pos == 0 || IsWordSeparator(text[pos - 1])) &&
               (pos + k == nLength || IsWordSeparator(text[pos + k]));
    };
    if (bDown) {
        for (int pos = nStart < 0 ? 0 : nStart; pos < nLength; pos++) {
            // With 10 units of text and a phrase of 4, position 8 compares only the first 2 and
            // can return 8.
            const int k = nWhat < nLength - pos ? nWhat : nLength - pos;
            if (Equal(text + pos, pszWhat, k) && wholeWord(pos, k))
                return pos;
        }
        return -1;
    }
    if (nStart < 0)
        return -1;
    const int end = (nStart == 0 || nStart > nLength) ? nLength : nStart;
    int k = nWhat < end ? nWhat : end;
    int pos = end - k;
    // At position 0 the window shrinks instead of moving, so the phrase's tail is compared: for
    // "abcd" and k = 2, "cd" at the start returns 2.
    while (k > 0) {
        if (Equal(text + pos, pszWhat + (nWhat - k), k) && wholeWord(pos, k))
            return pos + k;
        if (pos > 0)
            pos--;
        else
            k--;
    }
    return -1;
}
