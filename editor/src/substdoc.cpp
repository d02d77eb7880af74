// CSubstDoc: construction and destruction, opening, saving and closing.
#include "substdoc.h"

#include <cstdio>
#include <memory>

#include "afx/msgbox.h"
#include "afx/resources.h"
#include "afxui/afxwin.h"
#include "com/dispatch_driver.h"
#include "com/objbase.h"
#include "document/mtclient.h"
#include "exchange/sklparse.h"
#include "resource.h"
#include "storage/objidl.h"
#include "textcore/consistency.h"
#include "textcore/zefconv.h"
#include "textcore/zfile.h"
#include "views/opentagdlg.h"
#include "views/sourceview.h"
#include "win/registry_batch.h"

#include "dockind.h"
#include "mainframe.h"
#include "openfilehandle.h"
#include "recentfiles.h"
#include "viewsink.h"

IMPLEMENT_DYNCREATE(CSubstDoc, CK63SubstDoc)

BEGIN_MESSAGE_MAP(CSubstDoc, CK63SubstDoc)
    ON_COMMAND(ID_FILE_SAVE, OnSubstFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnSubstFileSaveAs)
    ON_COMMAND(ID_FILE_NEW, OnFileNewTranslation)
    ON_COMMAND(ID_TOOLS_OPTIONS, OnOptions)
    ON_COMMAND(ID_APPLY_TM, OnTmApply)
    ON_UPDATE_COMMAND_UI(ID_APPLY_TM, OnUpdateTmApply)
    ON_COMMAND(ID_TM_LOOKUP, OnTmLookup)
    ON_UPDATE_COMMAND_UI(ID_TM_LOOKUP, OnUpdateTmLookup)
    ON_COMMAND_RANGE(ID_PASTE_HIT_1, ID_PASTE_HIT_10, OnPasteHit)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_TM, OnUpdateUpdateTm)
    ON_COMMAND(ID_CONCORDANCE_SOURCE, OnConcordanceSource)
    ON_UPDATE_COMMAND_UI(ID_CONCORDANCE_SOURCE, OnUpdateConcordance)
    ON_COMMAND(ID_CONCORDANCE_TRAN, OnConcordanceTran)
    ON_UPDATE_COMMAND_UI(ID_CONCORDANCE_TRAN, OnUpdateConcordance)
    ON_COMMAND(ID_CONFIRM_100, OnConfirm100)
    ON_UPDATE_COMMAND_UI(ID_CONFIRM_100, OnUpdateConfirm)
    ON_COMMAND(ID_CONFIRM_FUZZY, OnConfirmFuzzy)
    ON_UPDATE_COMMAND_UI(ID_CONFIRM_FUZZY, OnUpdateConfirm)
    ON_COMMAND(ID_CONFIRM_UNTRANSLATED, OnConfirmUntranslated)
    ON_UPDATE_COMMAND_UI(ID_CONFIRM_UNTRANSLATED, OnUpdateConfirm)
    ON_COMMAND(ID_UNCONFIRM_ALL, OnUnconfirmAll)
    ON_UPDATE_COMMAND_UI(ID_UNCONFIRM_ALL, OnUpdateConfirm)
    ON_COMMAND(ID_VIEW_STATISTICS, OnViewStatistics)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_FMT_PAINT_MODE, OnFmtPaintMode)
    ON_UPDATE_COMMAND_UI(ID_FMT_PAINT_MODE, OnUpdateFmtPaintMode)
    ON_COMMAND(ID_NEXT_FMT_PAINT, OnNextFmtPaint)
    ON_UPDATE_COMMAND_UI(ID_NEXT_FMT_PAINT, OnUpdateFmtPaintMove)
    ON_COMMAND(ID_PREV_FMT_PAINT, OnPrevFmtPaint)
    ON_UPDATE_COMMAND_UI(ID_PREV_FMT_PAINT, OnUpdateFmtPaintMove)
    ON_COMMAND(ID_GLOS_LOOKUP, OnGlosLookupCommand)
    ON_UPDATE_COMMAND_UI(ID_GLOS_LOOKUP, OnUpdateTermBaseOpen)
    ON_COMMAND(ID_APPLY_GLOS, OnApplyGlossary)
    ON_UPDATE_COMMAND_UI(ID_APPLY_GLOS, OnUpdateTermBaseOpen)
    ON_COMMAND(ID_ADD_TERM, OnAddTerm)
    ON_UPDATE_COMMAND_UI(ID_ADD_TERM, OnUpdateAddTerm)
    ON_COMMAND(ID_RETRIEVE_DETAILS, OnRetrieveDetails)
    ON_UPDATE_COMMAND_UI(ID_RETRIEVE_DETAILS, OnUpdateRetrieveDetails)
    ON_COMMAND(ID_MINI_BROWSER, OnMiniBrowser)
    ON_UPDATE_COMMAND_UI(ID_MINI_BROWSER, OnUpdateTermBaseOpen)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_GLOS, OnUpdateTermBaseOpen)
    ON_COMMAND(ID_WF_OPEN_SUBDOC, OnOpenSubDocument)
    ON_UPDATE_COMMAND_UI(ID_WF_OPEN_SUBDOC, OnUpdateOpenSubDocument)
    ON_COMMAND(ID_WF_SAVE_SUBDOC, OnSaveSubDocument)
    ON_UPDATE_COMMAND_UI(ID_WF_SAVE_SUBDOC, OnUpdateSubDocument)
    ON_COMMAND(ID_WF_COMMENT, OnSegmentComment)
    ON_UPDATE_COMMAND_UI(ID_WF_COMMENT, OnUpdateSubDocument)
    ON_COMMAND(ID_PREVIEW_TRANSLATION, OnPreviewTranslation)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_TRANSLATION, OnUpdatePreview)
    ON_COMMAND(ID_CREATE_TRANSLATION, OnCreateTranslation)
    ON_UPDATE_COMMAND_UI(ID_CREATE_TRANSLATION, OnUpdatePreview)
    ON_COMMAND(ID_GLOS_PASTE_NUMBER, OnPasteOptionNumber)
    ON_COMMAND(ID_EXPORT_TRADOS, OnExportTrados)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_TRADOS, OnUpdateExportTrados)
    ON_COMMAND(ID_EXPORT_TRADOS_LIST, OnExportTradosList)
    ON_COMMAND(ID_MT_TRANSLATE, OnMTTranslate)
    ON_UPDATE_COMMAND_UI(ID_MT_TRANSLATE, OnUpdateMTTranslate)
    ON_COMMAND(ID_SET_COLOURS, OnSetColours)
    ON_COMMAND(ID_OPENTAG_EXTRACT, OnOpentagExtract)
    ON_COMMAND(ID_OPENTAG_MERGE, OnOpentagMerge)
    ON_COMMAND(ID_REPLACE_SOURCE, OnReplaceSource)
    ON_COMMAND(ID_CHECK_SPELLING, OnCheckSpelling)
    ON_UPDATE_COMMAND_UI(ID_CHECK_SPELLING, OnUpdateCheckSpelling)
END_MESSAGE_MAP()

namespace {

// The termbase server may run in the process, in a handler or in a
// program of its own on this machine; never on another machine.
constexpr DWORD kLocalServers = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Any failure to open counts as no such entry, so a missing file also gives FALSE.
BOOL HasArchiveEntry(const CString& path, const char* pszEntry)
{
    CZFile file(pszEntry, "m");
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        return FALSE;
    file.Close();
    return TRUE;
}

CString TemplateExtension(CDocument* pDoc)
{
    CString ext;
    if (CDocTemplate* pTemplate = pDoc->GetDocTemplate()) {
        pTemplate->GetDocString(ext, CDocTemplate::filterExt);
        return ext;
    }
    // A document without its template reads the template's texts itself.
    CString texts;
    texts.LoadString(IDR_MAINFRAME);
    // The resource text holds the template's fields separated by newlines, in the order of the
    // CDocTemplate indexes. Each pass drops the first field: with MFC's filterExt of 4,
    // "W\nD\nN\nF\n.x\nR" is cut to ".x\nR". Running out of newlines gives an empty extension.
    for (int field = 0; field < CDocTemplate::filterExt; ++field) {
        const int lineEnd = texts.Find('\n');
        if (lineEnd < 0)
            return CString();
        texts = texts.Mid(lineEnd + 1);
    }
    const int lineEnd = texts.Find('\n');
    return lineEnd < 0 ? texts : texts.Left(lineEnd);
}

} // namespace

CSubstDoc::CSubstDoc()
    : m_pOpenFile(std::make_unique<COpenFileHandle>()), m_pSegmentViews(std::make_unique<CEditorViewSink>(*this))
{
    // The base class gets a bare pointer here while the document keeps the ownership, so the sink
    // must be taken back before it is destroyed.
    SetViewSink(m_pSegmentViews.get());
    m_dwFileType = DOCTYPE_TRANSLATION;
    m_nSubDocIndex = -1;
    LoadSettings();
    m_nTMHitSeg = -1;
    CreateTermBaseServer();
    SetCheckAlignMode(0);
    LoadFilterHost();
}

CSubstDoc::~CSubstDoc()
{
    // Members are destroyed before the base destructor runs. Without this the base would still
    // point at a sink that is already gone.
    SetViewSink(NULL);
    SaveSettings();
    ReleaseComponents();
    if (!m_strTempFile.IsEmpty()) {
        std::remove(m_strTempFile);
        m_strTempFile.Empty();
    }
}

void CSubstDoc::CreateTermBaseServer()
{
    CLSID clsid;
    IDispatch* pServer = NULL;
    // The conditions run in order, and any failure ends in the message below. The constructor then
    // carries on, only without a termbase server.
    if (SUCCEEDED(CLSIDFromProgID(u"K63TBaseObj.K63TBase.1", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, NULL, kLocalServers, IID_IDispatch, reinterpret_cast<void**>(&pServer))) &&
        pServer != NULL) {
        m_pTermBase = pServer;
        return;
    }
    AfxMessageBox(IDS_TB_DLL_FAILED, MB_ICONEXCLAMATION);
}

void CSubstDoc::ReleaseComponents()
{
    m_pFilterHost.reset();
    // The stream was handed out by the workflow component, so its reference is given back before
    // the component goes. The pointer is then cleared so that a second call does not release it
    // twice.
    if (m_pSubDocStream != nullptr)
        m_pSubDocStream->Release();
    m_pSubDocStream = nullptr;
    m_pWorkflow.reset();
}

void CSubstDoc::LoadFilterHost()
{
    // The host is stored only at the very end, once its filters are read, so a failed load leaves
    // m_pFilterHost empty and a later call tries again.
    if (m_pFilterHost)
        return;
    auto pHost = std::make_unique<IK63FLTObj>();
    if (!pHost->CreateDispatch("K63FLTObj.K63FLTObj.1")) {
        AfxMessageBox(IDS_FILTER_LOAD_FAILED, MB_OK);
        m_strFileOpenFilter.LoadString(IDS_OTF_FILTER);
        return;
    }
    CString collected;
    // The number of filters is not known beforehand: the index runs up until a call reports exists
    // as 0. An exception is turned into the same end, which keeps the filters read so far.
    for (long n = 0;; ++n) {
        BSTR name = NULL, filter = NULL, extra = NULL;
        long number = 0, exists = 0;
        try {
            pHost->Dispatch1(n, &name, &filter, &extra, &number, &exists);
        } catch (CException* e) {
            e->Delete();
            exists = 0;
        }
        // The strings are copied into the record and freed before the end test, so the call that
        // ends the loop leaks nothing either. SysFreeString accepts NULL for strings the host left
        // unset.
        CFilterRecord record{number, CString(name), CString(filter), CString(extra)};
        SysFreeString(name);
        SysFreeString(filter);
        SysFreeString(extra);
        if (!exists)
            break;
        m_FilterRecords.Add(record);
        CollectFilterPairs(record.strFilter, collected);
    }
    m_strFileOpenFilter = FileOpenFilter(collected);
    m_pFilterHost = std::move(pHost);
}

void CSubstDoc::CollectFilterPairs(const CString& filter, CString& collected)
{
    CString rest = filter;
    // Each turn takes one "description|pattern|" off the front. From "Text (*.txt)|*.txt|All Files
    // (*.*)|*.*||" the first pair is collected, the second is skipped by its description, and the
    // "|" left over has no second bar, which ends the loop.
    for (;;) {
        const int bar1 = rest.Find('|');
        const int bar2 = bar1 < 0 ? -1 : rest.Find('|', bar1 + 1);
        if (bar2 < 0)
            return;
        const CString description = rest.Left(bar1);
        const CString pair = rest.Left(bar2 + 1);
        rest = rest.Mid(bar2 + 1);
        if (description.Find("All Files") < 0 && collected.Find(pair) < 0)
            collected += pair;
    }
}

// The two cuts count characters: 28 for the OpenTag pair and 21 for the all-files pair with its
// closing double bar. A change to the length of either part of IDS_OTF_FILTER must be matched
// here, or the list breaks in mid-pair.
CString CSubstDoc::FileOpenFilter(const CString& collected)
{
    CString otfFilter;
    otfFilter.LoadString(IDS_OTF_FILTER);
    // "OpenTag Files (*.otf)|*.otf|" and "All Files (*.*)|*.*||".
    return otfFilter.Left(28) + collected + otfFilter.Right(21);
}

// The component is made on first use and kept only when that succeeds, so a call after a failure
// tries again. The document keeps the ownership of the pointer returned.
COleDispatchDriver* CSubstDoc::WorkflowComponent()
{
    if (!m_pWorkflow) {
        auto pComponent = std::make_unique<COleDispatchDriver>();
        if (!pComponent->CreateDispatch("TTD.TTDObj")) {
            AfxMessageBox(IDS_TTD_LOAD_FAILED, MB_ICONEXCLAMATION);
            return nullptr;
        }
        m_pWorkflow = std::move(pComponent);
    }
    return m_pWorkflow.get();
}

void CSubstDoc::Serialize(CArchive& ar)
{
    CK63SubstDoc::Serialize(ar);
}

BOOL CSubstDoc::IsModified()
{
    return CDocument::IsModified();
}

BOOL CSubstDoc::IsFileHeld() const
{
    return m_pOpenFile->IsHeld();
}

void CSubstDoc::DeleteContents()
{
    if (!m_strTempFile.IsEmpty()) {
        std::remove(m_strTempFile);
        m_strTempFile.Empty();
    }
    CK63SubstDoc::DeleteContents();
    // The hits of the last concordance search belong to the document left.
    ClearConcordance();
    m_pOpenFile->Release();
}

BOOL CSubstDoc::OnNewDocument()
{
    m_dwFileType = DOCTYPE_TRANSLATION;
    m_pOpenFile->Release();
    const BOOL bResult = CK63SubstDoc::OnNewDocument();
    // The counts go with the segments: views must not look for segments
    // that are gone.
    m_nSourceSegs = 0;
    m_nTranSegs = 0;
    ForgetConcordance();
    return bResult;
}

BOOL CSubstDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    const DWORD dwOldFlags = m_dwFileType;
    // Another editor (or program) holding the file is told plainly, and
    // nothing of the open document changes.
    if (COpenFileHandle::IsHeldElsewhere(lpszPathName) && !(m_pOpenFile->IsHeld() && GetPathName() == lpszPathName)) {
        CString text;
        text.FormatMessage(IDS_DOCUMENT_IN_USE, lpszPathName);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // GetFile picks its reader by the kind in m_dwFileType, and the base class opens through
    // GetFile, so the flags must match the new path before the base call.
    m_dwFileType = DocumentFlagsForPath(lpszPathName, TemplateExtension(this), m_dwFileType);
    m_pOpenFile->Release();
    if (!CK63SubstDoc::OnOpenDocument(lpszPathName)) {
        // The document still shows what it had: its own file stays held,
        // or another program could change it under the translator's work.
        m_dwFileType = dwOldFlags;
        if (!GetPathName().IsEmpty())
            m_pOpenFile->Hold(GetPathName());
        if (!CHK_FILE_TYPE(dwOldFlags, DOCTYPE_WORKFLOW))
            ShowWorkFlowMenu(FALSE);
        UpdateAllViews(NULL, 0, NULL);
        return FALSE;
    }
    // The menu call stands first in the condition so that it runs for other kinds of document too.
    // With the type test in front, a plain translation would not hide the menu left by a workflow
    // container.
    if (!ShowWorkFlowMenu(CHK_FILE_TYPE(m_dwFileType, DOCTYPE_WORKFLOW)) &&
        CHK_FILE_TYPE(m_dwFileType, DOCTYPE_WORKFLOW))
        return FALSE;
    m_pOpenFile->Hold(lpszPathName);
    m_bDocReady = 1;
    ForgetConcordance();
    ActivateChosenPane();
    return TRUE;
}

// Takes the first view that sits in a CMainFrame, or else tries the application's main window. The
// result can be NULL, so callers must test it.
CMainFrame* CSubstDoc::GetMainFrame() const
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        if (auto* pFrame = dynamic_cast<CMainFrame*>(pView != NULL ? pView->GetParentFrame() : NULL))
            return pFrame;
    }
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

BOOL CSubstDoc::ShowWorkFlowMenu(BOOL bShow)
{
    CMainFrame* pFrame = GetMainFrame();
    // No frame means no menu to change, which counts as success: opening a document without a
    // window must not fail on that account.
    if (pFrame == NULL)
        return TRUE;
    return pFrame->SetWorkFlowMenu(bShow);
}

void CSubstDoc::ActivateChosenPane()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != NULL)
        pFrame->ActivateDocumentPane(!m_TranSegList.IsEmpty());
}

CFile* CSubstDoc::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    const DWORD kind = m_dwFileType & 0xF;
    if (kind == DOCTYPE_WORKFLOW)
        return OpenSubDocumentFile(lpszFileName, nOpenFlags, pError);
    auto pFile = std::make_unique<CZFile>();
    if (!pFile->Open(lpszFileName, nOpenFlags, pError))
        return NULL;
    // Cleared only after the open has worked, so a failed open leaves the flag as it was. The
    // caller owns the file returned.
    m_dwFileType &= ~DOCF_WF_LOADED;
    return pFile.release();
}

CString CSubstDoc::FindSkeletonSource(const CString& currentPath, BOOL& bTemporary)
{
    bTemporary = FALSE;
    // A document that already carries its skeleton is its own source. Otherwise the temporary file
    // is used if there is one, and only then is a search made.
    if (!currentPath.IsEmpty() && (HasArchiveEntry(currentPath, "skl") || HasArchiveEntry(currentPath, "sklu")))
        return currentPath;
    if (!m_strTempFile.IsEmpty())
        return m_strTempFile;
    // Only this last route can yield a file the caller has to delete; for the two earlier ones
    // bTemporary stays FALSE.
    int extracted = 0;
    CString found = FindSKLFile(currentPath, m_strOTFTimeStamp, extracted);
    bTemporary = extracted != 0;
    return found;
}

BOOL CSubstDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    const CString currentPath = GetPathName();
    // Let go for the save: the skeleton may be read from the held file.
    const CString heldPath = m_pOpenFile->HeldPath().c_str();
    m_pOpenFile->Release();
    const BOOL bWorkflow = (m_dwFileType & 0xF) == DOCTYPE_WORKFLOW;
    // A sub-document carries its skeleton in its own stream; a container
    // file is never written as a translation document.
    if (!bWorkflow) {
        BOOL bTemporary = FALSE;
        const CString skeleton = FindSkeletonSource(currentPath, bTemporary);
        // The skeleton step comes before the base class's save. It is skipped when source and
        // target are the same file, as in a plain save of a document that has its own skeleton
        // entry.
        if (!skeleton.IsEmpty() && skeleton != lpszPathName)
            SavePrependedSKLDoc(lpszPathName, skeleton);
        if (bTemporary)
            std::remove(skeleton);
    }
    BOOL bResult = CK63SubstDoc::OnSaveDocument(lpszPathName);
    // The container is touched only after the sub-document was written without error. The
    // hand-back can still fail, and then the whole save counts as failed.
    if (bResult && bWorkflow && m_pWorkflow)
        bResult = HandBackSubDocument(lpszPathName);
    // The document's own file is held again, never the copy just saved (the
    // auto-save backup); a new name is held once it becomes the document's
    // (SetPathName).
    const CString own = !currentPath.IsEmpty() ? currentPath : heldPath;
    if (!own.IsEmpty())
        m_pOpenFile->Hold(own);
    return bResult;
}

void CSubstDoc::OnCloseDocument()
{
    m_pOpenFile->Release();
    // A close is one action: the settings its views and the document write
    // (the memory list, the folders, the options) are stored in one write,
    // not one flush to disk for each. The batch holds only the writes: the
    // document goes after it, with its servers, whose close may wait for
    // another user's lock (the memory), while the batch keeps every
    // program of the user out of the settings. Written again as the
    // document goes, the settings are unchanged and not stored again.
    const BOOL bAutoDelete = m_bAutoDelete;
    // CDocument's close deletes the object when this flag is set. It is switched off so that
    // StoreSettings still has a document to work on and the deletion can wait until the batch is
    // over.
    m_bAutoDelete = FALSE;
    {
        winregistry::Batch together;
        CK63SubstDoc::OnCloseDocument();
        StoreSettings();
    }
    // The batch has ended with its block. After the delete no member may be touched, so this has
    // to stay the last statement.
    if (bAutoDelete)
        delete this;
}

void CSubstDoc::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    // The base class comes first because the later lines ask GetPathName() for the name as stored,
    // which in MFC is the full path and may differ from the argument.
    CK63SubstDoc::SetPathName(lpszPathName, bAddToMRU);
    // The file held is always the document's own, also after Save As.
    if (!GetPathName().IsEmpty() && !m_pOpenFile->IsHolding(GetPathName()))
        m_pOpenFile->Hold(GetPathName());
    if (bAddToMRU)
        EditorRecentFiles().Add(GetPathName());
    // The window's title follows the name, after Save As too.
    UpdateFrameCounts();
}

BOOL CSubstDoc::SaveModified()
{
    // FALSE means "do not go on": while m_bTMBusy is set, a close or a new translation is refused
    // without a question.
    if (m_bTMBusy)
        return FALSE;
    return CK63SubstDoc::SaveModified();
}

void CSubstDoc::UpdateFrameCounts()
{
    // One frame, one window: the title never carries a window number.
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL) {
        CView* pView = GetNextView(pos);
        if (pView != NULL && pView->IsWindowVisible())
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->SetWindowText(GetTitle());
    }
}

void CSubstDoc::RecentTMListChanged()
{
    if (!m_strPendingTM.first.IsEmpty())
        FinishReplacingTM();
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->UpdateRecentTMList();
}

void CSubstDoc::OnFileNewTranslation()
{
    // The work in the document is saved or given up first, as Open and
    // Exit ask; Cancel leaves everything as it is.
    if (!SaveModified())
        return;
    if (CDocTemplate* pTemplate = GetDocTemplate())
        pTemplate->SetDefaultTitle(this);
    OnNewDocument();
    // The window's title follows the new, untitled document.
    UpdateFrameCounts();
    UpdateAllViews(NULL, 0, NULL);
}

void CSubstDoc::OnSubstFileSave()
{
    // The two checks only inform: their counts are ignored and the save goes ahead whatever they
    // find.
    WarnFormatPaintRequired();
    WarnLongIndexEntries();
    m_dwFileType &= ~DOCF_WF_CHOOSE_SUBDOC;
    CK63SubstDoc::OnFileSave();
}

void CSubstDoc::OnSubstFileSaveAs()
{
    WarnFormatPaintRequired();
    WarnLongIndexEntries();
    m_dwFileType &= ~DOCF_WF_CHOOSE_SUBDOC;
    CK63SubstDoc::OnFileSaveAs();
}

long CSubstDoc::WarnFormatPaintRequired()
{
    long count = 0;
    // GetUpperBound() is the last index, or -1 for an empty array, hence the <= and a loop that
    // then does not run.
    for (int i = 0; i <= m_SegDataArr.GetUpperBound(); ++i)
        if (m_SegDataArr.ElementAt(i).m_nFlags & 0x1000)
            ++count;
    if (count != 0) {
        CString number, text;
        number.Format("%ld", count);
        text.FormatMessage(IDS_FMT_PAINT_REQUIRED, static_cast<LPCSTR>(number));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return count;
}

// Walks the translation as a small state machine: one item opens an index entry, another closes
// it, and the text between adds up in length. An entry is judged only when its closing item is
// reached.
long CSubstDoc::WarnLongIndexEntries()
{
    if (m_strDataType != "MIF")
        return 0;
    long count = 0;
    bool bOpen = false;
    long length = 0;
    POSITION pos = m_TranSegList.GetHeadPosition();
    while (pos != NULL) {
        const CSegment& item = m_TranSegList.GetNext(pos);
        // Items with 0x80000 set and 0x20000 clear are the brackets. The top bit tells them apart:
        // clear opens an entry and restarts the length from 0, set closes it. A closing item with
        // no entry open is ignored.
        if ((item.m_dwFlags & 0x80000) && !(item.m_dwFlags & 0x20000)) {
            if (!(item.m_dwFlags & 0x80000000)) {
                bOpen = true;
                length = 0;
            } else if (bOpen) {
                bOpen = false;
                // The limit is on the sum, not on one item: pieces of 200 and 55 bytes make 255
                // and pass, while 200 and 56 make 256 and are counted.
                if (length > 255)
                    ++count;
            }
        } else if (bOpen && (item.m_dwFlags & 0x20000020) == 0x20) {
            // The mask lets through items with 0x20 set and 0x20000000 clear. Called without a
            // buffer, the conversion only returns the size needed, so length is in bytes of the
            // target code page: 130 characters of two bytes each add 260.
            const int n = zefWideCharToMultiByte(m_nTargetCP, 0, static_cast<const WCHAR*>(item.m_strText), item.m_strText.GetLength(),
                                                 NULL, 0, NULL, NULL);
            length += n > 0 ? n : 0;
        }
    }
    if (count > 0) {
        CString number, text;
        number.Format("%ld", count);
        text.FormatMessage(IDS_LONG_INDEX_ENTRIES, static_cast<LPCSTR>(number));
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    return count;
}
