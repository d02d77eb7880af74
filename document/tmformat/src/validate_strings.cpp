// Checking a pair of TM strings against each other: tags that are repeated,
// unpaired, or missing on the other side are dropped, so that both strings
// carry the same well-nested markup.
#include "chunk_helpers.h"
#include "textcore/textclean.h"

#include <map>
#include <set>
#include <vector>

using namespace tmformat;

namespace {

using Items = std::vector<CSegment>;

Items Read(CUString& tm)
{
    CSegmentList list;
    CTMFormat::ConvertTMStringToSegList(tm, &list);
    Items items;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        items.push_back(list.GetNext(pos));
    return items;
}

bool IsTag(const CSegment& s)
{
    return (s.m_dwFlags & SEG_TEXT) == 0;
}

bool IsStandalone(const CSegment& s)
{
    return (s.m_dwFlags & SEG_STANDALONE) != 0;
}

bool IsClosing(const CSegment& s)
{
    return (s.m_dwFlags & SEG_CLOSING) != 0;
}

// What pairs a tag: its number, or for B/I/U its formatting bit.
LONG PairKey(const CSegment& s)
{
    return s.m_nTagId != 0 ? s.m_nTagId : -static_cast<LONG>(s.m_dwFlags & FORMAT_BITS);
}

Items Without(const Items& items, const std::vector<bool>& drop)
{
    Items out;
    for (size_t k = 0; k < items.size(); ++k)
        if (!drop[k])
            out.push_back(items[k]);
    return out;
}

// Repeated placeholders, numbers opened twice, and tags that close nothing
// or are never closed.
Items RemoveInconsistencies(const Items& items)
{
    std::vector<bool> drop(items.size(), false);
    std::set<LONG> placeholders, opened;
    std::vector<size_t> open;
    for (size_t k = 0; k < items.size(); ++k) {
        const CSegment& s = items[k];
        if (!IsTag(s))
            continue;
        if (IsStandalone(s)) {
            drop[k] = !placeholders.insert(s.m_nTagId).second;
        } else if (!IsClosing(s)) {
            if (s.m_nTagId != 0 && !opened.insert(s.m_nTagId).second)
                drop[k] = true;
            else
                open.push_back(k);
        } else if (!open.empty() && PairKey(items[open.back()]) == PairKey(s)) {
            open.pop_back();
        } else {
            drop[k] = true;
        }
    }
    for (size_t k : open)
        drop[k] = true;
    return Without(items, drop);
}

// Tags of items that other lacks.
Items ValidateSegLists(const Items& items, const Items& other)
{
    std::vector<bool> drop(items.size(), false);
    for (size_t k = 0; k < items.size(); ++k) {
        if (!IsTag(items[k]))
            continue;
        bool found = false;
        for (const CSegment& o : other)
            found = found || (IsTag(o) && o.m_dwFlags == items[k].m_dwFlags && o.m_nTagId == items[k].m_nTagId);
        drop[k] = !found;
    }
    return Without(items, drop);
}

bool PairAroundPlaceholder(const Items& v, size_t k)
{
    return k + 2 < v.size() && IsTag(v[k]) && !IsClosing(v[k]) && !IsStandalone(v[k]) && IsStandalone(v[k + 1])
        && IsClosing(v[k + 2]) && PairKey(v[k + 2]) == PairKey(v[k]);
}

bool HasTriple(const Items& v, const CSegment& open, const CSegment& placeholder)
{
    for (size_t k = 0; k + 2 < v.size(); ++k)
        if (PairAroundPlaceholder(v, k) && v[k].m_nTagId == open.m_nTagId && v[k].m_dwFlags == open.m_dwFlags
            && v[k + 1].m_nTagId == placeholder.m_nTagId)
            return true;
    return false;
}

// A pair right around a placeholder goes when the other side has the same;
// a pair nested directly inside another goes.
Items SimplifySegLists(const Items& v, const Items& other)
{
    std::vector<bool> drop(v.size(), false);
    for (size_t k = 0; k + 2 < v.size(); ++k)
        if (PairAroundPlaceholder(v, k) && HasTriple(other, v[k], v[k + 1]))
            drop[k] = drop[k + 2] = true;
    for (size_t k = 0; k + 1 < v.size(); ++k) {
        if (drop[k] || !IsTag(v[k]) || IsClosing(v[k]) || IsStandalone(v[k]) || !IsTag(v[k + 1])
            || IsClosing(v[k + 1]) || IsStandalone(v[k + 1]))
            continue;
        // The inner pair's closing tag must stand right before the outer's.
        int depth = 0;
        for (size_t j = k + 2; j < v.size(); ++j) {
            if (!IsTag(v[j]) || IsStandalone(v[j]))
                continue;
            if (!IsClosing(v[j])) {
                ++depth;
                continue;
            }
            if (depth-- > 0)
                continue;
            if (PairKey(v[j]) == PairKey(v[k + 1]) && j + 1 < v.size() && IsClosing(v[j + 1])
                && PairKey(v[j + 1]) == PairKey(v[k]))
                drop[k + 1] = drop[j] = true;
            break;
        }
    }
    return Without(v, drop);
}

CUString Write(const Items& items)
{
    CUString out;
    for (const CSegment& s : items) {
        if (IsTag(s)) {
            out += s.m_strText;
        } else {
            CUString text(s.m_strText);
            out += ConvSpecialChars(text, 1, 1);
        }
    }
    return out;
}

// The segment-type prefix that the reader passes over.
CUString TypePrefix(const CUString& tm)
{
    const WCHAR* p = tm;
    if (tm.GetLength() >= 2 && (p[0] == u'K' || p[0] == u'$') && p[1] == u' ')
        return tm.Left(2);
    return CUString();
}

} // namespace

void CTMFormat::ValidateTMFormatStrings(CUString& src, CUString& tran)
{
    const CUString srcPrefix = TypePrefix(src);
    Items s = RemoveInconsistencies(Read(src));
    Items t = RemoveInconsistencies(Read(tran));
    Items validS = ValidateSegLists(s, t);
    Items validT = ValidateSegLists(t, s);
    s = SimplifySegLists(validS, validT);
    t = SimplifySegLists(validT, validS);
    // A collapse on one side only leaves tags the other lacks.
    src = srcPrefix + Write(ValidateSegLists(s, t));
    tran = Write(ValidateSegLists(t, s));
}
