// Tidying the numbered chunks before they are written: runs of orphans and
// directly nested pairs share one number; a tag whose nesting is broken, or
// that has no twin on the other side of a pair, costs the string its tags so
// that the memory never stores markup it cannot give back.
#include "chunk_helpers.h"

#include <map>
#include <set>

using namespace tmformat;

namespace {

// Compares the segments behind two chunks by tag ID and flags, apart from the bits in ignore. A
// chunk without items matches nothing.
bool SameFirstItem(CSegmentList& listA, const CChunk& a, CSegmentList& listB, const CChunk& b, DWORD ignore = 0)
{
    if (a.m_items.empty() || b.m_items.empty())
        return false;
    const CSegment& x = listA.GetAt(a.m_items.front());
    const CSegment& y = listB.GetAt(b.m_items.front());
    return x.m_nTagId == y.m_nTagId && (x.m_dwFlags & ~ignore) == (y.m_dwFlags & ~ignore);
}

// The orphan that directly follows an orphan of its kind (NULL when none).
POSITION FollowingOrphan(CChunkList& chunks, POSITION pos)
{
    const CChunk& c = chunks.GetAt(pos);
    POSITION next = NextVisibleChunk(chunks, pos);
    if (next == NULL)
        return NULL;
    const CChunk& n = chunks.GetAt(next);
    // Only the next visible chunk is looked at, and one with number 0 ends the run, so orphans are
    // not joined across it.
    if (n.m_nId != 0 && n.m_bOrphan && n.m_dwKind == c.m_dwKind)
        return next;
    return NULL;
}

// The chunk that closes the opening chunk at pos.
POSITION ClosingChunk(CSegmentList& list, CChunkList& chunks, POSITION pos)
{
    const CChunk& o = chunks.GetAt(pos);
    POSITION p = pos;
    chunks.GetNext(p);
    for (; p != NULL;) {
        POSITION at = p;
        const CChunk& c = chunks.GetNext(p);
        // The kind must be the opening kind plus the closing bit, and the first items must agree
        // in all but that bit. The first match wins; nesting is not counted.
        if (c.m_nId == o.m_nId && c.m_dwKind == (o.m_dwKind | SEG_CLOSING)
            && SameFirstItem(list, o, list, c, SEG_CLOSING))
            return at;
    }
    return NULL;
}

// The pair nested directly inside the pair open..close: its opening and
// closing chunks, sharing one number.
bool DirectlyNestedPair(CChunkList& chunks, POSITION open, POSITION close, POSITION& innerOpen,
                        POSITION& innerClose)
{
    innerOpen = NextVisibleChunk(chunks, open);
    innerClose = PrevVisibleChunk(chunks, close);
    // innerOpen == close means an empty pair, and innerOpen == innerClose a single chunk inside;
    // neither holds a nested pair.
    if (innerOpen == NULL || innerClose == NULL || innerOpen == close || innerOpen == innerClose)
        return false;
    const CChunk& a = chunks.GetAt(innerOpen);
    const CChunk& b = chunks.GetAt(innerClose);
    return a.IsNumberedTag() && a.IsOpening() && b.IsNumberedTag() && !b.IsOpening() && a.m_nId == b.m_nId;
}

// The chunk of the other list with the number, kind and first item of c.
POSITION TwinChunk(CSegmentList& list, const CChunk& c, CSegmentList& otherList, CChunkList& other)
{
    for (POSITION pos = other.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        const CChunk& t = other.GetNext(pos);
        if (t.m_nId == c.m_nId && t.m_dwKind == c.m_dwKind && SameFirstItem(list, c, otherList, t))
            return at;
    }
    return NULL;
}

bool IsHiddenChunk(CSegmentList& list, const CChunk& c)
{
    return !c.m_items.empty() && (list.GetAt(c.m_items.front()).m_dwFlags & SEG_HIDDEN) != 0;
}

// Clears m_bInclude, which makes ChunksToString leave the chunk out. With visibleOnly it covers
// the visible chunks, otherwise all that are not text.
void ExcludeAll(CChunkList& chunks, bool visibleOnly)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        CChunk& c = chunks.GetNext(pos);
        if (visibleOnly ? c.IsVisible() : !c.IsText())
            c.m_bInclude = 0;
    }
}

// The nesting of a (and with b, each tag's twin in b, which it includes
// again). A bad list loses every non-text chunk.
bool CheckList(CSegmentList& listA, CChunkList& a, CChunkList* b)
{
    LONG lastId = 0;
    DWORD lastKind = 0;
    std::set<LONG> seen;
    std::vector<LONG> open;
    bool good = true;
    for (POSITION pos = a.GetHeadPosition(); pos != NULL && good;) {
        CChunk& c = a.GetNext(pos);
        if (c.IsText()) {
            // Text ends a run, so the same tag after text is checked as a new one and not skipped
            // as a repeat.
            lastId = 0;
            lastKind = 0;
            continue;
        }
        // Neighbours with the same number and kind are a run merged by SimplifyChunkList and count
        // once. <1><1>a</1></1> is thus checked as <1>a</1>, with one push and one pop.
        if (!c.IsVisible() || IsHiddenChunk(listA, c) || (c.m_nId == lastId && c.m_dwKind == lastKind))
            continue;
        lastId = c.m_nId;
        lastKind = c.m_dwKind;
        POSITION twin = b != nullptr ? FindChunk(*b, c.m_nId, c.m_dwKind) : NULL;
        const bool twinOk = b == nullptr || twin != NULL;
        if (c.m_dwKind == CHUNK_PLACEHOLDER || c.IsOpening()) {
            // A number may be opened or used as a placeholder only once per list; insert reports a
            // repeat through second.
            good = seen.insert(c.m_nId).second && twinOk;
            // Orphans have no closing tag to wait for, so they stay off the stack.
            if (good && c.IsOpening() && c.m_dwKind != CHUNK_PLACEHOLDER && !c.m_bOrphan)
                open.push_back(c.m_nId);
        } else if (seen.count(c.m_nId) == 0) {
            // A closing tag whose number has not been seen is acceptable only if it is marked as
            // an orphan.
            good = c.m_bOrphan && twinOk;
            seen.insert(c.m_nId);
        } else {
            // A closing tag must match the innermost open number. In <1><2>a</1></2> the top is 2
            // when </1> comes, so the list is bad.
            good = !c.m_bOrphan && !open.empty() && open.back() == c.m_nId && twinOk;
            if (good)
                open.pop_back();
        }
        if (good && twin != NULL)
            b->GetAt(twin).m_bInclude = 1;
    }
    if (!good)
        ExcludeAll(a, false);
    return good;
}

} // namespace

void CTMFormat::SimplifyChunkList(CSegmentList& srcList, CChunkList& srcChunks, CSegmentList* tranList,
                                  CChunkList* tranChunks)
{
    const bool withTran = tranList != nullptr && tranChunks != nullptr;
    bool changed = false;
    // Numbers are changed while walking, so merges carry on: for pairs 1, 2, 3 nested directly, 2
    // becomes 1, and when the loop reaches that chunk, 3 becomes 1 as well. Orphan runs work the
    // same way.
    for (POSITION pos = srcChunks.GetHeadPosition(); pos != NULL; srcChunks.GetNext(pos)) {
        CChunk& c = srcChunks.GetAt(pos);
        if (c.m_nId == 0 || c.IsInvisible())
            continue;

        if (c.m_bOrphan) {
            POSITION follower = FollowingOrphan(srcChunks, pos);
            if (follower != NULL && srcChunks.GetAt(follower).m_nId != c.m_nId) {
                if (!withTran) {
                    srcChunks.GetAt(follower).m_nId = c.m_nId;
                    changed = true;
                } else {
                    // With a translation, both sides take the shared number or neither does;
                    // changing one alone would break the match between their tags.
                    POSITION twin = TwinChunk(srcList, c, *tranList, *tranChunks);
                    POSITION tFollower = twin != NULL && tranChunks->GetAt(twin).m_bOrphan
                        ? FollowingOrphan(*tranChunks, twin) : NULL;
                    if (tFollower != NULL) {
                        srcChunks.GetAt(follower).m_nId = c.m_nId;
                        tranChunks->GetAt(tFollower).m_nId = c.m_nId;
                        changed = true;
                    }
                }
            }
            continue;
        }

        if (!c.IsNumberedTag() || !c.IsOpening())
            continue;
        POSITION close = ClosingChunk(srcList, srcChunks, pos);
        POSITION innerOpen, innerClose;
        if (close == NULL || !DirectlyNestedPair(srcChunks, pos, close, innerOpen, innerClose))
            continue;
        // Kept from before the change, to check that the translation's inner pair has the same
        // number as the source's.
        const LONG inner = srcChunks.GetAt(innerOpen).m_nId;
        if (!withTran) {
            srcChunks.GetAt(innerOpen).m_nId = c.m_nId;
            srcChunks.GetAt(innerClose).m_nId = c.m_nId;
            changed = true;
            continue;
        }
        POSITION tOpen = TwinChunk(srcList, c, *tranList, *tranChunks);
        POSITION tClose = tOpen != NULL ? ClosingChunk(*tranList, *tranChunks, tOpen) : NULL;
        POSITION tInnerOpen, tInnerClose;
        if (tClose == NULL || !DirectlyNestedPair(*tranChunks, tOpen, tClose, tInnerOpen, tInnerClose))
            continue;
        if (tranChunks->GetAt(tInnerOpen).m_nId != inner)
            continue;
        srcChunks.GetAt(innerOpen).m_nId = c.m_nId;
        srcChunks.GetAt(innerClose).m_nId = c.m_nId;
        tranChunks->GetAt(tInnerOpen).m_nId = c.m_nId;
        tranChunks->GetAt(tInnerClose).m_nId = c.m_nId;
        changed = true;
    }
    // Without a merge there are no gaps to close, so the existing numbers stay.
    if (!changed)
        return;

    // Numbers 1, 2, 3 ... in order of first appearance, source first.
    std::map<LONG, LONG> renumber;
    // The map is shared by both calls, so equal numbers stay equal across the two lists. Source
    // numbers 1, 1, 3 become 1, 1, 2, and a 3 in the translation becomes 2 too. Number 0 is left
    // alone.
    auto apply = [&](CChunkList& chunks) {
        for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
            CChunk& c = chunks.GetNext(pos);
            if (c.m_nId == 0)
                continue;
            auto it = renumber.find(c.m_nId);
            if (it == renumber.end())
                it = renumber.emplace(c.m_nId, static_cast<LONG>(renumber.size()) + 1).first;
            c.m_nId = it->second;
        }
    };
    apply(srcChunks);
    if (withTran)
        apply(*tranChunks);
}

// Returns 0 when the nesting is good and 1 when tags were excluded. Without a second list only the
// nesting of a is checked.
int CTMFormat::ValidateChunkList(CSegmentList& listA, CChunkList& a, CSegmentList* listB, CChunkList* b)
{
    if (b == nullptr || listB == nullptr)
        return CheckList(listA, a, nullptr) ? 0 : 1;
    // The chunks of b start excluded and come back only as twins of chunks in a, so this must run
    // before the first check.
    ExcludeAll(*b, true);
    if (!CheckList(listA, a, b)) {
        ExcludeAll(*b, true); // twins included before the fault go again
        return 1;
    }
    // The reverse check finds tags of b that a lacks. If it fails, CheckList has already stripped
    // b, and a must lose its tags too, or the strings would differ in markup.
    if (!CheckList(*listB, *b, &a)) {
        ExcludeAll(a, true);
        return 1;
    }
    return 0;
}
