// Ids of the Trados list export dialog; its tree buttons, group and undo
// key are the file selector's (dialogs_files.h).
#pragma once
#define IDD_TRADOS_LIST_EXPORT 656
#define IDC_TLE_TREE 5061
#define IDC_TLE_FILE 5064
#define IDC_TLE_BROWSE 5065
#define IDC_TLE_SOURCE 5066
#define IDC_TLE_TARGET 5067
#define IDS_TLE_NEED_LANGUAGES 50134
#define IDS_TLE_OVERWRITE 50135
#define IDS_TLE_REJECTED 50136
