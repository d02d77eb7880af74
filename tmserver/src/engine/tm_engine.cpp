// The engine's life: construction, the resets and closing the memory.
#include "engine/tmengine.h"

#include <cstring>

#include "afx/winthread.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmoptions.h"
#include "index/tmpostings.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

CTMEngine::CTMEngine()
    : m_pDatabase(new CDaoDatabase), m_pSecondDatabase(NULL), m_pWorkspace(NULL), m_pSecondWorkspace(NULL),
      m_strUserName(TMReadUserName()), m_nLastSourceID(0), m_nLastProjectID(0), m_dVersion(1.09),
      m_dFileVersion(0), m_nSubVersion(0), m_nFileSubVersion(0), m_nOptions(0), m_bReadOnly(FALSE),
      m_nLastErrorCode(0), m_nPumpDepth(0), m_lcidUpdateSource(0), m_lcidUpdateTarget(0),
      m_bSourcePostingsWanted(FALSE)
{
    ResetLanguageCaches();
}

CTMEngine::~CTMEngine()
{
    // The derived object has closed the databases; what is left is memory.
    Reset();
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
    m_pTargetDataSet.Close();
    m_pTargetAuxSet.Close();
    m_pSourceDataSet.Close();
    m_pSourceAuxSet.Close();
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
}

void CTMEngine::ResetLanguageCaches()
{
    std::memset(m_szTargetLang, 0, sizeof m_szTargetLang);
    std::memset(m_szSourceLang, 0, sizeof m_szSourceLang);
    std::memset(m_szUpdateSourceLang, 0, sizeof m_szUpdateSourceLang);
    std::memset(m_szUpdateTargetLang, 0, sizeof m_szUpdateTargetLang);
    m_bTargetForUpdate = FALSE;
    m_bTargetSecondDb = FALSE;
    m_bSourceForUpdate = FALSE;
    m_bSourceSecondDb = FALSE;
    m_nUpdateSourceCodePage = 0;
    m_nUpdateTargetCodePage = 0;
    m_bTargetIndexExists = FALSE;
}

void CTMEngine::ClearState()
{
    ClearLastError();
    m_strDupSourceLang.Empty();
    m_strDupTargetLang.Empty();
    m_duplicates.clear();
    m_search.m_strTargetLang.Empty();
    m_strLastSourceName.Empty();
    m_strLastProjectName.Empty();
    CloseRecordsets();
}

void CTMEngine::Reset()
{
    ClearState();
    FreeWordTrees();
    m_indexCache.Clear();
    m_search.Reset();
    m_strLastSourceName.Empty();
    m_nLastSourceID = 0;
    m_strLastProjectName.Empty();
    m_nLastProjectID = 0;
    m_strConditions.Empty();
    ResetLanguageCaches();
    m_strLastPairSource.Empty();
    m_strLastPairTarget.Empty();
    m_lcidUpdateSource = 0;
    m_lcidUpdateTarget = 0;
}

void CTMEngine::Close()
{
    Reset();
    if (IsDatabaseOpen()) {
        m_pDatabase->Close();
        m_strFileName.Empty();
    }
}

void CTMEngine::PumpWaitingMessages()
{
    ++m_nPumpDepth;
    try {
        PumpMessages(AfxGetThread());
    } catch (...) {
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
        return set.IsEOF() ? 100 : set.m_NextTransID + 100;
    } catch (CException* e) {
        e->Delete();
        return 1000000;
    }
}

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
