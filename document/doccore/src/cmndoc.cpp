// CK63CmnDoc: construction and destruction with the settings it keeps,
// deletion of content, and the stop protocol.
#include "document/k63cmndoc.h"

#include "exchange/otfdocument.h"
#include "exchange/ttdcontainer.h"

#include <cstring>

#include "afx/afx.h"
#include "afxui/controls.h"
#include "document/mtclient.h"
#include "document/yeildapp.h"
#include "textcore/cmnsettings.h"
#include "win/registry_batch.h"

// Keeps the settings, content and stop state shared by the document classes built on this one. The
// constructor reads the settings and the destructor writes them back, so a change made in a
// document lasts beyond it. Serialize recounts the locked segments after a load, and the OnDelete
// methods empty the whole content, the source or the translation. Long operations call
// StartProcess first and report through the progress and stop methods.
IMPLEMENT_DYNCREATE(CK63CmnDoc, CK63BaseDoc)

BEGIN_MESSAGE_MAP(CK63CmnDoc, CK63BaseDoc)
END_MESSAGE_MAP()

int CHK_FILE_TYPE(DWORD fileType, int type)
{
    // The low four bits hold the type and the higher ones are flags: 0x23 matches type 3.
    return (fileType & 0xF) == static_cast<DWORD>(type) ? 1 : 0;
}

CK63CmnDoc::CK63CmnDoc()
{
    m_bODBC = IsTMUsingODBCConnection();
    m_bUseAltWordCounts = static_cast<int>(GetCmnSettingsInt("UseAltWordCounts", 0));
    // Stored as a whole number: the default 25 becomes 25.0, and a penalty of 12.5 would be
    // written back as 12.
    m_dMTPenalty = static_cast<double>(static_cast<int>(GetCmnSettingsInt("MTPenalty", 25)));
    m_bMTInTMLookup = static_cast<int>(GetCmnSettingsInt("MTInTMLookup", 0));
    m_bMTInTMApply = static_cast<int>(GetCmnSettingsInt("MTInTMApply", 0));
    LoadCommonSettings();
}

CK63CmnDoc::~CK63CmnDoc()
{
    delete m_pMTObj;
    m_pMTObj = NULL;
    TidyAMLocales(m_hAMSrcLocale, m_hAMTgtLocale);
    // The common settings go to the registry in one write.
    winregistry::Batch together;
    // Named with its class, because any derived part of the object is already gone at this point.
    CK63CmnDoc::StoreSettings();
}

void CK63CmnDoc::StoreSettings()
{
    SaveCommonSettings();
    WriteCmnSettingsInt("UseODBCDrivers", m_bODBC);
    WriteCmnSettingsInt("UseAltWordCounts", m_bUseAltWordCounts);
    WriteCmnSettingsInt("MTPenalty", static_cast<int>(m_dMTPenalty));
    WriteCmnSettingsInt("MTInTMLookup", m_bMTInTMLookup);
    WriteCmnSettingsInt("MTInTMApply", m_bMTInTMApply);
}

void CK63CmnDoc::LoadCommonSettings()
{
    m_bTMUseAMDateTime = static_cast<int>(GetCmnSettingsInt("TMUseAMDateTime", 1));
    m_bTMUseAMNumeric = static_cast<int>(GetCmnSettingsInt("TMUseAMNumeric", 1));
    m_bTMUseAMAcronym = static_cast<int>(GetCmnSettingsInt("TMUseAMAcronym", 1));
    // Derived from the three switches, on when at least one is, and therefore not saved with them.
    m_bAutoMatch = (m_bTMUseAMDateTime || m_bTMUseAMNumeric || m_bTMUseAMAcronym) ? 1 : 0;
    m_bJoinSegsForward = static_cast<int>(GetCmnSettingsInt("JoinSegsForward", 1));
    m_nJoinSegsAddSpace = static_cast<int>(GetCmnSettingsInt("JoinSegsAddSpace", 2));
}

void CK63CmnDoc::SaveCommonSettings()
{
    WriteCmnSettingsInt("TMUseAMDateTime", m_bTMUseAMDateTime);
    WriteCmnSettingsInt("TMUseAMNumeric", m_bTMUseAMNumeric);
    WriteCmnSettingsInt("TMUseAMAcronym", m_bTMUseAMAcronym);
    WriteCmnSettingsInt("JoinSegsForward", m_bJoinSegsForward);
    WriteCmnSettingsInt("JoinSegsAddSpace", m_nJoinSegsAddSpace);
}

void CK63CmnDoc::Serialize(CArchive& ar)
{
    // A true result means the archive has been dealt with, and reading on would process it twice.
    if (ReloadFromCheckedImage(ar))
        return;
    CK63BaseDoc::Serialize(ar);
    if (!ar.IsLoading())
        return;
    const int nUpper = m_SegDataArr.GetUpperBound();
    if (m_SegDataArr.GetSize() < 3)
        return;
    long nLocked = 0;
    // The first and last entries are not counted: with 5 entries the loop visits 1 to 3, and with
    // fewer than 3 there is nothing between them.
    for (int i = 1; i < nUpper; ++i) {
        if (m_SegDataArr.ElementAt(i).m_nFlags & SD_LOCKED)
            ++nLocked;
    }
    m_nLockedSegs = nLocked;
}

BOOL CK63CmnDoc::OnNewDocument()
{
    return CK63BaseDoc::OnNewDocument();
}

void CK63CmnDoc::OnDelete()
{
    m_SourceSegList.RemoveAll();
    m_TranSegList.RemoveAll();
    m_SegDataArr.RemoveAll();
    m_nSourceCP = 0;
    m_nTargetCP = 0;
    m_strSourceLang.Empty();
    m_strTargetLang.Empty();
    m_strDataType.Empty();
    m_strSourceFile.Empty();
    // The font setting's name contains the language code, so the fonts are loaded only after the
    // languages are emptied.
    LoadSourceFont();
    LoadTranFont();
    m_WordIndex.Reset();
}

// Leaves the translation, its segment data and the target language in place.
void CK63CmnDoc::OnDeleteSource()
{
    m_SourceSegList.RemoveAll();
    m_nSourceCP = 0;
    m_strSourceLang.Empty();
    m_strDataType.Empty();
    m_strSourceFile.Empty();
    LoadSourceFont();
}

void CK63CmnDoc::OnDeleteTran()
{
    m_TranSegList.RemoveAll();
    m_SegDataArr.RemoveAll();
    // A fixed target language survives the deletion together with its code page.
    if (!m_dwTargetLangFixed) {
        m_nTargetCP = 0;
        m_strTargetLang.Empty();
    }
    // Cleared outright, not reloaded from the settings as in OnDelete.
    std::memset(&m_lfTran, 0, sizeof(m_lfTran));
}

// Returns 0 whatever the argument, after putting the wait cursor back.
int CK63CmnDoc::StopProcessNow(int)
{
    RestoreWaitCursor();
    return 0;
}

void CK63CmnDoc::StartProcess()
{
    // Both flags are reset, so a stop from an earlier run cannot end the new one.
    m_bStopRequested = 0;
    m_bStopConfirmed = 0;
}

void CK63CmnDoc::SetApplyTMProgressBars(CProgressCtrl* p1, CProgressCtrl* p2, int pos1, int pos2)
{
    if (p1 != NULL)
        p1->SetPos(pos1);
    if (p2 != NULL)
        p2->SetPos(pos2);
    // Runs even when both bars are NULL.
    CYeildApp::YeildProcessing(this);
}
