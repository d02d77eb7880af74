// The search text matched inside one text item: forward it gives the start
// of the first match at or after a start index, backward the end of the
// last match ending at or before it (a start of 0 meaning the end of the
// text). At the far end of the text a match of only the beginning
// (forward) or the end (backward) of the search text counts too, so that
// the caller can carry a match on into the next text item of the segment.
// Case is folded by the rules of the text's language, given here: the
// process locale and the conversion code page play no part.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

class CUString;

class CFindText {
public:
    CFindText(const CString& language, BOOL bMatchCase, BOOL bWholeWord);

    int Find(const CUString& text, int nStart, int bDown, const WCHAR* pszWhat) const;
    int Find(const WCHAR* text, int nLength, int nStart, int bDown, const WCHAR* pszWhat) const;

    // The 36 characters that end a word for the whole-word test.
    static bool IsWordSeparator(WCHAR ch);

private:
    WCHAR Fold(WCHAR ch) const;
    bool Equal(const WCHAR* text, const WCHAR* what, int n) const;

    bool m_bTurkic;
    bool m_bMatchCase;
    bool m_bWholeWord;
};
