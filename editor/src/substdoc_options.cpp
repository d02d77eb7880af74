// CSubstDoc: the options sheet and the word-count dialog, the two dialogs
// through which the document's settings and statistics reach the user.
#include "substdoc.h"

#include "views/optionsdlg.h"
#include "views/wordcountdlg.h"

void CSubstDoc::OnOptions()
{
    // Changes take effect at once; the registry gets them when the
    // document goes.
    DoOptionsSheet(*this, m_dConcordanceMinMatch, m_nConcordanceNumHits, m_bWordSpelling, AfxGetMainWnd());
}

void CSubstDoc::ShowWordCount(long noMatch, long fuzzy, long full, long translated)
{
    ShowWordCountDialog(noMatch, fuzzy, full, translated);
}
