// Rebuilding a stored translation onto the document's own tags: the numbered
// tags of the TM strings are matched with the document source segment's
// tags, and the translation's texts are laid between copies of the
// document's items in the translation's order.
#include "chunk_helpers.h"

#include <list>
#include <map>

using namespace tmformat;

namespace {

// Numbers above this mark a document chunk not yet matched and a stored
// source chunk already matched.
constexpr LONG MATCH_MARK = 100000;

// During Equalise a document number starts above the mark, such as 100003 for tag 3, and drops to
// the stored tag's number when matched. An unnumbered chunk, with 0, is neither unmatched nor
// matched.
bool Unmatched(const CChunk& c)
{
    return c.m_nId > MATCH_MARK;
}

bool Matched(const CChunk& c)
{
    return c.m_nId != 0 && c.m_nId <= MATCH_MARK;
}

// The next chunk directly after pos is of the same kind with another number.
bool FollowedByOwnKind(CChunkList& chunks, POSITION pos)
{
    const CChunk& c = chunks.GetAt(pos);
    POSITION next = pos;
    chunks.GetNext(next);
    if (next == NULL)
        return false;
    const CChunk& n = chunks.GetAt(next);
    return n.m_dwKind == c.m_dwKind && n.m_nId != 0 && n.m_nId != c.m_nId;
}

LONG FollowerNumber(CChunkList& chunks, POSITION pos)
{
    chunks.GetNext(pos);
    return chunks.GetAt(pos).m_nId;
}

void RemoveNumber(CChunkList& chunks, LONG id)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        if (chunks.GetNext(pos).m_nId == id)
            chunks.RemoveAt(at);
    }
}

// Every chunk numbered id gets a twin numbered tempId of its kind.
void AddTwins(CChunkList& chunks, LONG id, LONG tempId)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        POSITION at = pos;
        const CChunk c = chunks.GetNext(pos);
        if (c.m_nId != id)
            continue;
        // Twins lie inside the pair, giving open 1, open T, text, close T, close 1. They hold no
        // items, so code working on s or t may use just their number and kind.
        CChunk twin;
        twin.m_nId = tempId;
        twin.m_dwKind = c.m_dwKind;
        if (c.IsOpening())
            chunks.InsertAfter(at, twin);
        else
            chunks.InsertBefore(at, twin);
    }
}

bool HasOpening(CChunkList& chunks, LONG id)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        const CChunk& c = chunks.GetNext(pos);
        if (c.m_nId == id && c.IsOpening())
            return true;
    }
    return false;
}

// Chunks numbered id, a run of equal adjacent ones counted once.
int CountNumber(CChunkList& chunks, LONG id)
{
    int count = 0;
    DWORD prevKind = 0xFFFFFFFF;
    bool prevWas = false;
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        const CChunk& c = chunks.GetNext(pos);
        const bool is = c.m_nId == id;
        if (is && !(prevWas && prevKind == c.m_dwKind))
            ++count;
        prevWas = is;
        prevKind = c.m_dwKind;
    }
    return count;
}

void Renumber(CChunkList& chunks, LONG from, LONG to)
{
    for (POSITION pos = chunks.GetHeadPosition(); pos != NULL;) {
        CChunk& c = chunks.GetNext(pos);
        if (c.m_nId == from)
            c.m_nId = to;
    }
}

// Gives the document's chunks the numbers of the TM strings' chunks; 1 when
// some document tag found no counterpart.
int Equalise(CChunkList& d, CChunkList& s, CChunkList& t)
{
    // The first pass walks the document's tags in order and gives each the number of the first
    // unused stored source tag of its kind. The translation keeps its numbers, so afterwards equal
    // number and kind link d and t.
    int result = 0;
    for (POSITION pos = d.GetHeadPosition(); pos != NULL;) {
        CChunk& c = d.GetNext(pos);
        if (c.m_nId != 0)
            c.m_nId += MATCH_MARK;
    }
    // New numbers count down from 99999: below the mark, so they pass as usable, and far from the
    // numbers MakeChunkList counts up from 1.
    LONG temp = MATCH_MARK - 1;

    for (POSITION dp = d.GetHeadPosition(); dp != NULL; d.GetNext(dp)) {
        const CChunk& dc = d.GetAt(dp);
        if (!dc.m_bInclude || !Unmatched(dc))
            continue;
        POSITION mp = NULL;
        for (POSITION sp = s.GetHeadPosition(); sp != NULL;) {
            POSITION at = sp;
            const CChunk& sc = s.GetNext(sp);
            if (!sc.m_bInclude || sc.m_nId < 1 || sc.m_nId >= MATCH_MARK)
                continue;
            // A stored tag of another kind that has to be skipped already makes the result 1, even
            // if a later one matches.
            if (sc.m_dwKind != dc.m_dwKind) {
                result = 1;
                continue;
            }
            mp = at;
            break;
        }
        if (mp == NULL) {
            result = 1;
            continue;
        }
        const LONG dId = dc.m_nId;
        LONG matchId = s.GetAt(mp).m_nId;
        const bool dFollowed = FollowedByOwnKind(d, dp);
        const bool mFollowed = FollowedByOwnKind(s, mp);
        // The stored source has two tags where the document has one, so the second number goes
        // from both stored sides. With open 1, open 2 against open 3, number 2 is removed and 3
        // becomes 1.
        if (mFollowed && !dFollowed) {
            const LONG follower = FollowerNumber(s, mp);
            RemoveNumber(s, follower);
            RemoveNumber(t, follower);
        } else if (dFollowed && !mFollowed) {
            // The document has two tags where the stored source has one, so the stored one is
            // doubled. For open 3, open 4 against open 1, the stored sides get open 1, open 99999;
            // 3 becomes 1 and 4 finds 99999 on its own turn.
            const LONG tempId = temp--;
            const bool sHadOpening = HasOpening(s, matchId);
            AddTwins(s, matchId, tempId);
            AddTwins(t, matchId, tempId);
            // Without an opening the twins were put in front, so the twin is the first of the two
            // and belongs to this document chunk.
            if (!sHadOpening)
                matchId = tempId;
        }
        // Both counts are read before the renumbering takes the old numbers away. Fewer stored
        // chunks than document ones, such as an opening without its closing, make the result 1.
        const int dCount = CountNumber(d, dId);
        const int sCount = CountNumber(s, matchId);
        // Renumber changes opening and closing together, so a closing is settled with its opening.
        // The stored source number moves above the mark and is passed over from then on, while t
        // keeps it.
        Renumber(d, dId, matchId);
        Renumber(s, matchId, matchId + MATCH_MARK);
        if (sCount < dCount)
            result = 1;
    }

    // Placeholders without a counterpart go next to a matched neighbour.
    for (POSITION gp = d.GetHeadPosition(); gp != NULL; d.GetNext(gp)) {
        CChunk& g = d.GetAt(gp);
        if (!g.m_bInclude || g.m_dwKind != CHUNK_PLACEHOLDER || !Unmatched(g))
            continue;
        result = 1;
        // Just the direct neighbours are tried, the one in front first. A placeholder placed here
        // counts as matched, so the next in a run can lean on it.
        POSITION before = gp, after = gp;
        d.GetPrev(before);
        d.GetNext(after);
        const CChunk* neighbour = nullptr;
        bool follow = false;
        if (before != NULL && d.GetAt(before).m_bInclude && Matched(d.GetAt(before))) {
            neighbour = &d.GetAt(before);
            follow = true;
        } else if (after != NULL && d.GetAt(after).m_bInclude && Matched(d.GetAt(after))) {
            neighbour = &d.GetAt(after);
        }
        if (neighbour == nullptr)
            continue;
        POSITION twin = FindChunk(t, neighbour->m_nId, neighbour->m_dwKind);
        if (twin == NULL)
            continue;
        // The fresh number links the document's group to an item-less chunk in t, which is where
        // the layout will put the group.
        g.m_nId = temp--;
        CChunk placed;
        placed.m_nId = g.m_nId;
        placed.m_dwKind = CHUNK_PLACEHOLDER;
        if (follow)
            t.InsertAfter(twin, placed);
        else
            t.InsertBefore(twin, placed);
    }
    return result;
}

// A chunk of the rebuilt translation with its own copies of the items.
struct RChunk {
    std::vector<CSegment> before, items, after;
    LONG id = 0;
    DWORD kind = 0;
    bool IsText() const { return kind == CHUNK_TEXT; }
};

std::vector<CSegment> Copies(CSegmentList& list, const std::vector<POSITION>& positions)
{
    std::vector<CSegment> out;
    for (POSITION p : positions)
        out.push_back(list.GetAt(p));
    return out;
}

// A text item like the document's; for a segment without text, a plain one
// in the segment's paragraph.
CSegment DefaultTemplate(CSegmentList& list, POSITION pos)
{
    CSegment seg;
    seg.m_dwFlags = SEG_TEXT;
    if (pos != NULL) {
        seg.m_nPara = list.GetAt(pos).m_nPara;
        seg.m_nSegNum = list.GetAt(pos).m_nSegNum;
    }
    return seg;
}

// Appends with text items joined: an empty text only opens an item when it
// is the first text met.
class OutputWriter {
public:
    explicit OutputWriter(CSegmentList& out) : m_out(out) {}

    void Add(const CSegment& seg)
    {
        // An item other than visible text ends the run, so texts on either side of a tag stay
        // apart. Joined texts keep the flags of the first: empty, tag, empty, ab, c come out as
        // empty, tag, abc.
        if (!IsVisibleText(seg.m_dwFlags)) {
            m_out.AddTail(const_cast<CSegment&>(seg));
            m_open = NULL;
            return;
        }
        if (m_open != NULL) {
            m_out.GetAt(m_open).m_strText += seg.m_strText;
            return;
        }
        if (m_textSeen && seg.m_strText.IsEmpty())
            return;
        m_textSeen = true;
        m_open = m_out.AddTail(const_cast<CSegment&>(seg));
    }

private:
    CSegmentList& m_out;
    POSITION m_open = NULL;
    bool m_textSeen = false;
};

} // namespace

int CTMFormat::BuildTranslationSegList(CSegmentList& docList, POSITION pos, CSegmentList& outList,
                                       CUString& tmSource, CUString& tmTranslation, int bSkipEmptyTags)
{
    // Numbers start from 1 here and again for the strings below; Equalise keeps the two sets apart
    // with the mark.
    m_nTagCounter = 0;
    const int mode = bSkipEmptyTags ? TMF_SKIP_EMPTY_TAGS : 0;

    CChunkList d;
    MakeChunkList(docList, pos, d, nullptr, nullptr, mode | TMF_SOURCE);
    SimplifyChunkList(docList, d, nullptr, nullptr);

    CSegmentList srcItems, tranItems;
    ConvertTMStringToSegList(tmSource, &srcItems);
    ConvertTMStringToSegList(tmTranslation, &tranItems);
    m_nTagCounter = 0;
    CChunkList s, t;
    MakeChunkList(srcItems, srcItems.GetHeadPosition(), s, nullptr, nullptr,
                  mode | TMF_SOURCE | TMF_NO_GROUP_WIDENING);
    MakeChunkList(tranItems, tranItems.GetHeadPosition(), t, &srcItems, &s,
                  mode | TMF_TRANSLATION | TMF_NO_GROUP_WIDENING);
    ValidateChunkList(srcItems, s, &tranItems, &t);

    // This has to run before the copies are made, since they take over the final numbers in d and
    // the layout looks them up by those.
    const int result = Equalise(d, s, t);

    // The document's chunks with their own item copies, texts emptied.
    std::list<RChunk> r;
    CSegment textTemplate = DefaultTemplate(docList, pos);
    for (POSITION p = d.GetHeadPosition(); p != NULL;) {
        const CChunk& c = d.GetNext(p);
        RChunk rc;
        rc.before = Copies(docList, c.m_before);
        rc.items = Copies(docList, c.m_items);
        rc.after = Copies(docList, c.m_after);
        rc.id = c.m_nId;
        rc.kind = c.m_dwKind;
        for (auto* v : {&rc.before, &rc.items, &rc.after})
            for (CSegment& seg : *v)
                if (seg.m_dwFlags & SEG_TEXT) {
                    // Hidden text is emptied too, but just visible text becomes the template, so
                    // the document's last visible text shapes the added items.
                    seg.m_strText.Empty();
                    if (IsVisibleText(seg.m_dwFlags))
                        textTemplate = seg;
                }
        r.push_back(rc);
    }

    // Numbered chunks in front of the last text move behind it.
    auto lastText = r.end();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->IsText())
            lastText = it;
    // Behind the last text the numbered chunks wait to be fetched; one that the translation does
    // not mention stays there instead of being lost. Open 1, text, close 1, text becomes text,
    // text, open 1, close 1.
    if (lastText != r.end()) {
        auto insertAt = std::next(lastText);
        for (auto it = r.begin(); it != lastText;) {
            auto next = std::next(it);
            if (it->id != 0)
                r.splice(insertAt, r, it);
            it = next;
        }
    }

    std::vector<std::list<RChunk>::iterator> texts;
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->IsText())
            texts.push_back(it);
    // The insertion point: the chunk just before the first text (end(): the head).
    auto point = r.end();
    if (!texts.empty() && texts.front() != r.begin())
        point = std::prev(texts.front());
    auto placeAfterPoint = [&](std::list<RChunk>::iterator it) {
        auto where = point == r.end() ? r.begin() : std::next(point);
        if (it != where)
            r.splice(where, r, it);
        point = it;
    };
    auto newChunk = [&](const CSegment& item, DWORD kind) {
        RChunk rc;
        rc.kind = kind;
        rc.items.push_back(item);
        auto where = point == r.end() ? r.begin() : std::next(point);
        point = r.insert(where, rc);
    };

    size_t nextText = 0;
    for (POSITION p = t.GetHeadPosition(); p != NULL;) {
        const CChunk& c = t.GetNext(p);
        if (c.IsText()) {
            const CUString& text = tranItems.GetAt(c.m_items.front()).m_strText;
            // Texts are matched by order alone. Extra translation texts get new items from the
            // template; surplus document texts stay empty, and OutputWriter drops them unless one
            // is the first text met.
            if (nextText < texts.size()) {
                auto it = texts[nextText++];
                for (CSegment& seg : it->items)
                    if (IsVisibleText(seg.m_dwFlags)) {
                        seg.m_strText = text;
                        break;
                    }
                placeAfterPoint(it);
            } else {
                CSegment item = textTemplate;
                item.m_strText = text;
                newChunk(item, CHUNK_TEXT);
            }
        } else if (c.m_nId == 0 && (c.m_dwKind & FORMAT_BITS) != 0) {
            CSegment item = textTemplate;
            // The flags are overwritten whole, leaving no text bit from the template; its
            // paragraph and segment number are kept.
            item.m_dwFlags = c.m_dwKind;
            item.m_nTagId = 0;
            item.m_strText = GetSpecialTagText(c.m_dwKind);
            newChunk(item, c.m_dwKind);
        } else if (c.m_bInclude && c.m_nId != 0 && c.m_dwKind != 0) {
            for (auto it = r.begin(); it != r.end();) {
                auto next = std::next(it);
                if (it->id == c.m_nId && it->kind == c.m_dwKind)
                    placeAfterPoint(it);
                it = next;
            }
        }
    }

    // Writing comes last because new and moved texts may now be neighbours and are joined here.
    // Items are appended; outList is not emptied first.
    OutputWriter writer(outList);
    for (const RChunk& rc : r)
        for (auto* v : {&rc.before, &rc.items, &rc.after})
            for (const CSegment& seg : *v)
                writer.Add(seg);
    return result;
}

CUString CTMFormat::GetSpecialTagText(DWORD kind)
{
    // Closing is tested first since the kinds share one closing string. Of the openings italic
    // goes before underline, and bold is what remains, so a kind with both bold and italic gives
    // italic.
    if (kind & SEG_CLOSING)
        return CUString(u"</g>");
    if (kind & SEG_ITALIC)
        return CUString(u"<g type=\"italic\">");
    if (kind & SEG_UNDERLINE)
        return CUString(u"<g type=\"underlined\">");
    return CUString(u"<g type=\"bold\">");
}
