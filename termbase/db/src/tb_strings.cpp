/*
 * Loads texts from the string resources and shows them as messages.
 */
#include "termbase/tbstrings.h"

#include "afx/msgbox.h"

CString TermBaseString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

void TermBaseMessage(UINT nID)
{
    AfxMessageBox(nID, MB_OK);
}
