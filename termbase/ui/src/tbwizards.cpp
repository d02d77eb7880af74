#include "tbwizards.h"

#include "tbview.h"
#include "termbase/exchange/exportwizard.h"
#include "termbase/exchange/importwizard.h"
#include "termbase/tbsession.h"

namespace {

// What the export wizard asks of the window: its saved filters.
class CViewFilters : public IExportWizardView {
public:
    explicit CViewFilters(CTermBaseView& view) : m_view(view) {}

    std::vector<CFilterObj*> GetSavedFilters() override { return m_view.SavedFilters(); }

    // The filters as the termbase now holds them, the current one chosen
    // again in the toolbar.
    void ModifyFilters() override
    {
        const long current = m_view.CurrentFilterID();
        m_view.LoadFilters();
        m_view.FillFilterCombo(current);
    }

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
}
