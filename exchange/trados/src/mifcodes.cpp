/*
 * Turns the tag items of a segment list into MIF codes such as b, fc or xr, and hands out the
 * numbers in them. ParseMIFSegment chooses the code for one item and passes named formats and
 * markers to WriteNamed and WriteMarkers. Numbers live in maps and counters of the object, so
 * items must arrive in document order. DoFileProcessSource and ProcessMovedSegs take the same path
 * without output, just to register numbers.
 */
#include "exchange/mifcodes.h"

#include <algorithm>
#include <iterator>

#include "cptext.h"
#include "exchange/otfdocument.h"
#include "exchange/printrtf.h"

namespace {

constexpr DWORD kFormatBits = SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE;
const WCHAR kQuot[] = u"&quot;";

enum Marker { XRefMarker, HiddenText, XRef, Variable, FootnoteMarker, IndexMarker, HypertextMarker };

// The index of a title is used as a Marker value in WriteMarkers, so both lists must keep the same
// order.
const WCHAR* const kMarkerTitles[] = {
    u"title=&quot;CROSS REFERENCE MARKER:&quot;", u"title=&quot;HIDDEN CONDITIONAL TEXT:&quot;",
    u"title=&quot;CROSS REFERENCE:&quot;",        u"title=&quot;VARIABLE:&quot;",
    u"title=&quot;FOOTNOTE MARKER:&quot;",        u"title=&quot;INDEX MARKER:&quot;",
    u"title=&quot;HYPERTEXT MARKER:&quot;",
};

int Length(const WCHAR* text)
{
    return static_cast<int>(std::char_traits<char16_t>::length(text));
}

// The value of key="..." (quotes as entities) in the text; false when the
// key or the closing quote is missing.
bool ValueOf(const CUString& text, const WCHAR* key, CUString& value)
{
    const int at = text.Find(key);
    if (at < 0)
        return false;
    // The key includes the opening quote entity, so the value starts right behind it. On failure
    // value is left unchanged.
    const int start = at + Length(key);
    const int end = text.Find(kQuot, start);
    if (end < 0)
        return false;
    value = text.Mid(start, end - start);
    return true;
}

// UTF-8 keeps the map key independent of the code page used for output, so a name finds the same
// number in either.
std::string KeyOf(const CUString& text)
{
    return std::string(static_cast<const char*>(ToCodePage(text, CP_UTF8)));
}

bool IsFormatTag(DWORD flags)
{
    return (flags & kFormatBits) != 0 && (flags & SEG_TEXT) == 0;
}

bool IsClosing(DWORD flags)
{
    return (flags & SEG_CLOSING) != 0;
}

} // namespace

void CMifCodes::ResetCounters()
{
    // Counting starts at 1 because the number functions return 0 for "write no code".
    m_nXRefMarkers = m_nIndexMarkers = m_nHypertextMarkers = 1;
    m_nXRefCount = m_nVariableCount = m_nCharFormatCount = m_nConditionCount = m_nFormatChanges = 1;
}

void CMifCodes::ResetDocument()
{
    // Counters and maps go together here. ResetCounters alone keeps the maps, so numbers already
    // registered can still be found.
    ResetCounters();
    m_xrefs.clear();
    m_variables.clear();
    m_tags.clear();
    m_charFormats.clear();
    m_conditions.clear();
}

void CMifCodes::ResetParagraph()
{
    m_nHiddenMarkers = 1;
    m_nFormatChanges = 1;
    // Drops the codes of groups left open, so that a closing tag in the next paragraph cannot pick
    // them up.
    m_closing.clear();
}

void CMifCodes::Write(CString* out, const CString& code)
{
    // With no output string the numbers have still been assigned by the caller, and an empty code
    // must not open the internal style.
    if (out == nullptr || code.IsEmpty())
        return;
    m_styles.OpenInternal(out);
    *out += code;
}

int CMifCodes::ParseMIFSegment(const CSegment& item, FILE*, int pass, UINT cp, CString* out)
{
    const DWORD flags = item.m_dwFlags;
    const bool closing = IsClosing(flags);
    CString code;
    // Only an opening uses up a number; the closing code carries none. Bold, italic and underline
    // reach this whenever underline is involved, because the b, i and bi codes do not cover it.
    auto fontChange = [&] {
        if (closing) {
            code = "<:/fc>";
        } else {
            code.Format("<:fc %d>", m_nFormatChanges);
            ++m_nFormatChanges;
        }
    };
    if (flags & SEG_TEXT)
        return 0;
    if (flags & SEG_BOLD) {
        if (flags & SEG_UNDERLINE)
            fontChange();
        else if (flags & SEG_ITALIC)
            code = closing ? "<:/bi>" : "<:bi>";
        else
            code = closing ? "<:/b>" : "<:b>";
    } else if (flags & SEG_ITALIC) {
        if (flags & SEG_UNDERLINE)
            fontChange();
        else
            code = closing ? "<:/i>" : "<:i>";
    } else if (flags & SEG_UNDERLINE) {
        fontChange();
    } else if ((flags & SEG_GROUP) && !closing) {
        // On success WriteNamed has already written its code and pushed the closing one, so code
        // stays empty and the final Write does nothing.
        if (!WriteNamed(item.m_strText, pass, cp, out)) {
            const int number = GetMIFGNum(item.m_nTagId, m_tags, m_nFormatChanges, pass, 0);
            if (number == 0) {
                // The empty entry keeps the stack in step: the closing tag of this group pops it
                // and writes nothing, instead of taking the code of an outer group.
                m_closing.push_back(CString());
            } else {
                code.Format("<:fc %d>", number);
                m_closing.push_back("<:/fc>");
            }
        }
    } else if (flags & SEG_GROUP) {
        if (m_closing.empty()) {
            code = "<:/fc>";
        } else {
            code = m_closing.back();
            m_closing.pop_back();
        }
    } else {
        WriteMarkers(item, pass, cp, out);
    }
    Write(out, code);
    return 0;
}

// Character formats and conditions by name; false when the tag is neither
// or names nothing.
bool CMifCodes::WriteNamed(const CUString& text, int pass, UINT cp, CString* out)
{
    CUString name;
    if (text.Find(u"title=&quot;FONT CHANGE:&quot;") >= 0 && ValueOf(text, u"Tag=&quot;", name)) {
        CUString key = name, index;
        // The font index becomes part of the key but not of the printed name, so one name with two
        // indexes gets two numbers.
        if (ValueOf(text, u"FntIdx=&quot;", index))
            key += u"\n" + index;
        const int number = GetMIFStringGNum(KeyOf(key), m_charFormats, m_nCharFormatCount, pass, 0);
        // Zero means an empty key, or in a later pass a name already numbered. Returning false
        // makes the caller number the group by its tag id instead.
        if (number == 0)
            return false;
        CString code;
        code.Format("<:cs \"%s\" %d>", static_cast<const char*>(ToCodePage(name, cp)), number);
        Write(out, code);
        m_closing.push_back("<:/cs>");
        return true;
    }
    if (text.Find(u"title=&quot;CONDITIONAL:&quot;") >= 0 && ValueOf(text, u"InCondition=&quot;", name)) {
        const int number = GetMIFStringGNum(KeyOf(name), m_conditions, m_nConditionCount, pass, 0);
        if (number == 0)
            return false;
        CString code;
        code.Format("<:cns \"%s\" %d>", static_cast<const char*>(ToCodePage(name, cp)), number);
        Write(out, code);
        m_closing.push_back("<:/cns>");
        return true;
    }
    return false;
}

void CMifCodes::WriteMarkers(const CSegment& item, int pass, UINT cp, CString* out)
{
    CUString rest = item.m_strText;
    for (;;) {
        int first = -1, at = -1;
        // Looks for the title that occurs first in the remaining text, so several markers in one
        // item are written in text order, not in the order of the table.
        for (int m = 0; m < static_cast<int>(std::size(kMarkerTitles)); ++m) {
            const int found = rest.Find(kMarkerTitles[m]);
            if (found >= 0 && (at < 0 || found < at)) {
                at = found;
                first = m;
            }
        }
        if (first < 0)
            return;
        const CUString marker = rest.Mid(at);
        // Moving past the title is what ends the loop, while marker still starts at the title for
        // the value lookup.
        rest = rest.Mid(at + Length(kMarkerTitles[first]));
        CString code;
        switch (first) {
        case XRefMarker:
            code.Format("<:crmk %d>", m_nXRefMarkers++);
            break;
        case HiddenText:
            code.Format("<:cnmk %d>", m_nHiddenMarkers++);
            break;
        case XRef:
        case Variable: {
            CUString value;
            if (!ValueOf(marker, first == XRef ? u"XRefString=&quot;" : u"Value=&quot;", value))
                break;
            m_styles.OpenInternal(out);
            // The value goes straight from UTF-16 into the side's code page.
            CString escaped;
            // Styles are off only while PrintRTF escapes the value; the saved setting is put back
            // straight after.
            const int stylesOn = m_styles.m_bStylesOn;
            m_styles.m_bStylesOn = 0;
            PrintRTF(m_styles, TradosKind::MIF, nullptr, value, cp, &escaped);
            m_styles.m_bStylesOn = stylesOn;
            // The escaped text is both the printed value and the map key. With -1 a repeated value
            // keeps its number: two equal values and a new one give 1, 1, 2 from a fresh start.
            const int number = first == XRef
                                   ? GetMIFStringGNum(std::string(escaped), m_xrefs, m_nXRefCount, pass, -1)
                                   : GetMIFStringGNum(std::string(escaped), m_variables, m_nVariableCount, pass, -1);
            if (number != 0)
                code.Format(first == XRef ? "<:xr \"%s\" %d>" : "<:v \"%s\" %d>", static_cast<const char*>(escaped),
                            number);
            break;
        }
        case FootnoteMarker:
            // Footnotes are numbered by their tag id, not by a counter.
            code.Format("<:fn %d>", static_cast<int>(item.m_nTagId));
            break;
        case IndexMarker:
            code.Format("<:imk %d>", m_nIndexMarkers++);
            break;
        case HypertextMarker:
            code.Format("<:hmk %d>", m_nHypertextMarkers++);
            break;
        }
        Write(out, code);
    }
}

int CMifCodes::GetMIFStringGNum(const std::string& key, CStringNumbers& map, int& counter, int pass, int closing)
{
    if (key.empty())
        return 0;
    const auto found = map.find(key);
    // Pass 0 reuses a known number or appends one past the highest, and leaves counter alone. In
    // other passes a new key takes the counter, and a known one gives 0 unless closing is nonzero.
    if (pass == 0)
        return found != map.end() ? found->second : AddNewNum(map, key);
    if (found != map.end())
        return closing != 0 ? found->second : 0;
    // Only 1 refuses a new key. The -1 used for cross references and variables still gets a number
    // here, unlike in GetMIFGNum.
    if (closing == 1)
        return 0;
    map[key] = counter;
    return counter++;
}

int CMifCodes::GetMIFGNum(int tag, CTagNumbers& map, int& counter, int pass, int closing)
{
    if (tag == 0)
        return 0;
    const auto found = map.find(tag);
    if (pass == 0)
        return found != map.end() ? found->second : AddNewNum(map, tag);
    if (found != map.end())
        return closing != 0 ? found->second : 0;
    if (closing != 0)
        return 0;
    map[tag] = counter;
    return counter++;
}

namespace {

template <typename Map, typename Key>
int AddNext(Map& map, const Key& key)
{
    // Numbers 1 and 4 in the map give 5, and an empty map gives 1; gaps are not filled.
    int highest = 0;
    for (const auto& entry : map)
        highest = std::max(highest, entry.second);
    map[key] = highest + 1;
    return highest + 1;
}

} // namespace

int CMifCodes::AddNewNum(CTagNumbers& map, int key)
{
    return AddNext(map, key);
}

int CMifCodes::AddNewNum(CStringNumbers& map, const std::string& key)
{
    return AddNext(map, key);
}

POSITION CMifCodes::GetMIFBoldPair(POSITION pos, CSegList& list)
{
    if (pos == NULL)
        return NULL;
    const CSegment& start = list.GetAt(pos);
    // A closing tag searches backwards and an opening one forwards, so either end of a pair finds
    // the other.
    const bool backwards = IsClosing(start.m_dwFlags);
    int count = 0;
    for (POSITION at = pos; at != NULL;) {
        const POSITION here = at;
        const CSegment& item = backwards ? list.GetPrev(at) : list.GetNext(at);
        if (item.m_nPara != start.m_nPara)
            return NULL;
        if (!IsFormatTag(item.m_dwFlags))
            continue;
        // The start tag itself brings the count to 1. From the bold tag in bold, italic, end
        // italic, end bold it runs 1, 2, 1, 0 and stops at the end of bold.
        count += IsClosing(item.m_dwFlags) == backwards ? 1 : -1;
        // The tag that balances the count must also agree in the masked bits; if it does not, the
        // search ends without a partner.
        if (count == 0)
            return (item.m_dwFlags & 0x5420) == (start.m_dwFlags & 0x5420) ? here : NULL;
    }
    return NULL;
}

int CMifCodes::GetMIFBold(POSITION pos, CSegList& list, CSegment& combined)
{
    combined.m_dwFlags = 0;
    if (pos == NULL)
        return 0;
    const POSITION partner = GetMIFBoldPair(pos, list);
    if (partner == NULL)
        return 0;
    const bool closing = IsClosing(list.GetAt(pos).m_dwFlags);
    const POSITION close = closing ? pos : partner;
    const POSITION open = closing ? partner : pos;
    auto isFormat = [&](POSITION p, bool wantClosing) {
        return p != NULL && IsFormatTag(list.GetAt(p).m_dwFlags) && IsClosing(list.GetAt(p).m_dwFlags) == wantClosing;
    };
    auto next = [&](POSITION p) {
        list.GetNext(p);
        return p;
    };
    auto prev = [&](POSITION p) {
        list.GetPrev(p);
        return p;
    };
    // Not the outermost pair of its nest: the outer pair writes the code.
    if (isFormat(next(close), true) && isFormat(prev(open), false))
        return 1;
    DWORD bits = 0;
    POSITION inner = open, outer = close;
    // Goes inwards from both ends while the tags touch and their bits agree. Bold directly around
    // italic collects both bits, and text between the tags ends the walk.
    while (isFormat(inner, false) && isFormat(outer, true)
           && (list.GetAt(inner).m_dwFlags & kFormatBits) == (list.GetAt(outer).m_dwFlags & kFormatBits)) {
        bits |= list.GetAt(inner).m_dwFlags & kFormatBits;
        if (inner == outer)
            break;
        inner = next(inner);
        outer = prev(outer);
    }
    combined.m_dwFlags = closing ? (bits | SEG_CLOSING) : bits;
    // Any underline bit gives 0, though combined still holds the bits found.
    return (bits == SEG_BOLD || bits == SEG_ITALIC || bits == (SEG_BOLD | SEG_ITALIC)) ? 1 : 0;
}

int CMifCodes::DoFileProcessSource(COTFDocument& doc)
{
    if (!doc.openedFromOTF)
        return 0;
    CSegList& source = doc.source;
    for (POSITION pos = source.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = source.GetNext(pos);
        // Pass 0 without output records the numbers of the source, so equal tags and values met
        // later find them. The marker counters advance too, and ResetCounters sets them back
        // without emptying the maps.
        if ((item.m_dwFlags & SEG_TEXT) == 0)
            ParseMIFSegment(item, nullptr, 0, 0, nullptr);
    }
    return 1;
}

int CMifCodes::ProcessMovedSegs(CSegList& list, POSITION& marker, WORD level)
{
    // Both masks leave out the level bits, so runs match at any level. They differ in 0x00020000,
    // which is cleared in want but kept in the candidate: an item with that bit set never matches.
    constexpr DWORD kKeyMask = 0x8F9DFFFF;
    constexpr DWORD kKeyMatchMask = 0x8F9FFFFF;
    // The level counter has two bits: deeper nesting cannot be recorded.
    if (marker == NULL || level > 3)
        return 0;
    const CSegment& m = list.GetAt(marker);
    const DWORD want = m.m_dwFlags & kKeyMask;
    auto matches = [&](const CSegment& c) {
        return (c.m_dwFlags & kKeyMatchMask) == want && c.m_nPara == m.m_nPara && c.m_nTagId == m.m_nTagId;
    };
    // The item right after the marker is tried first; only if it does not match is the list
    // searched from its head, where the first match wins.
    POSITION start = marker;
    list.GetNext(start);
    if (start == NULL || !matches(list.GetAt(start))) {
        start = NULL;
        for (POSITION p = list.GetHeadPosition(); p != NULL && start == NULL; list.GetNext(p))
            if (p != marker && matches(list.GetAt(p)))
                start = p;
    }
    if (start == NULL)
        return 0;
    const DWORD key = want | SEG_CLOSING;
    const DWORD runLevel = list.GetAt(start).m_dwFlags & SEG_LEVEL;
    for (POSITION p = start; p != NULL;) {
        POSITION here = p;
        const CSegment& item = list.GetNext(p);
        const DWORD flags = item.m_dwFlags;
        // An opening anchor at the current level leads to a moved run of its own, handled one
        // level deeper. Level 3 calls with 4, which returns at once, so the recursion is bounded.
        if ((flags & (SEG_ANCHOR | SEG_CLOSING)) == SEG_ANCHOR && ((flags & SEG_LEVEL) >> 21) == level)
            ProcessMovedSegs(list, here, static_cast<WORD>(level + 1));
        else if ((flags & SEG_TEXT) == 0 && (flags & SEG_LEVEL) == runLevel)
            ParseMIFSegment(item, nullptr, 0, 0, nullptr);
        // Tested after the item was handled, so the closing tag is processed as well. Without such
        // a tag the walk goes on to the end of the list.
        if ((flags & key) == key)
            break;
    }
    return 0;
}
