// The display fonts, the language codes and the code pages of the two
// sides, and the conversion of the translation's text to another code page.
#include "document/k63substdoc.h"
#include "document/opentagcharset.h"

#include <vector>

#include "afxui/commdlg.h"
#include "textcore/cmnsettings.h"
#include "textcore/cpcatalogue.h"
#include "textcore/zefconv.h"
#include "views/cpdlg.h"

namespace {

const CodePageEntry* FindCodePage(long codePage)
{
    InitCodePageTable();
    for (const CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; ++e) {
        if (static_cast<long>(e->uiCodePage) == codePage)
            return e;
    }
    return NULL;
}

// The OpenTag header's cs="..." value of the first header item that has
// one becomes the code page's charset name, the one a new translation's
// header names.
void RewriteCharsetHeader(CUndoSegList& list, long codePage)
{
    const CString name = OpenTagCharsetName(codePage);
    if (name.IsEmpty())
        return;
    const CUString charset(static_cast<LPCSTR>(name));
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum != 0)
            continue;
        const int start = item.m_strText.Find(u"cs=\"");
        if (start < 0)
            continue;
        const int valueStart = start + 4;
        const int end = item.m_strText.Find(u"\"", valueStart);
        if (end < 0)
            continue;
        const CUString text = item.m_strText;
        list.WriteGetAt(here).m_strText = text.Left(valueStart) + charset + text.Mid(end);
        return;
    }
}

// The text as it reads when its bytes in code page from are taken as code
// page to; the text itself when either step fails.
CUString Reinterpret(const CUString& text, long from, long to)
{
    const int nBytes = zefWideCharToMultiByte(from, 0, text, text.GetLength() + 1, NULL, 0, NULL, NULL);
    if (nBytes == 0)
        return text;
    std::vector<char> bytes(nBytes);
    zefWideCharToMultiByte(from, 0, text, text.GetLength() + 1, bytes.data(), nBytes, NULL, NULL);
    const int nUnits = zefMultiByteToWideChar(to, 0, bytes.data(), nBytes, NULL, 0);
    if (nUnits == 0)
        return text;
    std::vector<WCHAR> units(nUnits);
    zefMultiByteToWideChar(to, 0, bytes.data(), nBytes, units.data(), nUnits);
    return CUString(units.data());
}

} // namespace

void CK63SubstDoc::SetSourceFont(const LOGFONT& font)
{
    m_lfSource = font;
    WriteCmnSettingsBinary("DefSourceFont_" + m_strSourceLang, reinterpret_cast<BYTE*>(&m_lfSource),
                           sizeof(LOGFONT));
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

void CK63SubstDoc::SetTransFont(const LOGFONT& font)
{
    m_lfTran = font;
    WriteCmnSettingsBinary("DefTranFont_" + m_strTargetLang, reinterpret_cast<BYTE*>(&m_lfTran), sizeof(LOGFONT));
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

void CK63SubstDoc::SetSourceLang(const CString& code)
{
    m_strSourceLang = code;
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

void CK63SubstDoc::SetTransLang(const CString& code)
{
    m_strTargetLang = code;
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

void CK63SubstDoc::SetSourceCp(long codePage)
{
    m_nSourceCP = codePage;
    ResetFontSettings();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

void CK63SubstDoc::SetTransCp(long codePage)
{
    m_nTargetCP = codePage;
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
    RewriteCharsetHeader(m_TranSegList, codePage);
}

void CK63SubstDoc::ConvTransCp(long codePage)
{
    const long oldCodePage = m_nTargetCP;
    m_nTargetCP = codePage;
    RewriteCharsetHeader(m_TranSegList, codePage);
    for (POSITION pos = m_TranSegList.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const CSegment& item = m_TranSegList.GetNext(pos);
        if (!(item.m_dwFlags & SEG_TEXT))
            continue;
        const CUString converted = Reinterpret(item.m_strText, oldCodePage, codePage);
        if (!(converted == item.m_strText))
            m_TranSegList.WriteGetAt(here).m_strText = converted;
    }
    // The code page is no part of the history, so an undo of older edits
    // would replay against text read under another code page: the history
    // ends here.
    ClearUndoBuffer();
    UpdateAllViews(NULL, 0, NULL);
    SetModifiedFlag(TRUE);
}

BOOL CK63SubstDoc::PickCodePage(long& codePage)
{
    CCPDlg dialog(NULL, static_cast<DWORD>(codePage));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    codePage = static_cast<long>(dialog.m_nSelCodePage);
    return TRUE;
}

BOOL CK63SubstDoc::PickFont(LOGFONT& font, DWORD dwFlags)
{
    CFontDialog dialog(&font, dwFlags);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.GetCurrentFont(&font);
    return TRUE;
}

namespace {

// The font the dialog starts with: the pane's own when it has a face and
// suits the code page's character set, else the default with that set.
LOGFONT InitialFont(const LOGFONT& pane, const LOGFONT& fallback, long codePage, DWORD& dwFlags)
{
    const CodePageEntry* entry = FindCodePage(codePage);
    const BYTE charset = entry != NULL ? entry->bGDICharset : 0;
    dwFlags = CF_SCREENFONTS | CF_NOVERTFONTS | (charset == 1 ? CF_SCRIPTSONLY : CF_SELECTSCRIPT);
    if (pane.lfFaceName[0] != 0 && (pane.lfCharSet == charset || charset == 1))
        return pane;
    LOGFONT font = fallback;
    font.lfCharSet = charset;
    return font;
}

} // namespace

void CK63SubstDoc::OnSetSourceFont()
{
    DWORD dwFlags = 0;
    LOGFONT font = InitialFont(m_lfSource, m_lfDefault, m_nSourceCP, dwFlags);
    if (PickFont(font, dwFlags))
        SetSourceFont(font);
}

void CK63SubstDoc::OnSetTransFont()
{
    DWORD dwFlags = 0;
    LOGFONT font = InitialFont(m_lfTran, m_lfDefault, m_nTargetCP, dwFlags);
    if (PickFont(font, dwFlags))
        SetTransFont(font);
}

void CK63SubstDoc::OnSetSourceCp()
{
    long codePage = m_nSourceCP;
    if (PickCodePage(codePage))
        SetSourceCp(codePage);
}

void CK63SubstDoc::OnSetTransCp()
{
    long codePage = m_nTargetCP;
    if (PickCodePage(codePage))
        SetTransCp(codePage);
}

void CK63SubstDoc::OnConvTransCp()
{
    long codePage = m_nTargetCP;
    if (PickCodePage(codePage))
        ConvTransCp(codePage);
}
