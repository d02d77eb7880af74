// Cutting text runs into word tokens: the rules a token stream applies to
// every character, with the punctuation and digit statistics they keep.
#pragma once

#include "charset.h"
#include "textcore/ustring.h"

#include "afx/collections.h"

#include <string>

class TokenCutter {
public:
    TokenCutter(const CharSet& delimiters, const CharSet& altDelimiters, CList<CUString, CUString&>& out,
                long& punctuation, long& digits);

    // Cuts length units of a run. With types, a katakana, hiragana or
    // ideograph (types indexed from runStart) is a token of its own. A token
    // in progress at the end stays open, so the next run can continue it.
    void Cut(const WCHAR* text, int length, const WCHAR* runStart, WORD* types);
    // The run's text may go away: a token left open keeps a copy of its part.
    void EndRun();
    // Emits the token in progress, if any.
    void Close();
    bool InToken() const { return m_pStart != nullptr || !m_carried.empty(); }
    int Produced() const { return m_nProduced; }
    // Tokens overwrite the list's strings from pos on (their buffers are
    // kept), and are added at the tail past its end.
    void Overwrite(POSITION pos) { m_overwrite = pos; }
    // The first string not overwritten (NULL when all were).
    POSITION NotOverwritten() const { return m_overwrite; }

private:
    // Closes the token in progress at end (the character not taken).
    void CloseAt(const WCHAR* end);
    // Emits the token's text up to end and begins an empty one; flags and
    // statistics are the caller's business.
    void EmitText(const WCHAR* end);
    void EmitSingle(const WCHAR* ch);
    void Put(const WCHAR* text, int length);

    const CharSet& m_delimiters;
    const CharSet& m_altDelimiters;
    CList<CUString, CUString&>& m_out;
    long& m_nPunctuation;
    long& m_nDigits;
    int m_nProduced = 0;
    POSITION m_overwrite = NULL;

    // The token being built: what earlier runs left open, then the span from
    // m_pStart up to the character being looked at.
    std::u16string m_carried;
    const WCHAR* m_pStart = nullptr;
    const WCHAR* m_pEndOfRun = nullptr; // end of the run last cut
    bool m_bWord = false;   // the token holds a word character
    bool m_bPunct = false;  // an alternative delimiter came after a word character
    bool m_bDigit = false;  // a digit came since the token began or was split
};
