// Jet text literals from outside text.
#include "dao/quote.h"

CString DaoQuoteText(const CString& strText)
{
    CString quoted(strText);
    quoted.Replace("'", "''");
    return "'" + quoted + "'";
}
