// CPrintDialog over the desktop's print dialog; printing to a PDF file is
// one of its printers.
#include "display.h"
#include "display_dialog.h"
#include "printer_dc.h"
#include "window_record.h"

#include "afxui/commdlg.h"

#include <QPrintDialog>
#include <QPrinter>

// Shows the desktop's print dialog and reports the outcome through the fields and flags of m_pd. A
// single QPrinter, used by the dialog, the device context and the name query, carries the user's
// choices. DoModal copies the page range and copy count from it into m_pd and then has MakeDC
// build the context; GetDefaults does the last step without showing a dialog. The getters mostly
// read m_pd, so they tell the user's choices once DoModal has returned IDOK.
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

struct CPrintDialog::Printer {
    std::shared_ptr<QPrinter> printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
};

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd{}, m_printer(std::make_shared<Printer>())
{
    m_pd.lStructSize = sizeof m_pd;
    // A setup-only dialog does not get PD_RETURNDC here, so MakeDC leaves hDC NULL unless dwFlags
    // asks for a context itself.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? 0 : PD_RETURNDC);
    m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() = default;

HDC CPrintDialog::MakeDC()
{
    // The context of an earlier run is deleted first, so a handle fetched through GetPrinterDC is
    // dead after the next DoModal or GetDefaults.
    if (m_pd.hDC != NULL)
        ::DeleteDC(m_pd.hDC);
    m_pd.hDC = (m_pd.Flags & PD_RETURNDC) ? afxui::CreatePrinterDC(m_printer->printer) : NULL;
    return m_pd.hDC;
}

int CPrintDialog::DoModal()
{
    afxui::EnsureDisplay();
    QPrinter& printer = *m_printer->printer;
    QPrintDialog dialog(&printer, afxui::WidgetOf(AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd))));
    // 0xFFFF is the constructor's value for no limit. Setting nMinPage alone has no effect.
    if (m_pd.nMaxPage != 0xFFFF)
        dialog.setMinMax(m_pd.nMinPage, m_pd.nMaxPage);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(m_pd.Flags & PD_NOPAGENUMS));
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(m_pd.Flags & PD_NOSELECTION));
    options.setFlag(QAbstractPrintDialog::PrintToFile, true); // the desktop's way to a PDF
    dialog.setOptions(options);
    // As the other display dialogs: Enter typed right after the keys that
    // opened it prints.
    if (afxui::RunDisplayDialog(dialog) != QDialog::Accepted)
        return IDCANCEL;
    // Both flags are cleared first, so at most one is set afterwards; neither set means PrintAll.
    m_pd.Flags &= ~(DWORD)(PD_PAGENUMS | PD_SELECTION);
    if (printer.printRange() == QPrinter::PageRange) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = (WORD)printer.fromPage();
        m_pd.nToPage = (WORD)printer.toPage();
    } else if (printer.printRange() == QPrinter::Selection) {
        m_pd.Flags |= PD_SELECTION;
    }
    m_pd.nCopies = (WORD)printer.copyCount();
    MakeDC();
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    m_pd.Flags |= PD_RETURNDEFAULT;
    MakeDC();
    return TRUE;
}

HDC CPrintDialog::GetPrinterDC() const
{
    return m_pd.hDC;
}

CString CPrintDialog::GetDeviceName() const
{
    return afxui::ToAnsi(m_printer->printer->printerName()).c_str();
}

int CPrintDialog::GetCopies() const
{
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintAll() const
{
    return !PrintRange() && !PrintSelection();
}

BOOL CPrintDialog::PrintRange() const
{
    return (m_pd.Flags & PD_PAGENUMS) != 0;
}

BOOL CPrintDialog::PrintSelection() const
{
    return (m_pd.Flags & PD_SELECTION) != 0;
}

int CPrintDialog::GetFromPage() const
{
    return PrintRange() ? m_pd.nFromPage : -1;
}

int CPrintDialog::GetToPage() const
{
    return PrintRange() ? m_pd.nToPage : -1;
}
