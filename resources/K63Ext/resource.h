// Ids of the resources of the shared library K63Ext.

// The code-page dialog.
#define IDD_CODEPAGE 505
#define IDC_CODEPAGE 5005
#define IDC_CODEPAGE_LABEL 5042

// The editor's shared dialogs.
#include "dialogs_editor.h"
