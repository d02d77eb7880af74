// Related-concepts lists, their loading and writing.
#include "termbase/tbrelations.h"

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"

// Loads and writes lists of related concepts: one GDRelations row for the list and one
// GDRelationsDefs row for each member. The objects hold current values beside the values last
// stored, with -1 for a concept that is absent. Saving compares the two and picks an insert, a
// delete, an update or nothing. A list saves its members inside its own write lock, and the stored
// values have to match the database again after a failure.
CRelationSet::CRelationSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_ConceptID(0), m_LCID(0), m_RelationID(0)
{
    m_nFields = 3;
    m_nDefaultType = dbOpenDynaset;
}

CString CRelationSet::GetDefaultDBName()
{
    return CString();
}

CString CRelationSet::GetDefaultSQL()
{
    return "[GDRelations]";
}

void CRelationSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[ConceptID]", m_ConceptID);
    DFX_Long(pFX, "[LCID]", m_LCID);
    DFX_Long(pFX, "[RelationID]", m_RelationID);
}

CRelationDefSet::CRelationDefSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_RelationID(0), m_RelatedConceptID(-1), m_LangIndex(-1)
{
    m_nFields = 4;
    m_nDefaultType = dbOpenDynaset;
}

CString CRelationDefSet::GetDefaultDBName()
{
    return CString();
}

CString CRelationDefSet::GetDefaultSQL()
{
    return "[GDRelationsDefs]";
}

// The three numbers belong to GDRelationsDefs, but GDString is a GDMain column and arrives through
// the join in CRelationObj::Load. The four calls must agree with m_nFields.
void CRelationDefSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[RelationID]", m_RelationID);
    DFX_Long(pFX, "[RelatedConceptID]", m_RelatedConceptID);
    DFX_Long(pFX, "[LangIndex]", m_LangIndex);
    DFX_Text(pFX, "[GDString]", m_GDString);
}

// A stored concept of -1 tells Save that no row exists yet, so setting m_nRelatedConceptID leads
// to an insert.
CRelationDef::CRelationDef()
    : m_nRelationID(-1), m_nRelatedConceptID(-1), m_nStoredRelationID(-1), m_nStoredRelatedConceptID(-1),
      m_nLangIndex(-1), m_nStoredLangIndex(-1)
{
}

// Current and stored values start out equal, so an untouched member is not written again.
CRelationDef::CRelationDef(CRelationDefSet* pSet)
    : m_nRelationID(pSet->m_RelationID), m_nRelatedConceptID(pSet->m_RelatedConceptID),
      m_nStoredRelationID(pSet->m_RelationID), m_nStoredRelatedConceptID(pSet->m_RelatedConceptID),
      m_nLangIndex(pSet->m_LangIndex), m_nStoredLangIndex(pSet->m_LangIndex)
{
    // The text is held in the database as UTF-8 with tags; the member keeps a converted, stripped
    // copy, which Save does not write back.
    if (!pSet->m_GDString.IsEmpty()) {
        Utf8ToUnicode(pSet->m_GDString, m_strText);
        StripTags(m_strText);
    }
}

// The stored and current concept decide the statement: -1 and 12 insert, 12 and -1 delete, 12 and
// 15 update, 12 and 12 write nothing. Errors are not caught here but pass to CRelationObj::Save,
// which must undo the whole list.
void CRelationDef::Save(long relationID, CDaoDatabase* pDatabase)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    m_nRelationID = relationID;
    CString sql;
    if (m_nStoredRelatedConceptID == -1 && m_nRelatedConceptID != -1)
        sql.Format("INSERT INTO GDRelationsDefs (RelationID, RelatedConceptID, LangIndex) Values (%ld, %ld, %ld)",
                   relationID, m_nRelatedConceptID, m_nLangIndex);
    else if (m_nStoredRelatedConceptID != -1 && m_nRelatedConceptID == -1)
        sql.Format("DELETE FROM GDRelationsDefs  Where RelationID = %ld AND RelatedConceptID = %ld AND LangIndex =  %ld",
                   relationID, m_nStoredRelatedConceptID, m_nLangIndex);
    else if (m_nStoredRelatedConceptID != -1 && m_nRelatedConceptID != m_nStoredRelatedConceptID)
        sql.Format("UPDATE GDRelationsDefs  SET LangIndex = %ld, RelatedConceptID = %ld Where RelationID = %ld AND "
                   "RelatedConceptID = %ld",
                   m_nLangIndex, m_nRelatedConceptID, relationID, m_nStoredRelatedConceptID);
    else
        return;
    pDatabase->Execute(sql, dbFailOnError);
    // These change as soon as the statement succeeds, before the list is committed; that is why
    // the list keeps copies of them.
    m_nStoredRelationID = relationID;
    m_nStoredRelatedConceptID = m_nRelatedConceptID;
    m_nStoredLangIndex = m_nLangIndex;
}

CRelationObj::CRelationObj()
    : m_nConceptID(-1), m_nLCID(-1), m_nRelationID(-1), m_nStoredConceptID(-1), m_nStoredLCID(-1),
      m_nStoredRelationID(-1)
{
}

CRelationObj::CRelationObj(CRelationSet* pSet) : CRelationObj()
{
    Load(pSet);
}

// Expects pSet on a valid row. The join keeps a member only if GDMain has its term in the list's
// language at the same LangIndex; other members do not appear.
void CRelationObj::Load(CRelationSet* pSet)
{
    m_nConceptID = m_nStoredConceptID = pSet->m_ConceptID;
    m_nLCID = m_nStoredLCID = pSet->m_LCID;
    m_nRelationID = m_nStoredRelationID = pSet->m_RelationID;
    m_Members.clear();
    CString sql;
    sql.Format("SELECT GDMain.GDString, GDRelationsDefs.RelationID, GDRelationsDefs.RelatedConceptID, "
               "GDRelationsDefs.LangIndex  FROM GDRelationsDefs, GDMain WHERE "
               "((GDRelationsDefs.RelatedConceptID)=[GDMain].[ConceptID] AND "
               "(GDRelationsDefs.LangIndex)=[GDMain].[LangIndex] AND [GDMain].[LCID] = %ld AND "
               "GDRelationsDefs.RelationID = %ld) order  by RelatedConceptID",
               m_nLCID, m_nRelationID);
    CRelationDefSet set(pSet->m_pDatabase);
    try {
        set.Open(dbOpenDynaset, sql);
        while (!set.IsEOF()) {
            // The member copies the row's values while it is built, so the recordset can move on.
            m_Members.push_back(std::make_unique<CRelationDef>(&set));
            set.MoveNext();
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        // A failed read leaves an empty list rather than a partial one.
        m_Members.clear();
    }
}

// With 7 as the highest number in use the query yields 8. It has to run under the write lock, or
// two writers could read the same maximum.
long CRelationObj::GetNextRelationID(CDaoDatabase* pDatabase)
{
    return QueryNextIdentifier(pDatabase, "SELECT MAX(RelationID)+1 As MinMax from GDRelations");
}

// The list row follows the same rule as its members, judged by the concept. When that is unchanged
// no list statement is built, but the members are still saved.
BOOL CRelationObj::Save(CDaoDatabase* pDatabase)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return FALSE;
    // Members keep their stored values until everything is written.
    struct Stored {
        long relationID, relatedConceptID, langIndex;
    };
    std::vector<Stored> before;
    // Each member updates its stored values as it is written. After a later error they would
    // describe rows that were never committed, so the old values are noted first.
    for (const std::unique_ptr<CRelationDef>& member : m_Members)
        before.push_back({member->m_nStoredRelationID, member->m_nStoredRelatedConceptID, member->m_nStoredLangIndex});
    try {
        CTermBaseWriteLock lock(pDatabase);
        long relationID = m_nRelationID;
        CString sql;
        bool removeList = false;
        if (m_nStoredConceptID == -1 && m_nConceptID != -1) {
            relationID = GetNextRelationID(pDatabase);
            if (relationID == -1)
                return FALSE;
            sql.Format("INSERT INTO GDRelations (RelationID, ConceptID, LCID) Values(%ld,%ld,%ld)", relationID,
                       m_nConceptID, m_nLCID);
        } else if (m_nStoredConceptID != -1 && m_nConceptID == -1) {
            sql.Format("DELETE FROM GDRelations where RelationID = %ld", m_nRelationID);
            removeList = true;
        } else if (m_nStoredConceptID != -1 && m_nConceptID != m_nStoredConceptID) {
            sql.Format("UPDATE GDRelations Set ConceptID = %ld, LCID = %ld where RelationID = %ld", m_nConceptID,
                       m_nLCID, m_nRelationID);
        }
        if (!sql.IsEmpty())
            pDatabase->Execute(sql, dbFailOnError);
        if (removeList) {
            CString members;
            members.Format("DELETE FROM GDRelationsDefs Where RelationID = %ld", m_nRelationID);
            pDatabase->Execute(members, dbFailOnError);
        } else {
            // The new number is passed on explicitly because m_nRelationID keeps its old value
            // until the commit.
            for (const std::unique_ptr<CRelationDef>& member : m_Members)
                member->Save(relationID, pDatabase);
        }
        lock.Commit();
        // The list's own values change only after Commit, so the error path has just the members
        // to restore.
        m_nRelationID = m_nStoredRelationID = relationID;
        m_nStoredConceptID = m_nConceptID;
        m_nStoredLCID = m_nLCID;
        if (removeList)
            m_Members.clear();
        else
            std::erase_if(m_Members, [](const std::unique_ptr<CRelationDef>& member) {
                // Members marked with -1 have had their rows deleted. They leave the vector only
                // after the commit, because the error path pairs m_Members with the saved copies
                // by position.
                return member->m_nRelatedConceptID == -1;
            });
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        for (size_t i = 0; i < before.size(); ++i) {
            m_Members[i]->m_nStoredRelationID = before[i].relationID;
            m_Members[i]->m_nStoredRelatedConceptID = before[i].relatedConceptID;
            m_Members[i]->m_nStoredLangIndex = before[i].langIndex;
        }
        return FALSE;
    }
}
