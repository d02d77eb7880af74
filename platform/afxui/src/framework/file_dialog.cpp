// Opening and saving files: GetOpenFileName, GetSaveFileName and
// CFileDialog over the display's file dialog.
#include "display_dialog.h"
#include "display.h"
#include "window_record.h"

#include "afxui/commdlg.h"
#include "afxui/filedialog_accept.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include <cstring>
#include <strings.h>
#include <functional>
#include <string>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

thread_local DWORD t_lastError = 0;

// The system's filter pairs ("Text|*.txt;*.text") as the display's filters.
QStringList NameFilters(LPCSTR lpstrFilter)
{
    QStringList filters;
    if (lpstrFilter == nullptr)
        return filters;
    for (const char* p = lpstrFilter; *p != '\0';) {
        const QString description = afxui::FromAnsi(p);
        p += std::strlen(p) + 1;
        if (*p == '\0' && description.isEmpty())
            break;
        QString patterns = afxui::FromAnsi(p);
        p += std::strlen(p) + (*p != '\0' ? 1 : 0);
        patterns.replace(';', ' ');
        const QString suffix = "(" + patterns + ")";
        filters << (description.endsWith(suffix) ? description : description + " " + suffix);
    }
    return filters;
}

// The extension given to a name typed without one. Programs give it as
// "tdb", ".tdb" or "*.tdb"; the dialog wants the bare "tdb".
QString DefaultExtension(LPCSTR lpstrDefExt)
{
    QString extension = afxui::FromAnsi(lpstrDefExt);
    while (extension.startsWith('*') || extension.startsWith('.'))
        extension.remove(0, 1);
    return extension;
}

// A new name's trailing dots are no part of it ("manual." is "manual"); a
// name then without an extension gets the default one.
QString WithoutTrailingDots(const QString& path, const QString& defaultExtension)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    if (!name.endsWith('.'))
        return path;
    while (name.endsWith('.'))
        name.chop(1);
    if (name.isEmpty())
        return path; // "." and ".." name folders
    if (!name.contains('.') && !defaultExtension.isEmpty())
        name += '.' + defaultExtension;
    return info.dir().filePath(name);
}

// The dialog asks the program before it closes with a name.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    std::function<bool(const QStringList&)> accepted; // false keeps the dialog open

    // A name that is there is taken as it is: a folder is entered, a file
    // chosen. Only a new name to save under is mended, before the dialog
    // looks at the file, so that the question whether to replace it names
    // the file that will be written.
    void accept() override
    {
        QLineEdit* nameBox = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = nameBox != nullptr ? nameBox->text() : QString();
        // Several names in quotes are the dialog's to take apart.
        if (typed.isEmpty() || typed.contains('"')) {
            QFileDialog::accept();
            return;
        }
        const QFileInfo named(PathOf(typed));
        if (named.isDir()) {
            setDirectory(named.canonicalFilePath());
            nameBox->clear();
            // The completion list of the folder's name would stay over the
            // dialog, with nothing typed left to complete.
            if (QCompleter* completer = nameBox->completer(); completer != nullptr && completer->popup() != nullptr)
                completer->popup()->hide();
            return;
        }
        if (named.exists()) {
            AcceptAsItIs();
            return;
        }
        if (acceptMode() == AcceptSave) {
            const QString mended = WithoutTrailingDots(named.filePath(), defaultSuffix());
            if (mended != named.filePath()) {
                selectFile(mended);
                // The name box keeps what was typed while it has the focus.
                nameBox->setText(QFileInfo(mended).fileName());
            }
        }
        QFileDialog::accept();
    }

    void done(int result) override
    {
        if (result == QDialog::Accepted && accepted && !accepted(selectedFiles()))
            return;
        QFileDialog::done(result);
    }

private:
    // The typed name as a path: from the folder shown, "~" the home folder.
    QString PathOf(QString typed) const
    {
        if (typed == "~" || typed.startsWith("~/"))
            typed.replace(0, 1, QDir::homePath());
        return directory().absoluteFilePath(typed);
    }

    // The dialog would give a name without an extension the default one,
    // as to a new name.
    void AcceptAsItIs()
    {
        const QString extension = defaultSuffix();
        setDefaultSuffix(QString());
        QFileDialog::accept();
        setDefaultSuffix(extension);
    }
};

// Writes the chosen names into the structure; FALSE when they do not fit.
bool StoreNames(LPOPENFILENAMEA ofn, const QStringList& files, const QString& filter, const QStringList& filters)
{
    if (files.isEmpty() || ofn->lpstrFile == nullptr)
        return false;
    std::string result;
    std::string first = afxui::ToAnsi(files.front());
    if (files.size() == 1 || !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
        result = first;
        const size_t slash = first.rfind('/');
        const size_t dot = first.rfind('.');
        ofn->nFileOffset = (WORD)(slash == std::string::npos ? 0 : slash + 1);
        ofn->nFileExtension =
            (WORD)(dot == std::string::npos || dot < ofn->nFileOffset ? first.size() : dot + 1);
        if (ofn->lpstrFileTitle != nullptr)
            afxui::CopyText(first.substr(ofn->nFileOffset), ofn->lpstrFileTitle, (int)ofn->nMaxFileTitle);
        if (ofn->lpstrDefExt != nullptr && dot != std::string::npos && dot >= ofn->nFileOffset &&
            strcasecmp(first.c_str() + dot + 1, afxui::ToAnsi(DefaultExtension(ofn->lpstrDefExt)).c_str()) != 0)
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
        result.push_back('\0');
    } else {
        // The folder, then each name, each ending in a 0, and one more 0.
        const std::string folder = afxui::ToAnsi(QFileInfo(files.front()).absolutePath());
        result = folder + '\0';
        for (const QString& file : files)
            result += afxui::ToAnsi(QFileInfo(file).fileName()) + '\0';
        ofn->nFileOffset = (WORD)(folder.size() + 1);
        ofn->nFileExtension = 0;
    }
    result.push_back('\0');
    if (result.size() > ofn->nMaxFile) {
        t_lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(ofn->lpstrFile, result.data(), result.size());
    const int index = (int)filters.indexOf(filter);
    if (index >= 0)
        ofn->nFilterIndex = (DWORD)index + 1;
    return true;
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool open, const std::function<bool()>& confirm)
{
    t_lastError = 0;
    if (ofn == nullptr)
        return FALSE;
    afxui::EnsureDisplay();
    QWidget* owner = afxui::WidgetOf(ofn->hwndOwner);
    FileDialog dialog(owner != nullptr ? owner : QApplication::activeWindow(),
                      afxui::FromAnsi(ofn->lpstrTitle), afxui::FromAnsi(ofn->lpstrInitialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open)
        dialog.setFileMode((ofn->Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                           : (ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    if (!(ofn->Flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = ofn->nFilterIndex > 0 ? (int)ofn->nFilterIndex - 1 : 0;
        if (index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (ofn->lpstrDefExt != nullptr)
        dialog.setDefaultSuffix(DefaultExtension(ofn->lpstrDefExt));
    if (ofn->lpstrFile != nullptr && ofn->lpstrFile[0] != '\0')
        dialog.selectFile(afxui::FromAnsi(ofn->lpstrFile));
    if (!CFileDialogAcceptText::Current().empty())
        dialog.setLabelText(QFileDialog::Accept, afxui::FromAnsi(CFileDialogAcceptText::Current().c_str()));

    dialog.accepted = [&](const QStringList& files) {
        if (!StoreNames(ofn, files, dialog.selectedNameFilter(), filters))
            return false;
        return !confirm || confirm();
    };
    return afxui::RunDisplayDialog(dialog) == QDialog::Accepted ? TRUE : FALSE;
}

} // namespace

namespace {
thread_local std::string t_acceptText;
} // namespace

CFileDialogAcceptText::CFileDialogAcceptText(const char* pszText) : m_previous(t_acceptText)
{
    t_acceptText = pszText != nullptr ? pszText : "";
}

CFileDialogAcceptText::~CFileDialogAcceptText()
{
    t_acceptText = m_previous;
}

const std::string& CFileDialogAcceptText::Current()
{
    return t_acceptText;
}

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn)
{
    return RunFileDialog(lpofn, true, nullptr);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn)
{
    return RunFileDialog(lpofn, false, nullptr);
}

DWORD CommDlgExtendedError()
{
    return t_lastError;
}

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog((UINT)0, pParentWnd)
{
    m_lpszTemplateName = NULL;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle(), m_szFileName()
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLEHOOK;
    if (lpszFileName != NULL)
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (lpszFilter != NULL) {
        // The pairs are separated by '|'; the structure wants 0s.
        m_strFilter = lpszFilter;
        LPSTR pch = m_strFilter.GetBuffer(0);
        for (; *pch != '\0'; pch++) {
            if (*pch == '|')
                *pch = '\0';
        }
        m_strFilter.ReleaseBuffer(m_strFilter.GetLength());
        m_ofn.lpstrFilter = m_strFilter;
    }
}

int CFileDialog::DoModal()
{
    m_ofn.hwndOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd));
    const BOOL chosen = RunFileDialog(&m_ofn, m_bOpenFileDialog != FALSE, [this] { return !OnFileNameOK(); });
    return chosen ? IDOK : IDCANCEL;
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

CString CFileDialog::GetPathName() const
{
    return m_ofn.lpstrFile;
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) != 0;
}

POSITION CFileDialog::GetStartPosition() const
{
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const char* current = reinterpret_cast<const char*>(pos);
    const bool several = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 &&
                         m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0';
    if (!several) {
        pos = NULL;
        return current;
    }
    // The first string is the folder; the names follow.
    if (current == m_ofn.lpstrFile)
        current += m_ofn.nFileOffset;
    const CString path = CString(m_ofn.lpstrFile) + "/" + current;
    const char* next = current + std::strlen(current) + 1;
    pos = *next != '\0' ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : NULL;
    return path;
}
