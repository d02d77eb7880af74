// Ids of the resources of the translation-memory server K63TM.

// The progress window of long operations.
#define IDD_TM_PROGRESS 901
#define IDC_TM_PROGRESS_BAR 903
#define IDC_TM_PROGRESS_TEXT 904
