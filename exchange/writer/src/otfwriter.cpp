// The OpenTag writer of documents read from OpenTag: relocated runs are
// written where their relocation markers stand, and only there.
#include <cstdio>
#include <cstring>

#include "K63Ext/exchange.h"
#include "otfsave.h"
#include "otfwalk.h"

using namespace otfwrite;

namespace otfwrite {

// Turns a document's list of translated segments into OpenTag text in memory and saves it in one
// go at the end. The main walk writes the items of level 0; at a marker it calls WriteMovedSegs,
// which finds the relocated block and writes it there, calling itself for markers inside the
// block, while the main walk passes over the block where it is stored. Highlight and
// NoColourRegion carry the colour state along a walk. Documents not opened from OpenTag go to
// DoOldFileSaveTran once their header is updated.
DataType KindOf(const COTFDocument& doc)
{
    const CString& t = doc.dataType;
    return {t == "RTF" || t == "HTML" || t == "MIF", t == OTF_XML_DATATYPE};
}

void SegmentState(COTFDocument& doc, LONG segNum, bool& confirmed, double& score)
{
    confirmed = false;
    score = 0;
    // An empty array has the upper bound -1, so even segment 0 is turned away here.
    if (segNum < 0 || segNum > doc.data.GetUpperBound())
        return;
    const CSegData& data = doc.data.ElementAt(segNum);
    confirmed = (data.m_nFlags & SD_ACCEPTED) != 0;
    score = data.m_dScore;
}

int ChooseColour(COTFDocument& doc, LONG segNum, const int colours[4])
{
    bool confirmed = false;
    double score = 0;
    SegmentState(doc, segNum, confirmed, score);
    // Confirmation outranks the score: a confirmed segment at 100 takes colours[3], not
    // colours[2]. Callers must fill the array in the order untranslated, fuzzy, 100, confirmed.
    if (confirmed)
        return colours[3];
    if (score == 100.0)
        return colours[2];
    if (score <= 0)
        return colours[0];
    return colours[1];
}

void WriteItem(COTFDocument& doc, const CSegment& seg, COTFSink* file, const char* colourName, bool between)
{
    // Tags already hold markup that escaping would spoil, so they bypass SGMLPuts2W.
    if ((seg.m_dwFlags & SEG_TEXT) == 0) {
        PutsWideAsMultiByte(seg.m_strText, file, 65001);
        return;
    }
    // The mark opens and closes within one item, so two neighbouring texts of a segment get a mark
    // each and no mark spans a tag.
    if (colourName != nullptr)
        file->Write(std::string("<mrk type=\"updated_") + colourName + "\">");
    SGMLPuts2W(doc, seg.m_strText, file, 65001, between);
    if (colourName != nullptr)
        file->Write("</mrk>", 6);
}

bool NextIsVisibleText(CList<CSegment, CSegment&>& list, POSITION next)
{
    return next != NULL && IsVisibleText(list.GetAt(next).m_dwFlags);
}

} // namespace otfwrite

namespace {

// The highlight in force while walking: decided anew at each new segment.
struct Highlight {
    // Points at the caller's array, which must outlive this object.
    const int* colours;
    bool any;
    LONG lastSeg = -1;
    const char* name = nullptr;

    Highlight(const int c[4]) : colours(c), any(c[0] || c[1] || c[2] || c[3]) {}
    void Decide(COTFDocument& doc, LONG segNum)
    {
        // An item numbered 0 keeps the name chosen for the segment before it.
        if (!any || segNum <= 0 || segNum == lastSeg)
            return;
        const int colour = ChooseColour(doc, segNum, colours);
        name = colour != 0 ? OTFColourName(colour) : nullptr;
        lastSeg = segNum;
    }
};

// An index outside the colour table marks nothing.
int ValidColour(int colour)
{
    return OTFColourName(colour) != nullptr ? colour : 0;
}

} // namespace

// Writes the block that belongs to the marker, from its opening item to its closing one, and
// returns 0 whether or not a block was found. With level 1, a marker of level 1 met inside the
// block is replaced by its own block, written by a nested call with level 2. The marker position
// is not moved.
int WriteMovedSegs(COTFDocument& doc, CList<CSegment, CSegment&>& list, POSITION& marker, COTFSink* file,
                   int colourUntranslated, int colourFuzzy, int colour100, int colourConfirmed, WORD level,
                   int renderMode, CString* out)
{
    const DataType kind = KindOf(doc);
    const CSegment& m = list.GetAt(marker);
    // The mask leaves out the level, so a marker of level 0 can match an opening item of level 1.
    // It also clears bit 0x20000, which KEY_MATCH_MASK keeps, so a candidate with that bit set
    // cannot match.
    const DWORD want = m.m_dwFlags & KEY_MASK;
    auto matches = [&](const CSegment& c) {
        return (c.m_dwFlags & KEY_MATCH_MASK) == want && c.m_nPara == m.m_nPara && c.m_nTagId == m.m_nTagId;
    };
    NoColourRegion region;
    POSITION start = NULL;
    POSITION after = marker;
    list.GetNext(after);
    // A block right behind its marker is taken at once; otherwise the list is searched from the
    // head.
    if (after != NULL && matches(list.GetAt(after))) {
        start = after;
    } else {
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            const CSegment& c = list.GetNext(pos);
            if (here == marker || (kind.xml && IsFormatOnly(c.m_dwFlags)))
                continue;
            // Following the region from the head tells whether the block starts where colours are
            // suppressed.
            region.Follow(c.m_dwFlags);
            if (matches(c)) {
                start = here;
                break;
            }
        }
    }
    if (start == NULL)
        return 0;

    const int colours[4] = {colourUntranslated, colourFuzzy, colour100, colourConfirmed};
    Highlight highlight(colours);
    const DWORD endKey = want | SEG_CLOSING;
    const int blockLevel = Level(list.GetAt(start).m_dwFlags);
    int current = 0;
    bool prevVisible = true;
    for (POSITION pos = start; pos != NULL;) {
        POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        const DWORD flags = seg.m_dwFlags;
        // Must be worked out before prevVisible is overwritten below; pos already stands on the
        // next item.
        const bool between = kind.formatted && IsHiddenText(flags) && (prevVisible || NextIsVisibleText(list, pos));
        prevVisible = IsVisibleText(flags);
        // Visible text and format items with tag id 0 do not set the level: they count as part of
        // whatever the last other item belonged to.
        if (!IsVisibleText(flags) && !((flags & SEG_FORMAT_MASK) != 0 && seg.m_nTagId == 0))
            current = Level(flags);
        if (IsMarker(flags) && Level(flags) == level) {
            WriteMovedSegs(doc, list, here, file, colourUntranslated, colourFuzzy, colour100, colourConfirmed,
                           static_cast<WORD>(level + 1), renderMode, nullptr);
        } else if (current == blockLevel) {
            highlight.Decide(doc, seg.m_nSegNum);
            const char* name = region.open ? nullptr : highlight.name;
            if (file != nullptr)
                WriteItem(doc, seg, file, name, between);
            if (EndsLine(flags)) {
                if (file != nullptr)
                    file->Write("\n", 1);
                if (out != nullptr)
                    *out += '\n';
            }
        }
        // Tested after writing, so that the closing item is still written.
        if ((flags & endKey) == endKey)
            break;
    }
    return 0;
}

int DoFileSaveTran(COTFDocument& doc, CString path, int colourUntranslated, int colourFuzzy, int colour100,
                   int colourConfirmed, CString& error)
{
    const int colours[4] = {ValidColour(colourUntranslated), ValidColour(colourFuzzy), ValidColour(colour100),
                            ValidColour(colourConfirmed)};
    const DataType kind = KindOf(doc);
    // Comes before the branch because both schemes need the updated header.
    UpdateOpenTagHeader(doc);
    if (!doc.openedFromOTF) {
        int marks[4] = {0, 0, 0, 0};
        CString name;
        // The older scheme takes a single colour name, so the first colour set wins: with 0, 4, 2,
        // 5 just the fuzzy state is marked, in colour 4.
        for (int i = 0; i < 4; ++i) {
            if (colours[i] != 0) {
                marks[i] = 1;
                name = OTFColourName(colours[i]);
                break;
            }
        }
        const int any = colours[0] || colours[1] || colours[2] || colours[3];
        return DoOldFileSaveTran(doc, path, any, 0, marks[3], marks[2], marks[1], marks[0], name, error);
    }
    COTFSink file;
    CList<CSegment, CSegment&>& list = doc.tran;
    Highlight highlight(colours);
    NoColourRegion region;
    bool skip = false;
    DWORD skipKey = 0;
    bool prevVisible = true;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        POSITION here = pos;
        const CSegment& seg = list.GetNext(pos);
        const DWORD flags = seg.m_dwFlags;
        // Leaving before prevVisible and the region are updated keeps a dropped tag from parting a
        // hidden space from the text beside it.
        if (kind.xml && IsFormatOnly(flags))
            continue;
        const bool between = kind.formatted && IsHiddenText(flags) && (prevVisible || NextIsVisibleText(list, pos));
        prevVisible = IsVisibleText(flags);
        region.Follow(flags);
        if (IsMarker(flags) && Level(flags) == 0) {
            WriteMovedSegs(doc, list, here, &file, colours[0], colours[1], colours[2], colours[3], 1, 0, nullptr);
            continue;
        }
        if (!skip && Level(flags) != 0) {
            // An opening item of a relocated block starts a skip up to its closing item, whatever
            // the levels between; other items above level 0 are dropped singly.
            if ((flags & (SEG_SUBFLOW | SEG_FNPARA | SEG_OUTPARA | SEG_PARAGROUP)) != 0 && (flags & SEG_CLOSING) == 0) {
                skip = true;
                skipKey = (flags & KEY_MASK) | SEG_CLOSING;
            }
            continue;
        }
        if (skip) {
            // The closing item ends the skip but is itself dropped, since WriteMovedSegs writes it
            // at the marker.
            if ((flags & KEY_MATCH_MASK) == skipKey)
                skip = false;
            continue;
        }
        highlight.Decide(doc, seg.m_nSegNum);
        WriteItem(doc, seg, &file, region.open ? nullptr : highlight.name, between);
        if (EndsLine(flags))
            file.Write("\n", 1);
    }
    return SaveOTFBytes(path, file.Bytes(), error);
}
