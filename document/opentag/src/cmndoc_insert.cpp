// The document's insertion, format checks and workflow sub-documents: the
// work is the exchange code's, over the document's own members.
#include "document/k63cmndoc.h"

#include "afxui/winwindow.h"
#include "exchange/fmtinsert.h"
#include "exchange/otfdocument.h"
#include "exchange/ttdcontainer.h"

BOOL CK63CmnDoc::InsertIntoTranslation(CList<CSegment, CSegment&>& items, int bNotFromTM, long nSeg, long nOther,
                                       int bKeepTranslated, POSITION& pos)
{
    pos = NULL;
    if (items.IsEmpty())
        return FALSE;
    bool bFound = false;
    for (POSITION p = items.GetHeadPosition(); p != NULL && !bFound;)
        bFound = items.GetNext(p).m_nSegNum == nOther;
    if (!bFound) {
        MessageBeep(0);
        return FALSE;
    }
    // Copied from the source the translation keeps its text when only the
    // formatting is wanted; a hit comes as it is, without AutoMatch.
    COTFDocument view = OTFView();
    if (!::InsertIntoTranslation(view, items, bNotFromTM, nSeg, nOther, bKeepTranslated, pos))
        return FALSE;
    // The segment's first items changed, and so may those of its neighbours
    // (old tags are put back beside their partners).
    BuidSegPositions();
    return TRUE;
}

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
