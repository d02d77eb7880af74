// Command targets and their message maps: the static tables that tie a
// command or a message to a member function, searched from the class of
// the object up through its base classes.
//
// The core dispatches commands (WM_COMMAND with CN_COMMAND or
// CN_UPDATE_COMMAND_UI, control notifications, WM_NOTIFY); window messages
// are dispatched by the window library (CWnd::OnWndMsg) with signatures of
// its own numbered from AfxSig_firstWindowSig.
#pragma once

#include "afx/object.h"
#include "afx/windef.h"

#include <bit>

class CCmdTarget;
class CCmdUI;

// Marks message handlers in class declarations.
#ifndef afx_msg
#define afx_msg
#endif
class CMenu;
class CWnd;

typedef void (CCmdTarget::*AFX_PMSG)();

// A handler between its own type and the map's generic one. Every member
// function pointer of one class has the same form, so the round trip gives
// back the handler unchanged.
template <class To, class From>
inline To AfxHandlerCast(From pfn)
{
    static_assert(sizeof(To) == sizeof(From), "handlers of one class share one form");
    return std::bit_cast<To>(pfn);
}

// How a handler is called.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,       // closes a map
    AfxSig_vv,            // void ()                      ON_COMMAND, ON_CONTROL
    AfxSig_vw,            // void (UINT id)               ON_COMMAND_RANGE, ON_CONTROL_RANGE
    AfxSig_bw,            // BOOL (UINT id)               ON_COMMAND_EX(_RANGE)
    AfxSig_cmdui,         // void (CCmdUI*)               ON_UPDATE_COMMAND_UI
    AfxSig_cmduiw,        // void (CCmdUI*, UINT id)      ON_UPDATE_COMMAND_UI_RANGE
    AfxSig_vNMHDRpl,      // void (NMHDR*, LRESULT*)      ON_NOTIFY
    AfxSig_vwNMHDRpl,     // void (UINT id, NMHDR*, LRESULT*) ON_NOTIFY_RANGE
    AfxSig_bNMHDRpl,      // BOOL (NMHDR*, LRESULT*)      ON_NOTIFY_EX
    AfxSig_firstWindowSig = 0x100
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or a window message
    UINT nCode;    // command or notification code
    UINT nID;      // control or command id (0 for window messages)
    UINT nLastID;  // last id of a range, else nID
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of calling the handler: is there one, and where.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// What travels with a WM_NOTIFY through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The codes OnCmdMsg takes besides the control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Looks the command up in this object's map and calls the handler;
    // TRUE when one took it. Routing targets override it to ask others too.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass while a long operation runs on the user-interface thread.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The first entry of the map (not its bases) that matches, or NULL.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

// Calls a command handler with its signature. For CN_UPDATE_COMMAND_UI the
// result says whether routing stops; for ON_COMMAND_EX handlers it is theirs.
BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig,
                       AFX_CMDHANDLERINFO* pHandlerInfo);

// The part of an item's update state that command routing itself keeps.
// It has no virtual members, so that this library reaches it without the
// type information of CCmdUI, which the window library holds.
struct CCmdUIRouting {
    BOOL m_bContinueRouting = FALSE;
};

// The state of one user-interface item (menu item, toolbar button, status
// pane, control) while its update handler runs. Its operations belong to
// the window library.
class CCmdUI : public CCmdUIRouting {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;       // menu item or other index
    CMenu* m_pMenu;      // NULL when not a menu item
    CMenu* m_pSubMenu;   // the popup of the item, if any
    CWnd* m_pOther;      // NULL when a menu item
    BOOL m_bEnableChanged;
    UINT m_nIndexMax;
    CMenu* m_pParentMenu;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);

    // Lets the next target along the route handle the update too.
    void ContinueRouting();

    // Asks pTarget (and its route) to update the item; with
    // bDisableIfNoHndler an item without a command handler is disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// --- Message map macros ----------------------------------------------------

#define DECLARE_MESSAGE_MAP()                                                  \
protected:                                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();                              \
    const AFX_MSGMAP* GetMessageMap() const override;                          \
                                                                               \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                            \
    {                                                                          \
        typedef theClass ThisClass;                                            \
        typedef baseClass TheBaseClass;                                        \
        [[maybe_unused]] ThisClass* afxUnusedThis = NULL;                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                      \
            {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};                            \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                    \
    }

// A member function of the class being mapped, checked against the
// signature and stored in the map's generic form.
#define AFX_MAP_HANDLER(signature, memberFxn)                                  \
    AfxHandlerCast<AFX_PMSG>(static_cast<signature>(&ThisClass::memberFxn))

#define ON_COMMAND(id, memberFxn)                                              \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_vv,                \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(), memberFxn)},

#define ON_COMMAND_EX(id, memberFxn)                                           \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSig_bw,                \
     AFX_MAP_HANDLER(BOOL (CCmdTarget::*)(UINT), memberFxn)},

#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_vw,            \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(UINT), memberFxn)},

#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                             \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSig_bw,            \
     AFX_MAP_HANDLER(BOOL (CCmdTarget::*)(UINT), memberFxn)},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                    \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSig_cmdui,   \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(CCmdUI*), memberFxn)},

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                      \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSig_cmduiw, \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(CCmdUI*, UINT), memberFxn)},

// A notification (BN_CLICKED, EN_CHANGE ...) from the child control id.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                 \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSig_vv, \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(), memberFxn)},

#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                   \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSig_vw, \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(UINT), memberFxn)},

#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                  \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSig_vNMHDRpl,  \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},

#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                    \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(idLast), AfxSig_vwNMHDRpl, \
     AFX_MAP_HANDLER(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},

#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                               \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (WORD)(id), (WORD)(id), AfxSig_bNMHDRpl,  \
     AFX_MAP_HANDLER(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
