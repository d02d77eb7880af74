// CreateIndex, DeleteIndex, IsEmpty and IsLanguageIndexed: building,
// dropping and asking after the word index of a language.
#include "object/tmdaoengine.h"

#include <cstring>
#include <memory>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "engine/tmlanguages.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "engine/tmtransaction.h"
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

namespace {

// TMIndexFlags, the nFlags of CreateIndex.
constexpr long kIndexDeferredOnly = 0x40;
constexpr long kIndexRebuild = 0x100;
constexpr UINT kUtf8 = 65001;
constexpr int kRowsBetweenPumps = 100;

// Clamps to the range of a WORD: 70000 becomes 65535, where a plain cast would wrap to 4464.
WORD Capped(long nValue)
{
    return static_cast<WORD>(nValue < 0 ? 0 : (nValue > 0xFFFF ? 0xFFFF : nValue));
}

} // namespace

STDMETHODIMP CTMDaoEngine::CreateIndex(BSTR* bstrLang, LONG nFlags, LONG* nRetVal)
{
    *nRetVal = 1;
    // Here 0 means success and 1 failure. The result starts as 1, so a read-only memory answers 1
    // without touching the index.
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_UPDATE_FAILED), [&] {
        if (!m_bReadOnly)
            *nRetVal = BuildIndex(TMLangCodeFromBSTR(bstrLang), nFlags);
    });
}

// Makes sure the index table exists, takes the index lock, has the index written and gives the
// lock back. With kIndexDeferredOnly it takes no lock, shows no wait cursor and passes 0 as the
// LCID.
LONG CTMDaoEngine::BuildIndex(LPCSTR lpszLang, long nFlags)
{
    LONG nResult = 1;
    BOOL bLocked = FALSE;
    std::unique_ptr<CTMWaitCursor> pWait;
    try {
        RegisterLanguage(FALSE, lpszLang, 0);
        if (!IndexTableExists(lpszLang) && CreateIndexTable(lpszLang))
            CreateIndexKey(lpszLang);
        LCID lcid = 0;
        if (!(nFlags & kIndexDeferredOnly)) {
            lcid = TMGetLCID(lpszLang);
            pWait = std::make_unique<CTMWaitCursor>();
            // This return comes before bLocked is set, so a lock that was not gained is never
            // released. A language without an LCID does not even try for it.
            if (lcid == 0 || !LockIndex(lpszLang, TRUE)) {
                ResetTextCache();
                return 1;
            }
            bLocked = TRUE;
        }
        nResult = WriteLanguageIndex(lpszLang, lcid, nFlags, pWait.get());
    } catch (CException* e) {
        // MFC exceptions are caught by pointer. The two known kinds go to their report methods;
        // any other is deleted here without a message.
        if (CDaoException* eDao = dynamic_cast<CDaoException*>(e))
            ReportDaoException(eDao);
        else if (CMemoryException* eMemory = dynamic_cast<CMemoryException*>(e))
            ReportMemoryException(eMemory);
        else
            e->Delete();
        nResult = 1;
    }
    // Placed after the try block, so the lock is given back after a failure as well as after a
    // success.
    if (bLocked) {
        pWait.reset();
        UnlockIndex(lpszLang);
    }
    ResetTextCache();
    return nResult;
}

// Works in three ways. With kIndexDeferredOnly it writes just the postings waiting in the tree.
// Without flags it writes those, then scans the units not yet indexed and writes what the scan
// found. With kIndexRebuild it discards the waiting postings, empties the index and scans
// everything again.
LONG CTMDaoEngine::WriteLanguageIndex(LPCSTR lpszLang, LCID lcid, long nFlags, CTMWaitCursor* pWait)
{
    CTMWordTree* pTree = WordTreeOf(lpszLang, lcid, !(nFlags & kIndexDeferredOnly));
    // When only waiting postings were asked for, no tree means nothing is waiting, which is a
    // success. Otherwise the scan has nowhere to put its words, so the result is 1.
    if (pTree == NULL)
        return (nFlags & kIndexDeferredOnly) ? 0 : 1;
    try {
        // A rebuild's emptying of the index goes with its write-out: a
        // rebuild cut short leaves the old index whole.
        CTMTransaction work(m_pDatabase);
        CheckIndexCache();
        if (nFlags & kIndexRebuild) {
            // Every unit is read again: postings waiting in the tree would
            // be written twice.
            pTree->Reset();
        } else if (!(nFlags & kIndexDeferredOnly)) {
            // The postings waiting in the tree go first and mark their
            // units, so that the scan does not bring them a second time.
            WriteIndex(*pTree);
            RebaseIndexCache();
        }
        if (!(nFlags & kIndexDeferredOnly)) {
            ScanUnindexedUnits(lpszLang, lcid, nFlags, *pWait);
            CheckIndexCache();
        }
        // Writes what the scan put into the tree, or the waiting postings if there was no scan. It
        // must come before Commit, so that the entries and the marks on the units become valid
        // together.
        const int nWritten = WriteIndex(*pTree);
        RebaseIndexCache();
        work.Commit();
        return nWritten ? 0 : 1;
    } catch (CException*) {
        // What the cursors and trees hold may name rows that are gone.
        CloseUpdateCursors();
        FreeWordTrees();
        throw;
    }
}

// Splits each unit not yet indexed into words and adds the postings to the language's tree.
// Nothing is written to the index here; WriteLanguageIndex does that afterwards.
void CTMDaoEngine::ScanUnindexedUnits(LPCSTR lpszLang, LCID lcid, long nFlags, CTMWaitCursor& wait)
{
    const CString strFalse = SqlLiteral("FALSE");
    // A rebuild first empties the index table and resets the marks on the units, so that the query
    // below finds them all. Both statements run inside the caller's transaction, so a later
    // failure brings the old rows back.
    if (nFlags & kIndexRebuild) {
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_DELETE_ALL), static_cast<LPCSTR>(SqlTableName(IndexTableName(lpszLang))));
        ExecuteSQL(sql, FALSE);
        sql.Format(TMLoadString(IDS_SQL_REBUILD_UNINDEXED), static_cast<LPCSTR>(SqlTableName(DataTableName(lpszLang))),
                   static_cast<LPCSTR>(strFalse));
        ExecuteSQL(sql, FALSE);
    }
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_UNINDEXED_UNITS), static_cast<LPCSTR>(SqlTableName(DataTableName(lpszLang))),
               static_cast<LPCSTR>(strFalse));
    CTMDataSet units(m_pDatabase);
    units.m_bSnapshot = TRUE;
    units.Open(sql, 6, TMDATA_INDEX_SCAN);
    CTMWordTree& tree = *WordTreeOf(lpszLang, lcid, TRUE);
    CTMWordList words;
    for (long nRows = 1; !units.IsEOF(); ++nRows) {
        BSTR text = TextToBSTR(units.m_TextString, kUtf8);
        words.SetText(text, lcid, 0);
        SysFreeString(text);
        // Each posting carries the word count of its whole unit beside the word's own occurrences:
        // in a unit of 12 words, one that appears twice is added with 12 and 2.
        const WORD nWordCount = Capped(words.WordCount());
        for (int i = 0; i < words.GetWordListSize(); ++i)
            tree.AddPosting(words.GetWord(i, kUtf8), units.m_TranslationID, nWordCount,
                            Capped(words.GetOccurrences(i)));
        // Rows are counted from 1, so messages are first handled after row 100 and not at the very
        // start. Handling them can change the cursor, hence the Restore.
        if (nRows % kRowsBetweenPumps == 0) {
            PumpWaitingMessages();
            wait.Restore();
        }
        units.MoveNext();
    }
}

STDMETHODIMP CTMDaoEngine::DeleteIndex(BSTR* bstrLang, LONG* nRetVal)
{
    *nRetVal = 1;
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_INDEX_DELETE_FAILED), [&] {
        const CString strLang = TMAnsiFromBSTR(bstrLang);
        CTMWaitCursor wait;
        if (IsIndexLocked(strLang) == 1)
            UnlockIndex(strLang);
        // The index cursor must let go of the table before it is dropped.
        m_pIndexSet.Close();
        // If the table cannot be dropped the result stays 1 and the marks are left alone, so they
        // still match the index that remains.
        if (!DropIndexTable(strLang))
            return;
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_SET_UNITS_INDEXED), static_cast<LPCSTR>(SqlTableName(DataTableName(strLang))),
                   static_cast<LPCSTR>(SqlLiteral("FALSE")));
        // With their marks taken off, the units are found again by the scan of a later
        // CreateIndex, even one without kIndexRebuild.
        ExecuteSQL(sql, FALSE);
        sql.Format(TMLoadString(IDS_SQL_SET_LANGUAGE_INDEXED), static_cast<LPCSTR>(SqlLiteral("FALSE")),
                   static_cast<LPCSTR>(SqlText(strLang)));
        ExecuteSQL(sql, FALSE);
        // Storing must look for the table again.
        std::memset(m_store.szSourceLang, 0, sizeof m_store.szSourceLang);
        *nRetVal = 0;
    });
}

// Answers 1 when no language is marked as indexed; it does not look at whether the memory holds
// units. A closed database answers 0.
STDMETHODIMP CTMDaoEngine::IsEmpty(LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        if (!IsDatabaseOpen())
            return;
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_INDEXED_LANGUAGES), static_cast<LPCSTR>(SqlLiteral("TRUE")));
        try {
            CTMLangSet languages(m_pDatabase);
            languages.Open(sql);
            if (languages.IsEOF())
                *retval = 1;
        } catch (CDaoException*) {
            // A table that cannot be read holds no indexed language.
            *retval = 1;
            // The answer is already set to 1; the exception still goes on, so that the error is
            // not lost.
            throw;
        }
    });
}

// Goes by the mark in the language table and does not look for the index table itself. An empty
// code answers 0 without a query or a message.
STDMETHODIMP CTMDaoEngine::IsLanguageIndexed(BSTR* bstrLang, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        const CString strLang = TMAnsiFromBSTR(bstrLang);
        if (strLang.IsEmpty())
            return;
        if (!IsDatabaseOpen()) {
            ShowMessage(IDS_TM_NO_ACCESS, MB_ICONWARNING, 0);
            return;
        }
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_LANGUAGE_INDEXED), static_cast<LPCSTR>(SqlText(strLang)),
                   static_cast<LPCSTR>(SqlLiteral("TRUE")));
        CTMLangSet languages(m_pDatabase);
        languages.Open(sql);
        // The query asks for both the code and the mark, so one row is enough for a yes; an
        // unknown language and an unindexed one both give 0.
        if (!languages.IsEOF())
            *retval = 1;
    });
}
