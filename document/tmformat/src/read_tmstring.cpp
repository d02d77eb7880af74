// Reading a TM string back into segment items. Anything that does not read
// as a tag stays text, so a stored string never loses characters.
#include "chunk_helpers.h"
#include "textcore/segtok.h"
#include "textcore/textclean.h"

using namespace tmformat;

namespace {

// Tags of this length or more are taken as text.
constexpr int MAX_TAG_LENGTH = 255;

CSegment MakeItem(DWORD flags, LONG tagId, const CUString& text)
{
    CSegment seg;
    seg.m_nPara = 1;
    seg.m_nSegNum = 1;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tagId;
    seg.m_strText = text;
    return seg;
}

void AddText(CSegmentList* list, const WCHAR* p, int length)
{
    if (length <= 0)
        return;
    CUString text(p, length);
    CSegment item = MakeItem(SEG_TEXT, 0, ConvSpecialChars(text, 0, 1));
    list->AddTail(item);
}

// The tag at p (from "<" to ">" inclusive, length characters) as an item
// (when item is not NULL); false when it is no tag.
bool ReadTag(const WCHAR* p, int length, CSegment* item)
{
    const bool closing = p[1] == u'/';
    const bool empty = !closing && p[length - 2] == u'/';
    const WCHAR* name = p + 1 + (closing ? 1 : 0);
    int nameLength = length - 2 - (closing ? 1 : 0) - (empty ? 1 : 0);
    // "</3/>": the closing form wins, and its trailing slash is not part of the name.
    if (closing && nameLength > 0 && name[nameLength - 1] == u'/')
        --nameLength;
    if (nameLength <= 0)
        return false;
    const DWORD form = (closing ? SEG_CLOSING : 0) | (empty ? SEG_STANDALONE : 0);
    if (nameLength == 1) {
        DWORD bit = 0;
        switch (name[0]) {
        case u'B': case u'b': bit = SEG_BOLD; break;
        case u'I': case u'i': bit = SEG_ITALIC; break;
        case u'U': case u'u': bit = SEG_UNDERLINE; break;
        default: break;
        }
        if (bit != 0) {
            if (item != NULL)
                *item = MakeItem(bit | form, 0, CUString(p, length));
            return true;
        }
    }
    // Leading digits; the number saturates so that a long digit run never
    // wraps round to a small, valid-looking tag number.
    long long number = 0;
    for (int i = 0; i < nameLength && name[i] >= u'0' && name[i] <= u'9'; ++i) {
        number = number * 10 + (name[i] - u'0');
        if (number > 0x7FFFFFFF)
            return false;
    }
    if (number <= 0)
        return false;
    if (item != NULL)
        *item = MakeItem(SEG_NUMBERED | form, static_cast<LONG>(number), CUString(p, length));
    return true;
}

// Splits a TM string into its text runs and tags: onText(p, length) for the
// text before each tag and after the last one (length may be 0), onTag(p,
// length, item) for a tag, with item read only when wanted. Returns the
// number of tags.
template <class OnText, class OnTag>
int WalkTMString(const CUString& tmString, bool wantItems, OnText onText, OnTag onTag)
{
    const WCHAR* s = tmString;
    const int n = tmString.GetLength();
    int i = 0;
    if (n >= 2 && (s[0] == u'K' || s[0] == u'$') && s[1] == u' ')
        i = 2;
    int runStart = i;
    int tags = 0;
    while (i < n) {
        if (s[i] != u'<') {
            ++i;
            continue;
        }
        int close = i + 1;
        while (close < n && s[close] != u'>')
            ++close;
        CSegment item;
        const int length = close - i + 1;
        if (close < n && length < MAX_TAG_LENGTH && ReadTag(s + i, length, wantItems ? &item : NULL)) {
            onText(s + runStart, i - runStart);
            onTag(item);
            ++tags;
            i = close + 1;
            runStart = i;
        } else {
            ++i;
        }
    }
    onText(s + runStart, n - runStart);
    return tags;
}

} // namespace

int CTMFormat::ConvertTMStringToSegList(CUString& tmString, CSegmentList* list)
{
    return WalkTMString(
        tmString, true, [list](const WCHAR* p, int length) { AddText(list, p, length); },
        [list](CSegment& item) { list->AddTail(item); });
}

void CTMFormat::ReadTMStringTextRuns(const CUString& tmString, CSegTextRuns& runs)
{
    runs.Clear();
    WalkTMString(
        tmString, false,
        [&runs](const WCHAR* p, int length) {
            if (length <= 0)
                return;
            // As AddText: only entities and line feeds change a run.
            for (int k = 0; k < length; ++k) {
                if (p[k] == u'&' || p[k] == u'\n') {
                    CUString text(p, length);
                    const CUString& decoded = runs.Keep(ConvSpecialChars(text, 0, 1));
                    runs.runs.push_back({decoded, decoded.GetLength()});
                    return;
                }
            }
            runs.runs.push_back({p, length});
        },
        [](CSegment&) {});
}
