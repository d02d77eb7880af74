// The OpenTag writer of documents of the older scheme, in which footnotes
// and index entries stay at their own place in the list and are written
// behind the reference that names them.
#include "otfsave.h"
#include "otfwalk.h"

using namespace otfwrite;

namespace {

// The four numbers are switches that say which states are marked; one colour name serves them all.
struct OldMarks {
    int confirmed, full, fuzzy, untranslated;
    const char* name;

    // The mark of a segment, or NULL.
    const char* For(COTFDocument& doc, LONG segNum) const
    {
        // Items numbered 0 or below belong to no segment and get no mark.
        if (segNum <= 0)
            return nullptr;
        bool isConfirmed = false;
        double score = 0;
        SegmentState(doc, segNum, isConfirmed, score);
        // The order decides: a confirmed segment counts as confirmed whatever its score. Otherwise
        // exactly 100 is full, 0 or less is untranslated and the rest is fuzzy, so a score of 85
        // is marked when fuzzy is set.
        int on = 0;
        if (isConfirmed)
            on = confirmed;
        else if (score == 100.0)
            on = full;
        else if (score <= 0)
            on = untranslated;
        else
            on = fuzzy;
        return on ? name : nullptr;
    }
};

// Ends the line after a SEG_MARK80 item or a closing paragraph, for which both bits must be set;
// the sink turns the line feed into CR LF.
void WriteOld(COTFDocument& doc, const CSegment& seg, COTFSink& file, const char* mark, bool between)
{
    WriteItem(doc, seg, &file, mark, between);
    if ((seg.m_dwFlags & SEG_MARK80) != 0 || (seg.m_dwFlags & (SEG_PARA | SEG_CLOSING)) == (SEG_PARA | SEG_CLOSING))
        file.Write("\n", 1);
}

} // namespace

// Walks the list once and collects the output in memory. Footnote and index blocks are skipped
// where they stand and written when their reference comes by.
int DoOldFileSaveTran(COTFDocument& doc, CString path, int markAny, int reserved, int markConfirmed, int mark100,
                      int markFuzzy, int markUntranslated, CString colourName, CString& error)
{
    const DataType kind = KindOf(doc);
    const OldMarks marks{markConfirmed, mark100, markFuzzy, markUntranslated, static_cast<const char*>(colourName)};
    CList<CSegment, CSegment&>& list = doc.tran;
    COTFSink file;
    bool skip = false;
    bool prevVisible = true;
    LONG lastSeg = -1;
    const char* mark = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = list.GetNext(pos);
        const DWORD flags = seg.m_dwFlags;
        // GetNext has already moved pos on, so NextIsVisibleText looks at the item behind this
        // one.
        const bool between = kind.formatted && IsHiddenText(flags) && (prevVisible || NextIsVisibleText(list, pos));
        prevVisible = IsVisibleText(flags);
        if ((flags & (SEG_CLOSING | SEG_FNPARA)) == SEG_FNPARA || (flags & (SEG_CLOSING | SEG_SUBFLOW)) == SEG_SUBFLOW)
            skip = true;
        if (skip) {
            // The closing item ends the skipping but is itself left out, as it was written with
            // its block.
            if ((flags & (SEG_CLOSING | SEG_FNPARA)) == (SEG_CLOSING | SEG_FNPARA)
                || (flags & (SEG_CLOSING | SEG_SUBFLOW)) == (SEG_CLOSING | SEG_SUBFLOW))
                skip = false;
            continue;
        }
        // The state is looked up once per run of a segment number; items without a positive number
        // in between keep the last mark.
        if (markAny && seg.m_nSegNum > 0 && seg.m_nSegNum != lastSeg) {
            mark = marks.For(doc, seg.m_nSegNum);
            lastSeg = seg.m_nSegNum;
        }
        WriteOld(doc, seg, file, mark, between);

        const DWORD kindBit = (flags & SEG_FOOTNOTE) ? SEG_FNPARA : (flags & SEG_INDEX) ? SEG_SUBFLOW : 0;
        if (kindBit == 0)
            continue;
        // The referenced block follows the reference at once.
        POSITION block = pos;
        // Searches from the item after the reference for an opening item of the right kind with
        // the same tag id. When none follows, block ends as NULL and nothing is added.
        while (block != NULL) {
            const CSegment& c = list.GetAt(block);
            if ((c.m_dwFlags & (kindBit | SEG_CLOSING)) == kindBit && c.m_nTagId == seg.m_nTagId)
                break;
            list.GetNext(block);
        }
        // Writes up to and including the closing item. The walk's own pos stays put, so it meets
        // the block later and skips it.
        while (block != NULL) {
            const CSegment& c = list.GetNext(block);
            const char* blockMark = markAny ? marks.For(doc, c.m_nSegNum) : nullptr;
            WriteOld(doc, c, file, blockMark, between);
            if ((c.m_dwFlags & (kindBit | SEG_CLOSING)) == (kindBit | SEG_CLOSING))
                break;
        }
    }
    return SaveOTFBytes(path, file.Bytes(), error);
}
