// Printing a document from the command line, without showing the window.
#include "printverb.h"

#include <strings.h>

#include "afx/cmdline.h"
#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "afxui/printer_output.h"
#include "resource.h"
#include "substdoc.h"
#include "views/tranview.h"

namespace afxui {
// The framework's printing of a view's pages on a context (afxui).
BOOL PrintViewPages(CView* pView, CDC* pDC, CPrintInfo* pInfo);
} // namespace afxui

namespace {

// Non-zero, because CSubstApp::ExitInstance lets only a non-zero status replace the framework's
// own.
constexpr int kNotPrinted = 1;

bool PrinterIsAFile(const CString& printer)
{
    const int length = printer.GetLength();
    // A slash anywhere, or a ".pdf" ending in either case, means a file: "out.PDF" and "/tmp/x"
    // do, "Laser" does not. A bare ".pdf" has no name before the ending and counts as a printer.
    return printer.Find('/') >= 0 || (length > 4 && strcasecmp(static_cast<LPCSTR>(printer) + length - 4, ".pdf") == 0);
}

int RefusePrinting(UINT nID, const CString& document, const CString& printer)
{
    CString text;
    text.FormatMessage(nID, static_cast<LPCSTR>(document), static_cast<LPCSTR>(printer));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return kNotPrinted;
}

CView* PrintedView(CDocument* pDoc)
{
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos != NULL;) {
        CView* pView = pDoc->GetNextView(pos);
        // The class must match exactly; a view derived from CTranView would be passed over.
        if (pView->GetRuntimeClass() == RUNTIME_CLASS(CTranView))
            return pView;
    }
    return NULL;
}

int PrintOpenDocument(CDocument* pDoc, const CCommandLineInfo& cmdInfo)
{
    const CString& document = cmdInfo.m_strFileName;
    const CString& printer = cmdInfo.m_strPrinterName;
    CView* pView = PrintedView(pDoc);
    const CString shownPrinter = printer.IsEmpty() ? CString("(default)") : printer;
    if (pView == NULL)
        return RefusePrinting(IDS_PRINT_VERB_FAILED, document, printer);
    CPrintInfo info;
    // With m_bDirect set, the framework prepares the default printer without showing the print
    // dialog.
    info.m_bDirect = TRUE;
    if (!pView->OnPreparePrinting(&info))
        return RefusePrinting(IDS_PRINT_VERB_NO_PRINTER, document, shownPrinter);
    const HDC hdc = info.m_pPD->m_pd.hDC;
    // Plain "-p" keeps the default printer's context; only "-pt" redirects it, before anything is
    // drawn on it.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo &&
        !(PrinterIsAFile(printer) ? AfxPrintIntoFile(hdc, printer) : AfxPrintOnPrinter(hdc, printer)))
        return RefusePrinting(IDS_PRINT_VERB_NO_PRINTER, document, shownPrinter);
    if (!AfxPrinterReady(hdc))
        return RefusePrinting(IDS_PRINT_VERB_NO_PRINTER, document, shownPrinter);
    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    const BOOL printed = afxui::PrintViewPages(pView, &dc, &info);
    // The handle still belongs to info; left attached, it would be deleted by the CDC destructor
    // as well.
    dc.Detach();
    return printed ? 0 : RefusePrinting(IDS_PRINT_VERB_FAILED, document, printer);
}

} // namespace

int PrintFromCommandLine(CDocTemplate* pTemplate, const CCommandLineInfo& cmdInfo)
{
    CDocument* pDoc = pTemplate->OpenDocumentFile(cmdInfo.m_strFileName, FALSE);
    if (pDoc == NULL)
        return kNotPrinted; // the opening said why
    const int status = PrintOpenDocument(pDoc, cmdInfo);
    // Nothing is saved here, so any change made while opening or printing is dropped. The status
    // was taken first because the document may not outlive its frame.
    pDoc->SetModifiedFlag(FALSE);
    if (CFrameWnd* pFrame = static_cast<CSubstDoc*>(pDoc)->GetMainFrame())
        pFrame->DestroyWindow();
    return status;
}
