// Opening and saving a document through its file (GetFile), and the save
// under the document's file type. Neither path harms what is on disk when
// it fails: a failed open leaves the document as it was, a failed save
// leaves the old file, and every other entry of its container, in place.
#include "document/k63cmndoc.h"

#include <filesystem>
#include <memory>

#include "afx/app.h"
#include "afx/exceptions.h"
#include "afx/file.h"
#include "afx/msgbox.h"
#include "afxui/commdlg.h"
#include "document/docmessages.h"
#include "document_ids.h"

namespace {

constexpr UINT OPEN_FOR_READ = CFile::modeRead | CFile::shareDenyWrite;
constexpr UINT OPEN_FOR_WRITE = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

// The document title cut before the first character a file name cannot
// start a suffix with.
CString NameFromTitle(const CString& title)
{
    CString name = title;
    const int cut = name.FindOneOf(" #%;/\\");
    if (cut >= 0)
        name = name.Left(cut);
    return name;
}

// Damage found inside a file is raised without the file's name (the
// readers work on bytes); the message names the file being opened or saved.
void NameTheFile(CException* e, LPCSTR lpszPathName)
{
    if (lpszPathName == NULL)
        return;
    if (auto* archiveError = dynamic_cast<CArchiveException*>(e)) {
        if (archiveError->m_strFileName.IsEmpty())
            archiveError->m_strFileName = lpszPathName;
    } else if (auto* fileError = dynamic_cast<CFileException*>(e)) {
        if (fileError->m_strFileName.IsEmpty())
            fileError->m_strFileName = lpszPathName;
    }
}

// A file of no bytes at all is no document (a container with an empty
// entry is one: a new, empty document).
bool IsEmptyFile(LPCSTR lpszPathName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(lpszPathName, error) && std::filesystem::file_size(lpszPathName, error) == 0 &&
           !error;
}

// Workflow containers are offered under their own filter.
BOOL PromptWorkflowName(CString& name)
{
    CString filter;
    filter.LoadString(IDS_WORKFLOW_FILTER);
    CFileDialog dialog(FALSE, NULL, name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       filter.IsEmpty() ? NULL : static_cast<LPCSTR>(filter));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.GetPathName();
    return TRUE;
}

} // namespace

BOOL CK63CmnDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    CFileException fileError;
    std::unique_ptr<CFile> file(GetFile(lpszPathName, OPEN_FOR_READ, &fileError));
    if (!file) {
        ReportSaveLoadException(lpszPathName, &fileError, FALSE, 0);
        return FALSE;
    }
    try {
        CArchive ar(file.get(), CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        try {
            if (IsEmptyFile(lpszPathName))
                AfxThrowArchiveException(CArchiveException::endOfFile, lpszPathName);
            Serialize(ar);
            ar.Close();
        } catch (CException*) {
            ar.Abort();
            throw;
        }
    } catch (CException* e) {
        file->Abort();
        ReportSaveLoadException(lpszPathName, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CK63CmnDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    CFileException fileError;
    std::unique_ptr<CFile> file(GetFile(lpszPathName, OPEN_FOR_WRITE, &fileError));
    if (!file) {
        ReportSaveLoadException(lpszPathName, &fileError, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive ar(file.get(), CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        try {
            Serialize(ar);
            ar.Close();
        } catch (CException*) {
            ar.Abort();
            throw;
        }
        // Closing swaps the finished container in for the old file.
        file->Close();
    } catch (CException* e) {
        file->Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A failed save keeps the document modified, so closing still asks; a file
// error while saving says plainly that the work is not on disk.
void CK63CmnDoc::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    if (bSaving)
        SetModifiedFlag(TRUE);
    if (nIDPDefault == AFX_IDP_FAILED_TO_OPEN_DOC)
        return;
    CFileException* fileError = e != NULL && e->IsKindOf(RUNTIME_CLASS(CFileException))
                                    ? static_cast<CFileException*>(e)
                                    : NULL;
    if (fileError != NULL && bSaving) {
        // An exception without a file name names the file being saved.
        const CString name = !fileError->m_strFileName.IsEmpty() ? fileError->m_strFileName
                                                                 : CString(lpszPathName != NULL ? lpszPathName : "");
        CString text;
        text.FormatMessage(LoadDocString(fileError->m_cause == CFileException::diskFull ? IDS_SAVE_DISK_FULL
                                                                                         : IDS_SAVE_UNKNOWN_ERROR),
                           static_cast<LPCSTR>(name));
        AfxMessageBox(text, MB_OK);
        return;
    }
    if (e != NULL) {
        NameTheFile(e, lpszPathName);
        e->ReportError(MB_ICONEXCLAMATION, nIDPDefault);
    }
}

BOOL CK63CmnDoc::PromptSaveName(CString& name, BOOL bReplace)
{
    if ((m_dwFileType & 0xF) == DOCTYPE_WORKFLOW)
        return PromptWorkflowName(name);
    // The application's prompt offers the template's filter, and a name
    // typed without an extension gets the template's.
    const UINT nIDSTitle = bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY;
    constexpr DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL ? pApp->DoPromptFileName(name, nIDSTitle, flags, FALSE, GetDocTemplate())
                        : CDocManager().DoPromptFileName(name, nIDSTitle, flags, FALSE, GetDocTemplate());
}

BOOL CK63CmnDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName != NULL ? lpszPathName : "";
    const DWORD kind = m_dwFileType & 0xF;
    if (kind != DOCTYPE_TRANSLATION && kind != DOCTYPE_ALIGNMENT && kind != DOCTYPE_WORKFLOW)
        return FALSE;
    if (newName.IsEmpty()) {
        newName = GetPathName();
        if (bReplace && newName.IsEmpty())
            newName = NameFromTitle(GetTitle());
        if (!PromptSaveName(newName, bReplace))
            return FALSE;
        if (kind == DOCTYPE_WORKFLOW)
            m_dwFileType &= ~0x10u;
    } else if (kind == DOCTYPE_WORKFLOW) {
        m_dwFileType &= ~0x20u;
    }
    if (kind != DOCTYPE_WORKFLOW)
        m_dwFileType = (m_dwFileType & ~0xFu) | DOCTYPE_TRANSLATION;
    // A failed save leaves the file it was to replace as it was: it is
    // never deleted here.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}
