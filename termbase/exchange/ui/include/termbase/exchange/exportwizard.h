// The export wizard of the termbase program: format, file, filter,
// languages and fields, then the export on a worker thread with its log.
#pragma once

#include <vector>

class CDaoDatabase;
class CFilterObj;

// What the wizard needs of the termbase view that opens it: its saved
// filters, and the filter dialog behind "Modify Filter".
class IExportWizardView {
public:
    virtual ~IExportWizardView() = default;
    // The saved filters, in the view's order; the view owns them.
    virtual std::vector<CFilterObj*> GetSavedFilters() = 0;
    // Runs the filter dialog, reloads the saved filters and reselects the
    // view's current filter in its toolbar.
    virtual void ModifyFilters() = 0;
};

// Shows the wizard modally on the open termbase. pView may be NULL (no
// saved filters, no Modify Filter). The sheet's result: ID_WIZFINISH once
// the export ran and the wizard was closed, IDCANCEL otherwise.
int DoExportWizard(CDaoDatabase* pDatabase, IExportWizardView* pView);
