// The document's Trados exports: the rendering is the exchange code's,
// over a view of the document's own members.
#include <algorithm>

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "document/k63cmndoc.h"
#include "document/substdocload.h"
#include "afx/msgbox.h"
#include "afxui/wincursor.h"
#include "exchange/otfdocument.h"
#include "exchange/ssexception.h"
#include "exchange/tradosexport.h"
#include "textcore/zfile.h"
#include "views/tradoslistdlg.h"
#include "afxui/commdlg.h"
#include "exchange.h"

// Exports one document or a list of documents as Trados text, leaving the rendering to the
// exchange code. The single export checks the languages, proposes a file name, asks the user and
// then writes; the list export takes its choices from a dialog and loads each document into a
// temporary one. The outcome travels back as a message string, which the interactive commands show
// at the end.
BOOL CK63CmnDoc::DoExportTradosFile(const char* path, UINT sourceCP, UINT targetCP, const char* sourceName,
                                    const char* targetName)
{
    CTradosSides sides;
    sides.sourceCodePage = sourceCP;
    sides.targetCodePage = targetCP;
    sides.sourceName = sourceName;
    sides.targetName = targetName;
    COTFDocument view = OTFView();
    return ::DoExportTradosFile(view, GetPathName(), path, sides).opened ? TRUE : FALSE;
}

BOOL CK63CmnDoc::ExportTradosTo(const char* path, CString& message)
{
    COTFDocument view = OTFView();
    return ::ExportTradosDocument(view, GetPathName(), path, message);
}

// name goes in as the proposal and comes back as the choice; after a cancel it is unchanged.
BOOL CK63CmnDoc::PromptTradosName(CString& name)
{
    CString filter;
    filter.LoadString(IDS_TRADOS_FILTER);
    // FALSE makes this a save dialog, and "txt" is appended when the user types no extension.
    CFileDialog dialog(FALSE, "txt", name, OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN, filter);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.GetPathName();
    return TRUE;
}

void CK63CmnDoc::ShowTradosMessage(const CString& message)
{
    AfxMessageBox(message, MB_OK);
}

void CK63CmnDoc::DoExportTrados()
{
    CTradosSides sides;
    CString message;
    // Checked before a name is asked for, so the user does not choose a file for an export that
    // cannot run.
    if (!CheckTradosLanguages(m_strSourceLang, m_strTargetLang, sides, message)) {
        ShowTradosMessage(message);
        return;
    }
    // Beside the document under its base name, or after its title.
    CString name = GetPathName();
    if (name.IsEmpty()) {
        name = GetTitle() + ".txt";
    } else {
        const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
        const int dot = name.ReverseFind('.');
        // Only a dot after the last slash starts an extension. "/jobs.v2/manual" has its dot at 5
        // and its slash at 8, so it becomes "/jobs.v2/manual.txt"; with neither, both are -1 and
        // nothing is cut.
        if (dot > slash)
            name = name.Left(dot);
        name += ".txt";
    }
    if (!PromptTradosName(name))
        return;
    BeginWaitCursor();
    // The result is not tested because message is shown either way.
    ExportTradosTo(name, message);
    EndWaitCursor();
    ShowTradosMessage(message);
}

namespace {

// A document file read whole into a document of its own; false when it
// cannot be read.
bool LoadAndUse(const CString& path, const std::function<void(COTFDocument&)>& use)
{
    // Lives only for this call, so use must not keep the view or anything in it.
    CK63SubstDoc doc;
    // When loading fails, use is not called.
    if (!LoadSubstDocQuietly(doc, path))
        return false;
    COTFDocument view = doc.OTFView();
    use(view);
    return true;
}

} // namespace

// LoadAndUse is passed in as a callback, so the exchange code can read each document without
// knowing its class.
BOOL CK63SubstDoc::ExportTradosList(const CStringList& documents, const char* path, const CString& sourceLang,
                                    const CString& targetLang, CString& message)
{
    return ::ExportTradosList(documents, path, sourceLang, targetLang, LoadAndUse, message);
}

void CK63SubstDoc::DoExportTradosList()
{
    CTradosListExportDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    CString message;
    try {
        // Inside the try block, so the normal cursor is back before a handler or the message box
        // runs.
        CWaitCursor wait;
        ExportTradosList(dialog.m_fileList, dialog.m_strFile, dialog.m_strSourceCode, dialog.m_strTargetCode,
                         message);
    } catch (CException* e) {
        // Starts empty so that it is a valid string even if no error text is written.
        char text[257] = "";
        e->GetErrorMessage(text, sizeof text);
        // MFC exceptions are thrown by pointer and have to be deleted here, once the text has been
        // read.
        e->Delete();
        message.Format(IDS_TRADOS_EXPORT_ERROR, text);
    } catch (const SSException& e) {
        // Format takes variable arguments, so the text has to be turned into a plain character
        // pointer explicitly.
        message.Format(IDS_TRADOS_EXPORT_ERROR, static_cast<LPCSTR>(e.GetText()));
    }
    AfxMessageBox(message, MB_OK);
}
