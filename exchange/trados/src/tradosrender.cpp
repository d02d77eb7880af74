/*
 * Renders one segment of a segment list, or a whole paragraph, as Trados text in a given code
 * page. WriteSegment picks the writer by source format; the one for HTML and XML is here and finds
 * the span of the segment, has its tags balanced, then writes text through PrintRTF and tags
 * through CTagSubstitution. For XML the path can loop back: a tag may insert a paragraph, which
 * the tag code requests through m_renderParagraph. Positions carry the progress: a writer looks
 * behind the position it is given.
 */
#include "exchange/tradosrender.h"

#include "exchange/otfdocument.h"
#include "exchange/printrtf.h"
#include "renderitems.h"

using namespace render;

// m_mif is built from a member of m_tags, so m_tags must be declared before it in the class. The
// callback holds this, so it must not outlive the object or be carried to a copy.
CTradosRender::CTradosRender(COTFDocument& doc) : m_doc(doc), m_tags(doc), m_mif(m_tags.m_styles)
{
    m_tags.m_renderParagraph = [this](long para, CTagSubstitution::CSegList* list, UINT cp) {
        CString nested;
        // A NULL position puts WriteHTMLSegment into paragraph mode, where the number passed is
        // that of a paragraph.
        POSITION pos = NULL;
        if (list != nullptr)
            WriteHTMLSegment(pos, para, *list, cp, &nested);
        return nested;
    };
}

int CTradosRender::WriteSegment(POSITION& pos, long segment, CSegList& list, UINT cp, CString* out)
{
    switch (TradosKindOf(m_doc.dataType)) {
    case TradosKind::HTML:
    case TradosKind::XML:
        return WriteHTMLSegment(pos, segment, list, cp, out);
    case TradosKind::RTF:
        return WriteRTFSegment(pos, segment, list, cp, out);
    case TradosKind::MIF:
        return WriteMIFSegment(pos, segment, list, cp, out);
    // Other formats write nothing and leave pos alone, so the caller gets an empty side.
    default:
        return 0;
    }
}

void CTradosRender::PrintRTF(FILE* file, const WCHAR* text, UINT cp, CString* out)
{
    ::PrintRTF(m_tags.m_styles, TradosKindOf(m_doc.dataType), file, text, cp, out);
}

// Run before each HTML or XML rendering. For an inserted paragraph stacks is false, as
// RenderInsert has already put the outer tags aside.
void CTradosRender::ResetTagState(bool stacks)
{
    if (stacks) {
        m_tags.m_openCodes.clear();
        m_tags.m_openTypes.clear();
    }
    m_tags.m_hotspots.clear();
    m_tags.m_bStop = 0;
    m_tags.m_bFontStrip = 0;
}

void CTradosRender::WriteTag(const CSegment& item, CSegList& list, UINT cp, CString* out)
{
    m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, out, &list, cp);
}

// The relocated run that a marker stands for, written at the marker's place.
int CTradosRender::RenderMovedRun(CSegList& list, POSITION marker, int level, UINT cp, CString* out)
{
    const CSegment& m = list.GetAt(marker);
    // The run belonging to a marker has the same key bits, paragraph and tag id. The item right
    // behind the marker is tried first, then the list from its head, leaving out the marker
    // itself.
    const DWORD want = m.m_dwFlags & kKeyMask;
    auto matches = [&](const CSegment& c) {
        return (c.m_dwFlags & kKeyMatchMask) == want && c.m_nPara == m.m_nPara && c.m_nTagId == m.m_nTagId;
    };
    POSITION start = NULL;
    const POSITION after = Next(list, marker);
    if (after != NULL && matches(list.GetAt(after))) {
        start = after;
    } else {
        for (POSITION pos = list.GetHeadPosition(); pos != NULL && start == NULL; list.GetNext(pos))
            if (pos != marker && matches(list.GetAt(pos)))
                start = pos;
    }
    // WriteHTMLSegment starts at level 1 and each nested marker adds one, so runs are followed
    // three deep. This also ends runs that refer to each other.
    if (start == NULL || level > 3)
        return 0;
    const DWORD endKey = want | SEG_CLOSING;
    const int blockLevel = Level(list.GetAt(start).m_dwFlags);
    int current = 0;
    for (POSITION pos = start; pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        const DWORD flags = item.m_dwFlags;
        // Text and format items without a tag id do not set the level; they belong to the level of
        // the item before them.
        if (!IsText(item) && !((flags & kFormatBits) != 0 && item.m_nTagId == 0))
            current = Level(flags);
        // A marker inside the run is replaced by its own run in turn. Other items are written only
        // at the level of the run's first item.
        if (IsMarker(flags) && !IsClosing(flags) && Level(flags) == level) {
            RenderMovedRun(list, here, level + 1, cp, out);
        } else if (current == blockLevel) {
            if (IsTag(flags)) {
                if (m_tags.ParseSegment(item.m_strText, nullptr, item.m_nPara, out, &list, cp) != 0 && out != nullptr)
                    *out += '\n';
            } else if (IsText(item)) {
                PrintRTF(nullptr, item.m_strText, cp, out);
            }
        }
        // The item closing the run is handled first and then ends the loop. Without one, the run
        // reaches to the end of the list.
        if ((flags & endKey) == endKey)
            break;
    }
    return 0;
}

// With a position, writes segment number, searching behind that position; with NULL, writes
// paragraph number with its segments on separate lines. If no text is found it returns 0 and pos
// stays, so the next segment is searched from the same place. The result is 1 only when writing
// stopped at the closing item of a relocated run.
int CTradosRender::WriteHTMLSegment(POSITION& pos, long number, CSegList& list, UINT cp, CString* out)
{
    const bool xml = TradosKindOf(m_doc.dataType) == TradosKind::XML;
    const bool paraMode = pos == NULL;
    Styles().m_bStylesOn = 1;
    ResetTagState(!paraMode);
    POSITION at = pos;
    if (paraMode) {
        for (at = list.GetHeadPosition(); at != NULL && list.GetAt(at).m_nPara != number; list.GetNext(at)) {
        }
        if (at == NULL)
            return 0;
    }
    // The search begins behind at, so text in that very item is not seen.
    POSITION first = Next(list, at);
    while (first != NULL && !IsText(list.GetAt(first)))
        list.GetNext(first);
    if (first == NULL)
        return 0;
    const long para = list.GetAt(first).m_nPara;
    const long segment = paraMode ? list.GetAt(first).m_nSegNum : number;

    // Looks back from the first text for tags in front of it. XML moves start and will write them
    // in the main loop; the other format moves only scanStart, so they reach the output through
    // the balance.
    POSITION start = first, scanStart = first;
    for (POSITION p = Prev(list, first); p != NULL; p = Prev(list, p)) {
        const CSegment& item = list.GetAt(p);
        if (xml) {
            if ((item.m_nPara != para && item.m_nSegNum != segment) || IsSegmentBreak(item.m_dwFlags))
                break;
            start = p;
            if (IsParaElement(item.m_dwFlags))
                break;
        } else {
            // Text of another segment ends the search, since tags before it were dealt with there.
            if (item.m_nPara != para || (!paraMode && IsText(item) && item.m_nSegNum != segment))
                break;
            scanStart = p;
        }
    }
    if (xml)
        scanStart = start;

    // Finds the last item to write. Usually that is the last text, but an XML segment reaching the
    // end of its paragraph runs up to the closing element, so tags behind the last text are
    // included.
    POSITION last = NULL;
    for (POSITION p = scanStart; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = list.GetNext(p);
        const bool paraEnd = IsParaElement(item.m_dwFlags) && IsClosing(item.m_dwFlags);
        // Items of earlier segments, such as a paragraph opening numbered 0, are stepped over. A
        // paragraph end counts whatever its number.
        if (item.m_nSegNum < segment && !paraEnd)
            continue;
        if (item.m_dwFlags == SEG_FOOTNOTE)
            m_tags.m_hotspots.push_back(item.m_nTagId);
        if (paraMode && item.m_nPara != para)
            break;
        if (paraEnd) {
            if (xml && !paraMode)
                last = here;
            break;
        }
        if (!paraMode && (item.m_nSegNum != segment || IsSegmentBreak(item.m_dwFlags)))
            break;
        if (IsText(item))
            last = here;
    }
    if (last == NULL)
        return 0;

    // The balance names tags to add before and after the span, and ids of paired tags to leave
    // out. In "a <g>b" with </g> behind the last text, the closing tag comes from the trailing
    // part.
    const Balance balance = BalanceTags(list, scanStart, first, last, paraMode ? 0 : segment);
    auto writeFiltered = [&](const CSegment& item) {
        const DWORD f = item.m_dwFlags;
        if (IsFormat(f) || ((IsPaired(f) || (f & SEG_STANDALONE)) && balance.skip.count(item.m_nTagId) == 0))
            WriteTag(item, list, cp, out);
    };
    // Writes the recorded tags and also the tags lying between two of them, in list order, so that
    // none in the middle is lost.
    auto writeRecorded = [&](const std::vector<POSITION>& recorded) {
        for (size_t i = 0; i < recorded.size(); ++i) {
            writeFiltered(list.GetAt(recorded[i]));
            if (i + 1 == recorded.size())
                break;
            for (POSITION p = Next(list, recorded[i]); p != NULL && p != recorded[i + 1]; list.GetNext(p))
                if (IsTag(list.GetAt(p).m_dwFlags))
                    writeFiltered(list.GetAt(p));
        }
    };
    writeRecorded(balance.leading);

    int result = 0;
    bool skipping = false;
    DWORD runEnd = 0;
    long lastSegment = segment;
    for (POSITION p = xml ? start : first; p != NULL;) {
        const POSITION here = p;
        const CSegment& item = list.GetNext(p);
        const DWORD f = item.m_dwFlags;
        if (item.m_nSegNum < segment && !(IsParaElement(f) && IsClosing(f))) {
            if (here == last)
                break;
            // Leaving at last has to be tested on this path too, otherwise the loop would run on
            // past the span.
            continue;
        }
        if (IsParaElement(f) && IsClosing(f))
            break;
        if (paraMode && IsParaElement(f)) {
            continue;
        }
        // A new segment ends the output in segment mode. In paragraph mode it becomes a line break
        // and writing goes on.
        if (item.m_nSegNum != lastSegment || IsSegmentBreak(f)) {
            if (!paraMode)
                break;
            if (out != nullptr)
                *out += '\n';
            lastSegment = item.m_nSegNum;
        }
        if (IsText(item)) {
            PrintRTF(nullptr, item.m_strText, cp, out);
        } else if (skipping) {
            if ((f & kKeyMatchMask) == runEnd) {
                result = 1;
                break;
            }
        } else if (IsMarker(f) && !IsClosing(f) && Level(f) == 0) {
            RenderMovedRun(list, here, 1, cp, out);
        } else if (Level(f) > 0) {
            if ((f & kRunOpeners) != 0 && !IsClosing(f)) {
                skipping = true;
                runEnd = (f & kKeyMask) | SEG_CLOSING;
            }
        } else if (IsTag(f) && !(IsPaired(f) && balance.skip.count(item.m_nTagId) != 0)) {
            WriteTag(item, list, cp, out);
        }
        if (here == last)
            break;
    }
    writeRecorded(balance.trailing);
    Styles().Close(out);
    // The next call searches behind this item. Handing back the last item used, not the one after
    // it, fits the rule that a search starts behind its position.
    pos = last;
    return result;
}
