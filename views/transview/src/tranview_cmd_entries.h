// The message-map entries of the translation view's clipboard, find and
// locking commands, kept together for the view's map.
#pragma once

#include "afxui/afxres.h"
#include "tranview_ids.h"

// Find's own id; its update handler is the base view's.
#define TRANVIEW_EDIT_FIND_ID 50018

// Expands inside the BEGIN_MESSAGE_MAP block of CTranView, so each handler named here must be a
// member of that class with the signature its entry macro expects. Both paste commands share one
// update handler, while Find has a command entry but no update entry, so that lookup goes on to
// the map of the base class. Each line except the last needs its backslash as the very last
// character; an entry added at the end must give one to the line now last.
#define TRANVIEW_CLIPBOARD_LOCK_ENTRIES()                                      \
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)                                     \
    ON_COMMAND(ID_EDIT_PASTE_MULTIBYTE, OnEditPasteMultibyte)                  \
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)                     \
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_MULTIBYTE, OnUpdateEditPaste)           \
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)                                         \
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)                         \
    ON_COMMAND(TRANVIEW_EDIT_FIND_ID, OnFind)                                  \
    ON_COMMAND(ID_EDIT_FINDREPLACE, OnFindreplace)                             \
    ON_UPDATE_COMMAND_UI(ID_EDIT_FINDREPLACE, OnUpdateFindreplace)             \
    ON_COMMAND(ID_EDIT_LOCK_CUR_SEG, OnLockCurSeg)                             \
    ON_COMMAND(ID_EDIT_UNLOCK_CUR_SEG, OnUnlockCurSeg)                         \
    ON_COMMAND(ID_EDIT_LOCK_SEGMENTS, OnLockSegments)                          \
    ON_COMMAND(ID_EDIT_UNLOCK_SEGMENTS, OnUnlockSegments)                      \
    ON_COMMAND(ID_EDIT_CHANGE_PASS, OnEditChangePass)                          \
    ON_UPDATE_COMMAND_UI(ID_EDIT_LOCK_CUR_SEG, OnUpdateLockCurSeg)             \
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNLOCK_CUR_SEG, OnUpdateUnlockCurSeg)         \
    ON_UPDATE_COMMAND_UI(ID_EDIT_LOCK_SEGMENTS, OnUpdateLockSegments)          \
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNLOCK_SEGMENTS, OnUpdateUnlockSegments)      \
    ON_UPDATE_COMMAND_UI(ID_EDIT_CHANGE_PASS, OnUpdateEditChangePass)
