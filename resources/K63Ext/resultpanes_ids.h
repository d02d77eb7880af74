// Ids of the result panes' and the source-difference bar's resources.
#pragma once

// The memory pane's context menu and its one command.
#define IDR_TMVIEW_POPUP 162
#define ID_VIEW_SRC_DIFFERENCES 32863

// The source-difference bar: its template, the control whose rectangle
// the two comparison panes take, its bar id, caption and splitter id.
#define IDD_SRC_DIFF_BAR 167
#define IDC_SRC_DIFF_FRAME 1063
#define ID_SRC_DIFF_BAR 59402
#define IDS_SRC_DIFF_CAPTION 61460
#define ID_SRC_DIFF_SPLITTER 59648
