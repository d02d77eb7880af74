/*
 * Deletes the rows that belong to one concept or one language from the termbase tables, as a
 * single unit. Each public function keeps a fixed list of statements with one %ld, and DeleteAll
 * formats the key into them and runs them in list order inside one workspace transaction. A DAO
 * error rolls the work back, is reported and becomes FALSE.
 */
#include "termbase/tbdelete.h"

#include <iterator>

#include "dao/dao.h"
#include "termbase/tbschema.h"

namespace {

BOOL DeleteAll(CDaoDatabase* pDatabase, const char* const* statements, size_t count, long key)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return FALSE;
    try {
        pDatabase->m_pWorkspace->BeginTrans();
        try {
            for (size_t i = 0; i < count; ++i) {
                CString sql;
                sql.Format(statements[i], key);
                pDatabase->Execute(sql, dbFailOnError);
            }
            pDatabase->m_pWorkspace->CommitTrans();
        } catch (...) {
            // The first failure is the one to report; a failure of the roll-back itself is dropped.
            try {
                pDatabase->m_pWorkspace->Rollback();
            } catch (CException* rollbackError) {
                rollbackError->Delete();
            }
            // Rethrown so that the outer handler can report a DAO error; an exception of another
            // type goes on to the caller after the roll-back.
            throw;
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL DeleteConceptRows(CDaoDatabase* pDatabase, long conceptID)
{
    // GDRelationsDefs comes first because its subquery finds the rows through GDRelations, which
    // the second statement empties for this concept.
    static const char* const kStatements[] = {
        "DELETE FROM GDRelationsDefs WHERE RelationID IN (SELECT RelationID FROM GDRelations WHERE ConceptID = %ld)",
        "DELETE FROM GDRelations WHERE ConceptID = %ld",
        "DELETE FROM GDTextValues WHERE ConceptID = %ld",
        "DELETE FROM GDAttributeValues WHERE ConceptID = %ld",
        "DELETE FROM GDMain WHERE ConceptID = %ld",
    };
    return DeleteAll(pDatabase, kStatements, std::size(kStatements), conceptID);
}

BOOL DeleteLanguageRows(CDaoDatabase* pDatabase, long lcid)
{
    // Here too the definitions go before the GDRelations rows that identify them.
    static const char* const kStatements[] = {
        "DELETE FROM GDRelationsDefs WHERE RelationID IN (SELECT RelationID FROM GDRelations WHERE LCID = %ld)",
        "DELETE FROM GDRelations WHERE LCID = %ld",
        "DELETE FROM GDTextValues WHERE LCID = %ld",
        "DELETE FROM GDAttributeValues WHERE LCID = %ld",
        "DELETE FROM GDUserLanguageFields WHERE LCID = %ld",
        "DELETE FROM GDLanguages WHERE LCID = %ld",
        "DELETE FROM GDMain WHERE LCID = %ld",
    };
    return DeleteAll(pDatabase, kStatements, std::size(kStatements), lcid);
}
