// Punctuation off words before they are compared or indexed. Hyphens, number
// signs and spaces stay inside a word but not at its ends.
#include "textcore/textclean.h"

#include "charset.h"

#include <iterator>
#include <string>

namespace {

const WCHAR kEdgeSet[] = {u'.', u',', u';', u':', u'\'', u'`', u'?', u'!', u'=', u'+', u'-', u'#',
                          u'*', u'&', u'^', u'(', u')', u'[', u']', u'{', u'}', u'%', u'|', u'"',
                          u'/', u' ', u'\t', u'\n', 0x2028, u'\\', 0x2018, 0x2019, 0x201C, 0x201D,
                          0};
const WCHAR kInnerSet[] = {u'.', u',', u';', u':', u'\'', u'`', u'?', u'!', u'=', u'+', u'*',
                           u'&', u'[', u']', u'(', u')', u'{', u'}', u'^', u'%', u'|', u'"',
                           u'/', u'\t', u'\n', 0x2028, u'\\', 0x2018, 0x2019, 0x201C, 0x201D, 0};
const WCHAR kEscapeLetters[] = u"abfnrtv";
static_assert(std::size(kEdgeSet) == 34 + 1 && std::size(kInnerSet) == 31 + 1);

// Applies the escape at i when there is one: "\t" and "\n" become a space,
// "\\" and the other letters go.
bool ApplyEscape(std::u16string& s, size_t i)
{
    if (s[i] != u'\\' || i + 1 >= s.size())
        return false;
    const WCHAR next = s[i + 1];
    if (next != u'\\' && !IsInSet(kEscapeLetters, next))
        return false;
    if (next == u't' || next == u'n')
        s.replace(i, 2, 1, u' ');
    else
        s.erase(i, 2);
    return true;
}

void StripFront(std::u16string& s, bool escapes)
{
    while (!s.empty()) {
        if (escapes && ApplyEscape(s, 0))
            continue;
        if (!IsInSet(kEdgeSet, s[0]))
            return;
        s.erase(0, 1);
    }
}

// The first character was left by the front and is not looked at again.
void StripEnd(std::u16string& s)
{
    while (s.size() > 1 && IsInSet(kEdgeSet, s.back()))
        s.pop_back();
}

void CleanInside(std::u16string& s, bool escapes)
{
    size_t i = 0;
    while (i < s.size()) {
        if (escapes && ApplyEscape(s, i))
            continue;
        if (IsInSet(kInnerSet, s[i])) {
            s[i] = u' ';
            continue;
        }
        if (s[i] == u' ' && ((i + 1 < s.size() && s[i + 1] == u' ') || (i > 0 && s[i - 1] == u' '))) {
            s.erase(i, 1);
            continue;
        }
        ++i;
    }
}

} // namespace

void StripUnwantedChars(CUString& text, int escapes)
{
    std::u16string s(static_cast<const WCHAR*>(text), text.GetLength());
    StripFront(s, escapes != 0);
    StripEnd(s);
    CleanInside(s, escapes != 0);
    text = CUString(s.data(), static_cast<int>(s.size()));
}

CUString StripQuotes(CUString text)
{
    text.Remove(u'"');
    text.Remove(u'\'');
    text.Remove(u'|');
    return text;
}
