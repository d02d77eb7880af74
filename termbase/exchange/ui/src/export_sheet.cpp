/*
 * Builds the export wizard and runs it modally: the constructors register the pages,
 * DoExportWizard then hands over the database and the view, and the pages pick both up from the
 * sheet.
 */
#include "export_pages.h"

#include "export_wizard_ids.h"
#include "termbase/tbfields.h"

#define ID_HELP_COMMAND 57670

CWzdExportSheet::CWzdExportSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    AddPages();
}

CWzdExportSheet::CWzdExportSheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    AddPages();
}

// Defined here because deleting m_pTermField needs the complete CTextField, which the header only
// declares.
CWzdExportSheet::~CWzdExportSheet() = default;

void CWzdExportSheet::AddPages()
{
    // The order sets where Back and Next lead by default.
    AddPage(&m_FormatPage);
    AddPage(&m_SavePage);
    AddPage(&m_FilterPage);
    AddPage(&m_LangPage);
    AddPage(&m_TextPage);
    AddPage(&m_FinishedPage);
    SetWizardMode();
    m_pView = NULL;
}

BOOL CWzdExportSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The wizard has no help of its own: the request goes to the framework.
    if (LOWORD(wParam) == ID_HELP_COMMAND)
        return TRUE;
    return CPropertySheet::OnCommand(wParam, lParam);
}

int DoExportWizard(CDaoDatabase* pDatabase, IExportWizardView* pView)
{
    CWzdExportSheet sheet(IDS_WZD_EXPORT_CAPTION, NULL, 0);
    sheet.m_pDatabase = pDatabase;
    sheet.m_pView = pView;
    return sheet.DoModal();
}
