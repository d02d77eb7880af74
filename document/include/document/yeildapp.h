// The message pump of long document operations: between items they let the
// application handle waiting messages while the main frame is disabled, and
// the document's idle flag tells the editor that an operation is running.
#pragma once

#include "afx/app.h"

class CK63CmnDoc;

class CYeildApp : public CWinApp {
public:
    // Pumps the application's waiting messages; doc (may be NULL) is marked
    // busy meanwhile.
    static void YeildProcessing(CK63CmnDoc* doc);
};
