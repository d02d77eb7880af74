// The document's insertion, format checks and workflow sub-documents: the
// work is the exchange code's, over the document's own members.
#include "document/k63cmndoc.h"
#include "exchange/fmtinsert.h"
#include "exchange/otfdocument.h"
#include "exchange/ttdcontainer.h"

int CK63CmnDoc::IsSegFmtRequired(POSITION sourceTag, POSITION tranHint, POSITION caret)
{
    COTFDocument view = OTFView();
    return ::IsSegFmtRequired(view, sourceTag, tranHint, caret);
}

int CK63CmnDoc::IsParaFmtPaintRequired(int segment, POSITION caret)
{
    COTFDocument view = OTFView();
    return ::IsParaFmtPaintRequired(view, segment, caret);
}

CTTDContainer& CK63CmnDoc::TTDContainer()
{
    if (!m_pTTDContainer)
        m_pTTDContainer = std::make_unique<CTTDContainer>();
    m_pTTDContainer->SetPathName(GetPathName());
    return *m_pTTDContainer;
}

int CK63CmnDoc::AddTTDSubDocument(const char* name, const char* documentPath, const char* containerPath)
{
    return TTDContainer().AddTTDSubDocument(name, documentPath, containerPath);
}

int CK63CmnDoc::NewTTDSubDocument(const char* name)
{
    return TTDContainer().NewTTDSubDocument(name);
}

int CK63CmnDoc::DeleteTTDSubDocument(const char* name)
{
    return TTDContainer().DeleteTTDSubDocument(name);
}

int CK63CmnDoc::OpenTTDSubDocument(const char* name)
{
    return TTDContainer().OpenTTDSubDocument(name);
}

int CK63CmnDoc::CloseTTDSubDocument()
{
    return TTDContainer().CloseTTDSubDocument();
}

POSITION CK63CmnDoc::GetFirstTTDSubDocNamePosition()
{
    return TTDContainer().GetFirstTTDSubDocNamePosition();
}
