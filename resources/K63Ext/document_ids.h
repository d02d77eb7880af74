// Ids of the translation document's resources in K63Ext.
#pragma once

#define IDS_TM_DLL_FAILED 606
#define IDS_STOP_TRANSLATION 50047
#define IDS_STOP_ANALYSIS 50125
#define IDS_WORKFLOW_FILTER 50092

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
