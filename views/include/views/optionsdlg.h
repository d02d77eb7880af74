// The editor's options sheet (Tools > Options): nine pages over the
// editor's settings. COptionsValues carries the values between the
// document and the sheet; RunOptionsSheet edits them; DoOptionsSheet is
// the whole command for a document.
#pragma once

#include "afxui/propsheet.h"

#include <memory>

class CK63SubstDoc;
class IK63MTAObj;

// What the sheet edits. Scores are percent; the undo sizes are bytes.
struct COptionsValues {
    // Format paint.
    int bEnterConfFP = 1;
    int bNextFmtPaintReq = 1;
    int bDblClkPaint = 0;
    int bDblClkIncPunct = 1;
    int bMoveGroupXBars = 1;
    // Translation memory.
    double dTMFuzMatchAccept = 100.0;
    long nTMNumClosestMatch = 4;
    int bTMUseAMDateTime = 1;
    int bTMUseAMNumeric = 1;
    int bTMUseAMAcronym = 1;
    // Machine translation.
    double dMTPenalty = 25.0;
    int bMTInTMLookup = 0;
    int bMTInTMApply = 0;
    // Undo: the limit, and the size in use now (shown only).
    long nMaxUndoMem = 1048576;
    long nUndoBufferSize = 0;
    // Spelling; bWordSpelling says whether Word may serve (shown only).
    int bSpellIgnoreUntran = 1;
    int bSpellUseMSWord = 1;
    int bWordSpelling = 0;
    // Auto-propagation.
    int bAutoPropogate = 0;
    double dAutoFuzMatchAccept = 100.0;
    int bAutoPropogateFromNext = 1;
    // Automation.
    int bAutoSaveEnabled = 0;
    long nAutoSaveDelay = 5;
    int bAutoTMLookupEnabled = 0;
    long nAutoTMLookupDelay = 500;
    int bAutoTMLookupApplyEnabled = 0;
    int bAutoTMUpdateEnabled = 0;
    // Concordance (kept by the editor's own document).
    double dConcordanceMinMatch = 70.0;
    long nConcordanceNumHits = 10;
    // Joining segments.
    int bJoinSegsForward = 1;
    int nJoinSegsAddSpace = 2;

    // The document's values; the concordance values and the Word flag
    // belong to the editor's document and are the caller's to fill.
    void ReadFrom(CK63SubstDoc& doc);
    // Back into the document. A changed AutoMatch switch frees the
    // AutoMatch locales (they are built again at the next use); the
    // machine-translation object is let go so that the next machine
    // translation loads the component with the new configuration.
    void WriteTo(CK63SubstDoc& doc) const;
};

class CFormatPaste;
class COptTM;
class CMTOptionPage;
class CUndoPage;
class CSpellOpt;
class CAutoPropagatePage;
class CAutomationPage;
class CConcordancePage;
class CEditorPage;

// The sheet, owning its nine pages.
class COptions : public CPropertySheet {
public:
    explicit COptions(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit COptions(LPCSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~COptions() override;

    void SetValues(const COptionsValues& values);
    // The pages' values over those given (the shown-only ones stay).
    void GetValues(COptionsValues& values) const;

    // The folder the spelling lexicons are looked for in (the program's).
    void SetLexiconFolder(const CString& folder);

private:
    void AddPages();

    std::unique_ptr<CFormatPaste> m_pFormatPaste;
    std::unique_ptr<COptTM> m_pTM;
    std::unique_ptr<CMTOptionPage> m_pMT;
    std::unique_ptr<CUndoPage> m_pUndo;
    std::unique_ptr<CSpellOpt> m_pSpell;
    std::unique_ptr<CAutoPropagatePage> m_pAutoPropagate;
    std::unique_ptr<CAutomationPage> m_pAutomation;
    std::unique_ptr<CConcordancePage> m_pConcordance;
    std::unique_ptr<CEditorPage> m_pEditor;
};

// Shows the sheet over values; TRUE (values changed) on OK.
BOOL RunOptionsSheet(COptionsValues& values, CWnd* pParentWnd = NULL);

// The Options command: the document's values in, the sheet, and on OK
// the values back into the document and the two concordance settings.
BOOL DoOptionsSheet(CK63SubstDoc& doc, double& dConcordanceMinMatch, long& nConcordanceNumHits, int bWordSpelling,
                    CWnd* pParentWnd = NULL);
