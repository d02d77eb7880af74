// The related-items list of a block, shared by the related-term dialogs.
#include "tbrelatedblock.h"

#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "tblistextent.h"
#include "termbase/tbrelations.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/ui/unicodelistbox.h"

namespace {

// The list of conceptID in the language as stored, or a new one.
std::unique_ptr<CRelationObj> ReadList(long lcid, long conceptID)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return nullptr;
    auto list = std::make_unique<CRelationObj>();
    CRelationSet set(db);
    set.m_strFilter.Format("LCID = %ld AND ConceptID = %ld", lcid, conceptID);
    try {
        set.Open();
        // A concept without a row leaves the fresh list as it is, so the caller can tell "no list
        // yet" from a failed read, which gives null.
        if (!set.IsEOF())
            list->Load(&set);
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return nullptr;
    }
    return list;
}

} // namespace

std::unique_ptr<CRelationObj> LoadRelatedList(const CRelatedBlock& block)
{
    std::unique_ptr<CRelationObj> list = ReadList(block.LCID, block.ConceptID);
    if (list) {
        // A new list knows neither its language nor its concept, so both are set here; for a
        // stored list they are the values it was looked up by.
        list->m_nLCID = block.LCID;
        list->m_nConceptID = block.ConceptID;
    }
    return list;
}

// Both numbers must match: a list holding term 0 of concept 12 does not count term 1 of concept 12
// as a member.
bool IsRelatedMember(const CRelationObj& list, long conceptID, long langIndex)
{
    for (const auto& member : list.m_Members)
        if (member->m_nRelatedConceptID == conceptID && member->m_nLangIndex == langIndex)
            return true;
    return false;
}

// Reads, changes and saves a list object of its own, so a list loaded earlier for the same concept
// does not gain the new member.
void AddReverseRelation(long lcid, long relatedConceptID, long conceptID, long langIndex)
{
    std::unique_ptr<CRelationObj> list = ReadList(lcid, relatedConceptID);
    if (!list)
        return;
    // Any term of the concept already links the two.
    for (const auto& member : list->m_Members)
        if (member->m_nRelatedConceptID == conceptID)
            return;
    // -1 means no stored row was loaded, so the list must be given its concept and language before
    // it is saved.
    if (list->m_nStoredConceptID == -1) {
        list->m_nConceptID = relatedConceptID;
        list->m_nLCID = lcid;
    }
    auto member = std::make_unique<CRelationDef>();
    member->m_nRelatedConceptID = conceptID;
    member->m_nLangIndex = langIndex;
    list->m_Members.push_back(std::move(member));
    list->Save(TermBaseGetDatabase());
}

void FinishRelatedList(CUnicodeListBox& list)
{
    // The extent is set before the redraw, so the forced paint already has the new scroll range.
    FitHorizontalExtent(list);
    list.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}
