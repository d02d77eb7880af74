// Files the Workbench has translated: each translated segment follows a
// hidden copy of its source. The source list gets the source text at the
// place of each translation; the copies are hidden and the segments
// renumbered; the Workbench's match values become match scores.
#include <cstdio>

#include "exchange/otfdocument.h"
#include "exchange/sourceproc.h"
#include "textcore/segflags.h"

namespace {

// The tags are searched in their escaped form, with &quot; for the quotes.
const WCHAR kSourceMark[] = u"T4WIN=&quot;Source&quot;";
const WCHAR kTranMark[] = u"T4WIN=&quot;Tran&quot;";
const WCHAR kScoreMark[] = u"T4PC=&quot;";

CList<CSegment, CSegment&>& Plain(CUndoSegList& list)
{
    return list;
}

// The Workbench's match value in a tag, or 0.
int ScoreIn(const CUString& text)
{
    const int at = text.Find(kScoreMark);
    if (at < 0)
        return 0;
    // 11 is the length of kScoreMark. From T4PC=&quot;85&quot; the rest starts with 85 and the
    // result is 85.
    const CUString rest = text.Mid(at + 11);
    int value = 0;
    int i = 0;
    // The limit keeps value within int: 1234567 stops after the sixth digit, fails the
    // closing-quote test below and gives 0.
    while (i < rest.GetLength() && rest[i] >= u'0' && rest[i] <= u'9' && value < 100000)
        value = value * 10 + (rest[i++] - u'0');
    if (i == 0 || rest.Mid(i, 6) != u"&quot;")
        return 0;
    return value;
}

} // namespace

namespace t4win {

// Walks back from pos, that item included, and takes the nearest mark; Tran wins when one text
// holds both.
Kind KindAt(CList<CSegment, CSegment&>& list, POSITION pos)
{
    while (pos != NULL) {
        const CSegment& seg = list.GetPrev(pos);
        if (seg.m_strText.Find(kTranMark) >= 0)
            return Tran;
        if (seg.m_strText.Find(kSourceMark) >= 0)
            return Source;
    }
    return None;
}

} // namespace t4win

void HideT4WinCopy(CList<CSegment, CSegment&>& list, POSITION sourceCopy, POSITION)
{
    const LONG n = list.GetAt(sourceCopy).m_nSegNum;
    // Hides from sourceCopy to the end of its segment; items of the segment before it stay as they
    // are.
    for (POSITION pos = sourceCopy; pos != NULL;) {
        CSegment& seg = list.GetNext(pos);
        if (seg.m_nSegNum != n)
            break;
        seg.m_dwFlags |= SEG_HIDDEN;
    }
}

void ReplaceSourceSeg(COTFDocument& doc, int segment, CList<CSegment, CSegment&>& items, double, int)
{
    CList<CSegment, CSegment&>& list = Plain(doc.source);
    POSITION first = NULL;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        if (list.GetNext(pos).m_nSegNum == segment) {
            first = here;
            break;
        }
    }
    // InsertAfter needs an item before the segment, so a segment that is missing or opens the list
    // is left alone.
    if (first == NULL || first == list.GetHeadPosition())
        return;
    POSITION anchor = first;
    list.GetPrev(anchor);
    for (POSITION pos = first; pos != NULL;) {
        const POSITION here = pos;
        // GetNext has moved pos on before the removal, so it stays valid; anchor has another
        // number and survives.
        if (list.GetNext(pos).m_nSegNum == segment)
            list.RemoveAt(here);
    }
    for (POSITION pos = items.GetHeadPosition(); pos != NULL;)
        anchor = list.InsertAfter(anchor, items.GetNext(pos));
}

void BuildT4WinCopy(COTFDocument& doc, POSITION sourceCopy, POSITION translation)
{
    CList<CSegment, CSegment&>& list = Plain(doc.source);
    const CUString tranTM = doc.ops.ConvertToTMFormat(list, translation);
    const CUString copyTM = doc.ops.ConvertToTMFormat(list, sourceCopy);
    if (tranTM.IsEmpty() || copyTM.IsEmpty())
        return;
    CList<CSegment, CSegment&> items;
    doc.ops.BuildTranslationSegList(list, translation, items, tranTM, copyTM);
    // The number is read before ReplaceSourceSeg removes the item at this position.
    if (!items.IsEmpty())
        ReplaceSourceSeg(doc, list.GetAt(translation).m_nSegNum, items, 0, 1);
}

void RenumT4SourceSegs(COTFDocument& doc, CList<CSegment, CSegment&>& list)
{
    // Hiding comes first, since the numbering below looks for visible text. With hidden copies 1
    // and 2 and translations 3 and 4, the new numbers are 0, 0, 1, 2.
    PairT4WinCopies(list, [&](POSITION copy, POSITION tran) { HideT4WinCopy(list, copy, tran); });

    const bool isTranslation = &list == &Plain(doc.tran);
    LONG counter = 0;
    bool first = true;
    LONG original = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        CSegment& seg = list.GetNext(pos);
        const LONG number = seg.m_nSegNum;
        if (first || number != original) {
            // A segment of hidden copies and tags only keeps the number of
            // the one before it.
            bool text = false;
            // Stays true when no higher number follows; such a last segment gets a number even
            // without text.
            bool ended = true;
            for (POSITION look = here; look != NULL;) {
                const CSegment& c = list.GetNext(look);
                if (c.m_nSegNum > number) {
                    ended = false;
                    break;
                }
                if (IsVisibleText(c.m_dwFlags)) {
                    text = true;
                    break;
                }
            }
            if (text || ended)
                ++counter;
            // The old number is kept here because m_nSegNum is overwritten below, while the
            // look-ahead loops compare items that still have their old numbers.
            original = number;
            first = false;
        }
        if (isTranslation) {
            const int score = ScoreIn(seg.m_strText);
            if (score >= 1) {
                // The next text decides: this segment or a later one.
                LONG target = counter;
                for (POSITION look = here; look != NULL;) {
                    const CSegment& c = list.GetNext(look);
                    if (IsVisibleText(c.m_dwFlags)) {
                        // The text found belongs to a later segment, which will be the next to get
                        // a number, hence counter + 1.
                        if (c.m_nSegNum != original)
                            target = counter + 1;
                        break;
                    }
                }
                // Scores for a segment beyond the array are dropped.
                if (target <= doc.data.GetUpperBound()) {
                    CSegData& data = doc.data.WriteElementAt(target);
                    data.m_nFlags |= SD_MATCHED;
                    data.m_dScore = score;
                }
            }
        }
        seg.m_nSegNum = counter;
    }
}
