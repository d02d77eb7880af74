// The markup of TM strings: the inline tags that the document side writes
// ("<B>", "</I>", "<12>", "</12>", "<12/>" ...) are removed, the four
// entities it escapes are decoded. Anything else that looks like markup is
// text and stays.
#include "wordtree/tmwordlist.h"

namespace {

// Longer than this, a run of characters is no tag.
constexpr int MAX_PENDING = 250;

struct TagState {
    bool bInTag = false;
    bool bDigits = false;
    bool bLetter = false;
    bool bLeadingSlash = false;
    bool bTrailingSlash = false;
};

bool StartsWith(const std::u16string& text, size_t at, std::u16string_view word)
{
    return text.compare(at, word.size(), word) == 0;
}

} // namespace

void CTMWordList::StripTags()
{
    const WCHAR* raw = m_rawText.data();
    const int nRaw = static_cast<int>(m_rawText.size());
    m_plainText.resize(m_rawText.size());
    WCHAR* out = m_plainText.data();
    int nOut = 0;

    // The pending characters that may still form a tag are always the raw
    // characters just read, so they are kept as a start and a length.
    TagState state;
    int nPendingStart = 0;
    int nPending = 0;
    const auto flush = [&] {
        for (int k = 0; k < nPending; ++k)
            out[nOut++] = raw[nPendingStart + k];
        nPending = 0;
        state = TagState();
    };
    const auto append = [&](int i) {
        if (nPending == 0)
            nPendingStart = i;
        ++nPending;
    };

    for (int i = 0; i < nRaw; ++i) {
        const WCHAR ch = raw[i];
        if (ch == u'<') {
            if (state.bInTag) {
                flush(); // a second less-than is dropped
            } else {
                append(i);
                state.bInTag = true;
            }
        } else if (ch == u'>') {
            if (!state.bInTag || (!state.bDigits && !state.bLetter)) {
                flush();
                out[nOut++] = ch;
            }
            // A valid tag goes whole.
            nPending = 0;
            state = TagState();
        } else if (ch == u'/') {
            append(i);
            if (state.bInTag && !state.bDigits && !state.bLetter && !state.bLeadingSlash)
                state.bLeadingSlash = true;
            else if (state.bInTag && state.bDigits && !state.bLeadingSlash && !state.bTrailingSlash)
                state.bTrailingSlash = true;
            else
                flush();
        } else if (ch == u'B' || ch == u'I' || ch == u'U') {
            append(i);
            if (state.bInTag && !state.bDigits && !state.bLetter)
                state.bLetter = true;
            else
                flush();
        } else if (ch >= u'0' && ch <= u'9') {
            append(i);
            if (state.bInTag && !state.bLetter && !state.bTrailingSlash)
                state.bDigits = true;
            else
                flush();
        } else {
            if (nPending > 0)
                flush();
            out[nOut++] = ch;
        }
        if (nPending > MAX_PENDING)
            flush();
    }
    flush();
    m_plainText.resize(nOut);
}

void CTMWordList::DecodeEntities()
{
    static constexpr struct {
        std::u16string_view name;
        WCHAR ch;
    } kEntities[] = {
        {u"&lt;", u'<'},
        {u"&gt;", u'>'},
        {u"&nbsp;", u'\u00A0'},
        {u"&amp;", u'&'},
    };

    std::u16string& text = m_plainText;
    size_t nOut = 0;
    for (size_t i = 0; i < text.size();) {
        WCHAR ch = text[i];
        size_t nRead = 1;
        if (ch == u'&') {
            for (const auto& entity : kEntities) {
                if (StartsWith(text, i, entity.name)) {
                    ch = entity.ch;
                    nRead = entity.name.size();
                    break;
                }
            }
        }
        text[nOut++] = ch;
        i += nRead;
    }
    text.resize(nOut);
}

void CTMWordList::MakeNbspText()
{
    static constexpr std::u16string_view kNbsp = u"&nbsp;";
    m_nbspText.clear();
    for (size_t i = 0; i < m_plainText.size();) {
        if (StartsWith(m_plainText, i, kNbsp)) {
            m_nbspText.push_back(u' ');
            i += kNbsp.size();
        } else {
            m_nbspText.push_back(m_plainText[i++]);
        }
    }
    m_bNbspTextMade = true;
}
