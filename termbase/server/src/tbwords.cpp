// Word segments by ICU's rules; white space between them is dropped.
#include "tbwords.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

// A failed open leaves m_pWords null: Split then returns no tokens and the destructor has nothing
// to close.
CWordSplitter::CWordSplitter()
{
    UErrorCode status = U_ZERO_ERROR;
    m_pWords = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    if (U_FAILURE(status))
        m_pWords = nullptr;
}

CWordSplitter::~CWordSplitter()
{
    if (m_pWords != nullptr)
        ubrk_close(m_pWords);
}

std::vector<TextToken> CWordSplitter::Split(std::u16string_view text)
{
    std::vector<TextToken> tokens;
    if (m_pWords == nullptr || text.empty())
        return tokens;
    const UChar* units = text.data();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(m_pWords, units, static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return tokens;
    int start = ubrk_first(m_pWords);
    // Each boundary ends one segment and starts the next: "a b" gives 0-1, 1-2 and 2-3, of which
    // the blank 1-2 is dropped.
    for (int end = ubrk_next(m_pWords); end != UBRK_DONE; start = end, end = ubrk_next(m_pWords)) {
        bool blank = true;
        // One unit that is neither white space nor NUL keeps the whole segment, and the scan stops
        // there.
        for (int i = start; i < end && blank; ++i)
            blank = u_isUWhiteSpace(units[i]) || units[i] == 0;
        if (!blank)
            tokens.push_back(TextToken{start, end});
    }
    return tokens;
}
