// CSubstDoc: File > Preview Translation and File > Create Translation.
// The saved document goes to the outside font mapper, which rebuilds the
// file of the source's kind; the editor makes sure a saved document
// exists, asks for the preview options and reports the outcome.
#include "substdoc.h"

#include <cstdio>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "com/ole_exceptions.h"
#include "resource.h"
#include "win/registry.h"
#include "win/system.h"

#include "doccommands.h"
#include "dockind.h"
#include "fontmapper.h"
#include "openfilehandle.h"
#include "previewoptionsdlg.h"
#include "workflowcalls.h"

using namespace editordoc;

namespace {

// Where the font mapper finds the font-map choice.
void WriteFontMapChoice(const CString& fontMapFile)
{
    HKEY key = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Quon", 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE, NULL,
                        &key, NULL) != ERROR_SUCCESS)
        return;
    // An empty name turns mapping off: the flag goes in as 0 beside an empty string, and as 1
    // beside any real name.
    const DWORD allow = fontMapFile.IsEmpty() ? 0 : 1;
    // The length plus one stores the terminating zero that a REG_SZ value carries. The flag
    // follows only when the name went in, so it is never switched on for a name that could not be
    // written.
    if (RegSetValueExA(key, "GlyfeditMapFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(fontMapFile)),
                       static_cast<DWORD>(fontMapFile.GetLength() + 1)) == ERROR_SUCCESS)
        RegSetValueExA(key, "AllowFontMapping", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&allow), sizeof(allow));
    RegCloseKey(key);
}

// The message a failed font-mapper call leaves.
CString FailureText(CException* e)
{
    // Tried from the most telling text to the least: the server's own description, then the
    // system's text for the error code, then a general message. A code without a text falls
    // through to that last one.
    if (auto* pDispatch = dynamic_cast<COleDispatchException*>(e))
        return pDispatch->m_strDescription;
    if (dynamic_cast<COleException*>(e) != NULL) {
        char text[512] = {0};
        if (e->GetErrorMessage(text, sizeof(text)))
            return CString(text);
    }
    return LoadText(IDS_FONT_MAPPER_COM_PROBLEM);
}

} // namespace

void CSubstDoc::OnPreviewTranslation()
{
    PreviewTranslation(1);
}

void CSubstDoc::OnCreateTranslation()
{
    PreviewTranslation(0);
}

void CSubstDoc::OnUpdatePreview(CCmdUI* pCmdUI)
{
    // PreviewTranslation returns without a word when there is no filter host, so the command is
    // greyed in that case too.
    pCmdUI->Enable(!m_SourceSegList.IsEmpty() && !m_TranSegList.IsEmpty() && m_pFilterHost != nullptr);
}

// The three results are written only on OK; after a cancel the caller's values are as they were.
BOOL CSubstDoc::AskPreviewOptions(CString& fontMapFile, BOOL& bMapping, BOOL& bColours)
{
    CPreviewOptionsDlg dialog(this, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fontMapFile = dialog.m_strFontMapFile;
    bMapping = dialog.m_bEnableFontMapping;
    bColours = dialog.AnyColour();
    return TRUE;
}

// Writes the current sub-document to a file of its own, for a mapper that reads files. m_pWorkflow
// must be set, which the caller checks first. A failed component call leaves by exception, and the
// caller then deletes what the path in temporary names.
BOOL CSubstDoc::WriteSubDocumentCopy(CString& temporary)
{
    char folder[MAX_PATH] = {0};
    char name[MAX_PATH] = {0};
    GetTempPath(MAX_PATH, folder);
    if (GetTempFileName(folder, "Zef", 0, name) == 0)
        return FALSE;
    // With 0 as its number GetTempFileName creates the file as well; only the unique name is
    // wanted here.
    std::remove(name);
    temporary = name;
    // The three letters of the extension are exchanged: a name ending in "Zef3F.tmp" becomes one
    // ending in "Zef3F.DUV". The path is set before the component is called, so the caller can
    // clean up after an exception.
    temporary = temporary.Left(temporary.GetLength() - 3) + "DUV";
    CWorkflowCalls component(*m_pWorkflow);
    BSTR bstrPath = temporary.AllocSysString();
    LONG result = 0;
    // The result is kept and checked only after the string is freed, because Check throws.
    const HRESULT hr = component->WriteSubDocument(m_nSubDocIndex, bstrPath, &result);
    SysFreeString(bstrPath);
    CWorkflowCalls::Check(hr);
    return TRUE;
}

void CSubstDoc::PreviewTranslation(int bPreview)
{
    if (m_TranSegList.IsEmpty()) {
        AfxMessageBox(IDS_NO_TRANSLATION_FOUND, MB_OK);
        return;
    }
    if (m_strDataType == "FOU") {
        AfxMessageBox(IDS_FOU_NO_PREVIEW, MB_OK);
        return;
    }
    CString path = GetPathName();
    if (path.IsEmpty()) {
        AfxMessageBox(IDS_SAVE_BEFORE_PREVIEW, MB_OK);
        return;
    }
    if (!m_pFilterHost)
        return;
    // The mapper reads from the disk, so unsaved edits would not show. No goes on with the file as
    // last saved, Cancel gives up.
    if (IsModified()) {
        const int answer = AfxMessageBox(IDS_SAVE_FOR_PREVIEW, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            OnSubstFileSave();
    }
    CString temporary;
    // The low four bits of the file type hold the kind of document. A sub-document is no file by
    // itself, so the mapper gets a temporary copy, which each later way out has to remove.
    if ((m_dwFileType & 0xF) == DOCTYPE_WORKFLOW && WorkflowComponent() != nullptr) {
        try {
            if (!WriteSubDocumentCopy(temporary))
                return;
        } catch (CException* e) {
            ReportFailure(e);
            e->Delete();
            if (!temporary.IsEmpty())
                std::remove(temporary);
            return;
        }
        path = temporary;
    }

    CString fontMapFile;
    BOOL bMapping = FALSE, bColours = FALSE;
    if (!AskPreviewOptions(fontMapFile, bMapping, bColours)) {
        if (!temporary.IsEmpty())
            std::remove(temporary);
        return;
    }
    // An empty name from the dialog means the map beside the document.
    if (fontMapFile.IsEmpty())
        fontMapFile = CPreviewOptionsDlg::DefaultFontMapFile(path);
    // Emptied after the default was filled in, not before, or the default would switch the mapping
    // on again. The empty name is what makes WriteFontMapChoice store 0.
    if (!bMapping)
        fontMapFile.Empty();
    WriteFontMapChoice(fontMapFile);

    IK63FPWObj mapper;
    if (!mapper.CreateDispatch("K63FPW.K63FPWObj")) {
        if (!temporary.IsEmpty())
            std::remove(temporary);
        AfxMessageBox(IDS_FONT_MAPPER_LOAD_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    // The mapper reads the document, which the editor holds unshared.
    m_pOpenFile->Release();
    // Goes in as the source file's name; after the call it is the name the closing message shows.
    CString made = m_strSourceFile;
    CString error;
    try {
        mapper.BuildTranslation(path, made, bPreview, bColours ? 1 : 0);
    } catch (CException* e) {
        // Only remembered here: the copy must be removed and the document held again before a
        // message box waits for the user.
        error = FailureText(e);
        e->Delete();
    }
    if (!temporary.IsEmpty()) {
        std::remove(temporary);
        // The path still named the copy just deleted; the file to hold again is the document's
        // own.
        path = GetPathName();
    }
    // Reached after a failed call as well, since the handler above does not return.
    m_pOpenFile->Hold(path);
    mapper.ReleaseDispatch();

    if (!error.IsEmpty()) {
        AfxMessageBox(error, MB_OK);
    } else if (!bPreview && !made.IsEmpty()) {
        CString text;
        text.Format(LoadText(IDS_TRANSLATION_CREATED), static_cast<LPCSTR>(made));
        AfxMessageBox(text, MB_OK);
    }
}
