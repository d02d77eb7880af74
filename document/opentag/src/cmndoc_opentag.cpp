// The document's OpenTag commands: the work is the exchange code's, over a
// view of the document's own members and the operations that are its.
#include "document/automatch.h"
#include "document/k63cmndoc.h"
#include "document/matchcmp.h"
#include "document/tmformat.h"
#include "document/yeildapp.h"
#include "exchange/otfdocument.h"
#include "exchange/otfwriter.h"
#include "exchange/sourceproc.h"

// Connects the exchange code to the document for opening, saving and copying source text. Each
// command builds a COTFDocument over the document's members and passes it to the exchange function
// of the same name. What needs the document itself, such as rebuilding positions, AutoMatch or
// keeping the application responsive, comes back through this class, which the view carries along.
class CK63CmnDoc::COTFOps final : public COTFDocumentOps {
public:
    explicit COTFOps(CK63CmnDoc& doc) : m_doc(doc) {}

    void OnDelete() override { m_doc.OnDelete(); }
    void BuildSegPositions() override { m_doc.BuidSegPositions(); }

    // FALSE means that text was not touched, because AutoMatch is off or a locale is missing. TRUE
    // means that it was run, not that it changed anything.
    BOOL AutoMatch(CUString& text) override
    {
        if (!m_doc.m_bAutoMatch)
            return FALSE;
        // The document's own locale handles: one pair for every AutoMatch it does.
        AMInitialiseLocales(m_doc.m_strSourceLang, m_doc.m_hAMSrcLocale, m_doc.m_strTargetLang, m_doc.m_hAMTgtLocale,
                            m_doc.m_bTMUseAMDateTime, m_doc.m_bTMUseAMNumeric, m_doc.m_bTMUseAMAcronym);
        // Both locales are needed, so a single missing handle is enough to leave the text alone.
        if (m_doc.m_hAMSrcLocale == NULL || m_doc.m_hAMTgtLocale == NULL)
            return FALSE;
        AutoMatchString(m_doc.m_hAMSrcLocale, m_doc.m_hAMTgtLocale, text);
        return TRUE;
    }

    CUString ConvertToTMFormat(CList<CSegment, CSegment&>& list, POSITION pos) override
    {
        CTMFormat format;
        return format.ConvertToTMFormat(list, pos, FALSE);
    }

    int BuildTranslationSegList(CList<CSegment, CSegment&>& list, POSITION pos, CList<CSegment, CSegment&>& out,
                                const CUString& sourceTM, const CUString& targetTM) override
    {
        CTMFormat format;
        // The format code is given copies, so the caller's const strings stay as they are whatever
        // it does with its arguments.
        CUString source = sourceTM;
        CUString target = targetTM;
        return format.BuildTranslationSegList(list, pos, out, source, target, FALSE);
    }

    void ForgetSourcePositions() override { m_doc.ForgetSourcePositions(); }

    void PumpMessages() override
    {
        // Stays NULL when there is no application or main window, when that window is not a frame,
        // or when the active document is of another class.
        CK63CmnDoc* active = NULL;
        CWinApp* app = AfxGetApp();
        // The IsKindOf test is what makes the static_cast below valid.
        if (app != NULL && app->m_pMainWnd != NULL && app->m_pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            active = dynamic_cast<CK63CmnDoc*>(static_cast<CFrameWnd*>(app->m_pMainWnd)->GetActiveDocument());
        // This is the document active in the frame, which need not be the one the exchange code is
        // working on.
        CYeildApp::YeildProcessing(active);
    }

private:
    CK63CmnDoc& m_doc;
};

COTFDocument CK63CmnDoc::OTFView()
{
    // Made on first use and kept by the document, so later views share the same operations object.
    if (!m_pOTFOps)
        m_pOTFOps = std::make_unique<COTFOps>(*this);
    // The members are matched by position. Neighbours of the same type, such as the two language
    // strings, could be swapped without a compile error.
    return COTFDocument{m_SourceSegList, m_TranSegList,  m_SegDataArr,    m_nSourceCP,      m_nTargetCP,
                        m_strSourceLang, m_strTargetLang, m_strDataType,   m_strSourceFile,  m_strOTFTimeStamp,
                        m_dwBuiltFromOTF, m_nSourceSegs,  m_nTranSegs,     m_dwTargetLangFixed, m_bSentenceEnd,
                        *m_pOTFOps};
}

int CK63CmnDoc::OpenOTFSourceFile(const char* path, const char* segArgument, int nReserved, CString& error)
{
    COTFDocument view = OTFView();
    // The leading :: is needed here and in the commands below, since the plain name would find the
    // member function instead.
    return ::OpenOTFSourceFile(view, path, segArgument, nReserved, error);
}

int CK63CmnDoc::DoFileOpenSource(CString path, int nFlag, CString& error)
{
    COTFDocument view = OTFView();
    return ::DoFileOpenSource(view, path, nFlag, error);
}

int CK63CmnDoc::DoFileSaveTran(CString path, int colourUntranslated, int colourFuzzy, int colour100,
                               int colourConfirmed, CString& error)
{
    COTFDocument view = OTFView();
    return ::DoFileSaveTran(view, path, colourUntranslated, colourFuzzy, colour100, colourConfirmed, error);
}

void CK63CmnDoc::CopySource(int copyText, CString tool)
{
    COTFDocument view = OTFView();
    ::CopySource(view, copyText, tool);
    // Set after every call, whether or not any text was copied.
    SetModifiedFlag();
}

void CK63CmnDoc::ForgetSourcePositions()
{
    m_nSourceGotoMarker = -1;
}
