// The message-map entries of the source view's find, go-to, split and
// join and printing commands, kept together for the view's map.
#pragma once

#include "afxui/afxres.h"
#include "sourceview_edit_ids.h"

// The registered message of the find dialog.
extern const UINT g_nSourceViewFindMessage;

// Expands to entries that belong between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP of the view, so
// each handler named here must be a member of that class. The find dialog's message number is
// known only at run time, which is why its entry takes a variable instead of a constant. Both
// find-next commands share OnUpdateFindnext and the five go-to commands share OnUpdateGoto, so
// each group is enabled or greyed by one rule. Printing goes straight to the handlers of CView.
// Every line but the last needs its closing backslash, also when entries are added.
#define SOURCEVIEW_EDIT_MESSAGE_ENTRIES()                                      \
    ON_REGISTERED_MESSAGE(g_nSourceViewFindMessage, OnFindMsg)                 \
    ON_COMMAND(ID_EDIT_FIND_TEXT, OnFind)                                      \
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_TEXT, OnUpdateFind)                      \
    ON_COMMAND(ID_EDIT_FINDNEXT, OnFindnext)                                   \
    ON_COMMAND(ID_EDIT_FINDNEXT_REVERSE, OnFindnextReverse)                    \
    ON_UPDATE_COMMAND_UI(ID_EDIT_FINDNEXT, OnUpdateFindnext)                   \
    ON_UPDATE_COMMAND_UI(ID_EDIT_FINDNEXT_REVERSE, OnUpdateFindnext)           \
    ON_COMMAND(ID_EDIT_GOTO, OnGoto)                                           \
    ON_COMMAND(ID_EDIT_GOTO_NEXT, OnGotoNext)                                  \
    ON_COMMAND(ID_EDIT_GOTO_PREV, OnGotoPrev)                                  \
    ON_COMMAND(ID_EDIT_GOTO_MARKER, OnGotoMarker)                              \
    ON_COMMAND(ID_EDIT_MARK_GOTO, OnMarkGoto)                                  \
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO, OnUpdateGoto)                           \
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_NEXT, OnUpdateGoto)                      \
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_PREV, OnUpdateGoto)                      \
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_MARKER, OnUpdateGoto)                    \
    ON_UPDATE_COMMAND_UI(ID_EDIT_MARK_GOTO, OnUpdateGoto)                      \
    ON_COMMAND(ID_EDIT_SPLIT_SEG, OnEditSplitSeg)                              \
    ON_COMMAND(ID_EDIT_JOIN_SEG, OnEditJoinSeg)                                \
    ON_UPDATE_COMMAND_UI(ID_EDIT_SPLIT_SEG, OnUpdateEditSplitSeg)              \
    ON_UPDATE_COMMAND_UI(ID_EDIT_JOIN_SEG, OnUpdateEditJoinSeg)                \
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)                              \
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)                       \
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
