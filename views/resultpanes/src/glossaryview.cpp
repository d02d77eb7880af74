// CGlossaryView: the termbase hits of the looked-up segment, in the memory
// pane's place while the frame shows termbase hits.
#include "views/resultpanes.h"

#include "document/k63substdoc.h"
#include "views/appcolours.h"

IMPLEMENT_DYNCREATE(CGlossaryView, CHitPaneView)

namespace {

constexpr int COLOUR_FULL_MATCH = 17;

} // namespace

CGlossaryView::CGlossaryView() = default;

void CGlossaryView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    const long mask = (long)(lHint & 0xFFFF);
    if (mask != 0 && (mask & GetViewType()) == 0)
        return;
    RefreshList();
}

int CGlossaryView::GetNumSegments()
{
    // The term hits, not the document's segments, decide where the pane's
    // rows end.
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? (int)pDoc->CalcNumSegments(GetSegList(), NULL) : 0;
}

CUndoSegList& CGlossaryView::GetSegList()
{
    static CUndoSegList empty;
    CK63SubstDoc* pDoc = GetSubstDoc();
    return pDoc != NULL ? pDoc->m_GlosHitList : empty;
}

int CGlossaryView::GetSegNumColour(int, DWORD* pColour, double* pScore, int)
{
    CAppColours* pColours = GetAppColours();
    if (pColour != NULL)
        *pColour = pColours != NULL ? pColours->m_aColours[COLOUR_FULL_MATCH]
                                    : CAppColours::DefaultColour(COLOUR_FULL_MATCH);
    if (pScore != NULL)
        *pScore = 0.0;
    return 0;
}
