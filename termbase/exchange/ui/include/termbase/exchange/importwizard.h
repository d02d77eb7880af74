// The import wizard of the termbase program: the termbase's own XML,
// delimited or fixed-width text and MultiTerm text, chosen and set up page
// by page, then imported into the open termbase with a log.
#pragma once

class CDaoDatabase;

// Shows the wizard modally on the open termbase. The sheet's result:
// ID_WIZFINISH once the wizard was closed after its import, IDCANCEL
// otherwise. The caller reloads what the import may have changed.
int DoImportWizard(CDaoDatabase* pDatabase);
