// The cutting rules of a token stream. A character is taken by the first
// rule that fits: a single-character word (ideograph, hiragana, katakana), a
// delimiter, an alternative delimiter (punctuation), or a word character.
#include "token_cutter.h"

#include "textcore/wordcount.h"

TokenCutter::TokenCutter(const CharSet& delimiters, const CharSet& altDelimiters,
                         CList<CUString, CUString&>& out, long& punctuation, long& digits)
    : m_delimiters(delimiters)
    , m_altDelimiters(altDelimiters)
    , m_out(out)
    , m_nPunctuation(punctuation)
    , m_nDigits(digits)
{
}

void TokenCutter::Cut(const WCHAR* text, int length, const WCHAR* runStart, WORD* types)
{
    const WCHAR* end = text + length;
    m_pEndOfRun = end;
    for (const WCHAR* p = text; p < end; ++p) {
        const WCHAR ch = *p;
        if (types != nullptr && IsSingleCharacterWord(p, runStart, types)) {
            CloseAt(p);
            EmitSingle(p);
            continue;
        }
        if (m_delimiters.Contains(ch)) {
            CloseAt(p);
            continue;
        }
        if (m_pStart == nullptr)
            m_pStart = p;
        if (m_altDelimiters.Contains(ch)) {
            if (m_bWord)
                m_bPunct = true;
            continue;
        }
        if (ch >= u'0' && ch <= u'9')
            m_bDigit = true;
        // A word character after punctuation that follows a word character
        // begins a new token ('end.Start', '3.5'); the digit that causes the
        // split counts for the token it closes.
        if (m_bWord && m_bPunct) {
            m_nPunctuation += 2;
            if (m_bDigit)
                m_nDigits += 1;
            EmitText(p);
            m_pStart = p;
            m_bPunct = false;
            m_bDigit = false;
        }
        m_bWord = true;
        // The word characters that follow change nothing but the digit mark
        // (no punctuation came since this one), so they are passed in a run.
        if (types == nullptr) {
            bool digit = false;
            while (p + 1 < end) {
                const WCHAR next = p[1];
                if (m_delimiters.Contains(next) || m_altDelimiters.Contains(next))
                    break;
                digit |= next >= u'0' && next <= u'9';
                ++p;
            }
            if (digit)
                m_bDigit = true;
        }
    }
}

void TokenCutter::EndRun()
{
    if (m_pStart != nullptr) {
        m_carried.append(m_pStart, m_pEndOfRun);
        m_pStart = nullptr;
    }
}

void TokenCutter::Close()
{
    CloseAt(m_pEndOfRun);
}

void TokenCutter::CloseAt(const WCHAR* end)
{
    if (!InToken())
        return;
    if (m_bPunct)
        m_nPunctuation += 1;
    if (m_bDigit)
        m_nDigits += 1;
    EmitText(end);
    m_bWord = false;
    m_bPunct = false;
    m_bDigit = false;
}

void TokenCutter::Put(const WCHAR* text, int length)
{
    if (m_overwrite != NULL) {
        CUString& slot = m_out.GetNext(m_overwrite);
        WCHAR* buffer = slot.GetBufferSetLength(length);
        std::char_traits<WCHAR>::copy(buffer, text, static_cast<size_t>(length));
        return;
    }
    CUString token(text, length);
    m_out.AddTail(token);
}

void TokenCutter::EmitText(const WCHAR* end)
{
    if (m_carried.empty()) {
        Put(m_pStart, static_cast<int>(end - m_pStart));
    } else {
        if (m_pStart != nullptr)
            m_carried.append(m_pStart, end);
        Put(m_carried.data(), static_cast<int>(m_carried.size()));
        m_carried.clear();
    }
    m_pStart = nullptr;
    ++m_nProduced;
}

void TokenCutter::EmitSingle(const WCHAR* ch)
{
    Put(ch, 1);
    ++m_nProduced;
    m_bWord = false;
    m_bPunct = false;
    m_bDigit = false;
}
