// Ids of the segment views' resources in K63Ext.
#pragma once

#define IDS_NO_FMT_PAINT_REQUIRED 641

// Commands of the segment views.
#define ID_DEBUG_COUNT_WORDS 49999
#define ID_EDIT_COPY_SRC_TO_TRAN 50120
#define ID_EDIT_COPY_SRC_FRMT_TO_TRAN 50121
#define ID_EDIT_COPY_MULTIBYTE 50150
// The editor's context menu of the segment views (found along the resource chain).
#define IDR_EDIT_CONTEXT_MENU 5065
#define IDS_NUMBER_OF_WORDS 49998
