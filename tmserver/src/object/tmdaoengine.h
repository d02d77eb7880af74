// CTMDaoEngine: the creatable class K63TMObj. It answers IK63TMObj (by
// vtable and by dispatch identifier) and carries the engine, with the
// database operations done through the framework's DAO classes.
#pragma once

#include <functional>

#include "afx/coll_typed.h"
#include "com/automation_object.h"
#include "tmserver/ik63tmobj.h"
#include "engine/tmengine.h"
#include "transfer/tm_transfer_state.h"
#include "usage/tmpendinguses.h"

class CTMWaitCursor;

// What a method does first with the uses SetUsed has not written yet.
enum class TMUsesBefore {
    Write,        // writes them: the method may read or change what they change
    WriteWhenDue, // a look-up: writes them only when they have waited long enough
    Keep,         // SetUsed itself
};

// How a method of IK63TMObj begins: whether it empties the last error and
// whether it needs the memory open (and which warning says it is not).
struct TMMethodEntry {
    BOOL bClearError;
    BOOL bNeedsMemory;
    UINT nClosedMessage; // 0: a closed memory ends the call without a word
    TMUsesBefore eUses = TMUsesBefore::Write;

    TMMethodEntry Uses(TMUsesBefore eBefore) const
    {
        TMMethodEntry entry = *this;
        entry.eUses = eBefore;
        return entry;
    }

    // Runs without a memory; the last error stays as it is.
    static TMMethodEntry Anytime() { return {FALSE, FALSE, 0}; }
    // Runs without a memory; the last error is emptied first.
    static TMMethodEntry Fresh() { return {TRUE, FALSE, 0}; }
    // Needs the memory; without one the warning (or nothing, for 0).
    static TMMethodEntry NeedsMemory(UINT nClosedMessage) { return {TRUE, TRUE, nClosedMessage}; }
};
struct TMUnitRows;

class CTMDaoEngine : public CAutomationObject<CTMDaoEngine, IK63TMObj, &IID_IK63TMObj>, public CTMEngine {
public:
    CTMDaoEngine();

    // ---- IK63TMObj, in DISPID order ------------------------------------------
    STDMETHODIMP Open(BSTR* bstrFilename, LONG* retval) override;
    STDMETHODIMP Create(BSTR* bstrFilename, LONG* retval) override;
    STDMETHODIMP Close() override;
    STDMETHODIMP Update(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTrn, BSTR* bstrTrnLang, BSTR* bstrSource,
                        BSTR* bstrProject, LONG nFlags, LONG nTID, LONG* retval) override;
    STDMETHODIMP SetUsed(LONG nTID, BSTR* bstrLang, LONG* retval) override;
    STDMETHODIMP Delete(LONG nTID, BSTR* bstrLang, LONG* retval) override;
    STDMETHODIMP IsOpen(LONG* retval) override;
    STDMETHODIMP IsEmpty(LONG* retval) override;
    STDMETHODIMP DoRecordsExist(BSTR* bstrLang, LONG* retval) override;
    STDMETHODIMP IsReadOnly(LONG* retval) override;
    STDMETHODIMP IsLanguageIndexed(BSTR* bstrLang, LONG* retval) override;
    STDMETHODIMP GetFirstLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval) override;
    STDMETHODIMP GetNextLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval) override;
    STDMETHODIMP CreateIndex(BSTR* bstrLang, LONG nFlags, LONG* nRetVal) override;
    STDMETHODIMP DeleteIndex(BSTR* bstrLang, LONG* nRetVal) override;
    STDMETHODIMP GetFirstFRUSegment(BSTR* bstrSrchLang, LONG nMinFrequency, LONG* pnTID, LONG* pnCodePage,
                                    BSTR* bstrString, int* retval) override;
    STDMETHODIMP GetNextFRUSegment(LONG* pnTID, BSTR* bstrLang, LONG* pnCodePage, BSTR* bstrString,
                                   int* retval) override;
    STDMETHODIMP GetSourcesInOrderOfFOU(BSTR* bstrSrcIDs, BSTR* bstrTotals, BSTR* bstrTWCs, int* retval) override;
    STDMETHODIMP GetFirstIndexMatch(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTranLang, double dAcceptanceScore,
                                    LONG* pnTID, LONG* pnWordCount, BSTR* pretval) override;
    STDMETHODIMP GetNextIndexMatch(LONG* pnTID, LONG* pnWordCount, BSTR* pretval) override;
    STDMETHODIMP GetIndexMatchTranslation(BSTR* pretval) override;
    STDMETHODIMP GetTranslationStringByID(LONG nTID, BSTR* bstrLang, BSTR* retval) override;
    STDMETHODIMP SelectTranslations(BSTR* bstrSrcLang, BSTR* bstrTranLang, BSTR* bstrSText, BSTR* bstrTText,
                                    BSTR* bstrConditions, LONG* retval) override;
    STDMETHODIMP GetSelectedTranslation(LONG nFlags, LONG nMove, LONG* nTID, LONG* nSCodePage, BSTR* bstrSource,
                                        LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                                        BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified,
                                        BSTR* bstrModifiedUserID, BSTR* bstrSourceName, LONG* retval) override;
    STDMETHODIMP SelectDuplicates(BSTR* bstrSrcLang, BSTR* bstrTranLang, LONG* retval) override;
    STDMETHODIMP GetSelectedDuplicate(LONG nSelLevel1, LONG nSelLevel2, LONG* nTID, LONG* nSCodePage,
                                      BSTR* bstrSource, LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed,
                                      double* dCreated, BSTR* bstrCreatedUserID, double* dLastUsed,
                                      double* dLastModified, BSTR* bstrModifiedUserID, BSTR* bstrSourceName,
                                      LONG* retval) override;
    STDMETHODIMP GetPassword(LONG* nPassword) override;
    STDMETHODIMP SetPassword(LONG nPassword, LONG* retval) override;
    STDMETHODIMP GetDefaultLanguages(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval) override;
    STDMETHODIMP SetDefaultLanguages(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval) override;
    STDMETHODIMP AddFilter(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget, BSTR* bstrTLang,
                           BSTR* bstrConditions, LONG* retval) override;
    STDMETHODIMP DeleteFilter(BSTR* bstrName, LONG* retval) override;
    STDMETHODIMP IsExistingFilter(BSTR* bstrName, LONG* retval) override;
    STDMETHODIMP GetFilter(LONG nFlags, BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget,
                           BSTR* bstrTLang, BSTR* bstrConditions, LONG* retval) override;
    STDMETHODIMP UpdateFilter(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget, BSTR* bstrTLang,
                              BSTR* bstrConditions, LONG* retval) override;
    STDMETHODIMP PrepareExport(BSTR* bstrToTransMem, BSTR* bstrSLang, BSTR* bstrTLang, BSTR* bstrConditions,
                               LONG* nRetVal) override;
    STDMETHODIMP ExportCopy(LONG nInterval, LONG* nRetVal) override;
    STDMETHODIMP Export(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                        LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                        BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified, BSTR* bstrModifiedUserID,
                        BSTR* bstrSourceFile, BSTR* bstrProject, LONG* nRetVal) override;
    STDMETHODIMP ExportSimple(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                              LONG* nTCodePage, BSTR* bstrTranslation, LONG* nRetVal) override;
    STDMETHODIMP PrepareImport(BSTR* bstrFromTransMem, BSTR* bstrSLang, BSTR* bstrTLang, int nUpdateOption,
                               LONG* retval) override;
    STDMETHODIMP ImportCopy(LONG nInterval, LONG* nRetVal) override;
    STDMETHODIMP SetOptions(LONG nOptions) override;
    STDMETHODIMP GetOptions(LONG* retval) override;
    STDMETHODIMP GetLastError(BSTR* bstrError, LONG* nErrCode) override;
    STDMETHODIMP ReleaseUpdateControl(BSTR* bstrLang) override;
    STDMETHODIMP ChangeLanguage(BSTR* bstrOldLang, BSTR* bstrNewLang, LONG* nRetVal) override;
    STDMETHODIMP CompactDatabase(BSTR* bstrOld, BSTR* bstrNew, LONG* nRetVal) override;

    DECLARE_DISPATCH_TABLE()

    // The one way in and out of every method of IK63TMObj: a call that
    // arrives while the object pumps the client's messages is refused, the
    // entry's checks run, and the database and memory errors the body lets
    // pass are reported. Always S_OK: the outcome is in the out arguments,
    // set to their failure values before the call.
    HRESULT RunMethod(const TMMethodEntry& entry, const std::function<void()>& body);

    // ---- engine operations done with DAO ---------------------------------------
    void LoadDuplicateSet(CStringList& workList) override;
    int OpenTargetTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags) override;
    int OpenSourceTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags) override;
    int CreateIndexKey(LPCSTR lpszLang) override;
    int IndexTableExists(LPCSTR lpszLang) override;
    int UnlockIndex(LPCSTR lpszLang) override;
    int LockIndex(LPCSTR lpszLang, BOOL bShowWait) override;
    int CreateIndexTable(LPCSTR lpszLang) override;
    int UpgradeDatabase() override;
    int IsIndexLocked(LPCSTR lpszLang) override;
    int CreateLanguageTables(BOOL bSecondDb, LPCSTR lpszLang, long nUpdateFlags) override;
    void ExecuteSQL(LPCSTR lpszSQL, BOOL bSecondDb) override;
    int DropIndexTable(LPCSTR lpszLang) override;
    int OpenSecondDatabase(LPCSTR lpszFileName) override;
    void CloseAll() override;
    int CopyPair(CTMExportSet& row, LPCSTR lpszSourceLang, LPCSTR lpszTargetLang, BOOL bToSecondDb) override;

    // ---- locks between users ----------------------------------------------------
    int AcquireUpdateControl();
    int DropUpdateControl();
    // 1 when the update lock exists, 0 when it does not, -1 when the file
    // cannot tell (another user keeps it locked).
    int IsUpdateLocked();

    // ---- storing units and the word index --------------------------------------
    // Writes the tree's postings into its language's index and marks its
    // units indexed; 0 when a cursor cannot be opened.
    int WriteIndex(CTMWordTree& tree);

    // ---- versions -----------------------------------------------------------------
    double ReadVersion(CDaoDatabase* pDatabase);
    int ReadSubVersion();

    // Objects go through Release; the destructor closes everything and
    // gives back the locks the object holds.
    ~CTMDaoEngine() override;

private:
    LONG OpenMemory(const CString& strFileName);
    LONG CreateMemory(const CString& strFileName, HRESULT& hr);
    void CreateMemoryTables();
    void CloseMemory();
    // Closing after a failure: the reason stays the last error.
    void CloseKeepingError();
    // The update lock follows the lock bit of the new option word.
    long SettleUpdateLock(long nOld, long nNew);
    // The locks this object took: dropped when it closes or goes.
    void ReleaseHeldLocks();
    BOOL OpenMainDatabase(const CString& strFileName, BOOL bReadOnly);

    // Use counts: the uses not yet written go in as one transaction.
    void WritePendingUses();
    void CountUses(const CTMPendingUses::Unit& unit);
    void ForgetTargetTables();
    CTMPendingUses m_pendingUses;

    // Storing one unit (Update after its checks).
    struct UpdateRequest;
    long StoreUnit(const UpdateRequest& request);
    BOOL PrepareUpdateLanguages(const UpdateRequest& request);
    BOOL PrepareReplaceLanguage(const UpdateRequest& request);
    long StoreUnitRows(const UpdateRequest& request);
    void FindSourceUnits(const UpdateRequest& request, CDWordArray& candidates, BOOL& bFound, BOOL& bSourceDue,
                         long& nAnalysisWords);
    LONG AddSourceUnit(const UpdateRequest& request, long nProjectID, long nSourceID);
    // A new unit's rows in one language, written now by this engine's user.
    TMUnitRows NewUnitRows(long nWords, LPCSTR lpszText, LPCSTR lpszIndexString, LPCSTR lpszFormat, long nProjectID,
                           long nSourceID) const;
    LONG StoreTranslation(const UpdateRequest& request, const CDWordArray& candidates, long nProjectID,
                          long nSourceID, BOOL& bTargetDue);
    void AddAnalysisRow(LONG nSID, LONG nTID, long nWords);
    long RecordPostings(CTMWordList& words, LPCSTR lpszLang, LCID lcid, LONG nTID, BOOL bWrite);
    // Fuzzy retrieval.
    void FirstIndexMatch(const WCHAR* pszSrc, LPCSTR lpszSrcLang, LPCSTR lpszTranLang, double dAcceptance);
    BOOL TakeResult(LONG* pnTID, LONG* pnWordCount, BSTR* pretval);
    // The stored text of a unit in a language, null when it has none or it
    // holds nothing but tags.
    BSTR StoredText(CTMDataSet& row, LPCSTR lpszStripLang);
    BSTR StoredText(const CString& strStored, LONG nCodePage, LPCSTR lpszStripLang);
    // The word index.
    LONG BuildIndex(LPCSTR lpszLang, long nFlags);
    // The scan (unless deferred only) and the write-out of a language's
    // tree as one unit of work; 0 when written.
    LONG WriteLanguageIndex(LPCSTR lpszLang, LCID lcid, long nFlags, CTMWaitCursor* pWait);
    void ScanUnindexedUnits(LPCSTR lpszLang, LCID lcid, long nFlags, CTMWaitCursor& wait);

    CStringList m_heldIndexLocks;

    // ---- transfer between memories ----------------------------------------------
    TMTransferState m_transfer;
    LONG PrepareTransfer(const CString& strFile, const CString& strSource, const CString& strTarget,
                         const CString& strConditions, bool bImport);
    LONG CopySlice(LONG nInterval, bool bImport);
    // The next unit for the client (Export, ExportSimple); FALSE when none is left.
    BOOL NextExportRow(int nMode);
    // Export, ExportSimple: the next unit handed to take, inside the call's
    // guards; take is not called when none is left.
    void ExportNextRow(int nMode, const std::function<void(const CTMExportSet&)>& take);
    struct ExportedTexts;
    void TakePairTexts(const CTMExportSet& row, const ExportedTexts& out);
    CString PairQuery(UINT nQueryID, const CString& strSource, const CString& strTarget, bool bWithWhere);
    void LoadTransferNames(CDaoDatabase* pOrigin);
    LONG MapNameID(bool bProject, LONG nOriginID, BOOL bSecondDb);
    // Units of the main memory whose source text is exactly the row's, in
    // the order of the IndexString index.
    std::vector<LONG> UnitsWithSource(LPCSTR lpszSourceLang, const CTMExportSet& row);
    void RegisterTransferPair(BOOL bSecondDb, LPCSTR lpszSource, LPCSTR lpszTarget);

    // ---- maintenance ----------------------------------------------------------------
    void DeleteUnitRows(LONG nTID, LPCSTR lpszLang);
    void RenameLanguage(LPCSTR lpszOld, LPCSTR lpszNew);

    // ---- upgrade of older layouts ------------------------------------------------------
    void UpgradeTo107();
    void UpgradeTo108();
    void ExecuteToleratingDuplicate(LPCSTR lpszSQL);
    void UpgradeTo109();
};

// Every method of IK63TMObj runs inside one of these. A call that arrives
// while the object pumps the client's messages inside a long operation is
// refused: the method leaves its failure results and the last error says
// why. The object stays alive until the call returns.
class CTMCallScope {
public:
    explicit CTMCallScope(CTMDaoEngine& engine);
    ~CTMCallScope();
    CTMCallScope(const CTMCallScope&) = delete;
    CTMCallScope& operator=(const CTMCallScope&) = delete;

    bool Refused() const { return m_bRefused; }

private:
    CTMDaoEngine& m_engine;
    bool m_bRefused;
};
