// CSourceView: the selected text as one string, and copying it to the
// clipboard as Unicode text and as 8-bit text in the conversion code page.
#include "views/sourceview.h"

#include "global_block.h"

#include "afxui/afxole.h"
#include "textcore/cpcatalogue.h"
#include "textcore/zefconv.h"
#include "win/nls.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

// Items after which the selected text starts a new line.
bool IsBreakItem(DWORD flags)
{
    // The last test needs both of its bits: 0x8 or 0x80000000 alone is no break.
    return (flags & 0x80) != 0 || (flags & 0x2000000) != 0 || (flags & 0x80000008) == 0x80000008;
}

bool IsBlank(WCHAR c)
{
    // The no-break space, 0x00A0, counts as blank too.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0;
}

// A locale whose ANSI code page is codePage, so that a reader of the
// 8-bit text converts it back with that code page; 0 when none is known.
LCID LocaleOfCodePage(UINT codePage)
{
    if (codePage == 0)
        return 0;
    InitCodePageTable();
    for (CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; e++) {
        if (e->uiCodePage != codePage || e->lpszLanguages == NULL)
            continue;
        // The language list is split at white space, and the first locale whose default ANSI code
        // page equals codePage wins. Names that yield no locale are passed over.
        std::istringstream codes(e->lpszLanguages);
        std::string code;
        while (codes >> code) {
            const std::u16string wide(code.begin(), code.end());
            const LCID lcid = LocaleNameToLCID(reinterpret_cast<LPCWSTR>(wide.c_str()), 0);
            char text[16] = "";
            if (lcid != 0 && GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE, text, sizeof text) > 0 &&
                (UINT)atoi(text) == codePage)
                return lcid;
        }
    }
    return 0;
}

} // namespace

// Walks the items from the start of the selection to its end and joins the text items. The ends
// are put in order in local copies, so the view's own selection stays as it is. A null pSeparator
// joins the lines with nothing between them.
CUString CSourceView::CollectSelection(const WCHAR* pSeparator, BOOL bCodePage)
{
    if (IsSelectionEmpty())
        return CUString();
    if (bCodePage)
        SetCodePage();
    POSITION start = m_posSelStart, end = m_posSelEnd;
    int startOffset = m_nSelStart, endOffset = m_nSelEnd;
    NormalizeSelection(start, end, startOffset, endOffset);
    if (start == NULL)
        return CUString();
    CUndoSegList& list = GetSegList();
    std::u16string text;
    // A separator is only noted here and written ahead of the next text item. Several breaks in a
    // row thus give one separator, and a break with no text after it gives none.
    bool pending = false;
    long lastSeg = -1;
    bool seen = false;
    POSITION pos = start;
    while (pos != NULL) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (IsTextItem(item.m_dwFlags)) {
            if (seen && item.m_nSegNum != lastSeg)
                pending = true;
            seen = true;
            lastSeg = item.m_nSegNum;
            if (pending && pSeparator != NULL) {
                text += reinterpret_cast<const char16_t*>(pSeparator);
                pending = false;
            }
            const auto* chars = reinterpret_cast<const char16_t*>((const WCHAR*)item.m_strText);
            const int len = item.m_strText.GetLength();
            // The offsets are cut to the item's length, and both apply when the selection lies in
            // one item: offsets 2 and 5 in an item of 8 characters take 3.
            int from = here == start ? std::min(startOffset, len) : 0;
            int to = here == end ? std::min(endOffset, len) : len;
            if (to > from)
                text.append(chars + from, (size_t)(to - from));
        }
        // The end is tested after the item's text is taken, so the end item is included.
        if (here == end)
            break;
        if (IsBreakItem(item.m_dwFlags))
            pending = true;
    }
    return CUString(reinterpret_cast<const WCHAR*>(text.c_str()));
}

CUString CSourceView::GetSelectedText(int bLineBreaks)
{
    return CollectSelection(bLineBreaks ? (const WCHAR*)u"\r\n" : (const WCHAR*)u" ", TRUE);
}

CUString CSourceView::GetSelectionString()
{
    return GetSelectedText(1);
}

// Drops leading blanks, shrinks each inner run of blanks to its first character and trims the end:
// two spaces, "a", a tab, a space, "b" and a space become "a", a tab and "b".
void CSourceView::TrimSelectionString(CUString& text)
{
    const WCHAR* p = text;
    const int n = text.GetLength();
    std::u16string out;
    int i = 0;
    while (i < n && IsBlank(p[i]))
        i++;
    while (i < n) {
        if (IsBlank(p[i])) {
            out += (char16_t)p[i];
            while (i < n && IsBlank(p[i]))
                i++;
        } else {
            out += (char16_t)p[i++];
        }
    }
    text = CUString(reinterpret_cast<const WCHAR*>(out.c_str()));
    text.TrimRight();
}

// Returns 0 unless the selection holds exactly one character. No separator is passed, so a line
// break between items does not add to the length.
WORD CSourceView::GetSingleSelChar()
{
    const CUString text = CollectSelection(NULL, FALSE);
    return text.GetLength() == 1 ? (WORD)((const WCHAR*)text)[0] : 0;
}

// Offers the text in up to two formats and returns TRUE once at least one was stored. An empty
// selection fails silently; one without text, such as tags alone, also beeps.
BOOL CSourceView::CopySelection(int bMultibyteOnly)
{
    if (IsSelectionEmpty())
        return FALSE;
    const CUString text = CollectSelection((const WCHAR*)u"\r\n", TRUE);
    const int length = text.GetLength();
    if (length == 0) {
        ::MessageBeep(0);
        return FALSE;
    }
    COleDataSource source;
    int cached = 0;
    if (!bMultibyteOnly) {
        // The extra character takes the terminating zero along.
        if (HGLOBAL hMem = GlobalBlockOf((const WCHAR*)text, (size_t)(length + 1) * sizeof(WCHAR))) {
            source.CacheGlobalData(CF_UNICODETEXT, hMem);
            cached++;
        }
    }
    // The 8-bit text: the ANSI code page for Copy, the view's own for Copy
    // Multibyte; the locale tag tells readers which one it is.
    g_mbcp = bMultibyteOnly ? GetCodePage() : 0;
    // The first conversion only asks for the size and the second fills the buffer. A size of 6
    // gives a block of 7 bytes, the last of them zero.
    const int size = zefWideCharToMultiByte(g_mbcp, 0, text, -1, NULL, 0, NULL, NULL);
    if (size != 0) {
        std::string bytes((size_t)size + 1, '\0');
        zefWideCharToMultiByte(g_mbcp, 0, text, -1, bytes.data(), size, NULL, NULL);
        if (HGLOBAL hMem = GlobalBlockOf(bytes.data(), bytes.size())) {
            source.CacheGlobalData(CF_TEXT, hMem);
            cached++;
            // Plain Copy sets the code page to 0, for which LocaleOfCodePage returns 0, so a
            // locale tag can only accompany Copy Multibyte. It is not counted, as it is no text by
            // itself.
            if (const LCID lcid = LocaleOfCodePage(g_mbcp))
                if (HGLOBAL hLocale = GlobalBlockOf(&lcid, sizeof lcid))
                    source.CacheGlobalData(CF_LOCALE, hLocale);
        }
    }
    // When neither text could be stored, the clipboard keeps its former content.
    if (cached == 0)
        return FALSE;
    source.SetClipboard();
    return TRUE;
}

void CSourceView::OnEditCopy()
{
    CopySelection(0);
}

void CSourceView::OnEditCopyMultibyte()
{
    CopySelection(1);
}

void CSourceView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsSelectionEmpty());
}
