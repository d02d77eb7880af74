// Ids of the translation document's resources in K63Ext.
#pragma once

// Messages shared with the exchange formats (IDS_CP_NOT_INSTALLED ...).
#include "exchange.h"

#define IDS_TM_DLL_FAILED 606
#define IDS_STOP_TRANSLATION 50047
#define IDS_STOP_ANALYSIS 50125
#define IDS_WORKFLOW_FILTER 50092
#define IDS_SAVE_DISK_FULL 50090
#define IDS_SAVE_UNKNOWN_ERROR 50091

// Memory, machine translation and termbase operations.
#define IDS_TM_CAPTION 628
#define IDS_TM_NO_TRANSLATIONS_FOR 629
#define IDS_TM_NO_UPDATES 631
#define IDS_TM_OPEN_BEFORE_UPDATE 632
#define IDS_TM_UPDATING 633
#define IDS_OUT_OF_MEMORY 634
#define IDS_TM_UNABLE_TO_ACCESS 642
#define IDS_TM_APPLY_COMPLETE 644
#define IDS_TM_NO_INDEX_FOR 50048
#define IDS_TM_NO_INDEX_HINT 50049
#define IDS_MT_COM_PROBLEM 50127
#define IDS_MT_LOAD_FAILED 50128
#define IDS_TM_UPDATE_LOCKED 50154
#define IDS_TM_UPDATE_FAILED_AT 50155
#define IDS_TM_UPDATE_SEGMENT_MISSING 50156
#define IDS_TM_UPDATE_STOPPED 50158
#define IDS_TB_APPLY_CAPTION 697
#define IDS_TB_APPLYING 699
#define IDS_TB_DLL_FAILED 61467
#define IDS_TB_NONE_OPEN 61472
#define IDS_TB_BAD_RESULT 50157
#define IDS_TB_APPLY_STOPPED 50159
#define IDS_PASTE_OPTION 648
#define IDS_GLOS_PASTE_OPTION 667
#define IDS_GLOS_PASTE_NUMBER 668
#define IDS_MT_PASTE_TRANSLATION 65166

// Memory and termbase commands.
#define ID_OPEN_TM 50015
#define ID_NEW_TM 50016
#define ID_UPDATE_TM 50017
#define ID_CLOSE_TM 50025
#define ID_OPEN_GLOS 50045
#define ID_CLOSE_GLOS 50046

// Menu entries the document adds after a lookup; the popups are found by
// their first items (New memory, Open termbase, Tools).
#define ID_TOOLS_MENU_FIRST 50068
#define ID_MT_MENU_FIRST 32925
#define ID_PASTE_OPTION_BASE 32802
#define ID_PASTE_OPTION_LAST 32812
#define ID_GLOS_PASTE_NUMBER 32841

// Commands of the editor's menus that the document handles.
#define ID_VIEW_SET_SOURCE_FONT 50000
#define ID_VIEW_SET_TRANS_FONT 50001
#define ID_SET_SOURCE_CP 50004
#define ID_SET_TRANS_CP 50005
#define ID_VIEW_SCROLL_TOGETHER 50014
#define ID_FORMAT_BOLD 50022
#define ID_FORMAT_ITALIC 50023
#define ID_FORMAT_UNDERLINE 50024
#define ID_CONV_TRANS_CP 32869
#define ID_SET_TRANS_LANG 32872
#define ID_SET_SOURCE_LANG 32923
