// Removal of the inline tags of a flat segment text: "<B>", "<I>", "<U>",
// their closing forms, and the numbered tags "<3>", "</3>" and "<3/>".
// Anything else in angle brackets is text.
#include "textcore/textclean.h"

#include <string>

namespace {

// Takes the inline tags out of a segment text in one pass. TagRemover feeds CTagScanner one
// character at a time, and what may still become a tag waits in m_pending. When it fails to be a
// tag it goes to the result unchanged; a finished tag is dropped or kept by the check in
// ReadClose. Between characters m_pending holds something exactly while m_inside is true, so Clear
// resets both together. Finish must come last, as it moves the result out.
class CTagScanner {
public:
    CTagScanner(const CUString& other, bool keepShared) : m_other(other), m_keepShared(keepShared) {}

    void Read(WCHAR ch)
    {
        switch (ch) {
        case u'<': ReadOpen(); break;
        case u'/': ReadSlash(); break;
        case u'B':
        case u'I':
        case u'U': ReadLetter(ch); break;
        case u'>': ReadClose(); break;
        default:
            if (ch >= u'0' && ch <= u'9')
                ReadDigit(ch);
            else
                ReadOther(ch);
            break;
        }
    }

    std::u16string Finish()
    {
        // A text ending in "a<3" still has "<3" waiting here.
        if (!m_pending.empty())
            Flush();
        return std::move(m_result);
    }

private:
    void ReadOpen()
    {
        if (m_inside)
            Flush(); // the same "<" starts the next tag
        m_pending = u"<";
        m_inside = true;
    }

    // A slash may stand before the letter or number, or after the digits, but not both: "</3>" and
    // "<3/>" pass, while "</3/>" and "<B/>" turn into text.
    void ReadSlash()
    {
        m_pending += u'/';
        if (m_inside && !m_letter && !m_digits && !m_leadingSlash)
            m_leadingSlash = true;
        else if (m_inside && m_digits && !m_leadingSlash && !m_trailingSlash)
            m_trailingSlash = true;
        else
            Flush();
    }

    void ReadLetter(WCHAR ch)
    {
        m_pending += ch;
        if (m_inside && !m_digits && !m_letter)
            m_letter = true;
        else
            Flush();
    }

    void ReadDigit(WCHAR ch)
    {
        m_pending += ch;
        if (m_inside && !m_letter && !m_trailingSlash)
            m_digits = true;
        else
            Flush();
    }

    void ReadClose()
    {
        // Empty brackets such as "</>" stay as text. With keepShared set, letter tags stay
        // whatever the other text holds, numbered ones only if it has the identical tag.
        m_pending += u'>';
        if (!m_inside || (!m_letter && !m_digits))
            m_result += m_pending;
        else if (m_keepShared && (m_letter || IsInOther(m_pending)))
            m_result += m_pending;
        Clear();
    }

    void ReadOther(WCHAR ch)
    {
        if (!m_pending.empty())
            Flush();
        m_result += ch;
    }

    bool IsInOther(const std::u16string& tag) const
    {
        // The brackets are part of the search, so "<3>" is not found inside "<13>".
        return m_other.Find(tag.c_str()) >= 0;
    }

    // What looked like a tag is text after all.
    void Flush()
    {
        m_result += m_pending;
        Clear();
    }

    void Clear()
    {
        m_pending.clear();
        m_inside = m_leadingSlash = m_letter = m_digits = m_trailingSlash = false;
    }

    const CUString& m_other;
    const bool m_keepShared;
    std::u16string m_result;
    std::u16string m_pending;
    bool m_inside = false;
    bool m_leadingSlash = false;
    bool m_letter = false;
    bool m_digits = false;
    bool m_trailingSlash = false;
};

} // namespace

CUString TagRemover(CUString& text, CUString& other, int keepShared)
{
    CTagScanner scanner(other, keepShared != 0);
    const WCHAR* p = text;
    for (int i = 0; i < text.GetLength(); ++i)
        scanner.Read(p[i]);
    const std::u16string result = scanner.Finish();
    return CUString(result.data(), static_cast<int>(result.size()));
}

CUString RemoveTags(CUString& text)
{
    CUString none;
    return TagRemover(text, none, 0);
}

void RemoveMismatchedTags(CUString& first, CUString& second)
{
    // "<1>a<2>" against "<2>b<3>" becomes "a<2>", and the second call then cuts the other text to
    // "<2>b".
    first = TagRemover(first, second, 1);
    second = TagRemover(second, first, 1);
}
