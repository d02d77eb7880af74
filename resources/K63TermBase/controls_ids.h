// Ids of the texts of the termbase program's text controls.
#pragma once

// Reading tagged text.
#define IDS_TB_UNKNOWN_TAG 61251
#define IDS_TB_LINK_TAG_UNCLOSED 61252
#define IDS_TB_TAG_POSITION 61253
#define IDS_TB_TAGS_UNBALANCED 61254

// What an empty, focused edit control shows.
#define IDS_TB_PROMPT_FIELD_VALUE 61900
#define IDS_TB_PROMPT_ATTRIBUTE_VALUES 61901

// The edit control's own menu: the fifth popup of the field menus
// (IDR_TB_FIELD_MENUS), whose commands go to the control.
#define ID_TB_UEDIT_CUT 32827
#define ID_TB_UEDIT_COPY 32828
#define ID_TB_UEDIT_PASTE 32829
#define ID_TB_UEDIT_DELETE 32830
#define ID_TB_UEDIT_UNDO 32831
#define ID_TB_UEDIT_SELECT_ALL 32832
#define TB_UEDIT_MENU_POSITION 4

// The cursor over links.
#define IDC_TB_LINK_CURSOR 155
