/*
 * Converts a server page into HTML plus a side file of script blocks, and back again, for
 * automation clients. The three file names are shared by both directions: the caller sets the
 * input's name, DeriveNames fills in those still empty, and they stay set for the next run. One
 * direction streams the page through a CScriptScanner into two output files, the other streams the
 * HTML through a CPlaceholderRestorer that looks up blocks in the side file. Both clear the error
 * list at their start and return 0 or 1, while errors in writing or closing an output are raised.
 */
#include "cls_asp2html.h"

#include <vector>

#include "ZefTools/resource.h"
#include "common/cls_common.h"
#include "placeholder_restorer.h"
#include "retrieve/cls_retrieve_file.h"
#include "runtime/zef_errors.h"
#include "runtime/zef_files.h"
#include "runtime/zef_held.h"
#include "runtime/zef_messages.h"
#include "script_scanner.h"

BEGIN_DISPATCH_TABLE(clsASP2HTML)
    DISP_METHOD_RETVAL(DISPID_ASP_ASP2HTML, "ASP2HTML", ASP2HTML, NULL)
    DISP_METHOD_RETVAL(DISPID_ASP_HTML2ASP, "HTML2ASP", HTML2ASP, NULL)
    DISP_PROPGET(DISPID_ASP_ASPFILE, "ASPFile", get_ASPFile)
    DISP_PROPPUT(DISPID_ASP_ASPFILE, "ASPFile", put_ASPFile)
    DISP_PROPGET(DISPID_ASP_HTMFILE, "HTMFile", get_HTMFile)
    DISP_PROPPUT(DISPID_ASP_HTMFILE, "HTMFile", put_HTMFile)
    DISP_PROPGET(DISPID_ASP_SCRFILE, "SCRFile", get_SCRFile)
    DISP_PROPPUT(DISPID_ASP_SCRFILE, "SCRFile", put_SCRFile)
    DISP_PROPGET(DISPID_ASP_ERRORLIST, "ErrorList", get_ErrorList)
    DISP_METHOD_RETVAL(DISPID_ASP_GETERROR, "GetError", GetError, "lngErrPtr")
END_DISPATCH_TABLE()

namespace {

const ZString kCrLf = u"\r\n";

// Turns an error code into a raised error, so a failed write ends the conversion at once and the
// scanner's callbacks need no result of their own.
void Write(CZefOutputFile& file, const ZString& text)
{
    if (int err = file.Write(text))
        ZefRaise(err);
}

} // namespace

clsASP2HTML::clsASP2HTML()
    : m_errors(new CZefCollection), m_events(*this, DIID___clsASP2HTML), m_progress(m_events, false, -1)
{
}

clsASP2HTML::~clsASP2HTML()
{
    // A client may still hold the collection it got from get_ErrorList. Release gives up only this
    // object's reference, so the entries are cleared first.
    m_errors->Clear();
    m_errors->Release();
}

IUnknown* clsASP2HTML::OtherInterface(REFIID riid)
{
    return riid == IID_IConnectionPointContainer ? m_events.Container() : NULL;
}

// Fills only the names that are empty; a name the caller set is kept. From the page
// C:\web\index.asp come C:\web\index_asp.scr and C:\web\index_asp.htm. From that HTML file come
// the same .scr name and C:\web\index.asp, so the two directions find each other's files.
void clsASP2HTML::DeriveNames(bool fromPage)
{
    const ZString& name = fromPage ? m_aspFile : m_htmFile;
    const ZString folder = clsCommon::ParseFileName(name, 0);
    const ZString base = clsCommon::ParseFileName(name, 1);
    const ZString extension = clsCommon::ParseFileName(name, 2);
    if (m_scrFile.empty())
        m_scrFile = fromPage ? folder + base + u"_" + extension + u".scr" : folder + base + u".scr";
    if (m_aspFile.empty()) {
        // The last underscore counts: my_page_asp splits into my_page and asp. A name without one
        // gets a suffix that matches no kind below, so about.htm leads to about.asp and the substr
        // calls never see npos.
        const size_t underscore = base.rfind(u'_');
        const ZString suffix = underscore == ZString::npos ? ZString(u"_ZZZ") : base.substr(underscore);
        const ZString kind = UpperCase(suffix.substr(0, 4));
        // page_asp gives page.asp; a longer suffix (page_aspx) keeps all its letters.
        if (kind == u"_ASP" || kind == u"_JSP" || kind == u"_WSP" || kind == u"_HTM")
            m_aspFile = folder + base.substr(0, underscore) + u"." + base.substr(underscore + 1);
        else
            m_aspFile = folder + base + u".asp";
    }
    if (m_htmFile.empty())
        m_htmFile = folder + base + u"_" + extension + u".htm";
}

long clsASP2HTML::PageToHtml()
{
    m_errors->Clear();
    if (m_aspFile.empty()) {
        m_errors->AddText(ZefMessage(IDS_ZEF_ASP2HTML_NO_INPUT));
        return 1;
    }
    m_errors->AddText(u"ASP2HTML : " + m_aspFile);
    if (m_htmFile.empty() || m_scrFile.empty())
        DeriveNames(true);
    const ZString unableToOpen = ZefMessage(IDS_ZEF_UNABLE_TO_OPEN);
    ZefHeld<clsRetrieveFile> page;
    page->SetFilename(m_aspFile);
    if (!page->OpenFile()) {
        m_errors->AddText(unableToOpen + m_aspFile + kCrLf);
        return 1;
    }
    CZefOutputFile html;
    // Removes an earlier output even when it is marked read-only, since DeleteFile clears that
    // flag first.
    clsCommon::DeleteFile(m_htmFile);
    if (int err = html.Open(m_htmFile)) {
        page->CloseFile();
        m_errors->AddText(unableToOpen + m_htmFile + kCrLf + ZefErrorDescription(err));
        return 1;
    }
    CZefOutputFile side;
    clsCommon::DeleteFile(m_scrFile);
    if (int err = side.Open(m_scrFile)) {
        page->CloseFile();
        html.Close();
        m_errors->AddText(unableToOpen + m_scrFile + kCrLf + ZefErrorDescription(err));
        return 1;
    }

    m_progress.Reset();
    // The callbacks hold html and side by reference, so both files must stay open until the
    // scanner has finished.
    CScriptScanner scanner([&](const ZString& text) { Write(html, text); },
                           [&](const ZString& text) { Write(side, text); });
    ZString line;
    while (page->GetLine(line)) {
        m_progress.Report(page->Progress());
        scanner.ScanLine(line);
    }
    // Must come before side.Close(), because a block still open at the end of the page gets its
    // closing CR LF written here.
    scanner.Finish();
    page->CloseFile();
    // Both files are closed before an error is raised, so a failure of the first does not leave
    // the second open. If both fail, the HTML file's error is the one raised.
    const int htmlErr = html.Close();
    const int sideErr = side.Close();
    if (htmlErr || sideErr)
        ZefRaise(htmlErr ? htmlErr : sideErr);
    return 0;
}

long clsASP2HTML::HtmlToPage()
{
    m_errors->Clear();
    if (m_htmFile.empty()) {
        m_errors->AddText(ZefMessage(IDS_ZEF_HTML2ASP_NO_INPUT));
        return 1;
    }
    m_errors->AddText(u"HTML2ASP : " + m_htmFile);
    if (m_aspFile.empty() || m_scrFile.empty())
        DeriveNames(false);
    const ZString unableToOpen = ZefMessage(IDS_ZEF_UNABLE_TO_OPEN);
    ZefHeld<clsRetrieveFile> html;
    html->SetFilename(m_htmFile);
    if (!html->OpenFile()) {
        m_errors->AddText(unableToOpen + m_htmFile + kCrLf);
        return 1;
    }
    CZefOutputFile page;
    clsCommon::DeleteFile(m_aspFile);
    if (int err = page.Open(m_aspFile)) {
        html->CloseFile();
        m_errors->AddText(unableToOpen + m_aspFile + kCrLf + ZefErrorDescription(err));
        return 1;
    }
    ZefHeld<clsRetrieveFile> side;
    side->SetFilename(m_scrFile);
    if (!side->OpenFile()) {
        html->CloseFile();
        page.Close();
        m_errors->AddText(unableToOpen + m_scrFile + kCrLf);
        return 1;
    }

    m_progress.Reset();
    // The constructor already reads through the side file, so it has to be open here, and it is
    // closed only after the last line is restored.
    CPlaceholderRestorer restorer(*side);
    std::vector<ZString> missing;
    ZString line;
    while (html->GetLine(line)) {
        m_progress.Report(html->Progress());
        // The repair comes first because Restore finds only placeholders written with plain angle
        // brackets.
        Write(page, restorer.Restore(RepairEscapedPlaceholders(line), missing));
    }
    html->CloseFile();
    side->CloseFile();
    if (int err = page.Close())
        ZefRaise(err);
    // A placeholder whose block is gone would silently lose the script.
    for (const ZString& marker : missing)
        m_errors->AddText(ZefMessage(IDS_ZEF_BLOCK_NOT_FOUND) + marker);
    // The page has been written in full even when this returns 1; the list then names the markers
    // that had no block.
    return missing.empty() ? 0 : 1;
}

STDMETHODIMP clsASP2HTML::ASP2HTML(LONG* retval)
{
    *retval = PageToHtml();
    // A conversion that failed with 1 is still a successful call: the client reads the number and
    // then the error list.
    return S_OK;
}

STDMETHODIMP clsASP2HTML::HTML2ASP(LONG* retval)
{
    *retval = HtmlToPage();
    return S_OK;
}

STDMETHODIMP clsASP2HTML::get_ASPFile(BSTR* retval)
{
    *retval = ToBstr(m_aspFile);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::put_ASPFile(BSTR value)
{
    m_aspFile = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::get_HTMFile(BSTR* retval)
{
    *retval = ToBstr(m_htmFile);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::put_HTMFile(BSTR value)
{
    m_htmFile = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::get_SCRFile(BSTR* retval)
{
    *retval = ToBstr(m_scrFile);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::put_SCRFile(BSTR value)
{
    m_scrFile = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsASP2HTML::get_ErrorList(IDispatch** retval)
{
    // The caller receives a reference it must release. It is the live collection, not a copy, so
    // the next conversion empties it.
    m_errors->AddRef();
    *retval = m_errors;
    return S_OK;
}

STDMETHODIMP clsASP2HTML::GetError(LONG* lngErrPtr, BSTR* retval)
{
    *retval = ToBstr(m_errors->TextAt(*lngErrPtr));
    return S_OK;
}
