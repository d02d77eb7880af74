// CTMEngine: the state and shared machinery behind one memory object: the
// open databases, versions, user name, option word, last error and how
// errors are shown, the recordsets kept open between calls, the SQL texts
// with their placeholders and literals, and the virtual operations through
// which the generic code reaches the database-specific code (CTMDaoEngine).
#pragma once

#include "afx/coll_list.h"
#include "afx/coll_typed.h"
#include "afx/coll_map.h"
#include "afx/cstring.h"
#include "afx/datetime.h"
#include "win/oleauto.h"
#include "win/types.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "retrieval/tmfuzzysearch.h"
#include "index/tmindexcache.h"
#include "recordsets/tmkeptset.h"

class CDaoDatabase;
class CDaoQueryDef;
class CDaoException;
class CDaoWorkspace;
class CException;
class CMemoryException;
class CTMAuxSet;
class CTMDataSet;
class CTMExportSet;
class CTMFilterSet;
class CTMIndexSet;
class CTMLangSet;
class CTMSelectionSet;
class CTMTransIDSet;
class CTMWordList;
class CTMWordTree;
struct TMFilter;
struct TMLanguageRow;
struct TMSelectedRow;

// A unit of the duplicate selection and the earlier unit whose source
// text it repeats (the head of its group).
struct TMDuplicatePair {
    LONG nHeadID = 0;
    LONG nDuplicateID = 0;
};

constexpr int kTMMaxWordTrees = 100;

// The data and aux sets of one language, kept open between calls, and what
// they were opened for; the two are always open for the same language.
struct TMLanguageCursors {
    CTMKeptSet<CTMDataSet> data;
    CTMKeptSet<CTMAuxSet> aux;
    char szLang[kTMLangCodeSize] = {};
    BOOL bForUpdate = FALSE;
    BOOL bSecondDb = FALSE;

    void Close();
};

// What storing keeps between calls of Update: the time of the call, the
// language pair it settled with their locales and what postings it wants,
// the word lists of both texts, and the names it last looked up.
struct TMStoreState {
    TMStoreState();
    ~TMStoreState();

    COleDateTime now;
    char szSourceLang[kTMLangCodeSize] = {};
    char szTargetLang[kTMLangCodeSize] = {};
    LCID lcidSource = 0;
    LCID lcidTarget = 0;
    BOOL bSourcePostingsWanted = FALSE;
    BOOL bTargetIndexExists = FALSE;
    std::unique_ptr<CTMWordList> pSourceWords;
    std::unique_ptr<CTMWordList> pTargetWords;
    // The last language pair registered and the last names looked up
    // (one pair each, whichever database answered).
    CString strLastPairSource;
    CString strLastPairTarget;
    CString strLastSourceName;
    long nLastSourceID = 0;
    CString strLastProjectName;
    long nLastProjectID = 0;

    // Forgets the settled languages: the next Update settles them again.
    void ForgetLanguages();
    // Forgets everything but the word lists.
    void Reset();
};

class CTMEngine {
public:
    CTMEngine();
    virtual ~CTMEngine();
    CTMEngine(const CTMEngine&) = delete;
    CTMEngine& operator=(const CTMEngine&) = delete;

    // ---- virtual operations, in the order of the engine's table ----------
    // The duplicate pairs of the IndexString values in the work list.
    virtual void LoadDuplicateSet(CStringList& workList);
    // Literals of Boolean words and of doubles (dates).
    virtual CString SqlLiteral(LPCSTR lpszWord);
    virtual CString SqlDouble(double value);
    // The texts of the next group of fuzzy candidates.
    virtual void LoadCandidateTexts(LPCSTR lpszSourceLang);
    // The next group of candidates that still has texts, into the results;
    // texts read before the memory last changed are read again. Later calls
    // of the same search (bSameSearch) look only for this engine's own
    // changes: they neither lock nor look at the file.
    void LoadNextResults(LPCSTR lpszSourceLang, BOOL bSameSearch);
    // The texts of the candidates from nFrom on that the cache lacks.
    void PrefetchCandidateTexts(LPCSTR lpszSourceLang, size_t nFrom);
    // The translations of every candidate of the search, read with their
    // texts; a language without a table leaves them to be read one by one.
    void PrefetchTranslations(LPCSTR lpszTargetLang);
    // The kept table set of a language's texts that translations are sought
    // in by translation id (opened when it is not open for the language).
    CTMDataSet& MatchTextSet(const CString& strLang);
    // The postings of the query's words from the source language's index.
    virtual void LookupIndexWords(CTMWordList& query);
    // Copies one translation pair into the destination; 1 when it changed.
    virtual int CopyPair(CTMExportSet& row, LPCSTR lpszSourceLang, LPCSTR lpszTargetLang, BOOL bToSecondDb);
    // The data and aux sets of a language; 1 when both are open.
    virtual int OpenTargetTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags);
    virtual int OpenSourceTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags);
    // The database-specific operations.
    virtual int CreateIndexKey(LPCSTR lpszLang) = 0;
    virtual int IndexTableExists(LPCSTR lpszLang) = 0;
    virtual int UnlockIndex(LPCSTR lpszLang) = 0;
    virtual int LockIndex(LPCSTR lpszLang, BOOL bShowWait) = 0;
    virtual int CreateIndexTable(LPCSTR lpszLang) = 0;
    virtual int UpgradeDatabase() = 0;
    virtual int IsIndexLocked(LPCSTR lpszLang) = 0;
    virtual int CreateLanguageTables(BOOL bSecondDb, LPCSTR lpszLang, long nUpdateFlags) = 0;
    virtual void ExecuteSQL(LPCSTR lpszSQL, BOOL bSecondDb) = 0;
    virtual int DropIndexTable(LPCSTR lpszLang) = 0;
    // Fills the table of literal formats.
    virtual void BuildFieldTypes();
    // The other memory of a transfer; closing every recordset.
    virtual int OpenSecondDatabase(LPCSTR lpszFileName) = 0;
    virtual void CloseAll() = 0;

    // ---- messages and errors ---------------------------------------------
    // Stores the text as the last error and, unless the client switched
    // message boxes off, shows it captioned "Zef Translation Memory".
    // Returns the answer of a Yes/No box, else IDYES.
    int ShowMessage(LPCSTR lpszText, UINT nIcon, int bYesNo);
    int ShowMessage(UINT nTextID, UINT nIcon, int bYesNo);
    void ReportDaoException(CDaoException* e);
    void ReportMemoryException(CMemoryException* e);
    // For the methods that never show a box: the failure becomes the last
    // error only.
    void NoteException(CException* e);
    // Empties the last error text; the code is always 0.
    void ClearLastError();
    const CString& GetLastErrorText() const { return m_strLastError; }
    // A method whose work is not there yet: says so through the last error.
    void ReportNotImplemented(LPCSTR lpszMethod);

    // ---- SQL texts ----------------------------------------------------------
    // Literals from values: a value never changes what a statement does.
    // A text goes in double quotes with every quote inside doubled.
    CString SqlText(LPCSTR lpszText);
    CString SqlLong(long value);
    CString SqlDateText(LPCSTR lpszText);
    // A table name in brackets, for the numbered placeholders and for every
    // "%s" that takes a table; a name holding "]" can be no table and
    // raises the database's syntax error.
    static CString SqlTableName(LPCSTR lpszTable);
    // The statement of the string table with "%sN" replaced wherever it occurs.
    static void ReplacePlaceholder(CString& sql, LPCSTR lpszPlaceholder, LPCSTR lpszText);
    // The per-language table names ("TMData_EN_US" for "EN-US").
    CString DataTableName(LPCSTR lpszLang);
    CString AuxTableName(LPCSTR lpszLang);
    CString IndexTableName(LPCSTR lpszLang);
    static CString FormatTableName(UINT nFormatID, LPCSTR lpszLang);

    // ---- texts --------------------------------------------------------------
    // A stored 8-bit text in its code page (65001 for UTF-8) as a new BSTR.
    static BSTR TextToBSTR(LPCSTR lpszText, UINT nCodePage);
    // Opens the texts of the units in the language (with their code pages
    // and word counts) with one query, in no particular order; ids not
    // empty.
    void OpenUnitTexts(CTMDataSet& rows, LPCSTR lpszLang, const std::vector<LONG>& ids);
    // The statement of OpenUnitTexts for up to nSlots ids bound as its
    // parameters, kept by table and size.
    CDaoQueryDef& UnitTextsQuery(const CString& strTable, size_t nSlots);

    // ---- state ----------------------------------------------------------------
    void ClearState();
    void Reset();
    void Close();
    // The size the score array needs: NextTransID + 100, or 1,000,000 when
    // that cannot be read.
    long WantedScoreArraySize();
    void ResetTextCache() { m_search.ResetTexts(); }

    // The cache of the word index: checked against the database at the start
    // of a unit of work that reads or writes the index, and made current
    // again at its end when the unit's own index writes went through it.
    void CheckIndexCache();
    void RebaseIndexCache();
    // What the cache knows of a word's rows and postings, read from the
    // index-table cursor (open for the language) when it knows nothing yet or
    // bPostings asks for postings it has not read.
    TMCachedWord& ReadIndexWord(LPCSTR lpszLang, const CString& strWord, BOOL bPostings);

    // Keeps the client's windows alive inside long operations. Calls that
    // arrive meanwhile are refused (IsPumping).
    void PumpWaitingMessages();
    BOOL IsPumping() const { return m_nPumpDepth > 0; }

    // ---- storing units: names, ids, languages and the call's time -----------
    long GetSourceID(BOOL bSecondDb, LPCSTR lpszName);
    long GetProjectID(BOOL bSecondDb, LPCSTR lpszName);
    long GetNextTransID(BOOL bSecondDb);
    // GetNextTransID, tried again 100 ms later while the database refuses
    // (for up to about 100 s); 0 when it never gave one.
    LONG TakeNextTransID(BOOL bSecondDb);
    void RegisterLanguagePair(BOOL bSecondDb, LPCSTR lpszSource, LPCSTR lpszTarget, long nUpdateFlags);
    void RegisterLanguage(BOOL bSecondDb, LPCSTR lpszLang, long nUpdateFlags);
    void SetNow();
    void GetNow(COleDateTime& now) const { now = m_store.now; }
    void NowLiteral(CString& text);
    int OpenIndexStringCursor(LPCSTR lpszLang, BOOL bForUpdate, long nUpdateFlags);
    // The word index's writer and reader: the index-table cursor ("Index"
    // current) and the marking cursor over the units ("DataIndex").
    int OpenIndexTableCursor(LPCSTR lpszLang, BOOL bForUpdate);
    int OpenMarkingCursor(LPCSTR lpszLang, BOOL bForUpdate);
    // The word tree of a language; made when missing and bCreate is set
    // (NULL when every place is taken).
    CTMWordTree* WordTreeOf(LPCSTR lpszLang, LCID lcid, BOOL bCreate);

    // ---- fuzzy retrieval: the scoring of the candidates ------------------------
    void ScoreCandidates(CTMWordList& query, double dAcceptance);
    void SelectCandidates(long nThreshold);

    // ---- condition lists ----------------------------------------------------
    static void ParseCondition(LPCSTR lpszRecord, int& nIndent, BOOL& bIsDate, BOOL& bIsAnd, CString& strField,
                               CString& strOperation, CString& strValue);
    // The WHERE body of a list in parentheses, so that an OR inside it cannot
    // escape what the caller joins it to; empty for a list without a complete
    // record. A list naming what a list may not is reported and gives FALSE.
    BOOL BuildConditionWhere(LPCSTR lpszList, CString& strWhere);

    // ---- browsing and the language list -----------------------------------
    LONG SelectTranslations(LPCSTR lpszSrcLang, LPCSTR lpszTranLang, const WCHAR* pszSText, const WCHAR* pszTText,
                            LPCSTR lpszConditions);
    // FALSE with an empty query when nothing can be selected or the stored
    // condition list was rejected (then reported).
    BOOL BuildSelectionQuery(const WCHAR* pszSText, LPCSTR lpszSrcLang, const WCHAR* pszTText, LPCSTR lpszTranLang,
                             CString& strQuery);
    // The units whose text in the language holds the text's words as one run.
    void FindTextMatches(const WCHAR* pszText, LPCSTR lpszLang, CDWordArray& matches);
    LONG GetSelectedTranslation(LONG nFlags, LONG nMove, TMSelectedRow& row);
    int GetFirstLanguage(TMLanguageRow& row);
    int GetNextLanguage(TMLanguageRow& row);
    LONG DoRecordsExist(LPCSTR lpszLang);

    // ---- stored filters ------------------------------------------------------
    LONG AddFilter(const TMFilter& filter);
    // A filter stored as it is, without the check of its conditions (the
    // upgrade carries old filters over unchanged); database errors pass.
    LONG StoreNewFilter(const TMFilter& filter);
    LONG UpdateFilter(const TMFilter& filter);
    LONG DeleteFilter(LPCSTR lpszName);
    LONG IsExistingFilter(LPCSTR lpszName);
    // Writes the languages only when a filter is returned.
    LONG GetFilter(LONG nFlags, TMFilter& filter);
    // Database errors pass to the caller, which rolls the filter back.
    void StoreConditions(long nFilterID, LPCSTR lpszList);
    CString GetConditionList(long nFilterID);
    long NextFilterID();

    // ---- duplicates --------------------------------------------------------------
    // The number of groups of units repeating an earlier unit's source text.
    LONG SelectDuplicates(LPCSTR lpszSourceLang, LPCSTR lpszTargetLang);
    // Member nMember (0: the head) of group nGroup, counted from 1; 0 when none.
    LONG FindSelectedDuplicate(LONG nGroup, LONG nMember) const;
    // The query of one unit's row in the selection's language pair.
    CString DuplicateRowSQL(LONG nTID);

    // ---- frequently used units and the shared-unit analysis --------------------
    int GetFirstFRUSegment(LPCSTR lpszLang, long nMinFrequency, LONG* pnTID, LONG* pnCodePage, BSTR* pbstrString);
    int GetNextFRUSegment(LONG* pnTID, LONG* pnCodePage, BSTR* pbstrString);
    int GetSourcesInOrderOfFOU(BSTR* pbstrSrcIDs, BSTR* pbstrTotals, BSTR* pbstrTWCs);

    BOOL IsDatabaseOpen() const;
    long GetOptionWord() const { return m_nOptions; }
    const CString& GetFileName() const { return m_strFileName; }
    const CString& UserName() const { return m_strUserName; }
    double GetFileVersion() const { return m_dFileVersion; }

protected:
    // Databases.
    CDaoDatabase* m_pDatabase;       // the memory, owned
    CDaoDatabase* m_pSecondDatabase; // the other memory of a transfer
    CDaoWorkspace* m_pWorkspace;
    CDaoWorkspace* m_pSecondWorkspace;

    // Names.
    CString m_strFileName;
    CString m_strSecondFileName;
    CString m_strUserName;
    CString m_strLastError;
    CString m_strDupSourceLang;
    CString m_strDupTargetLang;

    // Versions.
    double m_dVersion;
    double m_dFileVersion;
    int m_nSubVersion;
    int m_nFileSubVersion;

    // Flags.
    long m_nOptions;
    BOOL m_bReadOnly;
    int m_nLastErrorCode;

    // Recordsets kept between calls.
    TMLanguageCursors m_target;
    TMLanguageCursors m_source;
    CTMKeptSet<CTMLangSet> m_pLangSet;
    CTMKeptSet<CTMSelectionSet> m_pSelectionSet;
    CTMKeptSet<CTMDataSet> m_pMatchTextSet;
    CTMKeptSet<CTMDataSet> m_pFrequentSet;
    CTMKeptSet<CTMFilterSet> m_pFilterSet;
    CTMKeptSet<CTMIndexSet> m_pIndexSet;
    CTMKeptSet<CTMDataSet> m_pMarkingSet;
    CTMKeptSet<CTMDataSet> m_pIndexStringSet;
    CTMKeptSet<CTMTransIDSet> m_pTransIDSet;
    CTMKeptSet<CTMExportSet> m_pExportSet;
    std::map<std::string, std::unique_ptr<CDaoQueryDef>> m_unitTextQueries;

    // In-memory word indexes: one per language; the postings a search read;
    // what is known of the rows and postings of the index tables.
    std::vector<std::unique_ptr<CTMWordTree>> m_wordTrees;
    CTMIndexCache m_indexCache;

    // The fuzzy search.
    CTMFuzzySearch m_search;
    CString m_strConditions;
    // The pair of the last SelectTranslations, named by GetSelectedTranslation.
    CString m_strBrowseSourceLang;
    CString m_strBrowseTargetLang;

    // The literal formats, filled when a memory is opened or created.
    CString m_strLongFormat;
    CString m_strTextFormat;
    CString m_strDateTextFormat;
    CString m_strBoolFormat;

    int m_nPumpDepth;

    // Storing units.
    TMStoreState m_store;
    void CloseUpdateCursors();


    // The duplicate selection, ascending by head and then by duplicate.
    std::vector<TMDuplicatePair> m_duplicates;
    void AddDuplicatePair(LONG nHeadID, LONG nDuplicateID);
    LONG CountDuplicateGroups() const;
    // Hands out the frequently-used cursor's row and moves past it.
    void TakeFrequentRow(LONG* pnTID, LONG* pnCodePage, BSTR* pbstrString);
    BOOL DataTableHasFormat(LPCSTR lpszLang);

    // A query by one text key (string nQueryID with the key quoted in):
    // 1 when it returns a row. Defined in src/engine/tm_key_lookup.h.
    template <class TSet>
    LONG KeyFindsRow(UINT nQueryID, LPCSTR lpszKey, UINT nClosedMessage);
    void CloseRecordsets();
    void FreeWordTrees();
    void ResetLanguageCaches();
    CDaoDatabase* DatabaseOf(BOOL bSecondDb) const { return bSecondDb ? m_pSecondDatabase : m_pDatabase; }

    // OpenTargetTables and OpenSourceTables share this rule; the DAO engine opens table-type sets
    // with their key index current, the generic engine dynasets.
    int OpenLanguageTables(TMLanguageCursors& tables, LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb,
                           long nUpdateFlags, BOOL bTableType);
};

// The user name the engine writes into new and changed units: the login
// name, or "UNKNOWN" when there is none or it does not fit 50 characters.
CString TMReadUserName();
