// Ids of the resources of the shared library K63Ext.

// The code-page dialog.
#define IDD_CODEPAGE 505
#define IDC_CODEPAGE 5005
#define IDC_CODEPAGE_LABEL 5042

// The string table of the text core (K63Ext_core.rc).
// %d segment number, %s the tag's text in code page 1252.
#define IDS_FILE_CONSISTENCY_ERROR 698

// The editor's shared dialogs.
#include "dialogs_editor.h"

// The options sheet, word count and the small dialogs of the editor.
#include "editor_options.h"
