#include "tbwizards.h"

#include "tbview.h"
#include "termbase/exchange/exportwizard.h"
#include "termbase/exchange/importwizard.h"
#include "termbase/exchange/termbaseconvert.h"
#include "termbase/tbsession.h"

namespace {

// What the export wizard asks of the window: its saved filters.
class CViewFilters : public IExportWizardView {
public:
    explicit CViewFilters(CTermBaseView& view) : m_view(view) {}

    std::vector<CFilterObj*> GetSavedFilters() override { return m_view.SavedFilters(); }

    // The filter conditions dialog; the toolbar's list follows what it saved.
    void ModifyFilters() override { m_view.OnFilters(); }

private:
    CTermBaseView& m_view;
};

// The converted termbase replaces the open one in the window.
class CViewConversionHost : public ILegacyConversionHost {
public:
    explicit CViewConversionHost(CTermBaseView& view) : m_view(view) {}

    BOOL OpenConvertedTermBase(LPCSTR lpszPath) override
    {
        return m_view.CloseTermBase() && m_view.OpenTermBase(lpszPath);
    }
    void TermBaseConverted() override { m_view.ReloadStructure(); }

private:
    CTermBaseView& m_view;
};

} // namespace

void InstallExchangeWizards(CTermBaseView& view)
{
    view.m_importWizard = [](CTermBaseView*) { DoImportWizard(TermBaseGetDatabase()); };
    view.m_exportWizard = [](CTermBaseView* pView) {
        CViewFilters filters(*pView);
        DoExportWizard(TermBaseGetDatabase(), &filters);
    };
    view.m_legacyConversion = [](CTermBaseView* pView, LPCSTR lpszLegacyPath, LPCSTR lpszNewPath) {
        CViewConversionHost host(*pView);
        return ConvertLegacyFiles(pView, lpszLegacyPath, lpszNewPath, host);
    };
    view.m_backupImport = [](CTermBaseView* pView) { DoMultiTermBackupImport(pView); };
}
