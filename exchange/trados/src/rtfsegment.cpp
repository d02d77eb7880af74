// RTF documents: a segment with its jump and popup hotspots, without
// paragraph marks and with stray braces at its edges removed.
#include <algorithm>
#include <vector>

#include "exchange/tradosrender.h"
#include "renderitems.h"

using namespace render;

namespace {

bool Contains(const CUString& text, const WCHAR* part)
{
    return text.Find(part) >= 0;
}

bool IsEscapable(char c)
{
    return c == '{' || c == '}' || c == '\\';
}

// Drops "\par" in front of another control word and "\par " elsewhere,
// keeping the space when it ends a control word still open.
CString StripParagraphMarks(const CString& text)
{
    CString out;
    bool wordOpen = false;
    const int n = text.GetLength();
    for (int i = 0; i < n;) {
        const char c = text[i];
        // An escaped character is copied as a pair, so that a literal backslash followed by "par"
        // is not taken for a paragraph mark.
        if (c == '\\' && i + 1 < n && IsEscapable(text[i + 1])) {
            out += c;
            out += text[i + 1];
            i += 2;
        } else if (c == '\\' && text.Mid(i, 5) == "\\par\\") {
            // Only four characters are skipped, which leaves the backslash that begins the next
            // control word.
            i += 4;
        } else if (c == '\\' && text.Mid(i, 5) == "\\par ") {
            // "\b\par x" becomes "\b x": the space of the removed mark now ends the word \b, which
            // would otherwise run into the text. "a\par b" has no open word and becomes "ab".
            if (wordOpen) {
                out += ' ';
                wordOpen = false;
            }
            i += 5;
        } else {
            if (c == '\\')
                wordOpen = true;
            else if (c == ' ')
                wordOpen = false;
            out += c;
            ++i;
        }
    }
    return out;
}

// Closing braces before the first opening one and opening braces after
// the last closing one belong to groups outside the segment.
CString DropStrayBraces(const CString& text)
{
    const int n = text.GetLength();
    // Escaped braces are literal text and must neither be dropped nor count as group limits, so
    // they are marked before the search.
    std::vector<bool> escaped(n, false);
    for (int i = 0; i + 1 < n; ++i)
        if (text[i] == '\\' && IsEscapable(text[i + 1])) {
            escaped[i] = escaped[i + 1] = true;
            ++i;
        }
    // The start values cover text with one kind of brace: without an opening brace each closing
    // one is dropped, and the other way round. "}a{b}c{" gives "a{b}c". Braces between the first
    // opening and last closing one stay as they are.
    int firstOpen = n, lastClose = -1;
    for (int i = 0; i < n; ++i) {
        if (escaped[i])
            continue;
        if (text[i] == '{' && firstOpen == n)
            firstOpen = i;
        if (text[i] == '}')
            lastClose = i;
    }
    CString out;
    for (int i = 0; i < n; ++i) {
        if (!escaped[i] && text[i] == '}' && i < firstOpen)
            continue;
        if (!escaped[i] && text[i] == '{' && i > lastClose)
            continue;
        out += text[i];
    }
    return out;
}

} // namespace

// Works in two passes over the items numbered segment, from pos on: the first finds the range and
// the hotspots, the second writes it into a local string that is cleaned before it reaches out.
// Numbers must not fall along the list, since the first larger one ends the search. When nothing
// is found, pos stays where it was.
int CTradosRender::WriteRTFSegment(POSITION& pos, long segment, CSegList& list, UINT cp, CString* out)
{
    // With styles off, CT4WinStyles writes no groups of its own, so the braces in the result come
    // from the document's codes and the text.
    Styles().m_bStylesOn = 0;
    ResetTagState(true);
    // This is the list in m_tags, not a copy: ParseSegment looks at the ids added here to know
    // when a closing tag ends a hotspot.
    std::vector<long>& hotspots = m_tags.m_hotspots;
    auto isHotspot = [&](long n) { return std::find(hotspots.begin(), hotspots.end(), n) != hotspots.end(); };
    auto isJumpOrPopup = [](const CSegment& s) {
        return IsPaired(s.m_dwFlags) && !IsClosing(s.m_dwFlags)
               && (Contains(s.m_strText, u"<g type=\"jump\"") || Contains(s.m_strText, u"<g type=\"popup\""));
    };
    auto isPlace = [](const CSegment& s) {
        return (s.m_dwFlags & (SEG_STANDALONE | SEG_HIDDEN)) == SEG_STANDALONE && IsTag(s.m_dwFlags)
               && Contains(s.m_strText, u"place=&quot;YES:&quot;");
    };

    POSITION last = NULL, first = NULL;
    bool afterHotspotEnd = false;
    for (POSITION p = pos; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = list.GetNext(p);
        if (item.m_nSegNum < segment)
            continue;
        if (item.m_nSegNum > segment)
            break;
        if (IsText(item)) {
            last = here;
            if (first == NULL)
                first = here;
        } else if (isJumpOrPopup(item)) {
            hotspots.push_back(item.m_nTagId);
            // An underline opened directly before a popup is treated as part of the hotspot, so
            // its id is added as well. The list head is excluded because it has no item before it.
            if (Contains(item.m_strText, u"<g type=\"popup\"") && here != list.GetHeadPosition()) {
                const CSegment& before = list.GetAt(Prev(list, here));
                if ((before.m_dwFlags & SEG_UNDERLINE) && IsTag(before.m_dwFlags) && !IsClosing(before.m_dwFlags))
                    hotspots.push_back(before.m_nTagId);
            }
            // An opening jump or popup sets the start but not the end. A segment with nothing else
            // therefore has no last item and is not written.
            if (first == NULL)
                first = here;
        } else if (isPlace(item)) {
            // The reference that belongs to a hotspot follows its closing tag. The range is
            // extended to it once, and clearing the flag keeps later references from extending it
            // further.
            last = here;
        } else if (afterHotspotEnd && (Contains(item.m_strText, u"ts=\"to=&quot;") || Contains(item.m_strText, u"<x id="))) {
            last = here;
            afterHotspotEnd = false;
        }
        if (IsTag(item.m_dwFlags) && IsClosing(item.m_dwFlags) && isHotspot(item.m_nTagId))
            afterHotspotEnd = true;
    }
    if (last == NULL)
        return 0;
    // A segment with only a place item has an end but no start.
    if (first == NULL)
        first = last;

    // Goes back to the start of the paragraph, past pos if need be, so that formatting opened in
    // an earlier segment can be opened again for this one.
    POSITION paraStart = last;
    for (POSITION p = Prev(list, last); p != NULL && list.GetAt(p).m_nPara == list.GetAt(last).m_nPara;
         p = Prev(list, p))
        paraStart = p;
    const Balance balance = BalanceTags(list, paraStart, first, last, 0);

    CString local;
    auto writePaired = [&](const CSegment& item) {
        // The strip flag holds for this one tag only; left set, it would carry over to tags that
        // are no hotspots.
        m_tags.m_bFontStrip = isHotspot(item.m_nTagId) ? 1 : 0;
        m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, &local, &list, cp);
        m_tags.m_bFontStrip = 0;
    };
    for (POSITION p : balance.leading)
        m_tags.ParseSegment(list.GetAt(p).m_strText, nullptr, list.GetAt(p).m_nPara, &local, nullptr, 0);

    // Index entries and footnotes are replaced by numbered dummies, counted separately and from 1
    // in each segment. The outer braces of a dummy are escaped and so appear as text, while the
    // inner ones form a real group.
    int indexes = 1, footnotes = 1;
    bool writing = false;
    POSITION p = pos;
    while (p != NULL) {
        const POSITION here = p;
        const CSegment& item = list.GetAt(here);
        if (item.m_nSegNum > segment)
            break;
        list.GetNext(p);
        if (item.m_nSegNum == segment) {
            const DWORD f = item.m_dwFlags;
            if (IsText(item) || isJumpOrPopup(item) || isPlace(item))
                writing = true;
            if (IsText(item)) {
                // Hidden tags are left out unless they belong to a hotspot, and tags before the
                // first content are left to balance.leading.
                PrintRTF(nullptr, item.m_strText, cp, &local);
            } else if (writing && IsTag(f) && ((f & SEG_HIDDEN) == 0 || isHotspot(item.m_nTagId))) {
                CString code;
                // The order matters, as an item may carry several of these bits and only the first
                // matching form is written.
                if (f & SEG_INDEX) {
                    code.Format("\\{%d>{\\xe\\v Dummyindexentry}<%d\\}", indexes, indexes);
                    ++indexes;
                    local += code;
                } else if (f & SEG_FOOTNOTE) {
                    code.Format("\\{%d>{\\chftn {\\footnote \\chftn fn}}<%d\\}", footnotes, footnotes);
                    ++footnotes;
                    local += code;
                } else if (IsPaired(f)) {
                    // Paired tags that merely enclose a reference are omitted on both sides, since
                    // opening and closing tag have the same id.
                    if (balance.skip.count(item.m_nTagId) == 0)
                        writePaired(item);
                } else if (IsFormat(f)) {
                    m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, &local, &list, cp);
                } else if (f & SEG_STANDALONE) {
                    if (Contains(item.m_strText, u"EMBEDDED PICTURE"))
                        local += "{\\pict}";
                    else if (Contains(item.m_strText, u"EMBEDDED OBJECT"))
                        local += "{\\object}";
                    else
                        m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, &local, &list, cp);
                } else if (here == last) {
                    m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, &local, &list, cp);
                }
            }
        }
        if (here == last)
            break;
    }
    // Items of this segment may still follow pos. A later call for a higher number passes over
    // them, because smaller numbers are skipped.
    pos = p;
    for (POSITION t : balance.trailing) {
        const CSegment& item = list.GetAt(t);
        if (IsPaired(item.m_dwFlags))
            writePaired(item);
        else
            m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, &local, &list, cp);
    }
    Styles().Close(&local);
    local += '\n';
    local = StripParagraphMarks(local);
    // Brace removal comes last, when leading and trailing tags are in place; before that, a brace
    // with its partner still to come would look stray.
    if (out != nullptr)
        *out += (local.Find('{') < 0 && local.Find('}') < 0) ? local : DropStrayBraces(local);
    return 0;
}
