// Auto-save, the statistics command and the remembered folders.
#include "document/k63substdoc.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

#include "afx/app.h"
#include "textcore/cmnsettings.h"

// Writes timed backup copies, passes word counts on for display and remembers default folders.
// Each CheckAutoSave call compares the clock with m_tLastAutoSave and may save under the name from
// BackupPathFor. The folder setters store the process's current folder, so they share state with
// SetWorkingDirectory. OnFileSave and OnFileSaveAs therefore enter the remembered document folder
// first, save, and then remember whichever folder is current.
CString CK63SubstDoc::BackupPathFor(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    // A dot before the last slash belongs to a folder: "/d.x/report" has its dot at 2 and its
    // slash at 4, so the suffix goes at the end. A bare name with neither gives -1 for both and
    // ends up here too.
    if (dot <= slash)
        return path + ".backup";
    return path.Left(dot) + ".backup" + path.Mid(dot);
}

void CK63SubstDoc::CheckAutoSave()
{
    if (!m_bAutoSaveEnabled || !m_bModifiedSinceAutoSave) {
        m_tLastAutoSave = Now();
        return;
    }
    const long nElapsedMinutes = static_cast<long>((Now() - m_tLastAutoSave) / 60);
    // Whole minutes must exceed the delay: with a delay of 5, 359 seconds give 5 and wait, while
    // 360 give 6 and go on.
    if (nElapsedMinutes <= m_nAutoSaveDelay)
        return;
    // A document never saved has nowhere to put its copy.
    if (GetPathName().IsEmpty())
        return;
    if (IsModified()) {
        const CString backup = BackupPathFor(GetPathName());
        // FALSE keeps the document's own path name; with TRUE, DoSave would switch it to the copy.
        if (DoSave(backup, FALSE))
            m_strBackupPath = backup;
    }
    // The copy is not the document: it stays modified.
    SetModifiedFlag(TRUE);
    // Cleared after SetModifiedFlag, so that marking the document modified cannot itself count as
    // a new edit.
    m_bModifiedSinceAutoSave = 0;
    m_tLastAutoSave = Now();
}

void CK63SubstDoc::DoStatictics()
{
    long noMatch = 0, fuzzy = 0, full = 0, translated = 0;
    GetStatistics(noMatch, fuzzy, full, translated);
    ShowWordCount(noMatch, fuzzy, full, translated);
}

void CK63SubstDoc::ShowWordCount(long, long, long, long)
{
    // The Word Count dialog belongs to the editor's dialogs; it overrides
    // this to show the four counts.
}

void CK63SubstDoc::LoadDefaultDBDirectories()
{
    m_strTMDir = GetCmnSettingsString("DefTransMemDir", NULL);
    m_strGlosDir = GetCmnSettingsString("DefGlossaryDir", NULL);
}

void CK63SubstDoc::SaveDefaultDBDirectories()
{
    WriteCmnSettingsString("DefTransMemDir", m_strTMDir);
    WriteCmnSettingsString("DefGlossaryDir", m_strGlosDir);
}

namespace {

bool CurrentFolder(CString& folder)
{
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) == NULL)
        return false;
    folder = buffer;
    return true;
}

} // namespace

void CK63SubstDoc::SetTMDefaultDirectory()
{
    // If the current folder cannot be read, the old one stays and nothing is written.
    if (CurrentFolder(m_strTMDir))
        SaveDefaultDBDirectories();
}

void CK63SubstDoc::SetGLDefaultDirectory()
{
    if (CurrentFolder(m_strGlosDir))
        SaveDefaultDBDirectories();
}

void CK63SubstDoc::SetDefaultDirectory(CString& folder, CString valueName)
{
    if (!CurrentFolder(folder))
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString("Settings", valueName, folder);
}

void CK63SubstDoc::SetDocDefaultDirectory()
{
    SetDefaultDirectory(m_strDocDir, "DefIntEditDir");
}

void CK63SubstDoc::SetWorkingDirectory(CString& folder)
{
    // A folder that is gone leaves the working folder as it was.
    if (!folder.IsEmpty())
        static_cast<void>(chdir(folder));
}

void CK63SubstDoc::OnFileSave()
{
    SetWorkingDirectory(GetDocDefaultDirectory());
    // NULL makes DoSave prompt for a name.
    DoSave(GetPathName().IsEmpty() ? NULL : static_cast<LPCSTR>(GetPathName()), TRUE);
    SetDocDefaultDirectory();
}

void CK63SubstDoc::OnFileSaveAs()
{
    SetWorkingDirectory(GetDocDefaultDirectory());
    DoSave(NULL, TRUE);
    SetDocDefaultDirectory();
}
