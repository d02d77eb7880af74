// The options sheet: its nine pages, the values it carries between the
// document and the pages, and the Options command.
#include "views/optionsdlg.h"

#include "options_pages.h"

#include "document/automatch.h"
#include "document/k63substdoc.h"
#include "document/mtclient.h"
#include "resource.h"

namespace {

// Kilobytes as the undo page shows bytes: rounded up.
int ToKB(long bytes)
{
    // Adding 1023 before the integer division rounds up: 0 gives 0, 1 and 1024 give 1, and 1025
    // gives 2.
    return (int)((bytes + 1023) / 1024);
}

} // namespace

// Fills the values that the document holds. The two concordance numbers and bWordSpelling do not
// come from it, so the caller has to set them before the sheet is run.
void COptionsValues::ReadFrom(CK63SubstDoc& doc)
{
    bEnterConfFP = doc.m_bEnterConfFP;
    bNextFmtPaintReq = doc.m_bNextFmtPaintReq;
    bDblClkPaint = doc.m_bDblClkPaint;
    bDblClkIncPunct = doc.m_bDblClkIncPunct;
    bMoveGroupXBars = doc.m_bMoveGroupXBars;
    // The threshold is taken from m_dDefAccept alone, although WriteTo stores it in m_dTMAccept as
    // well. If the two differ, the sheet shows m_dDefAccept and OK makes both equal to it.
    dTMFuzMatchAccept = doc.m_dDefAccept;
    nTMNumClosestMatch = doc.m_nDefClosestMatches;
    bTMUseAMDateTime = doc.m_bTMUseAMDateTime;
    bTMUseAMNumeric = doc.m_bTMUseAMNumeric;
    bTMUseAMAcronym = doc.m_bTMUseAMAcronym;
    dMTPenalty = doc.m_dMTPenalty;
    bMTInTMLookup = doc.m_bMTInTMLookup;
    bMTInTMApply = doc.m_bMTInTMApply;
    nMaxUndoMem = doc.m_nMaxUndoMem;
    // A reading for display on the undo page; neither GetValues nor WriteTo carries it back.
    nUndoBufferSize = doc.GetUndoBufferSize();
    bSpellIgnoreUntran = doc.m_bSpellIgnoreUntran;
    bSpellUseMSWord = doc.m_bSpellUseMSWord;
    bAutoPropogate = doc.m_bAutoPropogate;
    dAutoFuzMatchAccept = doc.m_dAutoPropAccept;
    bAutoPropogateFromNext = doc.m_bAutoPropogateFromNext;
    bAutoSaveEnabled = doc.m_bAutoSaveEnabled;
    nAutoSaveDelay = doc.m_nAutoSaveDelay;
    bAutoTMLookupEnabled = doc.m_bAutoTMLookupEnabled;
    nAutoTMLookupDelay = doc.m_nAutoTMLookupDelay;
    bAutoTMLookupApplyEnabled = doc.m_bAutoTMLookupApplyEnabled;
    bAutoTMUpdateEnabled = doc.m_bAutoTMUpdate;
    bJoinSegsForward = doc.m_bJoinSegsForward;
    nJoinSegsAddSpace = doc.m_nJoinSegsAddSpace;
}

// Stores the values without checking ranges, relying on the pages to have done so. A new option
// needs a line here, in ReadFrom, in SetValues and in GetValues, or it is lost on the way.
void COptionsValues::WriteTo(CK63SubstDoc& doc) const
{
    doc.m_bEnterConfFP = bEnterConfFP;
    doc.m_bNextFmtPaintReq = bNextFmtPaintReq;
    doc.m_bDblClkPaint = bDblClkPaint;
    doc.m_bDblClkIncPunct = bDblClkIncPunct;
    doc.m_bMoveGroupXBars = bMoveGroupXBars;
    // The single-segment lookup's threshold is kept under both names.
    doc.m_dDefAccept = dTMFuzMatchAccept;
    doc.m_dTMAccept = dTMFuzMatchAccept;
    doc.m_nDefClosestMatches = nTMNumClosestMatch;
    // This comparison has to come before the three assignments below. Once they have run, old and
    // new switches are equal and the locales would never be tidied.
    if (doc.m_bTMUseAMDateTime != bTMUseAMDateTime || doc.m_bTMUseAMNumeric != bTMUseAMNumeric ||
        doc.m_bTMUseAMAcronym != bTMUseAMAcronym)
        TidyAMLocales(doc.m_hAMSrcLocale, doc.m_hAMTgtLocale);
    doc.m_bTMUseAMDateTime = bTMUseAMDateTime;
    doc.m_bTMUseAMNumeric = bTMUseAMNumeric;
    doc.m_bTMUseAMAcronym = bTMUseAMAcronym;
    // Derived, not carried: the document's overall switch is 1 as soon as one of the three is on,
    // so 0, 1, 0 gives 1. ReadFrom does not read it back.
    doc.m_bAutoMatch = (bTMUseAMDateTime || bTMUseAMNumeric || bTMUseAMAcronym) ? 1 : 0;
    doc.m_dMTPenalty = dMTPenalty;
    doc.m_bMTInTMLookup = bMTInTMLookup;
    doc.m_bMTInTMApply = bMTInTMApply;
    // The document's machine-translation object is dropped on each write, even when no translation
    // option changed. The pointer is cleared at once so that nothing reaches the deleted object
    // through the document; a copy of the pointer kept elsewhere would dangle.
    delete doc.m_pMTObj;
    doc.m_pMTObj = NULL;
    doc.m_nMaxUndoMem = nMaxUndoMem;
    doc.m_bSpellIgnoreUntran = bSpellIgnoreUntran;
    doc.m_bSpellUseMSWord = bSpellUseMSWord;
    doc.m_bAutoPropogate = bAutoPropogate;
    doc.m_dAutoPropAccept = dAutoFuzMatchAccept;
    doc.m_bAutoPropogateFromNext = bAutoPropogateFromNext;
    doc.m_bAutoSaveEnabled = bAutoSaveEnabled;
    doc.m_nAutoSaveDelay = nAutoSaveDelay;
    doc.m_bAutoTMLookupEnabled = bAutoTMLookupEnabled;
    doc.m_nAutoTMLookupDelay = nAutoTMLookupDelay;
    doc.m_bAutoTMLookupApplyEnabled = bAutoTMLookupApplyEnabled;
    doc.m_bAutoTMUpdate = bAutoTMUpdateEnabled;
    doc.m_bJoinSegsForward = bJoinSegsForward;
    doc.m_nJoinSegsAddSpace = nJoinSegsAddSpace;
}

// Both constructors build the pages at once, so SetLexiconFolder and SetValues can be called as
// soon as the sheet exists.
COptions::COptions(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    AddPages();
}

COptions::COptions(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    AddPages();
}

// Defaulted in this file, where options_pages.h makes the page classes complete, as unique_ptr
// needs for deleting them.
COptions::~COptions() = default;

// The unique_ptr members own the pages and the sheet receives plain pointers, so a page must not
// be replaced once it is added. The order of the AddPage calls is the order of the tabs and also
// what iSelectPage counts: 0 opens format paint, 2 machine translation.
void COptions::AddPages()
{
    m_pFormatPaste = std::make_unique<CFormatPaste>();
    m_pTM = std::make_unique<COptTM>();
    // This constructor connects to the translation component and may show a message box, which
    // then appears before the sheet itself.
    m_pMT = std::make_unique<CMTOptionPage>();
    m_pUndo = std::make_unique<CUndoPage>();
    m_pSpell = std::make_unique<CSpellOpt>();
    m_pAutoPropagate = std::make_unique<CAutoPropagatePage>();
    m_pAutomation = std::make_unique<CAutomationPage>();
    m_pConcordance = std::make_unique<CConcordancePage>();
    m_pEditor = std::make_unique<CEditorPage>();
    AddPage(m_pFormatPaste.get());
    AddPage(m_pTM.get());
    AddPage(m_pMT.get());
    AddPage(m_pUndo.get());
    AddPage(m_pSpell.get());
    AddPage(m_pAutoPropagate.get());
    AddPage(m_pAutomation.get());
    AddPage(m_pConcordance.get());
    AddPage(m_pEditor.get());
}

// Must be called before the spell page is first shown, because its OnInitDialog looks for the
// lexicon files in this folder.
void COptions::SetLexiconFolder(const CString& folder)
{
    m_pSpell->m_strLexiconFolder = folder;
}

// Must run before DoModal, as the pages load their controls from these members. A page the user
// never opens keeps what is set here, and GetValues hands it back, so each value needs a sound
// start even if its page stays closed.
void COptions::SetValues(const COptionsValues& v)
{
    m_pFormatPaste->m_bEnterConfFP = v.bEnterConfFP;
    m_pFormatPaste->m_bNextFmtPaintReq = v.bNextFmtPaintReq;
    m_pFormatPaste->m_bDblClkPaint = v.bDblClkPaint;
    m_pFormatPaste->m_bDblClkIncPunct = v.bDblClkIncPunct;
    m_pFormatPaste->m_bMoveGroupXBars = v.bMoveGroupXBars;
    m_pTM->m_dMinMatch = v.dTMFuzMatchAccept;
    m_pTM->m_nNumHits = (int)v.nTMNumClosestMatch;
    m_pTM->m_bDateTime = v.bTMUseAMDateTime;
    m_pTM->m_bNumeric = v.bTMUseAMNumeric;
    m_pTM->m_bAcronym = v.bTMUseAMAcronym;
    // The main AutoMatch switch has no value of its own in COptionsValues; it starts on if one of
    // the three details is on, the rule that the page applies after each click.
    m_pTM->m_bUseAutoMatch = (v.bTMUseAMDateTime || v.bTMUseAMNumeric || v.bTMUseAMAcronym) ? 1 : 0;
    m_pMT->m_dPenalty = v.dMTPenalty;
    m_pMT->m_bInTMLookup = v.bMTInTMLookup;
    m_pMT->m_bInTMApply = v.bMTInTMApply;
    m_pUndo->m_nMaxKB = ToKB(v.nMaxUndoMem);
    m_pUndo->m_nCurrentKB = ToKB(v.nUndoBufferSize);
    m_pSpell->m_bIgnoreUntran = v.bSpellIgnoreUntran;
    // Without Word the Word checker cannot be chosen, whether or not the
    // page is looked at.
    m_pSpell->m_bWordAvailable = v.bWordSpelling;
    m_pSpell->m_bUseMSWord = v.bWordSpelling ? v.bSpellUseMSWord : 0;
    m_pAutoPropagate->m_bEnable = v.bAutoPropogate;
    m_pAutoPropagate->m_dMinMatch = v.dAutoFuzMatchAccept;
    m_pAutoPropagate->m_bFromNext = v.bAutoPropogateFromNext;
    m_pAutomation->m_bAutoSave = v.bAutoSaveEnabled;
    m_pAutomation->m_nSaveMinutes = (int)v.nAutoSaveDelay;
    m_pAutomation->m_bAutoLookup = v.bAutoTMLookupEnabled;
    m_pAutomation->m_nLookupDelay = (int)v.nAutoTMLookupDelay;
    m_pAutomation->m_bAutoApply = v.bAutoTMLookupApplyEnabled;
    m_pAutomation->m_bAutoUpdate = v.bAutoTMUpdateEnabled;
    // The page works in whole percent, so a fraction is cut off: 72.9 becomes 72 and comes back
    // from GetValues as 72.0, even if the page was not opened.
    m_pConcordance->m_nMinMatch = (int)v.dConcordanceMinMatch;
    m_pConcordance->m_nNumHits = (int)v.nConcordanceNumHits;
    m_pEditor->m_nJoinForward = v.bJoinSegsForward;
    m_pEditor->m_nAddSpace = v.nJoinSegsAddSpace;
}

// Meant for use after OK, when the pages have moved their controls into the members. It leaves
// nUndoBufferSize and bWordSpelling as they were, since those only flow towards the pages.
void COptions::GetValues(COptionsValues& v) const
{
    v.bEnterConfFP = m_pFormatPaste->m_bEnterConfFP;
    v.bNextFmtPaintReq = m_pFormatPaste->m_bNextFmtPaintReq;
    v.bDblClkPaint = m_pFormatPaste->m_bDblClkPaint;
    v.bDblClkIncPunct = m_pFormatPaste->m_bDblClkIncPunct;
    v.bMoveGroupXBars = m_pFormatPaste->m_bMoveGroupXBars;
    v.dTMFuzMatchAccept = m_pTM->m_dMinMatch;
    v.nTMNumClosestMatch = m_pTM->m_nNumHits;
    v.bTMUseAMDateTime = m_pTM->m_bDateTime;
    v.bTMUseAMNumeric = m_pTM->m_bNumeric;
    v.bTMUseAMAcronym = m_pTM->m_bAcronym;
    v.dMTPenalty = m_pMT->m_dPenalty;
    v.bMTInTMLookup = m_pMT->m_bInTMLookup;
    v.bMTInTMApply = m_pMT->m_bInTMApply;
    // Widened to long before multiplying; the page's top value of 10240 gives 10485760 bytes.
    // Because ToKB rounds up, a limit that is not a whole number of kilobytes grows on OK: 100000
    // bytes shows as 98 and returns as 100352.
    v.nMaxUndoMem = (long)m_pUndo->m_nMaxKB * 1024;
    v.bSpellIgnoreUntran = m_pSpell->m_bIgnoreUntran;
    // Without Word this is 0 whatever the document held, so OK also turns the document's Word
    // switch off.
    v.bSpellUseMSWord = m_pSpell->m_bUseMSWord;
    v.bAutoPropogate = m_pAutoPropagate->m_bEnable;
    v.dAutoFuzMatchAccept = m_pAutoPropagate->m_dMinMatch;
    v.bAutoPropogateFromNext = m_pAutoPropagate->m_bFromNext;
    v.bAutoSaveEnabled = m_pAutomation->m_bAutoSave;
    v.nAutoSaveDelay = m_pAutomation->m_nSaveMinutes;
    v.bAutoTMLookupEnabled = m_pAutomation->m_bAutoLookup;
    v.nAutoTMLookupDelay = m_pAutomation->m_nLookupDelay;
    v.bAutoTMLookupApplyEnabled = m_pAutomation->m_bAutoApply;
    v.bAutoTMUpdateEnabled = m_pAutomation->m_bAutoUpdate;
    v.dConcordanceMinMatch = (double)m_pConcordance->m_nMinMatch;
    v.nConcordanceNumHits = m_pConcordance->m_nNumHits;
    v.bJoinSegsForward = m_pEditor->m_nJoinForward;
    v.nJoinSegsAddSpace = m_pEditor->m_nAddSpace;
}

// Fills, runs and reads one sheet. The values are written only after OK; on any other result they
// are left untouched and FALSE is returned.
BOOL RunOptionsSheet(COptionsValues& values, CWnd* pParentWnd)
{
    COptions sheet(IDS_OPTIONS_CAPTION, pParentWnd);
    sheet.SetValues(values);
    if (sheet.DoModal() != IDOK)
        return FALSE;
    sheet.GetValues(values);
    return TRUE;
}

// The concordance numbers travel by reference because ReadFrom and WriteTo do not cover them.
// Cancelling changes neither them nor the document.
BOOL DoOptionsSheet(CK63SubstDoc& doc, double& dConcordanceMinMatch, long& nConcordanceNumHits, int bWordSpelling,
                    CWnd* pParentWnd)
{
    COptionsValues values;
    values.ReadFrom(doc);
    values.dConcordanceMinMatch = dConcordanceMinMatch;
    values.nConcordanceNumHits = nConcordanceNumHits;
    values.bWordSpelling = bWordSpelling;
    if (!RunOptionsSheet(values, pParentWnd))
        return FALSE;
    values.WriteTo(doc);
    dConcordanceMinMatch = values.dConcordanceMinMatch;
    nConcordanceNumHits = values.nConcordanceNumHits;
    return TRUE;
}
