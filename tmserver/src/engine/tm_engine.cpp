// The engine's life: construction, the resets and closing the memory.
#include "engine/tmengine.h"

#include <cstring>

#include "afx/winthread.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmoptions.h"
#include "index/tmpostinglist.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

CTMEngine::CTMEngine()
    : m_pDatabase(new CDaoDatabase), m_pSecondDatabase(NULL), m_pWorkspace(NULL), m_pSecondWorkspace(NULL),
      m_strUserName(TMReadUserName()), m_dVersion(1.09),
      m_dFileVersion(0), m_nSubVersion(0), m_nFileSubVersion(0), m_nOptions(0), m_bReadOnly(FALSE),
      m_nLastErrorCode(0), m_nPumpDepth(0)
{
    ResetLanguageCaches();
}

CTMEngine::~CTMEngine()
{
    // The derived object has closed the databases; what is left is memory.
    Reset();
    // Reset has to come first, because the prepared queries it drops were made on this database
    // object.
    delete m_pDatabase;
    m_pDatabase = NULL;
}

BOOL CTMEngine::IsDatabaseOpen() const
{
    return m_pDatabase != NULL && m_pDatabase->IsOpen();
}

void CTMEngine::ClearLastError()
{
    m_strLastError.Empty();
    m_nLastErrorCode = 0;
}

void CTMEngine::CloseRecordsets()
{
    m_target.data.Close();
    m_target.aux.Close();
    m_source.data.Close();
    m_source.aux.Close();
    m_pLangSet.Close();
    m_pSelectionSet.Close();
    m_pMatchTextSet.Close();
    m_pFrequentSet.Close();
    m_pFilterSet.Close();
    m_pIndexSet.Close();
    m_pMarkingSet.Close();
    m_pIndexStringSet.Close();
    m_pTransIDSet.Close();
    m_pExportSet.Close();
    // These were prepared on m_pDatabase, so they go before it is closed or deleted.
    // UnitTextsQuery prepares each one again when it is next asked for.
    m_unitTextQueries.clear();
}

void CTMEngine::ResetLanguageCaches()
{
    m_target.Close();
    m_source.Close();
    m_store.ForgetLanguages();
}

void TMLanguageCursors::Close()
{
    data.Close();
    aux.Close();
    std::memset(szLang, 0, sizeof szLang);
    bForUpdate = FALSE;
    bSecondDb = FALSE;
}

TMStoreState::TMStoreState() = default;
TMStoreState::~TMStoreState() = default;

void TMStoreState::ForgetLanguages()
{
    std::memset(szSourceLang, 0, sizeof szSourceLang);
    std::memset(szTargetLang, 0, sizeof szTargetLang);
    bTargetIndexExists = FALSE;
}

void TMStoreState::Reset()
{
    ForgetLanguages();
    lcidSource = 0;
    lcidTarget = 0;
    strLastPairSource.Empty();
    strLastPairTarget.Empty();
    strLastSourceName.Empty();
    nLastSourceID = 0;
    strLastProjectName.Empty();
    nLastProjectID = 0;
}

void CTMEngine::ClearState()
{
    ClearLastError();
    m_strDupSourceLang.Empty();
    m_strDupTargetLang.Empty();
    m_duplicates.clear();
    m_search.m_strTargetLang.Empty();
    // Only the two names are emptied here; the ids beside them keep their values until
    // TMStoreState::Reset zeroes them.
    m_store.strLastSourceName.Empty();
    m_store.strLastProjectName.Empty();
    CloseRecordsets();
}

// Drops what was learned from the open memory but keeps the option word, the file name and the
// literal formats.
void CTMEngine::Reset()
{
    ClearState();
    FreeWordTrees();
    m_indexCache.Clear();
    m_search.Reset();
    m_strConditions.Empty();
    ResetLanguageCaches();
    m_store.Reset();
}

void CTMEngine::Close()
{
    // The recordsets and queries are closed while their database is still open.
    Reset();
    if (IsDatabaseOpen()) {
        m_pDatabase->Close();
        m_strFileName.Empty();
    }
}

void CTMEngine::PumpWaitingMessages()
{
    // A depth rather than a flag, since a dispatched message may lead back here: IsPumping stays
    // true until the outermost call returns.
    ++m_nPumpDepth;
    try {
        PumpMessages(AfxGetThread());
    } catch (...) {
        // Without this step an exception from a message handler would leave the depth above zero
        // and IsPumping true for good.
        --m_nPumpDepth;
        throw;
    }
    --m_nPumpDepth;
}

long CTMEngine::WantedScoreArraySize()
{
    try {
        CTMTransIDSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(TMLoadString(IDS_SQL_NEXT_TRANS_ID));
        // A next id of 5000 gives 5100, and a query without rows gives 100.
        return set.IsEOF() ? 100 : set.m_NextTransID + 100;
    } catch (CException* e) {
        // MFC exceptions caught by pointer belong to the catcher, which must delete them.
        e->Delete();
        return 1000000;
    }
}

// SqlText, SqlLong, SqlDateText and SqlLiteral format through these strings. The constructor
// leaves them empty, and an empty format yields an empty literal, so this must run before a
// statement is built from values.
void CTMEngine::BuildFieldTypes()
{
    m_strLongFormat = "%li";
    m_strTextFormat = "\"%s\"";
    m_strDateTextFormat = "%s";
    m_strBoolFormat = "%s";
}

// ---- operations not in this build yet -------------------------------------------

int CTMEngine::CopyPair(CTMExportSet&, LPCSTR, LPCSTR, BOOL)
{
    ReportNotImplemented("CopyPair");
    return 0;
}
