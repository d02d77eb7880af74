// The first step of every layout: the paragraph text of a segment and its
// runs, each of one script item, one format and one segment item.
#include "views/basescribeview.h"

#include "textcore/delimsets.h"
#include "textcore/segflags.h"
#include "textcore/undosegdataarr.h"

#include <vector>

namespace {

constexpr WCHAR kObjectReplacement = 0xFFFC;
// Shared by the placeholder runs of every layout. Being static, it stays valid for as long as a
// run points to it.
const WCHAR kPlaceholderText[2] = {kObjectReplacement, 0};
// Placeholder runs point here instead of into a layout's own array. ScriptBreak is called for
// RUN_TEXT runs only, so this shared entry is not written by it.
SCRIPT_LOGATTR g_placeholderAttr = {};

constexpr int kStaticItems = 200;

bool IsPunct(WCHAR c)
{
    for (const WCHAR* p = g_szPunct; *p != 0; ++p)
        if (*p == c)
            return true;
    return false;
}

// Characters at which a word of a joining script cannot continue.
bool EndsWord(WCHAR c)
{
    return IsPunct(c) || c == 0x0020 || c == 0x00A0 || c == 0x2028 || c == kObjectReplacement || c == 0x0009;
}

bool IsStandaloneTag(const CSegment& item)
{
    // Both bits are tested: 0x40000000 must be set and 0x20000000 clear, so 0x40000400 passes and
    // 0x60000000 does not.
    return (item.m_dwFlags & 0x60000000) == 0x40000000;
}

// Itemises into a buffer that doubles while the items do not fit.
bool Itemize(const CUString& text, const SCRIPT_STATE& state, std::vector<SCRIPT_ITEM>& heap, SCRIPT_ITEM*& items,
             int& count)
{
    // The one extra element is for the closing item that ScriptItemize writes after the last real
    // one. As items may point into this buffer, a result holds only until the next call on the
    // same thread.
    thread_local SCRIPT_ITEM staticItems[kStaticItems + 1];
    SCRIPT_CONTROL control{};
    int capacity = kStaticItems;
    items = staticItems;
    for (;;) {
        const HRESULT hr = ScriptItemize(text, text.GetLength(), capacity, &control, &state, items, &count);
        if (SUCCEEDED(hr))
            return count > 0;
        // These two results are taken to mean that the buffer is too small: the capacity goes from
        // 200 to 400, 800 and so on up to the limit below. Other errors end the attempt at once.
        if (hr != E_OUTOFMEMORY && hr != E_FAIL)
            return false;
        capacity *= 2;
        if (capacity >= 0x3FFFFFFF)
            return false;
        try {
            // The vector belongs to the caller, so the items stay valid after this function
            // returns.
            heap.assign((size_t)capacity + 1, SCRIPT_ITEM{});
        } catch (const std::bad_alloc&) {
            return false;
        }
        items = heap.data();
    }
}

} // namespace

// Answers for both ends of a run: the return value says whether its first character can continue a
// word from the run before, and bJoinAfter whether its last one can be continued by the next run.
// An empty run joins on neither side.
BOOL CBaseScribeView::CheckJoinUnderline(CSItem& run, int& bJoinAfter)
{
    if (run.m_cChars < 1 || run.m_pwcText == NULL) {
        bJoinAfter = 0;
        return FALSE;
    }
    bJoinAfter = EndsWord(run.m_pwcText[run.m_cChars - 1]) ? 0 : 1;
    return EndsWord(run.m_pwcText[0]) ? FALSE : TRUE;
}

// Looks at runs in text order, with m_nPrevLevel carrying the level of the run before. A
// right-to-left run of only punctuation and blanks after a left-to-right run goes up one level,
// from 1 to 2, and so becomes left-to-right. m_nPrevLevel keeps the level as itemised, so the next
// run is judged against 1, not 2.
void CBaseScribeView::CheckEmbeddedPunct(CSItem& run)
{
    const int level = run.m_sa.s.uBidiLevel;
    if ((m_nPrevLevel & 1) == 0) {
        m_nPrevLevel = level;
        if ((level & 1) == 0 || run.m_cChars < 1)
            return;
        for (int i = 0; i < run.m_cChars; i++) {
            const WCHAR c = run.m_pwcText[i];
            if (!IsPunct(c) && c != 0x0020 && c != 0x00A0 && c != 0x0009)
                return;
        }
        // Punctuation between left-to-right text stays with it.
        run.m_sa.s.uBidiLevel = (level + 1) % 32;
        run.m_sa.fRTL = 0;
        run.m_sa.fLayoutRTL = 0;
    } else {
        m_nPrevLevel = level;
    }
}

CSItemList* CBaseScribeView::BuildParaRunList(CList<CSegment, CSegment&>& list, POSITION& pos, int nSeg,
                                              CSegUniData& ud)
{
    // Starting from an odd level leaves the first run of the paragraph as it was itemised.
    m_nPrevLevel = 1;
    const BOOL bShowFormat = IsShowFormatting();
    ud.m_strText.Empty();

    // Pass 1: the paragraph text.
    POSITION scan = pos;
    POSITION posItem = NULL;
    while (CSegment* item = GetNextDrawableSegment(list, scan, nSeg, 0, posItem)) {
        // A hidden tag or an empty item still takes up one character, so that it gets a run of its
        // own. lengthOf below must follow the same rule, or textPos would drift away from the
        // items.
        if ((IsStandaloneTag(*item) && !bShowFormat) || item->m_strText.IsEmpty())
            ud.m_strText += kObjectReplacement;
        else
            ud.m_strText += item->m_strText;
    }
    const POSITION reached = scan;

    SCRIPT_STATE state{};
    // Right-to-left reading starts the paragraph at level 1, which decides how neutral characters
    // are resolved.
    if (m_nReadingOrder < 0)
        state.uBidiLevel = 1;
    delete[] ud.m_pLogAttr;
    ud.m_pLogAttr = NULL;
    const int nText = ud.m_strText.GetLength();
    std::vector<SCRIPT_ITEM> heapItems;
    SCRIPT_ITEM* items = NULL;
    int count = 0;
    if (nText == 0 || !Itemize(ud.m_strText, state, heapItems, items, count)) {
        pos = reached;
        return NULL;
    }
    // The array is zeroed because ScriptBreak fills in only the parts that belong to text runs.
    ud.m_pLogAttr = new SCRIPT_LOGATTR[(size_t)nText]();
    BOOL bLocked = FALSE;
    if (CUndoSegDataArr* data = GetSegDataArray())
        bLocked = nSeg >= 0 && nSeg < data->GetSize() && (data->GetAt(nSeg).m_nFlags & SD_LOCKED) != 0;

    auto* runs = new CSItemList(10);
    // Text runs point straight into this string and into m_pLogAttr, so neither may change while
    // the run list is in use.
    const WCHAR* text = ud.m_strText;
    int textPos = 0;
    int i = 0;
    int used = 0;
    int depth = 0;
    int bPrevMayJoin = 0;
    POSITION walk = pos;
    CSegment* item = GetNextDrawableSegment(list, walk, nSeg, 1, posItem);
    auto lengthOf = [&](const CSegment* seg) {
        return (IsStandaloneTag(*seg) && !bShowFormat) || seg->m_strText.IsEmpty() ? 1 : seg->m_strText.GetLength();
    };
    if (item != NULL && posItem != NULL)
        depth = GetGenericDepthForPos(posItem);
    int length = item != NULL ? lengthOf(item) : 0;

    // Two divisions of the same text are walked together: script items by i, and segment items by
    // used and length. A run ends at whichever boundary comes first, or at a tab, no-break space
    // or line separator.
    while (item != NULL && i < count) {
        if (textPos < items[i].iCharPos || used >= length) {
            textPos += length - used;
            item = GetNextDrawableSegment(list, walk, nSeg, 1, posItem);
            if (item == NULL)
                break;
            if (posItem != NULL)
                depth = GetGenericDepthForPos(posItem);
            length = lengthOf(item);
            used = 0;
            continue;
        }
        // Reading items[i + 1] is valid for the last item too, because the closing item holds the
        // end of the text.
        const int itemRest = items[i + 1].iCharPos - textPos;
        const int segRest = length - used;
        CSItem run;
        run.m_dwFlags = (item->m_dwFlags & 0x5400) | (bLocked ? RUN_LOCKED : 0);
        run.m_posItem = posItem;
        run.m_nDepth = depth;
        run.m_bWhole = 1;
        int special = -1;
        if (IsStandaloneTag(*item) && !bShowFormat) {
            run.m_bKind = RUN_TAG;
            run.m_dwFlags = 0x400;
            run.m_nWidth = PLACEHOLDER_TAG_WIDTH;
            run.m_pwcText = kPlaceholderText;
            run.m_pLogAttr = &g_placeholderAttr;
        } else if (item->m_strText.IsEmpty()) {
            run.m_bKind = RUN_EMPTY_ITEM;
            run.m_dwFlags = 0x400;
            run.m_nWidth = PLACEHOLDER_EMPTY_WIDTH;
            run.m_pwcText = kPlaceholderText;
            run.m_pLogAttr = &g_placeholderAttr;
        } else {
            run.m_pwcText = text + textPos;
            run.m_pLogAttr = ud.m_pLogAttr + textPos;
            // The search covers the rest of the segment item and may go past the script item,
            // which is why itemRest is compared with special below.
            special = FindTabOrNBSOrNL(run.m_pwcText, segRest);
        }
        run.m_nScript = items[i].a.eScript;
        run.m_sa = items[i].a;
        if (special < 0) {
            // With 8 characters left in the script item and 5 in the segment item, the run takes 5
            // and the script item goes on. With 3 and 5 it takes 3, and i moves on.
            if (itemRest > segRest) {
                run.m_cChars = segRest;
            } else {
                run.m_cChars = itemRest;
                i++;
            }
        } else if (special == 0) {
            // A special character gets a run of its own with its width set here, since
            // ShapePlaceRunItem leaves runs other than RUN_TEXT alone.
            run.m_cChars = 1;
            run.m_bKind |= RUN_SYMBOL;
            const WCHAR c = run.m_pwcText[0];
            run.m_nWidth = c == 0x0009 ? m_sizeTab.cx : c == 0x00A0 ? m_sizeNbsp.cx : m_sizeLineSep.cx;
            if (itemRest <= 1)
                i++;
        } else if (itemRest <= special) {
            run.m_cChars = itemRest;
            i++;
        } else {
            // The run stops just before the special character, which the next pass finds at index
            // 0.
            run.m_cChars = special;
        }

        // Joining across an underline boundary: each run is shaped alone, so
        // the two halves of a word of a joining script are linked.
        int bJoinBefore = 0;
        int bJoinAfter = 0;
        if (bPrevMayJoin || (run.m_dwFlags & 0x4000))
            bJoinBefore = CheckJoinUnderline(run, bJoinAfter);
        if (bJoinBefore && !runs->IsEmpty()) {
            CSItem& last = runs->GetTail();
            int bLastJoinAfter = 0;
            CheckJoinUnderline(last, bLastJoinAfter);
            // Both sides have to agree, and the scripts must match. The run before is already in
            // the list, so it is changed there through the reference.
            if (bLastJoinAfter && last.m_sa.eScript == run.m_sa.eScript) {
                run.m_sa.fLinkBefore = 1;
                last.m_sa.fLinkAfter = 1;
            }
        }
        if (run.m_dwFlags & 0x4000)
            bPrevMayJoin = bJoinAfter;
        // This has to come before ScriptBreak and AddTail, because it may change the analysis that
        // both of them use.
        CheckEmbeddedPunct(run);

        if (run.m_bKind == RUN_TEXT)
            ScriptBreak(run.m_pwcText, run.m_cChars, &run.m_sa, run.m_pLogAttr);
        runs->AddTail(run);
        textPos += run.m_cChars;
        used += run.m_cChars;
    }
    return runs;
}
