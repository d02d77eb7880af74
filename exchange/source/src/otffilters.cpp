/*
 * Turns documents into OpenTag files and back by calling outside COM filters. Extraction picks the
 * filter's ProgID from the path's extension, creates the object for the one call and releases it
 * again. Merging works on a filter object the caller already holds, and first turns the target
 * code page into a charset name. Both calls pass five strings through InvokeHelper and ask for no
 * result, so TRUE means the call was made, not that the filter succeeded.
 */
#include "exchange/otffilters.h"

#include <strings.h>

#include "K63Ext/exchange.h"
#include "afx/msgbox.h"
#include "com/dispatch_driver.h"
#include "textcore/cpcatalogue.h"
#include "textcore/ustring.h"
#include "textcore/zefconv.h"

namespace {

constexpr DISPID DISPID_EXTRACT = 1;
constexpr DISPID DISPID_MERGE = 3;

void ShowError(UINT message)
{
    CString caption, text;
    caption.LoadString(IDS_EXTRACT_CAPTION);
    text.LoadString(message);
    MessageBoxA(NULL, text, caption, MB_OK);
}

} // namespace

CString GetOTFFilterProgID(const CString& sourcePath)
{
    static const struct {
        const char* extension;
        const char* progId;
    } kFilters[] = {
        {".rtf", "K63RTFObj.K63RTFObj.1"}, {".src", "K63RTFObj.K63RTFObj.1"}, {".htm", "K63HTMObj.K63HTMObj.1"},
        {".html", "K63HTMObj.K63HTMObj.1"}, {".mif", "K63MIFObj.K63MIFObj.1"}, {".txt", "K63TXTObj.K63TXTObj.1"},
        {".xml", "K63QXML.QXMLObj.1"},     {".sgml", "K63QXML.QXMLObj.1"},
    };
    const int dot = sourcePath.ReverseFind('.');
    const int slash = std::max(sourcePath.ReverseFind('/'), sourcePath.ReverseFind('\\'));
    // A dot before the last separator belongs to a directory: in "dir.rtf/noext" the dot is at 3
    // and the slash at 7, so there is no extension.
    if (dot < 0 || dot < slash)
        return CString();
    const CString extension = sourcePath.Mid(dot);
    for (const auto& f : kFilters)
        if (extension.CompareNoCase(f.extension) == 0)
            return CString(f.progId);
    return CString();
}

BOOL ExtractOpenTag(const CString& sourcePath, const CString& otfPath, const CString& sklPath,
                    const CString& encoding, const CString& locale)
{
    const CString progId = GetOTFFilterProgID(sourcePath);
    if (progId.IsEmpty())
        ShowError(IDS_EXTRACT_BAD_EXTENSION);
    COleDispatchDriver filter;
    // A bad extension has already shown one message; it stops here too, so the user sees a second
    // one and CreateDispatch is not called with an empty name.
    if (progId.IsEmpty() || !filter.CreateDispatch(progId)) {
        ShowError(IDS_EXTRACT_NO_FILTER);
        return FALSE;
    }
    g_mbcp = 1252;
    // One VTS_BSTR for each string below; the call is variadic, so the count must match the
    // arguments.
    static const BYTE kParams[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    filter.InvokeHelper(DISPID_EXTRACT, DISPATCH_METHOD, VT_EMPTY, NULL, kParams,
                        static_cast<const char*>(sourcePath), static_cast<const char*>(otfPath),
                        static_cast<const char*>(sklPath), static_cast<const char*>(encoding),
                        static_cast<const char*>(locale));
    filter.ReleaseDispatch();
    return TRUE;
}

CString GetMergeCharset(UINT targetCodePage)
{
    if (targetCodePage == 0)
        return CString();
    InitCodePageTable();
    for (const CodePageEntry* e = g_CodePageTable; e != NULL && e->lpszDescription != NULL; ++e) {
        // 65001 passes without the validity check; another code page must pass it, and both need a
        // first charset name. No match gives an empty string.
        if (e->uiCodePage == targetCodePage && (targetCodePage == 65001 || zefIsValidCodePage(targetCodePage))
            && e->lpszCharset[0] != NULL)
            return CString(e->lpszCharset[0]);
    }
    return CString();
}

BOOL MergeOpenTag(COleDispatchDriver* pFilterHost, const CString& translatedPath, const CString& otfPath,
                  const CString& sklPath, UINT targetCodePage, const CString& dataType)
{
    if (pFilterHost == NULL || pFilterHost->m_lpDispatch == NULL)
        return FALSE;
    const CString charset = GetMergeCharset(targetCodePage);
    static const BYTE kParams[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    pFilterHost->InvokeHelper(DISPID_MERGE, DISPATCH_METHOD, VT_EMPTY, NULL, kParams,
                              static_cast<const char*>(translatedPath), static_cast<const char*>(otfPath),
                              static_cast<const char*>(sklPath), static_cast<const char*>(charset),
                              static_cast<const char*>(dataType));
    return TRUE;
}
