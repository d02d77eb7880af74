// Paragraphs cut into sentences by the segmentation component, segment
// numbers given at the text's edges with list numbering and surrounding
// blanks hidden, and empty paragraphs hidden.
#include "K63Ext/exchange.h"
#include "afx/app.h"
#include "afx/exceptions.h"
#include "exchange/otfparser.h"
#include "exchange/otfsplitter.h"
#include "exchange/ssexception.h"
#include "otfbuild.h"
#include "textcore/cmnsettings.h"

namespace otfbuild {

namespace {

// Stands for one tag in the text given to the splitter, so that the tag takes up one position in
// the cut offsets.
constexpr WCHAR OBJECT_CHAR = 0xFFFC;
// Waiting window messages run after this many segments.
constexpr LONG PUMP_EVERY = 500;
// The window library's PM_NOREMOVE: the core reaches the queue only
// through the window layer and does not see that library's headers.
constexpr UINT PEEK_NOREMOVE = 0x0000;

// Lets the window messages that wait run, so that the window stays
// responsive while a long file is cut.
void PumpWaitingMessages(CWinApp* app)
{
    const AFX_WINDOW_LAYER* layer = AfxGetWindowLayer();
    if (app == nullptr || layer == nullptr)
        return;
    // The peek leaves the message in the queue; PumpMessage takes it out and dispatches it. The
    // loop ends when the queue is empty or PumpMessage returns false, as it does for a quit
    // message.
    while (layer->pfnPeekMessage(&app->m_msgCur, PEEK_NOREMOVE))
        if (!app->PumpMessage())
            break;
    // A handler that just ran may have changed the cursor.
    app->RestoreWaitCursor();
}

// CutSentences applies this to the item itself before it joins the texts, so item lengths and cut
// offsets agree.
void RemoveLineEnds(CUString& text)
{
    text.Remove(u'\n');
    text.Remove(u'\r');
}

// CutSentences adds OBJECT_CHAR where this holds, and ApplyCuts adds 1 to its offset. Both must
// use the same test, or the later cuts of the run would fall in the wrong places.
bool CountsAsCharacter(DWORD f, bool encodeGenerics)
{
    return IsVisibleEmptyTag(f) || (encodeGenerics && IsPairedInline(f));
}

// The items of a run from start up to the next break item.
std::vector<POSITION> RunOf(CItems& list, POSITION start)
{
    // start goes in untested: it is the break that opens the run, and testing it would end the run
    // at once.
    std::vector<POSITION> run{start};
    for (POSITION pos = After(list, start); pos != NULL && !IsBreak(list.GetAt(pos).m_dwFlags, true);)
        run.push_back(pos), list.GetNext(pos);
    return run;
}

// Gets the cuts for the text of one run. On failure the splitter is released and the caller's
// pointer cleared through the reference before the exception is thrown.
LONG Split(COTFParser& parser, COTFSplitter*& splitter, std::unique_ptr<COTFSplitter>& owner, CUString& text,
           std::vector<LONG>& cuts)
{
    LONG result = 0;
    try {
        result = splitter->SplitText(text, parser.m_strSegArg, parser.m_strLangCode, parser.m_nCodePage, cuts);
    } catch (CException* e) {
        // A handler that catches an MFC exception by pointer and does not pass it on has to delete
        // it; a different one is thrown below.
        e->Delete();
        owner.reset();
        splitter = nullptr;
        ThrowSSException(IDS_SEG_APPLY_FAILED);
    }
    if (result == -2 || result == -1) {
        owner.reset();
        splitter = nullptr;
        ThrowSSException(result == -2 ? IDS_SEG_LANGUAGE : IDS_SEG_RULES_FILE);
    }
    return result;
}

// Numbers one run by its cuts; the counter ends at the run's last segment.
void ApplyCuts(CItems& list, const std::vector<POSITION>& run, const std::vector<LONG>& cuts, bool encodeGenerics,
               LONG& counter)
{
    // offset counts positions in the joined text of the run, and next only moves forward, so the
    // cuts have to come in rising order.
    size_t next = 0;
    LONG offset = 0;
    bool ended = true; // a run starts a segment
    while (next < cuts.size() && cuts[next] <= 0)
        ++next;
    for (POSITION pos : run) {
        CSegment& seg = list.GetAt(pos);
        const DWORD f = seg.m_dwFlags;
        if (CountsAsCharacter(f, encodeGenerics)) {
            // A cut right behind a tag only sets ended. The number rises at the next text, and
            // tags in between keep the old one until MarkSegmentEdges.
            ++offset;
            seg.m_nSegNum = counter;
            while (next < cuts.size() && cuts[next] <= offset) {
                ended = true;
                ++next;
            }
            continue;
        }
        if (!IsText(f)) {
            seg.m_nSegNum = counter;
            continue;
        }
        POSITION at = pos;
        // One text may hold several cuts. "One. Two." with cuts 5 and 9 is split at 5 into "One. "
        // and "Two."; for the rest offset is 5, so the second cut is 9 - 5 = 4, its full length,
        // and only marks the end. The pieces get two successive numbers.
        for (;;) {
            CSegment& item = list.GetAt(at);
            if (ended) {
                ++counter;
                ended = false;
            }
            item.m_nSegNum = counter;
            const LONG length = item.m_strText.GetLength();
            if (next >= cuts.size() || cuts[next] > offset + length) {
                offset += length;
                break;
            }
            const LONG cut = cuts[next++] - offset;
            if (cut >= length) {
                offset += length;
                ended = true;
                break;
            }
            CSegment rest = item;
            rest.m_strText = item.m_strText.Mid(static_cast<int>(cut));
            item.m_strText = item.m_strText.Left(static_cast<int>(cut));
            offset += cut;
            ended = true;
            at = list.InsertAfter(at, rest);
        }
    }
}

} // namespace

int CutSentences(COTFParser& parser, CItems& list)
{
    std::unique_ptr<COTFSplitter> owner = CreateOTFSplitter();
    COTFSplitter* splitter = owner.get();
    const bool encodeGenerics = GetCmnSettingsInt("DebugEncodeGenerics", 0) != 0;
    LONG counter = 0;
    POSITION pos = list.GetHeadPosition();
    // Text ahead of the first break belongs to no run and gets 0, which equals the starting
    // lastSeen in MarkSegmentEdges and so opens no segment by itself.
    for (; pos != NULL && !IsBreak(list.GetAt(pos).m_dwFlags, true);) {
        CSegment& seg = list.GetNext(pos);
        if (IsText(seg.m_dwFlags))
            seg.m_nSegNum = 0;
    }
    while (pos != NULL) {
        const std::vector<POSITION> run = RunOf(list, pos);
        // Taken before the run is changed. This item lies outside the run, so neither splitting
        // nor removing items of the run touches it.
        const POSITION after = After(list, run.back());
        CUString text;
        for (POSITION p : run) {
            CSegment& seg = list.GetAt(p);
            if (CountsAsCharacter(seg.m_dwFlags, encodeGenerics)) {
                text += OBJECT_CHAR;
            } else if (IsText(seg.m_dwFlags)) {
                RemoveLineEnds(seg.m_strText);
                text += seg.m_strText;
            }
        }
        std::vector<LONG> cuts;
        LONG result = 0;
        // When the splitter is not asked or reports no cuts, result is 0 and the run becomes a
        // single segment.
        if (!parser.m_bT4Win && splitter != nullptr && !text.IsEmpty()) {
            result = Split(parser, splitter, owner, text, cuts);
            if (counter % PUMP_EVERY == 0)
                PumpWaitingMessages(AfxGetApp());
        }
        if (result > 0) {
            ApplyCuts(list, run, cuts, encodeGenerics, counter);
        } else {
            // Tags before the first text keep the previous number, and a run without text uses no
            // number up.
            bool first = true;
            for (POSITION p : run) {
                CSegment& seg = list.GetAt(p);
                if (first && IsText(seg.m_dwFlags)) {
                    ++counter;
                    first = false;
                }
                seg.m_nSegNum = counter;
            }
        }
        // Text items that held only line ends go.
        for (POSITION p = run.front(); p != NULL && p != after;) {
            // Starting from the run's first item, the walk also meets the pieces ApplyCuts
            // inserted. p moves on before the removal, since a removed position can't be followed.
            const POSITION here = p;
            const CSegment& seg = list.GetNext(p);
            if (IsText(seg.m_dwFlags) && seg.m_strText.IsEmpty())
                list.RemoveAt(here);
        }
        pos = after;
    }
    return static_cast<int>(counter);
}

namespace {

// The list numbering and bullets at the start of a text: blanks, bullets
// and at most one number label before any bullet. 0 when there is none.
int NumberingPrefix(const CUString& text)
{
    // "1. Text" gives 3: the label, its dot and the blank. A bullet followed by " 3. x" gives 2,
    // because a number after a bullet is content.
    const int length = text.GetLength();
    int i = 0;
    bool label = false;
    bool bullet = false;
    while (i < length) {
        const WCHAR ch = text.GetAt(i);
        if (IsBlank(ch)) {
            ++i;
        } else if (IsBullet(ch)) {
            bullet = true;
            ++i;
        } else if (ch >= u'0' && ch <= u'9') {
            if (label || bullet)
                break;
            // A number counts as a label only below 1000 and with a dot behind it. "12 Text" and
            // "1999. Text" give 0, and so do any blanks in front of them.
            int j = i;
            long value = 0;
            while (j < length && text.GetAt(j) >= u'0' && text.GetAt(j) <= u'9' && value < 1000)
                value = value * 10 + (text.GetAt(j++) - u'0');
            const bool dot = j < length && text.GetAt(j) == u'.' && value < 1000
                             && !(j < length && text.GetAt(j) >= u'0' && text.GetAt(j) <= u'9');
            if (!dot)
                return 0;
            // The dot must be followed by a blank or stand near the end of the text: "1.5 mm"
            // gives 0.
            const int after = j + 1;
            const bool ends = after >= length || text.GetAt(after) == u' ' || text.GetAt(after) == u'\t'
                              || text.GetAt(after) == 0x00A0 || after == length - 1;
            if (!ends)
                return 0;
            label = true;
            i = after;
        } else {
            break;
        }
    }
    return i;
}

// Tells where the tags before a new segment stop belonging to it. The end of a paragraph is such a
// place, but its start is not, so an opening paragraph tag goes with the text it opens.
bool EndsTagWalk(DWORD f)
{
    return (f & (SEG_CLOSING | SEG_PARA)) == (SEG_CLOSING | SEG_PARA) || (f & SEG_SEGMENT) != 0
           || ((f & (SEG_FNPARA | SEG_SUBFLOW)) != 0) || (f & (SEG_PAGEBREAK | SEG_MARK80)) != 0
           || (f & (SEG_XMLDECL | SEG_ROOT | SEG_FILE)) != 0;
}

// The previous segment's trailing blanks, and the tags in front of the new
// segment's text that belong to it.
void CloseSegmentBefore(CItems& list, POSITION first, LONG newNumber)
{
    // Walks back from the new segment's first text. Hidden text is not text for IsText, so a label
    // just split off is handled like a tag and can take the new number.
    bool marker = false;
    bool tags = true;
    for (POSITION pos = Before(list, first); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetPrev(pos);
        if (IsMarkerTag(seg))
            marker = true;
        if (IsText(seg.m_dwFlags)) {
            tags = false;
            // With a marker tag between the two texts, the blanks before it stay visible.
            if (marker)
                return;
            if (SplitTrailingBlanks(list, here))
                return;
            // The split also fails when the text is all blanks or has none at its end. Only the
            // first case goes on: the item is hidden whole and the text before it is tried, so
            // "word", tag, "  " loses its blanks too.
            if (!IsAllBlanksOrBullets(seg.m_strText) || seg.m_strText.IsEmpty())
                return;
            seg.m_dwFlags |= SEG_HIDDEN;
            continue;
        }
        // Once a visible text or a boundary has been met, tags further back keep their numbers.
        if (tags) {
            if (EndsTagWalk(seg.m_dwFlags))
                tags = false;
            else
                seg.m_nSegNum = newNumber;
        }
    }
}

} // namespace

int MarkSegmentEdges(CItems& list)
{
    // Renumbers the list in one walk. Behind the current item the numbers are final; ahead of it
    // they are still those of CutSentences, and lastSeen holds one of those, not a value of
    // counter.
    LONG counter = 0;
    LONG lastSeen = 0;
    bool breakSeen = false;
    bool markerSince = false;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetNext(pos);
        const DWORD f = seg.m_dwFlags;
        // A relocation marker copies the flags of the item it stands for. It is left out here so
        // that a note moved away does not cut the sentence it stood in.
        if ((f & (SEG_PARA | SEG_SEGMENT)) != 0 || ((f & (SEG_FNPARA | SEG_SUBFLOW)) != 0 && !IsRelocationMarker(f)))
            breakSeen = true;
        if (IsMarkerTag(seg))
            markerSince = true;
        if (IsText(f) && (seg.m_nSegNum != lastSeen || breakSeen)) {
            const int prefix = NumberingPrefix(seg.m_strText);
            if (prefix > 0 && prefix == seg.m_strText.GetLength()) {
                // All numbering: hidden, and the segment starts later.
                seg.m_dwFlags |= SEG_HIDDEN;
                // lastSeen and breakSeen stay as they are, so the next text is tested afresh. With
                // "1." and "Intro" in separate items, "Intro" opens the segment.
                seg.m_nSegNum = counter;
                continue;
            }
            // After a marker tag the label stays visible, as part of the segment's text.
            if (prefix > 0 && !markerSince) {
                CSegment label = seg;
                label.m_strText = seg.m_strText.Left(prefix);
                label.m_dwFlags |= SEG_HIDDEN;
                label.m_nSegNum = counter;
                seg.m_strText = seg.m_strText.Mid(prefix);
                list.InsertBefore(here, label);
            }
            // Has to be read before the item gets its new number below.
            lastSeen = seg.m_nSegNum;
            ++counter;
            // The counter is raised first, because the tags in front of this text take the new
            // number.
            CloseSegmentBefore(list, here, counter);
            breakSeen = false;
        }
        if (IsText(f))
            markerSince = false;
        seg.m_nSegNum = counter;
        // Text before the first segment has no number to go by, so it is hidden.
        if (IsText(seg.m_dwFlags) && counter == 0)
            seg.m_dwFlags |= SEG_HIDDEN;
    }
    // The last segment's trailing blanks.
    for (POSITION pos = list.GetTailPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = list.GetPrev(pos);
        if (IsMarkerTag(seg))
            break;
        if (IsText(seg.m_dwFlags)) {
            SplitTrailingBlanks(list, here);
            break;
        }
    }
    return static_cast<int>(counter);
}

// Works on stretches of neighbouring items with the same paragraph number. When the number
// changes, a stretch without visible text other than blanks is hidden whole, tags included.
void HideEmptyParagraphs(CItems& list)
{
    bool content = false;
    POSITION prev = NULL;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        if (prev != NULL) {
            const LONG previous = list.GetAt(prev).m_nPara;
            if (seg.m_nPara != previous) {
                // content still describes the paragraph just left, so this test comes before the
                // current item's text is looked at. Items with paragraph number 0 are left alone.
                if (previous != 0 && !content) {
                    for (POSITION back = prev; back != NULL;) {
                        CSegment& item = list.GetPrev(back);
                        if (item.m_nPara != previous)
                            break;
                        item.m_dwFlags |= SEG_HIDDEN;
                    }
                }
                content = false;
            }
        }
        if (IsText(seg.m_dwFlags)) {
            // Only blanks are passed over; a bullet that is still visible counts as content.
            for (int i = 0; i < seg.m_strText.GetLength() && !content; ++i)
                content = !IsBlank(seg.m_strText.GetAt(i));
        }
        prev = here;
    }
}

} // namespace otfbuild
