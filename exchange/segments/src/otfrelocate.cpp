// Out-of-line content moved behind the paragraph that refers to it: MIF
// text rectangles, anchored frames and tables, then footnotes and index
// entries of every data type.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "otfbuild.h"

namespace otfbuild {

namespace {

// In MIF a page break ends a paragraph too, so content anchored before it is placed there and does
// not wait for the next paragraph end.
bool IsMifParaEnd(DWORD f)
{
    return IsParaEnd(f) || (f & SEG_PAGEBREAK) != 0;
}

// The first collected content paragraph with the tag, taken out of the
// collection; NULL when there is none.
POSITION TakeContent(CItems& list, std::vector<POSITION>& content, LONG tag)
{
    for (auto it = content.begin(); it != content.end(); ++it) {
        if (list.GetAt(*it).m_nTagId == tag) {
            const POSITION pos = *it;
            content.erase(it);
            return pos;
        }
    }
    return NULL;
}

CMoves MoveParagraphAfter(CItems& list, POSITION start, POSITION after, std::set<POSITION>& moved)
{
    // The end of the run must carry the flags of its start plus the closing bit. The bits cleared
    // by the mask, 0x30600000, need not appear on the end item, so a hidden start still finds its
    // end.
    const DWORD end = ((list.GetAt(start).m_dwFlags | SEG_CLOSING) & 0xcf9fffff);
    return Relocate(list, start, [end](DWORD f) { return (f & end) == end; }, after, moved);
}

// The starts of footnote paragraphs or index entries by key, in list order,
// so that a reference finds its start without walking the list. A start
// moved along with another run is no longer a candidate.
class StartIndex {
public:
    typedef std::pair<LONG, LONG> Key;

    // Positions are kept per key in the order they are added. Both maps are filled together, so
    // that Forget can get from a position back to its key.
    void Add(const Key& key, POSITION pos)
    {
        m_starts[key].push_back(pos);
        m_where[pos] = key;
    }
    // Hands out the oldest start for the key and drops it from both maps, so two references with
    // the same key get two different starts. NULL means that none is left.
    POSITION Take(const Key& key)
    {
        auto it = m_starts.find(key);
        if (it == m_starts.end() || it->second.empty())
            return NULL;
        const POSITION pos = it->second.front();
        it->second.erase(it->second.begin());
        m_where.erase(pos);
        return pos;
    }
    // Looks up the old position, the first half of a move. Without this, Take could later hand out
    // a position the item has left.
    void Forget(const CMoves& moves)
    {
        for (const auto& m : moves) {
            auto at = m_where.find(m.first);
            if (at == m_where.end())
                continue;
            auto& list = m_starts[at->second];
            // The find cannot miss, because Add, Take and Forget change both maps together.
            list.erase(std::find(list.begin(), list.end(), m.first));
            m_where.erase(at);
        }
    }

private:
    std::map<Key, std::vector<POSITION>> m_starts;
    std::unordered_map<POSITION, Key> m_where;
};

} // namespace

void RelocateMif(CItems& list, const std::vector<DWORD>& frames)
{
    // Collected once for text rectangles and frames alike. TakeContent removes what it finds, so a
    // paragraph used for a rectangle is no longer there for a frame.
    std::vector<POSITION> content;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        if ((list.GetNext(pos).m_dwFlags & (SEG_CLOSING | SEG_OUTPARA)) == SEG_OUTPARA)
            content.push_back(here);
    }
    std::set<POSITION> moved;

    // Text rectangles.
    std::vector<POSITION> anchors;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        if ((seg.m_dwFlags & (SEG_CLOSING | SEG_FRAMEPARA)) == (SEG_CLOSING | SEG_FRAMEPARA))
            anchors.push_back(here);
        if (!IsMifParaEnd(seg.m_dwFlags) || anchors.empty())
            continue;
        // The tag ids are read before the first move, so the loop below does not depend on the
        // anchors' positions.
        std::vector<LONG> tags;
        for (POSITION anchor : anchors)
            tags.push_back(list.GetAt(anchor).m_nTagId);
        for (LONG tag : tags) {
            const POSITION start = TakeContent(list, content, tag);
            // A start equal to pos already stands directly behind this paragraph and needs no
            // move.
            if (start == NULL || start == pos)
                continue;
            // The moved run may hold other collected starts, so the remaining positions are
            // brought up to date after each move.
            Remap(MoveParagraphAfter(list, start, here, moved), content);
        }
        anchors.clear();
        // pos was read before the moves and may no longer be the item that follows, so it is
        // fetched again.
        pos = After(list, here);
    }

    // Anchored frames.
    std::vector<LONG> frameRefs;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        if (seg.m_dwFlags & SEG_AFRAME)
            frameRefs.push_back(seg.m_nTagId);
        if (!IsMifParaEnd(seg.m_dwFlags) || frameRefs.empty())
            continue;
        for (LONG ref : frameRefs) {
            for (DWORD entry : frames) {
                // The low 16 bits of an entry hold the frame reference, the high 16 bits the tag
                // of the content. Entry 0x00070003 sends the content tagged 7 behind a reference
                // to frame 3. The loop does not stop at a match, so one frame can bring in several
                // paragraphs.
                if (static_cast<LONG>(entry & 0xFFFF) != ref)
                    continue;
                const POSITION start = TakeContent(list, content, static_cast<LONG>(entry >> 16));
                if (start != NULL)
                    Remap(MoveParagraphAfter(list, start, here, moved), content);
            }
        }
        frameRefs.clear();
        pos = After(list, here);
    }

    // Tables.
    std::vector<POSITION> groups;
    std::vector<POSITION> picked;
    // Starts afresh, so that groups moved along with rectangles or frames can still be collected
    // here.
    moved.clear();
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        const DWORD f = seg.m_dwFlags;
        // Groups are gathered during the walk itself, so a table reference finds only groups that
        // stand before it. A group already moved in this pass is not collected a second time.
        if ((f & (SEG_PARAGROUP | SEG_CLOSING)) == SEG_PARAGROUP && seg.m_nTagId != 0 && moved.count(here) == 0)
            groups.push_back(here);
        if (f & SEG_TABLE) {
            for (auto it = groups.begin(); it != groups.end(); ++it) {
                if (list.GetAt(*it).m_nTagId == seg.m_nTagId) {
                    picked.push_back(*it);
                    // Erasing invalidates the iterator, so the search has to stop here.
                    groups.erase(it);
                    break;
                }
            }
        }
        if (!IsMifParaEnd(f) || picked.empty())
            continue;
        for (size_t k = 0; k < picked.size(); ++k) {
            const CMoves moves = Relocate(
                list, picked[k], [](DWORD g) { return (g & (SEG_CLOSING | SEG_PARAGROUP)) == (SEG_CLOSING | SEG_PARAGROUP); },
                here, moved);
            // A moved group can contain the start of another one, either picked for this paragraph
            // or still waiting in groups. Both lists need the new positions.
            Remap(moves, picked);
            Remap(moves, groups);
        }
        picked.clear();
        pos = After(list, here);
    }
}

void RelocateNotes(CItems& list, bool rtf, int helpFile)
{
    std::set<POSITION> moved;
    std::vector<POSITION> footnotes;
    std::vector<POSITION> entries;
    StartIndex footnoteStarts, entryStarts;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& c = list.GetNext(pos);
        // Closings and items with SEG_ANCHOR are left out, so a relocation marker is not taken for
        // the start of a note. Footnotes are looked up by tag id alone, index entries by tag id
        // and paragraph.
        if ((c.m_dwFlags & (SEG_FNPARA | SEG_CLOSING | SEG_ANCHOR)) == SEG_FNPARA)
            footnoteStarts.Add({c.m_nTagId, 0}, here);
        if ((c.m_dwFlags & (SEG_SUBFLOW | SEG_CLOSING | SEG_ANCHOR)) == SEG_SUBFLOW)
            entryStarts.Add({c.m_nTagId, c.m_nPara}, here);
    }
    int depth = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment seg = list.GetNext(pos);
        const DWORD f = seg.m_dwFlags;
        // Counts the footnote paragraphs and subflows that are open at this item. References
        // inside them are gathered below as usual, but the moves wait until depth is 0 again, so
        // no note is placed in the middle of another.
        if ((f & (SEG_FNPARA | SEG_SUBFLOW)) != 0 && !IsRelocationMarker(f)) {
            if ((f & SEG_CLOSING) == 0)
                ++depth;
            else if (depth > 0)
                --depth;
        }
        if ((f & SEG_FOOTNOTE) != 0) {
            const POSITION start = footnoteStarts.Take({seg.m_nTagId, 0});
            if (start != NULL)
                footnotes.push_back(start);
            if (rtf && helpFile) {
                // The mark character written before a help-file reference.
                POSITION back = here;
                // Steps off the reference itself. The nearest text before it then decides: a
                // single character is hidden, and longer text ends the search unchanged.
                list.GetPrev(back);
                while (back != NULL) {
                    CSegment& c = list.GetPrev(back);
                    if (!IsText(c.m_dwFlags))
                        continue;
                    if (IsOneCharacter(c.m_strText))
                        c.m_dwFlags |= SEG_HIDDEN;
                    break;
                }
            }
        }
        if ((f & SEG_INDEX) != 0) {
            const POSITION start = entryStarts.Take({seg.m_nTagId, seg.m_nPara});
            if (start != NULL)
                entries.push_back(start);
        }
        if (depth != 0)
            continue;
        const bool paraEnd = IsParaEnd(f);
        // Footnotes go behind the paragraph end or, outside RTF, already behind a page break.
        // Index entries further down wait for the paragraph end in either case.
        if (!footnotes.empty() && (paraEnd || (!rtf && (f & SEG_PAGEBREAK) != 0))) {
            for (size_t n = 0; n < footnotes.size(); ++n) {
                const CMoves moves =
                    Relocate(list, footnotes[n],
                             [](DWORD g) { return (g & (SEG_CLOSING | SEG_FNPARA)) == (SEG_CLOSING | SEG_FNPARA); },
                             here, moved);
                // A moved footnote can contain starts of other notes. Those already referred to
                // get their new positions, and those still in the indexes are dropped.
                Remap(moves, footnotes);
                Remap(moves, entries);
                footnoteStarts.Forget(moves);
                entryStarts.Forget(moves);
                std::vector<POSITION> order;
                for (const auto& m : moves)
                    order.push_back(m.second);
                // The footnote mark: a custom mark hides a help footnote's
                // text; "$" and "K" make the rest a sentence of its own.
                int count = 0;
                bool markSeen = false;
                bool custom = false;
                bool sentence = false;
                for (size_t k = 0; k < order.size(); ++k) {
                    CSegment& item = list.GetAt(order[k]);
                    const DWORD g = item.m_dwFlags;
                    // Tracks how deep the item is nested. Items with a bit of 0x4100022f, such as
                    // text (00000020) or empty tags (40000000), leave the count alone. The
                    // footnote's own opening brings it to 1.
                    if ((g & 0x4100022f) == 0)
                        count = (g & SEG_CLOSING) ? std::max(0, count - 1) : count + 1;
                    if (!markSeen && IsText(g) && IsOneCharacter(item.m_strText)) {
                        markSeen = true;
                        CUString mark = item.m_strText;
                        mark.TrimLeft();
                        mark.TrimRight();
                        custom = mark != u"$" && mark != u"K";
                        sentence = !custom;
                    }
                    // The mark was noted just above, so in a help file the custom mark itself is
                    // hidden together with the text after it.
                    if (markSeen && custom && helpFile && IsText(item.m_dwFlags))
                        item.m_dwFlags |= SEG_HIDDEN;
                    // The sentence opens at paragraph level. After a bare "K" that is at once;
                    // with tags around the mark the count is 2 there, and <s> goes in once their
                    // closing has brought it back to 1.
                    if (markSeen && sentence && count == 1) {
                        // Copied from the paragraph's last item, so the new tag has its paragraph
                        // and segment numbers; flags and text are then replaced.
                        CSegment open = list.GetAt(here);
                        open.m_dwFlags = SEG_SEGMENT | 0x200000;
                        open.m_strText = "<s>";
                        list.InsertAfter(order[k], open);
                        // order lists the moved items alone, so back() is still the note's last
                        // one after the insertion. </s> goes in front of it, which keeps the
                        // sentence inside the paragraph.
                        const POSITION last = order.back();
                        if (IsParaEnd(list.GetAt(last).m_dwFlags) || (list.GetAt(last).m_dwFlags & SEG_FNPARA)) {
                            open.m_dwFlags = SEG_CLOSING | SEG_SEGMENT | 0x200000;
                            open.m_strText = "</s>";
                            list.InsertBefore(last, open);
                        }
                        sentence = false;
                    }
                }
            }
            footnotes.clear();
            pos = After(list, here);
        }
        if (!entries.empty() && paraEnd) {
            for (size_t n = 0; n < entries.size(); ++n) {
                const CMoves moves =
                    Relocate(list, entries[n],
                             [](DWORD g) { return (g & (SEG_CLOSING | SEG_SUBFLOW)) == (SEG_CLOSING | SEG_SUBFLOW); },
                             here, moved);
                // The footnotes list needs no update here: at a paragraph end the block above has
                // already emptied it.
                Remap(moves, entries);
                footnoteStarts.Forget(moves);
                entryStarts.Forget(moves);
            }
            entries.clear();
            pos = After(list, here);
        }
    }
}

} // namespace otfbuild
