// Replace Source: the source list of another translation document takes
// the place of this one's; the translation and the segment records stay.
#include "document/k63substdoc.h"

#include "afx/archive.h"
#include "exchange/otfdocument.h"
#include "exchange/sourceproc.h"
#include "textcore/zfile.h"

int CK63SubstDoc::DoReplaceSource(CString path, CString& error)
{
    // The other document is read whole into a document of its own; a file
    // that cannot be opened or read raises to the caller.
    CK63SubstDoc other;
    {
        CZFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_pDocument = &other;
        other.Serialize(ar);
        ar.Close();
    }
    // A source whose segments differ from the translation's would pair
    // each translation with another sentence: it is refused.
    COTFDocument view = OTFView();
    if (!::ReplaceSource(view, other.m_SourceSegList, error))
        return FALSE;
    SetModifiedFlag(TRUE);
    UpdateAllViews(NULL, 0, NULL);
    return TRUE;
}
