// CSubstDoc: the Trados export of the open document. The document's file
// is let go while the exporter reads it and held again on every way out.
#include "substdoc.h"

#include <algorithm>
#include <cstdio>

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "exchange/otfdocument.h"
#include "exchange/ssexception.h"
#include "exchange/tradosexport.h"
#include "exchange.h"
#include "resource.h"

#include "doccommands.h"
#include "openfilehandle.h"
#include "mainframe.h"

using namespace editordoc;

namespace {

// Holds the document's file again when the export is over, however it ends.
class CReholdScope {
public:
    CReholdScope(COpenFileHandle& handle, const CString& path) : m_handle(handle), m_path(path) { m_handle.Release(); }
    ~CReholdScope()
    {
        if (!m_path.IsEmpty())
            m_handle.Hold(m_path);
    }
    CReholdScope(const CReholdScope&) = delete;
    CReholdScope& operator=(const CReholdScope&) = delete;

private:
    COpenFileHandle& m_handle;
    CString m_path;
};

} // namespace

void CSubstDoc::OnExportTrados()
{
    CString message;
    {
        COTFDocument view = OTFView();
        if (!CheckTradosFormat(view, message)) {
            AfxMessageBox(message, MB_OK);
            return;
        }
    }
    CReholdScope rehold(*m_pOpenFile, GetPathName());
    CString error;
    BOOL bDone = FALSE;
    try {
        bDone = RunTradosExport(message, error);
    } catch (CException* e) {
        char text[257] = "";
        if (!e->GetErrorMessage(text, sizeof text))
            std::snprintf(text, sizeof text, "%s", static_cast<LPCSTR>(LoadText(IDS_UNEXPECTED_ERROR)));
        e->Delete();
        error = text;
    } catch (const SSException& e) {
        error = e.GetText();
    }
    if (!error.IsEmpty()) {
        CString text;
        text.Format(IDS_TRADOS_EXPORT_ERROR, static_cast<LPCSTR>(error));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    } else if (bDone) {
        AfxMessageBox(message, MB_OK);
    }
}

BOOL CSubstDoc::RunTradosExport(CString& message, CString& error)
{
    CTradosSides sides;
    if (!CheckTradosLanguages(m_strSourceLang, m_strTargetLang, sides, message)) {
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    CString name = GetPathName();
    if (name.IsEmpty()) {
        name = GetTitle() + ".txt";
    } else {
        const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
        const int dot = name.ReverseFind('.');
        if (dot > slash)
            name = name.Left(dot);
        name += ".txt";
    }
    if (!PromptTradosName(name))
        return FALSE;
    CWaitScope wait(*this);
    if (!ExportTradosTo(name, message)) {
        // Nothing or only part was written: never a completion.
        error = message;
        return FALSE;
    }
    return TRUE;
}

void CSubstDoc::OnUpdateExportTrados(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty());
}

void CSubstDoc::OnExportTradosList()
{
    // The open document may be one of the list: the exporter must read it.
    CReholdScope rehold(*m_pOpenFile, GetPathName());
    DoExportTradosList();
}
