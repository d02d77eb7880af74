// CK63SubstDoc: construction and destruction, the document's lifecycle
// overrides, deletion of content and the small services for the views.
#include "document/k63substdoc.h"

#include <cstdio>

#include "afx/msgbox.h"
#include "afxui/afxgdi.h"
#include "afx/resources.h"
#include "com/objbase.h"
#include "com/ole_app.h"
#include "document/substdoc_dispatch.h"
#include "document/tmclient.h"
#include "document/transmemlist.h"
#include "document_ids.h"
#include "spell/ssce.h"
#include "textcore/consistency.h"
#include "textcore/wordcount.h"
#include "win/registry_batch.h"

// Builds and takes down the document and adds its own steps around those of the base class
// CK63CmnDoc. Construction loads the folders, starts the memory objects and reads the recent list;
// destruction stores the settings before it lets these go. Where content is replaced, undo is
// switched off and its buffer cleared first, so that the removal is not recorded. The services for
// the views go through m_pViewSink, which may be missing.
IMPLEMENT_DYNCREATE(CK63SubstDoc, CK63CmnDoc)

namespace {

constexpr int RECENT_TM_COUNT = 5;
constexpr int RECENT_TM_ABBREVIATION = 70;

void ShowMessage(UINT nID, UINT nType)
{
    AfxMessageBox(nID, nType);
}

} // namespace

CK63SubstDoc::CK63SubstDoc()
{
    LoadDefaultDBDirectories();
    m_nMaxUndoMem = 0x100000;
    // Needed before the memory list below, which is built with it.
    m_bODBC = IsTMUsingODBCConnection();
    m_dAutoPropAccept = 100.0;
    m_bAutoTMUpdate = 0;
    CreateTMObjects();
    m_tLastAutoSave = Now();
    m_pTransMemList = std::make_unique<CTransMemList>(RECENT_TM_COUNT, m_bODBC, RECENT_TM_ABBREVIATION);
    m_pTransMemList->ReadList();
    m_pDispatch.reset(new CK63SubstDocDispatch);
    // The spelling engine reads its lexicon list under the suite's key.
    SSCE_SetRegTreeName("Software\\Zef\\SSCE");
    // Keeps the application running while the document lives; the destructor gives the lock back.
    AfxOleLockApp();
}

CK63SubstDoc::~CK63SubstDoc()
{
    {
        // The folders and the memory list go to the registry in one write,
        // before the memory closes: its close may wait for another user's
        // lock, and the batch keeps every program of the user out of the
        // settings while it lasts.
        winregistry::Batch together;
        StoreFoldersAndMemoryList();
    }
    DeleteBackup();
    ReleaseTMObjects();
    m_pTransMemList.reset();
    AfxOleUnlockApp();
}

void CK63SubstDoc::StoreSettings()
{
    CK63CmnDoc::StoreSettings();
    StoreFoldersAndMemoryList();
}

void CK63SubstDoc::StoreFoldersAndMemoryList()
{
    SaveDefaultDBDirectories();
    // The list is tested because it is a pointer that the destructor resets.
    if (m_pTransMemList)
        m_pTransMemList->WriteList();
}

// The document's share in the dispatch object ends with Release, not delete, so an outside holder
// of a reference can keep it alive.
void CK63SubstDoc::ReleaseDispatch::operator()(IDispatch* p) const
{
    p->Release();
}

// Without bAddRef the pointer is borrowed and the caller must not release it.
IDispatch* CK63SubstDoc::GetIDispatch(BOOL bAddRef)
{
    if (bAddRef)
        m_pDispatch->AddRef();
    return m_pDispatch.get();
}

// A member is set when its server has started; otherwise the wrapper is deleted on the way out.
// Failure of the first server is reported to the user, failure of the second is not.
void CK63SubstDoc::CreateTMObjects()
{
    auto tm = std::make_unique<IK63TMObj>();
    if (tm->CreateDispatch("K63TMObj.K63TMObj.1")) {
        // Adds the exclusive flag to the options already set, leaving the others as they are.
        tm->SetOptions(tm->GetOptions() | TMOPTION_EXCLUSIVE);
        m_pTMObj = tm.release();
    } else {
        ShowMessage(IDS_TM_DLL_FAILED, MB_ICONEXCLAMATION);
    }
    auto odbc = std::make_unique<IK63TMOObj>();
    if (odbc->CreateDispatch("K63TMOObj.K63TMOObj.1"))
        m_pTMOObj = odbc.release();
}

void CK63SubstDoc::ReleaseTMObjects()
{
    // The objects move to local owners and the members are cleared before anything closes, so code
    // reached during a close finds no half-closed object, and a second call does nothing.
    std::unique_ptr<IK63TMOObj> odbc(m_pTMOObj);
    std::unique_ptr<IK63TMObj> tm(m_pTMObj);
    m_pTMOObj = NULL;
    m_pTMObj = NULL;
    // A server that fails while closing must not stop the document going.
    auto close = [](auto& object) {
        try {
            object->Close();
        } catch (CException* e) {
            // MFC exceptions caught by pointer have to be freed by the handler.
            e->Delete();
        }
    };
    if (odbc) {
        close(odbc);
        // The wrapper goes first, since a library can be unloaded only when no object of it is
        // left.
        odbc.reset();
        CoFreeUnusedLibraries();
    }
    if (tm) {
        close(tm);
        tm.reset();
        CoFreeUnusedLibraries();
    }
}

BOOL CK63SubstDoc::OnNewDocument()
{
    const BOOL bResult = CK63CmnDoc::OnNewDocument();
    if (bResult) {
        // Undo is off while the content goes, so a new document starts with nothing to undo.
        EnableUndo(FALSE);
        ClearUndoBuffer();
        OnDelete(TRUE);
        EnableUndo(TRUE);
    }
    return bResult;
}

void CK63SubstDoc::Serialize(CArchive& ar)
{
    if (ReloadFromCheckedImage(ar))
        return;
    CK63CmnDoc::Serialize(ar);
    if (ar.IsLoading()) {
        ResetFontSettings();
        // Turns undo on again after BeforeContentsReplaced has switched it off.
        EnableUndo(TRUE);
    }
    // Counts are stale if either valid flag is missing, or if the source code page is double-byte
    // and the DBCS flag is missing. The test runs when storing as well as when loading.
    const bool bCountsStale = (m_dwDocFlags & DOCF_COUNTS_VALID) == 0 || (m_dwDocFlags & DOCF_COUNTS_VALID2) == 0
        || (IsDBCP(m_nSourceCP) && (m_dwDocFlags & DOCF_COUNTS_DBCS) == 0);
    if (bCountsStale) {
        EnableUndo(FALSE);
        ClearUndoBuffer();
        for (int i = 0; i < m_SegDataArr.GetSize(); ++i) {
            CSegData& data = const_cast<CSegData&>(m_SegDataArr.ElementAt(i));
            // The counted flag goes together with both totals, so no segment claims a count of 0
            // as its result.
            data.m_nFlags &= ~SD_COUNTED;
            data.m_dwWords = 0;
            data.m_dwAltWords = 0;
        }
        m_dwDocFlags |= DOCF_ALL_COUNTS;
        EnableUndo(TRUE);
    }
    ConsistencyCheck(m_SourceSegList);
    ConsistencyCheck(m_TranSegList);
}

// The file has loaded in full: only now does the old content go.
void CK63SubstDoc::BeforeContentsReplaced()
{
    // Undo stays off on return, because the new content is still to be put in place.
    EnableUndo(FALSE);
    ClearUndoBuffer();
    OnDelete(TRUE);
}

void CK63SubstDoc::SetModifiedFlag(BOOL bModified)
{
    CK63CmnDoc::SetModifiedFlag(bModified);
    // A call with FALSE clears the auto-save mark as well, so nothing is left to auto-save after
    // it.
    m_bModifiedSinceAutoSave = bModified;
}

BOOL CK63SubstDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    // A long operation pumping messages for this document holds it open.
    if (!m_bIdle)
        return FALSE;
    return CK63CmnDoc::CanCloseFrame(pFrame);
}

BOOL CK63SubstDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    return CK63CmnDoc::DoSave(lpszPathName, bReplace);
}

// Asks at most once per request: a Yes is remembered and answers later calls at once, while a No
// drops the request and the run goes on until the next one.
int CK63SubstDoc::StopProcessNow(int bAnalysis)
{
    int bStop = FALSE;
    if (m_bStopConfirmed) {
        bStop = TRUE;
    } else if (m_bStopRequested) {
        if (AfxMessageBox(bAnalysis ? IDS_STOP_ANALYSIS : IDS_STOP_TRANSLATION, MB_YESNO | MB_ICONQUESTION)
            == IDYES) {
            m_bStopConfirmed = 1;
            bStop = TRUE;
        } else {
            m_bStopRequested = 0;
        }
    }
    // The run goes on or winds up: the question must not leave the arrow.
    RestoreWaitCursor();
    return bStop;
}

// bOther matters just for a single view, where it takes out the bit 0x8.
int CK63SubstDoc::GetViewTypes(int bSingle, int bOther) const
{
    if (!bSingle)
        return 0xC3F;
    return bOther ? 0x822 : 0x82A;
}

void CK63SubstDoc::ResetFormatPaintState()
{
    m_dwFmtPaint[0] = m_dwFmtPaint[1] = m_dwFmtPaint[2] = m_dwFmtPaint[3] = 0;
    m_dwFmtPaint[4] = 1;
    m_bFmtPaintMode = FALSE;
    m_posFmtPaintStart = m_posFmtPaintEnd = NULL;
    m_nFmtPaintLevel = 0;
}

void CK63SubstDoc::DeleteBackup()
{
    if (m_strBackupPath.IsEmpty())
        return;
    std::remove(m_strBackupPath);
    // With the path empty, a further call returns early; OnDelete and the destructor both come
    // here.
    m_strBackupPath.Empty();
}

void CK63SubstDoc::OnDelete(int bAll)
{
    // The view sink hears of it before the content goes, while what it refers to still exists.
    if (m_pViewSink)
        m_pViewSink->OnDocumentDeleted();
    // With bAll zero the content stays, but the paint state and the backup file still go.
    if (bAll)
        CK63CmnDoc::OnDelete();
    ResetFormatPaintState();
    DeleteBackup();
}

void CK63SubstDoc::OnDeleteSource()
{
    if (m_pViewSink)
        m_pViewSink->OnDocumentDeleted();
    CK63CmnDoc::OnDeleteSource();
    // Unlike OnDelete, removing one side leaves the backup file in place.
    ResetFormatPaintState();
}

void CK63SubstDoc::OnDeleteTran()
{
    if (m_pViewSink)
        m_pViewSink->OnDocumentDeleted();
    CK63CmnDoc::OnDeleteTran();
    ResetFormatPaintState();
}

void CK63SubstDoc::ResetFontSettings()
{
    // Without a view sink the height stays 0, which GetNumFont turns into -10; with one it is -12.
    m_nNumFontHeight = 0;
    if (m_pViewSink) {
        m_pViewSink->ResetFontSettings();
        m_nNumFontHeight = -12;
    }
    // Made again, at the new height, on next use.
    m_pNumFont.reset();
    UpdateAllViews(NULL, 0, NULL);
}

void CK63SubstDoc::RemoveSelections(int b)
{
    m_nNumFontHeight = 0;
    if (m_pViewSink)
        m_pViewSink->RemoveSelections(b);
    UpdateAllViews(NULL, 0, NULL);
}

void CK63SubstDoc::RemoveCachedPositions()
{
    m_nNumFontHeight = 0;
    if (m_pViewSink)
        m_pViewSink->RemoveCachedPositions();
    UpdateAllViews(NULL, 0, NULL);
}

int CK63SubstDoc::CanEditSelection()
{
    // Without a view sink there is no selection to edit, so the answer is 0.
    return m_pViewSink ? m_pViewSink->CanEditSelection() : 0;
}

int CK63SubstDoc::CanEditCurrent()
{
    return m_pViewSink ? m_pViewSink->CanEditCurrent() : 0;
}
