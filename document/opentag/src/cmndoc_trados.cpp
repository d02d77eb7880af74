// The document's Trados exports: the rendering is the exchange code's,
// over a view of the document's own members.
#include "afx/archive.h"
#include "afx/exceptions.h"
#include "document/k63cmndoc.h"
#include "document/k63substdoc.h"
#include "exchange/otfdocument.h"
#include "exchange/tradosexport.h"
#include "textcore/zfile.h"

BOOL CK63CmnDoc::DoExportTradosFile(const char* path, UINT sourceCP, UINT targetCP, const char* sourceName,
                                    const char* targetName)
{
    CTradosSides sides;
    sides.sourceCodePage = sourceCP;
    sides.targetCodePage = targetCP;
    sides.sourceName = sourceName;
    sides.targetName = targetName;
    COTFDocument view = OTFView();
    return ::DoExportTradosFile(view, GetPathName(), path, sides).opened ? TRUE : FALSE;
}

BOOL CK63CmnDoc::ExportTradosTo(const char* path, CString& message)
{
    COTFDocument view = OTFView();
    return ::ExportTradosDocument(view, GetPathName(), path, message);
}

namespace {

// A document file read whole into a document of its own; false when it
// cannot be read.
bool LoadAndUse(const CString& path, const std::function<void(COTFDocument&)>& use)
{
    CK63SubstDoc doc;
    CZFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = &doc;
    try {
        doc.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        file.Abort();
        return false;
    }
    file.Close();
    COTFDocument view = doc.OTFView();
    use(view);
    return true;
}

} // namespace

BOOL CK63SubstDoc::ExportTradosList(const CStringList& documents, const char* path, const CString& sourceLang,
                                    const CString& targetLang, CString& message)
{
    return ::ExportTradosList(documents, path, sourceLang, targetLang, LoadAndUse, message);
}
