// Command targets: searching the message maps and calling command handlers.
#include "afx/cmdtarget.h"

#include "afx/winthread.h"

// Finds and calls the handler for a command by walking a target's chain of message maps from
// GetMessageMap down to the root. OnCmdMsg splits the code into a message and a notification code,
// searches one map after another with AfxFindMessageEntry, and passes the first match to
// AfxDispatchCmdMsg, which casts the stored pointer to the type named by its signature and calls
// it. The wait cursor calls go to the window layer and do nothing when there is none.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The search stops at AfxSig_end and not at a count, so even an empty map needs this entry.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};

// The root of every map chain: nothing to search below it.
const AFX_MSGMAP* NoBaseMap()
{
    return NULL;
}

const AFX_MSGMAP kRootMap = {&NoBaseMap, kNoEntries};

} // namespace

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// The ID range includes both ends. The first match wins, so an entry for a single ID must stand
// before a range that covers it.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID)
{
    for (; lpEntry->nSig != AfxSig_end; lpEntry++) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A notification packs its message into the high word; plain commands
    // and control notifications come as WM_COMMAND.
    UINT nMsg = 0;
    UINT nCodeKey = (UINT)nCode;
    // The update code is matched whole and looked up under WM_COMMAND. Other codes are split:
    // 0x004EFFFE gives message 0x004E and code 0xFFFE.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCodeKey = LOWORD(nCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;

    // A derived map comes before its base, so its entry hides a base entry for the same command.
    // The walk ends at the first match, even if that handler returns FALSE.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL; pMap = pMap->pfnGetBaseMap()) {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, nCodeKey, nID);
        if (lpEntry != NULL)
            return AfxDispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
    }
    return FALSE;
}

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo the call is only a query: it reports the target and handler, and nothing
    // is run.
    if (pHandlerInfo != NULL) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }

    switch (nSig) {
    case AfxSig_vv:
        (pTarget->*pfn)();
        return TRUE;
    case AfxSig_vw:
        (pTarget->*AfxHandlerCast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSig_bw:
        // This handler's own result decides whether the command counts as handled; the void forms
        // above always count as handled.
        return (pTarget->*AfxHandlerCast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_cmdui:
    case AfxSig_cmduiw: {
        // The handler may ask for the next target to be asked as well.
        CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
        CCmdUIRouting& routing = *pCmdUI;
        // Cleared before the call, so a request left by an earlier target does not carry over. If
        // the handler sets it, the result below is FALSE and the caller can go on to another
        // target.
        routing.m_bContinueRouting = FALSE;
        if (nSig == AfxSig_cmdui)
            (pTarget->*AfxHandlerCast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
        else
            (pTarget->*AfxHandlerCast<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(pCmdUI, nID);
        return !routing.m_bContinueRouting;
    }
    case AfxSig_vNMHDRpl: {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        (pTarget->*AfxHandlerCast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR,
                                                                                  pNotify->pResult);
        return TRUE;
    }
    case AfxSig_vwNMHDRpl: {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        (pTarget->*AfxHandlerCast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                        pNotify->pResult);
        return TRUE;
    }
    case AfxSig_bNMHDRpl: {
        AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        return (pTarget->*AfxHandlerCast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR,
                                                                                          pNotify->pResult);
    }
    default:
        // A window-message signature in a command entry: a faulty map.
        return FALSE;
    }
}

void CCmdTarget::BeginWaitCursor()
{
    if (const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer())
        pLayer->pfnWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer())
        pLayer->pfnWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer())
        pLayer->pfnWaitCursor(0);
}
