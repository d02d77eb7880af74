// Ids of the translation view's clipboard, find and locking commands and
// their messages.
#pragma once

// Commands.
#define ID_EDIT_PASTE_MULTIBYTE 50151
#define ID_EDIT_FINDREPLACE 50019
#define ID_EDIT_LOCK_CUR_SEG 50069
#define ID_EDIT_UNLOCK_CUR_SEG 50070
#define ID_EDIT_LOCK_SEGMENTS 50071
#define ID_EDIT_UNLOCK_SEGMENTS 50072
#define ID_EDIT_CHANGE_PASS 50073

// Locking.
#define IDS_NO_LOCKED_SEGMENTS 50080
#define IDS_ALL_SEGMENTS_LOCKED 50081
