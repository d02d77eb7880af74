// One term in memory and the writing of its GDMain row.
#include "termbase/tbterms.h"

#include <optional>

#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"

// Keeps a term's stored text beside its current one and writes the difference to GDMain.
// CopyFromRecordset sets both from a row, NeedsWrite compares them, and Save derives the action:
// text removed deletes the row, text changed updates it, and no stored text inserts a new one. An
// empty stored text thus stands for "no row". The stored text and the term number change only
// after the database has taken the write, so a failed Save can be repeated.
CTermVal::CTermVal()
    : m_nLangIndex(-1), m_DateModified(COleDateTime::GetCurrentTime()), m_nUserModified(0), m_nUserCreated(0),
      m_DateCreated(COleDateTime::GetCurrentTime()), m_LoadedDateModified(COleDateTime::GetCurrentTime()),
      m_nLoadedUserModified(0), m_nLoadedUserCreated(0), m_LoadedDateCreated(COleDateTime::GetCurrentTime()),
      m_nConceptID(-1), m_nLCID(-1), m_pDatabase(NULL)
{
}

CTermVal::CTermVal(CTermsSet* pSet) : CTermVal()
{
    CopyFromRecordset(pSet);
}

// Needs a set opened with all columns bound; a language-only set would hand over its constructor
// values as the term.
void CTermVal::CopyFromRecordset(CTermsSet* pSet)
{
    m_pDatabase = pSet->m_pDatabase;
    m_strText.Empty();
    if (!pSet->m_GDString.IsEmpty())
        Utf8ToUnicode(pSet->m_GDString, m_strText);
    // Equal texts mark the term as unchanged, so Save writes nothing until the text is edited or
    // an update is forced.
    m_strStoredText = m_strText;
    m_nLangIndex = pSet->m_LangIndex;
    m_nLCID = pSet->m_LCID;
    m_nConceptID = pSet->m_ConceptID;
    m_DateModified = m_LoadedDateModified = pSet->m_DateModified;
    m_nUserModified = m_nLoadedUserModified = pSet->m_UserIDModified;
    m_nUserCreated = m_nLoadedUserCreated = pSet->m_UserIDCreated;
    m_DateCreated = m_LoadedDateCreated = pSet->m_DateCreated;
    // The index text is not taken over from the row; Save builds it again from the term's text.
    m_strIndex.Empty();
}

BOOL CTermVal::NeedsWrite(BOOL bForceUpdate) const
{
    // An empty text with no row has nothing to write; an unchanged one only
    // when its date is to be renewed.
    if (m_strText.IsEmpty())
        return !m_strStoredText.IsEmpty();
    return m_strText != m_strStoredText || bForceUpdate;
}

// TRUE means a row was inserted, updated or deleted. FALSE covers a failure as well as a term with
// nothing to write.
BOOL CTermVal::Save(CDaoDatabase* pDatabase, BOOL bForceUpdate)
{
    CDaoDatabase* db = NULL;
    // The term's own database serves only when NULL is passed; one that is given but closed ends
    // the call.
    if (pDatabase != NULL)
        db = pDatabase->IsOpen() ? pDatabase : NULL;
    else if (m_pDatabase != NULL && m_pDatabase->IsOpen())
        db = m_pDatabase;
    if (db == NULL)
        return FALSE;

    if (!NeedsWrite(bForceUpdate))
        return FALSE;
    const bool hadText = !m_strStoredText.IsEmpty();
    const bool hasText = !m_strText.IsEmpty();

    // The term number survives the delete, so a text typed again later is inserted under the old
    // number without a new one being drawn.
    if (hadText && !hasText) {
        CString sql;
        sql.Format("DELETE FROM GDMain WHERE ConceptID = %ld AND LCID = %ld AND LangIndex = %ld", m_nConceptID,
                   m_nLCID, m_nLangIndex);
        try {
            db->Execute(sql, dbFailOnError);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return FALSE;
        }
        // The row is gone: the same text typed again is a new row.
        m_strStoredText.Empty();
        return TRUE;
    }

    // A new term without a number takes the next one of its concept and
    // language in the same unit of work as its row.
    std::optional<CTermBaseWriteLock> lock;
    long langIndex = m_nLangIndex;
    // Declared after the lock so that it is destroyed first: on an early return the recordset is
    // gone before the lock rolls back.
    CTermsTableSet set(db);
    try {
        // The lock comes before the query. With terms 1 to 3 stored, two writers reading the
        // maximum at the same time would both take 4.
        if (!hadText && langIndex < 1) {
            lock.emplace(db);
            CString sql;
            sql.Format("Select Max(LangIndex)+1 As MinMax from GDMain Where LCID = %ld AND ConceptID = %ld", m_nLCID,
                       m_nConceptID);
            langIndex = QueryNextIdentifier(db, sql);
            if (langIndex < 1)
                return FALSE;
        }
        set.Open();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    const long user = TermBaseGetUserID();
    COleDateTime modified, created;
    if (hadText) {
        set.SetCurrentIndex("PrimaryKey");
        COleVariant conceptKey(m_nConceptID), language(m_nLCID), term(m_nLangIndex);
        // Another program may have deleted the row since it was loaded. The user is told and no
        // new row is made in its place.
        if (!set.Seek("=", &conceptKey, &language, &term)) {
            TermBaseMessage(IDS_TB_TERM_GONE);
            set.Close();
            return FALSE;
        }
        set.Edit();
        modified = COleDateTime::GetCurrentTime();
        set.m_DateModified = modified;
        set.m_UserIDModified = user;
    } else {
        set.AddNew();
        set.m_ConceptID = m_nConceptID;
        set.m_LCID = m_nLCID;
        set.m_LangIndex = langIndex;
        created = COleDateTime::GetCurrentTime();
        modified = COleDateTime::GetCurrentTime();
        set.m_DateCreated = created;
        set.m_DateModified = modified;
        set.m_UserIDCreated = user;
        set.m_UserIDModified = user;
    }

    // The index text is built from a copy, so the stored term keeps its quotes and tags. The
    // column receives the shortened UTF-8 form, m_strIndex the full one.
    CUString index = StripQuoteChars(m_strText, m_nLCID);
    StripTags(index);
    MakeIndexString(index, m_nLCID);
    m_strIndex = index;
    UnicodeToUtf8(m_strText, set.m_GDString, 0);
    set.m_IndexString = IndexStringColumn(index);
    try {
        set.Update();
        set.Close();
        // Committing comes last. If Update or Close throws, the lock is still open and its
        // destructor rolls the transaction back.
        if (lock)
            lock->Commit();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
        return FALSE;
    }
    // Taken over only now, so after a failed insert the term is still unnumbered and the next try
    // draws a fresh number.
    m_nLangIndex = langIndex;
    // Only a written row makes the term stored.
    m_strStoredText = m_strText;
    m_DateModified = modified;
    m_nUserModified = user;
    // An update leaves the creation date and user as they were loaded.
    if (!hadText) {
        m_DateCreated = created;
        m_nUserCreated = user;
    }
    return TRUE;
}
