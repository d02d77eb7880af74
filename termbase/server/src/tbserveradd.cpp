// One Add of the termbase server as one transaction: a process killed in
// the middle, a full disk or a lock that cannot be had leaves no concept
// with one term only.
#include "tbserveradd.h"

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"
#include "tbserverunit.h"
#include "tbserverusers.h"
#include "tbtermindex.h"

AddedConcept AddConcept(CTermBaseSession& session, const CUString& source, const CUString& target, long sourceLCID,
                        long targetLCID)
{
    CDaoDatabase& db = session.m_DB;
    AddedConcept added;
    try {
        CServerUnit unit(db, CServerUnit::Kind::Write);
        added.stampBefore = db.GetChangeStamp();
        // Each step below shows its own failure.
        const long conceptID = TakeNextConceptID(&db);
        if (conceptID < 1)
            return AddedConcept{};
        const struct {
            long lcid;
            const CUString& text;
            CUString& plain; // the term as the index reads it
        } terms[] = {{sourceLCID, source, added.source}, {targetLCID, target, added.target}};
        for (const auto& [lcid, text, plain] : terms) {
            CTermVal term;
            term.m_nConceptID = conceptID;
            term.m_nLCID = lcid;
            term.m_strText = EscapeEntities(text, TRUE, lcid);
            term.m_pDatabase = &db;
            if (!term.Save(&db, FALSE))
                return AddedConcept{};
            CString utf8;
            UnicodeToUtf8(term.m_strText, utf8, 0);
            plain = PlainTermText(utf8);
            added.targetIndex = term.m_nLangIndex; // the target's, written last
        }
        // The termbase program shows the languages its user displays.
        if (!ShowLanguagesToUser(db, session.m_nUserID, sourceLCID, targetLCID))
            return AddedConcept{};
        added.stampAfter = db.GetChangeStamp();
        unit.Commit();
        added.conceptID = conceptID;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return AddedConcept{};
    }
    return added;
}
