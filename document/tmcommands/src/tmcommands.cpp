// The editor document's translation-memory commands: open, create, close,
// update, and the per-segment resets after an edit.
#include "document/k63substdoc.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <new>

#include "document/docmessages.h"
#include "afx/app.h"
#include "afx/cmdtarget.h"
#include "document/bstrholder.h"
#include "document/tmclient.h"
#include "document/tmformat.h"
#include "document/transmemlist.h"
#include "document/yeildapp.h"
#include "textcore/segnav.h"
#include "textcore/zefconv.h"

// Opens the memory and brings the state that depends on it into line: the read-only flag, the hit
// list and the recent list. It returns no result and leaves RecentTMListChanged to its callers.
void CK63SubstDoc::OpenTMByPath(CString path, bool bPump)
{
    // The recent list names each memory once, by a name that still holds
    // after a file dialog changed the current folder.
    if (!path.IsEmpty()) {
        std::error_code error;
        // With /home/a as current folder, "tm/../x.mdb" becomes "/home/a/x.mdb". Normalising works
        // on the text alone and does not ask whether the file exists; if no absolute path can be
        // made, the given one is used as it is.
        const std::filesystem::path absolute = std::filesystem::absolute(static_cast<LPCSTR>(path), error);
        if (!error)
            path = absolute.lexically_normal().c_str();
    }
    // Cleared before the attempt, so that a missing server or a failed open leaves no flag from
    // the memory used before.
    m_bTMReadOnly = 0;
    if (m_pTMObj == NULL) {
        AfxMessageBox(IDS_TM_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    if (bPump)
        CYeildApp::YeildProcessing(this);
    CBstrHolder file(path);
    const bool opened = m_pTMObj->Open(&file) == 0;
    if (opened) {
        m_bTMReadOnly = m_pTMObj->IsReadOnly() ? 1 : 0;
        // The hits were found in the memory open before and say nothing about this one.
        m_TMHitList.RemoveAll();
    }
    if (m_pTransMemList) {
        if (opened)
            m_pTransMemList->Add(path);
        else
            m_pTransMemList->Remove(path);
    }
}

void CK63SubstDoc::OnOpenTm()
{
    CString path;
    const BOOL chosen = PickTMFile(path);
    // The folder the dialog was left in is kept, also on Cancel.
    SetTMDefaultDirectory();
    if (!chosen)
        return;
    OpenTMByPath(path, true);
    RecentTMListChanged();
}

// Opens entry n of the recent list under the name stored there. Unlike OpenTMByPath it shows no
// message when the server is missing, and tells its caller through the result. Neither does it
// call RecentTMListChanged.
BOOL CK63SubstDoc::OpenRecentlyUsedTM(int n)
{
    if (m_pTMObj == NULL || !m_pTransMemList)
        return FALSE;
    m_bTMReadOnly = 0;
    // The name is held in a local string because the list itself is changed by Add or Remove
    // below.
    CString path = m_pTransMemList->GetName(n);
    CBstrHolder file(path);
    const bool opened = m_pTMObj->Open(&file) == 0;
    if (opened) {
        m_bTMReadOnly = m_pTMObj->IsReadOnly() ? 1 : 0;
        m_TMHitList.RemoveAll();
        m_pTransMemList->Add(path);
    } else {
        m_pTransMemList->Remove(path);
    }
    return opened ? TRUE : FALSE;
}

void CK63SubstDoc::OnOpenSpecifiedTM(CString path)
{
    OpenTMByPath(path, true);
    RecentTMListChanged();
}

// The path tells the caller how far this got: it is left untouched when there is no server or the
// dialog was cancelled, but is set, extension included, even when the server then fails to create
// the file.
BOOL CK63SubstDoc::CreateTM(CString& path)
{
    if (m_pTMObj == NULL) {
        AfxMessageBox(IDS_TM_DLL_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString chosen;
    const BOOL picked = PickNewTMFile(chosen);
    SetTMDefaultDirectory();
    if (!picked)
        return FALSE;
    CYeildApp::YeildProcessing(this);
    path = chosen;
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    // A dot counts as an extension only after the last slash. "/a.b/mem" has its dot at 2 and
    // slash at 4, so it becomes "/a.b/mem.mdb"; "/a/mem.tm" has 6 and 2 and stays. A bare "mem"
    // gives -1 for both and gets the extension too.
    if (dot <= slash)
        path += ".mdb";
    CBstrHolder file(path);
    return m_pTMObj->Create(&file) == 0 ? TRUE : FALSE;
}

void CK63SubstDoc::OnNewTm()
{
    m_bTMReadOnly = 0;
    CString path;
    const BOOL created = CreateTM(path);
    // An empty path means that no file was chosen or no server exists, so there is no name to add
    // or remove.
    if (!m_pTransMemList || path.IsEmpty())
        return;
    if (created) {
        m_TMHitList.RemoveAll();
        m_pTransMemList->Add(path);
    } else {
        // A name was chosen but the creation failed, so an entry of that name would lead nowhere.
        m_pTransMemList->Remove(path);
    }
    RecentTMListChanged();
}

void CK63SubstDoc::OnUpdateTmCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bTMBusy);
}

void CK63SubstDoc::OnUpdateCloseTm(CCmdUI* pCmdUI)
{
    // The order of the tests keeps the server from being asked while an update is running or when
    // there is none.
    pCmdUI->Enable(!m_bTMBusy && m_pTMObj != NULL && m_pTMObj->IsOpen());
}

void CK63SubstDoc::OnCloseTm()
{
    if (m_pTMObj == NULL)
        return;
    m_pTMObj->Close();
    m_bTMReadOnly = 0;
    RecentTMListChanged();
}

// Sends one segment pair to the memory. Returns 1 when it was recorded, 0 when there was nothing
// to record and -1 when it failed, with the server's reason, if it gave one, in failure. bOK turns
// FALSE only for troubles that would hit every further segment, no memory for the converter or no
// server, and the user has been told of them by then.
int CK63SubstDoc::SendToTransMem(long nSeg, POSITION posSrc, POSITION posTrn, long nFlags, int nFormat,
                                 CString& failure, BOOL& bOK)
{
    bOK = TRUE;
    std::unique_ptr<CTMFormat> format(new (std::nothrow) CTMFormat(nFormat));
    if (!format) {
        ShowTMMessage(LoadDocString(IDS_OUT_OF_MEMORY), MB_ICONEXCLAMATION);
        bOK = FALSE;
        return -1;
    }
    if (m_pTMObj == NULL) {
        AfxMessageBox(IDS_TM_DLL_FAILED, MB_ICONEXCLAMATION);
        bOK = FALSE;
        return -1;
    }
    POSITION src = FindSegment(m_SourceSegList, posSrc, nSeg);
    POSITION trn = FindSegment(m_TranSegList, posTrn, nSeg);
    // A missing segment or an empty side is no failure: a confirmed segment without a translation
    // is passed over quietly.
    if (src == NULL || trn == NULL || !HasSegmentText(m_TranSegList, trn) || !HasSegmentText(m_SourceSegList, src))
        return 0;
    format->ConvertToTMFormat(m_SourceSegList, m_TranSegList, src, trn, m_strDataType == "FOU" ? 1 : 0);
    CBstrHolder source(format->m_strSourceTM);
    CBstrHolder sourceLang(m_strSourceLang);
    CBstrHolder translation(format->m_strTranslationTM);
    CBstrHolder targetLang(m_strTargetLang);
    CBstrHolder sourceFile(m_strSourceFile);
    CBstrHolder project(m_strProjectName);
    const long result = m_pTMObj->Update(&source, &sourceLang, &translation, &targetLang, &sourceFile, &project,
                                         nFlags, 0);
    if (result != 0)
        return 1;
    // Nothing recorded: a unit the memory held already, or a store that
    // failed, which the server leaves its reason for.
    CBstrHolder error;
    // Starts at zero because the test below takes either a text or a non-zero code as a failure.
    long code = 0;
    m_pTMObj->GetLastError(&error, &code);
    if (!error.IsEmpty() || code != 0) {
        failure = CString(error.Text());
        return -1;
    }
    // A read-only memory takes nothing and says nothing.
    if (m_pTMObj->IsReadOnly())
        return -1;
    // What is left is a unit the memory holds already. The caller counts it neither as stored nor
    // as failed.
    return 0;
}

// For callers that only need to know whether to go on. TRUE does not mean that the unit was
// stored: the result code and the failure text are both dropped here.
BOOL CK63SubstDoc::AddToTransMem(long nSeg, POSITION posSrc, POSITION posTrn, long nFlags, int nFormat)
{
    CString failure;
    BOOL bOK = TRUE;
    SendToTransMem(nSeg, posSrc, posTrn, nFlags, nFormat, failure, bOK);
    return bOK;
}

// Walks the records up to n and sends the accepted ones, adding to the two counters, which the
// caller must have set to zero. Returns the number of a segment that could not be found, or 0
// otherwise. After a cancel nStoppedAt holds the last segment handled, so the two results are
// never both set.
long CK63SubstDoc::SendConfirmedSegments(int n, CString& lastFailure, long& nStoppedAt)
{
    nStoppedAt = 0;
    POSITION src = NULL;
    POSITION trn = NULL;
    for (int i = 0; i <= n; ++i) {
        // Segment numbers start at 1, so record 0 only moves the progress.
        if (i > 0 && (m_SegDataArr.ElementAt(i).m_nFlags & SD_ACCEPTED)) {
            // The numbers rise, so each search goes on from the position found last and does not
            // start at the head again.
            src = FindSegment(m_SourceSegList, src, i);
            trn = FindSegment(m_TranSegList, trn, i);
            if (src == NULL || trn == NULL)
                return i;
            CString failure;
            BOOL bOK = TRUE;
            const int stored = SendToTransMem(i, src, trn, 0x41, 0, failure, bOK);
            // The message has been shown in SendToTransMem, so the run ends without reporting a
            // missing segment.
            if (!bOK)
                break;
            if (stored > 0)
                ++m_nTMUpdateStored;
            else if (stored < 0) {
                ++m_nTMUpdateFailed;
                // Only the latest reason is kept, for the one summary that follows the run.
                lastFailure = failure;
            }
        }
        SetProgressPos(i);
        CYeildApp::YeildProcessing(this);
        // Cancel in the progress window: what was sent stays stored.
        if (i < n && StopProcessNow(0)) {
            nStoppedAt = i;
            break;
        }
    }
    return 0;
}

// Checks everything that can refuse the update first, then takes the lock, sends the segments
// inside a scope that undoes the setup, and reports only after that scope has closed.
void CK63SubstDoc::OnUpdateTm()
{
    m_nTMUpdateStored = 0;
    m_nTMUpdateFailed = 0;
    for (long codePage : {m_nSourceCP, m_nTargetCP}) {
        if (!zefIsValidCodePage(static_cast<UINT>(codePage))) {
            CString text;
            text.Format(IDS_CP_NOT_INSTALLED, static_cast<int>(codePage));
            AfxMessageBox(text, MB_OK);
            return;
        }
    }
    const int n = LastSegmentRecord();
    if (n <= 0) {
        AfxMessageBox(IDS_TM_NO_UPDATES, MB_ICONEXCLAMATION);
        return;
    }
    if (m_pTMObj == NULL) {
        AfxMessageBox(IDS_TM_DLL_FAILED, MB_ICONEXCLAMATION);
        return;
    }
    if (!m_pTMObj->IsOpen()) {
        ShowTMMessage(LoadDocString(IDS_TM_OPEN_BEFORE_UPDATE), MB_ICONEXCLAMATION);
        return;
    }
    m_pTMObj->SetOptions(m_pTMObj->GetOptions() | TMOPTION_UPDATE_LOCK);
    // SetOptions is not relied on to tell of a refusal. The options are read back, and a missing
    // bit means that the lock was not granted.
    if ((m_pTMObj->GetOptions() & TMOPTION_UPDATE_LOCK) == 0) {
        AfxMessageBox(IDS_TM_UPDATE_LOCKED, MB_ICONEXCLAMATION);
        return;
    }
    // A stop asked for in an earlier run is forgotten.
    StartProcess();
    BeginProgress(IDS_TM_CAPTION, IDS_TM_UPDATING, n);
    const bool timings = AfxGetApp() != NULL && AfxGetApp()->GetProfileInt("Settings", "ShowDebugTimings", 0) != 0;
    const auto start = std::chrono::steady_clock::now();
    CString lastFailure;
    long missing = 0;
    long stoppedAt = 0;
    {
        // However the run ends, a failing memory call included, the memory
        // commands come back, the progress window goes and other users may
        // update again.
        struct CUpdateScope {
            CK63SubstDoc& doc;
            // Runs on the normal way out and on the return in the catch below. An exception
            // leaving a destructor would end the program, so both server calls catch their own,
            // each separately: a failing index must not keep the lock from being given back.
            ~CUpdateScope()
            {
                try {
                    CBstrHolder language(doc.m_strSourceLang);
                    // The index is brought up to date while the update lock is still held, before
                    // the reset gives it away.
                    doc.m_pTMObj->CreateIndex(&language, TMINDEX_DEFERRED_ONLY);
                } catch (CException* e) {
                    e->Delete();
                }
                try {
                    doc.m_pTMObj->SetOptions(doc.m_pTMObj->GetOptions() | TMOPTION_RESET);
                } catch (CException* e) {
                    e->Delete();
                }
                doc.m_bTMBusy = 0;
                doc.EndProgress();
            }
        } scope{*this};
        // Set only once the scope exists, so there is no way out that leaves the commands
        // disabled.
        m_bTMBusy = 1;
        try {
            missing = SendConfirmedSegments(n, lastFailure, stoppedAt);
        } catch (CException* e) {
            e->ReportError(MB_ICONEXCLAMATION);
            e->Delete();
            // Leaving here closes the scope and skips the summaries, so the user sees just this
            // one message.
            return;
        }
    }
    // The scope has closed by now, so the measured time includes the index work and the release of
    // the lock.
    if (timings) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        CString text;
        text.Format("Time Taken : %0.2f seconds", seconds);
        MessageBoxA(NULL, text, "Debug Timings", MB_ICONEXCLAMATION);
    }
    if (stoppedAt != 0) {
        CString text;
        // The casts matter because Format takes variable arguments: a long can be wider than the
        // int its placeholder reads.
        text.Format(IDS_TM_UPDATE_STOPPED, static_cast<int>(stoppedAt), static_cast<int>(m_nSourceSegs),
                    static_cast<int>(m_nTMUpdateStored));
        ShowTMMessage(text, MB_ICONINFORMATION);
    }
    // A failed store or a segment that vanished is said, never passed over
    // as a successful update.
    if (missing != 0) {
        CString text;
        text.Format(IDS_TM_UPDATE_SEGMENT_MISSING, static_cast<int>(missing), static_cast<int>(m_nTMUpdateStored));
        ShowTMMessage(text, MB_ICONEXCLAMATION);
    }
    if (m_nTMUpdateFailed != 0) {
        CString text;
        text.Format(IDS_TM_UPDATE_FAILED_AT, static_cast<int>(m_nTMUpdateFailed), static_cast<int>(m_nTMUpdateStored),
                    static_cast<LPCSTR>(lastFailure));
        ShowTMMessage(text, MB_ICONEXCLAMATION);
    }
}

// Records can outnumber the segments, so the lower figure counts. With five records, 0 to 4, and
// two segments the result is 2. Record 0 belongs to no segment, which makes the index equal to the
// segment number.
int CK63SubstDoc::LastSegmentRecord()
{
    return std::min(m_SegDataArr.GetUpperBound(), static_cast<int>(CalcNumSegments(m_SourceSegList, NULL)));
}

// Turns a finished segment back into an edited one and tells whether it had been accepted or
// matched. A number without a record gives FALSE.
BOOL CK63SubstDoc::ClearCompletedFlag(int nSeg)
{
    if (nSeg < 0 || nSeg > m_SegDataArr.GetUpperBound())
        return FALSE;
    const CSegData& data = m_SegDataArr.ElementAt(nSeg);
    // Read before WriteElementAt is called, because the write below clears these very bits.
    const BOOL result = (data.m_nFlags & (SD_ACCEPTED | SD_MATCHED)) ? TRUE : FALSE;
    const bool reset = (data.m_nFlags & (SD_ACCEPTED | SD_MATCHED)) == 0 && (data.m_nFlags & SD_EDITED)
        && data.m_dScore == 0.0;
    // Writing goes through the undo records, so a segment already in the wanted state is left
    // alone. Accepted with score 100 is rewritten and gives TRUE; edited with score 0 is not
    // written and gives FALSE; a record with no flags is written, since it gains the edited flag,
    // yet gives FALSE.
    if (!reset) {
        CSegData& record = m_SegDataArr.WriteElementAt(nSeg);
        record.m_nFlags &= ~(SD_ACCEPTED | SD_MATCHED);
        record.m_nFlags |= SD_EDITED;
        record.m_dScore = 0.0;
    }
    return result;
}

BOOL CK63SubstDoc::ClearWordCountFlag(int nSeg)
{
    if (nSeg < 0 || nSeg > m_SegDataArr.GetUpperBound())
        return FALSE;
    // The old state has to be read first, as the next step clears the bit.
    const BOOL result = (m_SegDataArr.ElementAt(nSeg).m_nFlags & SD_COUNTED) ? TRUE : FALSE;
    m_SegDataArr.WriteElementAt(nSeg).m_nFlags &= ~SD_COUNTED;
    return result;
}
