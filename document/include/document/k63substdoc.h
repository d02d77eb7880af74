// CK63SubstDoc: the translation editor's document. It adds to the common
// document the editor's options, the undo history over the three
// containers, the case, font, language and code-page commands, auto-save,
// statistics and the remembered folders, and the translation-memory
// clients it owns.
#pragma once

#include <ctime>
#include <memory>

#include "afx/collections.h"
#include "document/k63cmndoc.h"
#include "document/termbaseserver.h"
#include "document/tmsegdata.h"

class CCmdUI;
class CFont;
class CMenu;
class CFrameWnd;
class CTransMemList;
class CTMMatch;
class CUString;
class CView;
class CProgressCtrl;

// The case and width conversion codes (the editor's command ids).
enum : DWORD {
    CASE_SENTENCE = 50052,
    CASE_LOWER = 50053,
    CASE_UPPER = 50054,
    CASE_TITLE = 50055,
    CASE_TOGGLE = 50056,
    CASE_FULLWIDTH = 50057,
    CASE_HALFWIDTH = 50058,
    CASE_HIRAGANA = 50059,
    CASE_KATAKANA = 50060,
    CASE_FULLWIDTH_KANA = 50061,
    CASE_HALFWIDTH_KANA = 50062,
    CASE_FULLWIDTH_LATIN = 50063,
    CASE_HALFWIDTH_LATIN = 50064,
    CASE_SIMPLIFIED = 50065,
    CASE_TRADITIONAL = 50066,
    CASE_NONE = 50067,
    CASE_AUTOMATCH = 50068,
};

class CK63SubstDoc;

// Converts text in place by code; the case and width rules are those of
// the document's target language (the process locale plays no part). A
// NULL doc uses the root rules and makes AutoMatch do nothing.
void ChangeCase(DWORD code, CUString& text, CK63SubstDoc* doc);

// The views' seam: what the document asks of its segment views. The views
// subsystem implements it; a document without views asks nothing.
class ISegmentViewSink {
public:
    virtual ~ISegmentViewSink() = default;
    // A source-kind view forgets its layout of the document.
    virtual void OnDocumentDeleted() {}
    virtual void ResetFontSettings() {}
    virtual void RemoveSelections(int) {}
    virtual void RemoveCachedPositions() {}
    // After undo or redo: the view shows segment nSeg (translation item pos
    // and offset when given) and redraws the number cell of nDataSeg.
    virtual void ShowUndone(long nSourceSeg, long nTranSeg, long nDataSeg, POSITION tranPos, int nOffset) {}
    // Synchronised mode was switched: when on, the panes that scroll
    // together take the translation pane's position; they are repainted.
    virtual void ScrollTogetherChanged(int bTogether) {}
    virtual void FormatSelection(DWORD) {}
    virtual void ChangeCase(DWORD) {}
    virtual int CanEditSelection() { return 0; }
    virtual int CanEditCurrent() { return 0; }
};

class CK63SubstDoc : public CK63CmnDoc {
    DECLARE_DYNCREATE(CK63SubstDoc)
public:
    CK63SubstDoc();
    ~CK63SubstDoc() override;

    // Framework overrides.
    void Serialize(CArchive& ar) override;
    void BeforeContentsReplaced() override;
    BOOL OnNewDocument() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    int StopProcessNow(int bAnalysis) override;

    // Slots of the editor document.
    virtual void SetDocDefaultDirectory();
    virtual int GenericApplyTMToSeg(int, int) { return 0; }
    virtual void OnApplyTm(int) {}
    virtual void GenerateDiff() {}
    virtual void OnGlosLookup(int) {}
    virtual CString& GetDocDefaultDirectory() { return m_strDocDir; }
    virtual void RemoveTmSelections() {}
    virtual int CanEditSelection();
    virtual int CanEditCurrent();
    virtual void EnableUndo(int bOn);
    virtual void MarkUndoLevel();
    virtual int CanUndo();
    virtual int CanRedo();
    virtual void Undo();
    virtual void Redo();
    virtual void ClearUndoBuffer();
    virtual int GetUndoBufferSize();

    // The file-list export once the list, output and languages are chosen:
    // each document is loaded into a document of its own and appended.
    // TRUE when all were exported; otherwise the message says what was not.
    static BOOL ExportTradosList(const CStringList& documents, const char* path, const CString& sourceLang,
                                 const CString& targetLang, CString& message);
    // The file-list export command: the list dialog, then the export, and
    // the message of how it ended.
    void DoExportTradosList();

    // Replace Source: the source list of the translation document at path
    // takes the place of this one's when its segments correspond to the
    // translation's; FALSE with the reason in error. A file that cannot be
    // read raises its exception to the caller.
    int DoReplaceSource(CString path, CString& error);

    void ResetFontSettings();
    void RemoveSelections(int b);
    void RemoveCachedPositions();
    void OnDelete(int bAll);
    void OnDeleteSource();
    void OnDeleteTran();
    int GetViewTypes(int bSingle, int bOther) const;
    // The bold "Courier New" of the segment-number column, owned by the
    // document; bRecreate drops the one made before.
    CFont* GetNumFont(int bRecreate);
    // A new font of the same face that the caller owns.
    CFont* GetCourierFont();
    void SetViewSink(ISegmentViewSink* pSink) { m_pViewSink = pSink; }
    // The document's automation interface ("K63Subst.Document").
    IDispatch* GetIDispatch(BOOL bAddRef);

    // Format and case commands.
    void OnFormatBold();
    void OnFormatItalic();
    void OnFormatUnderline();
    void FormatSelection(DWORD bits);
    // The menu state of a format command: checked, enabled.
    void GetFormatState(DWORD bit, int bState, BOOL& bChecked, BOOL& bEnabled);
    void OnFormatCaseSentence() { ChangeCase(CASE_SENTENCE); }
    void OnFormatCaseLower() { ChangeCase(CASE_LOWER); }
    void OnFormatCaseUpper() { ChangeCase(CASE_UPPER); }
    void OnFormatCaseTitle() { ChangeCase(CASE_TITLE); }
    void OnFormatCaseToggle() { ChangeCase(CASE_TOGGLE); }
    void ChangeCase(DWORD code);
    // Rewrites dates, numbers and acronyms of the source locale into the
    // target locale's forms; the AutoMatch engine provides it.
    virtual void AutoMatchText(CUString& text);
    // Converts the text of the translation items of segment nSeg (0: all)
    // through the undoable list and closes one undo level.
    void ChangeTranslationCase(DWORD code, long nSeg);

    // Fonts, languages and code pages.
    void SetSourceFont(const LOGFONT& font);
    void SetTransFont(const LOGFONT& font);
    void SetSourceLang(const CString& code);
    void SetTransLang(const CString& code);
    void SetSourceCp(long codePage);
    void SetTransCp(long codePage);
    void ConvTransCp(long codePage);
    void OnSetSourceFont();
    void OnSetTransFont();
    void OnSetSourceCp();
    void OnSetTransCp();
    void OnConvTransCp();

    // Auto-save, statistics, folders.
    void CheckAutoSave();
    void DoStatictics();
    void LoadDefaultDBDirectories();
    void SaveDefaultDBDirectories();
    void StoreSettings() override;
    void SetTMDefaultDirectory();
    void SetGLDefaultDirectory();
    void SetDefaultDirectory(CString& folder, CString valueName);
    void SetWorkingDirectory(CString& folder);
    // The backup copy's name: the document's name with ".backup" before its
    // extension, in the document's folder.
    static CString BackupPathFor(const CString& path);

    void OnFileSave();
    void OnFileSaveAs();
    void OnSetSourceLang();
    void OnSetTransLang();
    void OnScrollTogether();
    void OnUpdateSetSourceFont(CCmdUI* pCmdUI);
    void OnUpdateSetTransFont(CCmdUI* pCmdUI);
    void OnUpdateScrollTogether(CCmdUI* pCmdUI);
    void OnUpdateFormatBold(CCmdUI* pCmdUI);
    void OnUpdateFormatItalic(CCmdUI* pCmdUI);
    void OnUpdateFormatUnderline(CCmdUI* pCmdUI);

    int m_bDocReady = 0;
    CString m_strFilterHostName;
    std::unique_ptr<CTransMemList> m_pTransMemList;
    long m_nTMHitSeg = -1;
    // The records of the memory hits in m_TMHitList: element n describes
    // hit n (element 0 stays empty). The hit the memory pane has selected,
    // -1 for none.
    CArray<CTMSegData, CTMSegData&> m_TMHitArr;
    long m_nCurTMHit = -1;
    CUndoSegList m_GlosHitList;
    CUndoSegList m_DiffList1;
    CUndoSegList m_DiffList2;
    DWORD m_dwFmtPaint[5] = {0, 0, 0, 0, 1};
    // The format-paint selection all views show: the mode switch, the
    // group's opening and closing element in the source list, its level.
    BOOL m_bFmtPaintMode = FALSE;
    POSITION m_posFmtPaintStart = NULL;
    POSITION m_posFmtPaintEnd = NULL;
    int m_nFmtPaintLevel = 0;
    int m_bEnterConfFP = 1;
    int m_bDblClkPaint = 1;
    int m_bDblClkIncPunct = 0;
    int m_bMoveGroupXBars = 1;
    int m_bNextFmtPaintReq = 1;
    int m_bExtraView = 1;
    int m_bScrollTogether = 0;
    double m_dTMAccept = 100.0;
    int m_bSpellIgnoreUntran = 1;
    int m_bSpellUseMSWord = 1;
    int m_bCopySource = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bUnderline = 0;
    DWORD m_dwSelFormat = 0;
    int m_bTMReadOnly = 0;
    CString m_strDocDir;
    CString m_strTMDir;
    CString m_strGlosDir;
    long m_nMaxUndoMem = 0x100000;
    int m_bExtraView2 = 0;
    int m_bModifiedSinceAutoSave = 0;
    int m_bAutoTMLookupEnabled = 0;
    int m_bAutoTMLookupApplyEnabled = 0;
    int m_bAutoSaveEnabled = 1;
    time_t m_tLastAutoSave = 0;
    long m_nAutoSaveDelay = 1;
    long m_nAutoTMLookupDelay = 300;
    CString m_strBackupPath;
    int m_bTMBusy = 0;
    long m_nNumFontHeight = 0;
    long m_nNumRowHeight = 0;
    int m_bTypingLevel = 0;
    int m_bAutoTMUpdate = 0;

    // Translation-memory commands.
    // After a memory command changed the open memory or the recent list:
    // the frame's memory list shows it again.
    virtual void RecentTMListChanged() {}
    void OnNewTm();
    BOOL CreateTM(CString& path);
    void OnOpenTm();
    BOOL OpenRecentlyUsedTM(int n);
    void OnOpenSpecifiedTM(CString path);
    void OnCloseTm();
    void OnUpdateTm();
    BOOL AddToTransMem(long nSeg, POSITION posSrc, POSITION posTrn, long nFlags, int nFormat);
    void OnUpdateTmCommand(CCmdUI* pCmdUI);
    void OnUpdateCloseTm(CCmdUI* pCmdUI);
    BOOL ClearCompletedFlag(int nSeg);
    BOOL ClearWordCountFlag(int nSeg);
    // The last record of the data array that stands for a segment: the
    // array keeps spare records past the source's segments, which belong
    // to none (a file may even hold one confirmed).
    int LastSegmentRecord();
    // What the last Translation Memory > Update did: units stored new,
    // segments whose store failed.
    long m_nTMUpdateStored = 0;
    long m_nTMUpdateFailed = 0;

    // The lookup of one segment in the open memory and the document's own
    // segments: the hit list and records hold the closest matches, best
    // first, and the segment becomes the last lookup's; the memory pane is
    // told (hint 0x40). 1 when there was a hit; 0 without one, and 0 with
    // nothing changed when the segment has no translation or source items.
    // A memory that fails leaves no hits; pFailure, when given, receives
    // the reason (empty when nothing failed).
    int LookupTMSegment(long nSeg, CString* pFailure = NULL);
    // Appends the closest matches of match, best first, as the next hits:
    // each match's segments renumbered with its hit number, its record
    // (with the hit's source text) at that index. Returns how many.
    int AddClosestMatchesToHits(CTMMatch& match);

    // Puts segment nOther of items into the translation as segment nSeg and
    // sets its record by where the text came from; FALSE when nothing was
    // inserted.
    BOOL InsertIntoTranslation(CList<CSegment, CSegment&>& items, CArray<CTMSegData, CTMSegData&>& hits,
                               int bNotFromTM, long nSeg, long nOther, int bKeepTranslated);
    BOOL AutoPropogate(long nSeg, int nArg);
    // Replaces translation segments whose tags do not pair by their source,
    // until the list pairs or a round makes no progress.
    void InconsistencySearchAndAutoCorrect();
    void CheckFmtPaintRequired();
    long GetNumSegsFmtPaintReqd();
    // The paste entries of the main menu after a lookup.
    void SetPasteOptionMenu(int n);
    void SetGlosPasteOptionMenu(int n);
    void EnableMTOptionMenu(int b);

    // The termbase: open, close, and applying it to the whole document.
    void OnOpenGlos();
    void OnCloseGlos();
    void ReApplyZozer();
    static BOOL ReplaceTerms(CList<CSegment, CSegment&>& items, CList<TERMWORD, TERMWORD&>& terms, int nSeg);

    // The whole-document operations as the editor's commands run them: one
    // undo level, the progress window closed whatever happens.
    void ApplyTMToDocument(double dAccept, int bCopySource, int bAllowMT, int& exactWords, int& fuzzyWords);
    void ApplyMTToDocument(int& mtWords);

protected:
    // The clock of auto-save.
    virtual time_t Now() const { return std::time(NULL); }
    void DeleteBackup();
    void ResetFormatPaintState();
    void CreateTMObjects();
    void ReleaseTMObjects();
    void StoreFoldersAndMemoryList();
    void RecountLocked();
    void Replay(bool bUndo);
    // Shown by the statistics command: no match, fuzzy, exact, translated.
    virtual void ShowWordCount(long noMatch, long fuzzy, long full, long translated);
    // The code-page picker and the font dialog; FALSE on Cancel.
    virtual BOOL PickCodePage(long& codePage);
    virtual BOOL PickFont(LOGFONT& font, DWORD dwFlags);
    // The language dialog, opened without a preset; FALSE on Cancel. The
    // editor's dialogs provide it.
    virtual BOOL PickLanguage(CString& code);

    // The modeless progress window of the long operations; the editor's
    // dialogs provide it, a document without them shows none.
    virtual void BeginProgress(UINT nCaptionID, UINT nTextID, int nRange) {}
    virtual void SetProgressPos(int nPos) {}
    virtual CProgressCtrl* GetProgressCtrl() { return NULL; }
    virtual void EndProgress() {}
    // The open-file and new-memory dialogs; FALSE on Cancel.
    virtual BOOL PickTMFile(CString& path) { return FALSE; }
    virtual BOOL PickNewTMFile(CString& path) { return FALSE; }
    // The main window's menu bar, or NULL.
    virtual CMenu* GetMainMenu();
    // The memory's path by the common open logic.
    void OpenTMByPath(CString path, bool bPump);
    // One segment pair to the memory: 1 stored new, 0 nothing new, -1 the
    // store failed (reason in failure).
    int SendToTransMem(long nSeg, POSITION posSrc, POSITION posTrn, long nFlags, int nFormat, CString& failure,
                       BOOL& bOK);
    // Translation Memory > Update's loop over segments 0..n: the segment
    // whose items are missing, or 0. nStoppedAt receives the segment after
    // which the user stopped the loop, 0 when it was not stopped.
    long SendConfirmedSegments(int n, CString& lastFailure, long& nStoppedAt);
    // TermBase > Apply's run over the open segments, one undo level: the
    // segment after which the user stopped it, 0 when it was not stopped.
    long ApplyTermBaseToSegments(IK63TermBaseServer& server);

    ISegmentViewSink* m_pViewSink = NULL;

private:
    struct ReleaseDispatch {
        void operator()(IDispatch* p) const;
    };
    std::unique_ptr<IDispatch, ReleaseDispatch> m_pDispatch;
    std::unique_ptr<CFont> m_pNumFont;

    DECLARE_MESSAGE_MAP()
};
