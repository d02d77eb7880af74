// CSubstDoc: the editor program's document. One object serves every
// translation the program opens: it reads the editor's settings when made
// and writes them back when destroyed, recognises the document kinds by
// extension, holds the open file against other programs, carries the
// skeleton into a document saved under a new name, and loads the outside
// components it offers (termbase server, filter host, workflow component).
#pragma once

#include <memory>
#include <utility>

#include "afxui/controls.h"
#include "document/k63substdoc.h"

class CEditorViewSink;
class CExtProgressDlg;
class CMainFrame;
class CTMView;
class CTranView;
class COleDispatchDriver;
class COpenFileHandle;
class IK63FLTObj;
struct IK63WorkflowComponent;
struct IStream;
namespace editordoc {
class CTermBaseRef;
}

class CSubstDoc : public CK63SubstDoc {
    DECLARE_DYNCREATE(CSubstDoc)
public:
    CSubstDoc();
    ~CSubstDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void OnCloseDocument() override;
    CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override;
    BOOL SaveModified() override;
    // The name becomes the document's; with bAddToMRU it heads the
    // recent-file list.
    void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void UpdateFrameCounts();

    // The save warnings; each returns its count.
    long WarnFormatPaintRequired();
    long WarnLongIndexEntries();

    // The settings of the editor, read with their defaults and written back.
    void LoadSettings();
    void SaveSettings();
    void StoreSettings() override;
    // Adds the description|pattern| pairs of one filter host filter to
    // collected, without "All Files" and without pairs already there.
    static void CollectFilterPairs(const CString& filter, CString& collected);
    // The file-open filter: the OpenTag pair, the collected pairs, all files.
    static CString FileOpenFilter(const CString& collected);
    // Scores are kept as text: "%lf" to read (what does not parse is 100.0)
    // and "%5.2lf" to write.
    static double ParseScore(const char* pszText);
    static CString FormatScore(double dScore);

    BOOL IsFileHeld() const;
    // The frame that shows the document (the program's main frame).
    CMainFrame* GetMainFrame() const;
    void RecentTMListChanged() override;

    // The memory commands' work on the panes.
    int GenericApplyTMToSeg(int nSeg, int bReport) override;
    void OnApplyTm(int n) override;
    void GenerateDiff() override;
    void RemoveTmSelections() override;
    // Asks whether the existing translation goes before an apply; 0 stops
    // the apply. *pbDeleteExisting is set when it is to be deleted.
    int ConfirmDeleteTranslation(int* pbDeleteExisting);
    // Machine translation of segment nSegment (< 0: the one under the
    // translation view's caret) into the memory pane as hit 1; 1 when a
    // translation came back. Failures are told only with bReport.
    int DoMTTranslate(int nSegment, int bReport);
    // The segment a lookup or a machine translation works on: nSeg, or the
    // translation view's caret segment when nSeg is negative; the memory
    // pane is shown. -1 when there is none or the panes are missing.
    long SegmentToLookUp(long nSeg, CTranView*& pTran, CTMView*& pMemory);

    // The file dialog's filter of sources: the OpenTag files, each filter
    // of the filter host, all files.
    CString m_strFileOpenFilter;
    struct CFilterRecord {
        long nNumber;
        CString strName;
        CString strFilter;
        CString strExtra;
    };
    CArray<CFilterRecord, CFilterRecord&> m_FilterRecords;

    CString m_strTempFile;
    CString m_strDefSourceOTFDir;
    CUndoSegList m_ConSrcList;
    CUndoSegList m_ConTranList;
    CArray<double, double> m_ConScores;
    double m_dConcordanceMinMatch = 70.0;
    long m_nConcordanceNumHits = 10;
    int m_nUpdatedHighlightColour = 0;
    int m_nHighlightFP = 0;
    int m_nGlosPasteTerm = -1;
    int m_nGlosPasteRepeat = 0;
    // The segment the glossary pane's terms were looked up for.
    long m_nGlosHitSeg = -1;
    int m_nSubDocIndex = -1;
    int m_nSubDocCount = 0;
    // Whether Word may serve for spelling; set by the program at start.
    int m_bWordSpelling = 0;

protected:
    afx_msg void OnSubstFileSave();
    afx_msg void OnSubstFileSaveAs();
    afx_msg void OnFileNewTranslation();
    afx_msg void OnOptions();

    // The statistics command's counts go to the Word Count dialog.
    void ShowWordCount(long noMatch, long fuzzy, long full, long translated) override;

    // Where the skeleton of a save comes from; bTemporary when the file
    // was made for this save and is to be deleted afterwards.
    CString FindSkeletonSource(const CString& currentPath, BOOL& bTemporary);
    // The outside components; each reports its own failure.
    void CreateTermBaseServer();
    void LoadFilterHost();
    COleDispatchDriver* WorkflowComponent();
    void ReleaseComponents();
    // Shows the WorkFlow menu for workflow containers only; FALSE when it
    // could not be made.
    BOOL ShowWorkFlowMenu(BOOL bShow);
    void ActivateChosenPane();

    // Translation-memory commands.
    afx_msg void OnTmApply();
    afx_msg void OnUpdateTmApply(CCmdUI* pCmdUI);
    afx_msg void OnTmLookup();
    afx_msg void OnUpdateTmLookup(CCmdUI* pCmdUI);
    afx_msg void OnPasteHit(UINT nID);
    afx_msg void OnUpdateUpdateTm(CCmdUI* pCmdUI);
    // Concordance search in the source or the translation language.
    afx_msg void OnConcordanceSource();
    afx_msg void OnConcordanceTran();
    afx_msg void OnUpdateConcordance(CCmdUI* pCmdUI);
    void DoConcordance(int nSide);
    // Empties the concordance lists and scores; the panes drop their
    // positions into them first.
    void ClearConcordance();
    // The same, the results bar told: the hits belonged to another document.
    void ForgetConcordance();
    // Confirmation, statistics and undo commands.
    afx_msg void OnConfirm100();
    afx_msg void OnConfirmFuzzy();
    afx_msg void OnConfirmUntranslated();
    afx_msg void OnUnconfirmAll();
    afx_msg void OnUpdateConfirm(CCmdUI* pCmdUI);
    afx_msg void OnViewStatistics();
    afx_msg void OnEditUndo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // Paste Option Number...: the hit number asked for, then pasted.
    afx_msg void OnPasteOptionNumber();
    // Export to Trados: the document's units into a file the user names.
    afx_msg void OnExportTrados();
    afx_msg void OnUpdateExportTrados(CCmdUI* pCmdUI);
    // Export File List to Trados...: documents chosen in the list dialog.
    afx_msg void OnExportTradosList();
    // Tools > Machine Translation > Translate.
    afx_msg void OnMTTranslate();
    afx_msg void OnUpdateMTTranslate(CCmdUI* pCmdUI);
    // Tools > Set Colours...: the colours dialog; OK repaints the panes.
    afx_msg void OnSetColours();
    // The Debug menu's file exchange: an OpenTag file extracted from a
    // source document by its format's filter, a translated OpenTag file
    // merged back by the filter host, the source replaced by an OpenTag
    // file's.
    afx_msg void OnOpentagExtract();
    afx_msg void OnOpentagMerge();
    afx_msg void OnReplaceSource();
    // The dialogs the shared document asks for; FALSE on Cancel.
    BOOL PickTMFile(CString& path) override;
    BOOL PickNewTMFile(CString& path) override;
    // After New memory: a memory made to replace an existing one takes
    // that one's name.
    void FinishReplacingTM();
    BOOL PickLanguage(CString& code) override;
    // Tools > Check Spelling...: the translation view's spelling check.
    afx_msg void OnCheckSpelling();
    afx_msg void OnUpdateCheckSpelling(CCmdUI* pCmdUI);
    // Whether the spelling check goes to the word processor: chosen and there.
    int UsesWordSpelling() const;

    // Format-paint commands.
    afx_msg void OnFmtPaintMode();
    afx_msg void OnUpdateFmtPaintMode(CCmdUI* pCmdUI);
    afx_msg void OnNextFmtPaint();
    afx_msg void OnPrevFmtPaint();
    afx_msg void OnUpdateFmtPaintMove(CCmdUI* pCmdUI);
    void MoveFmtPaint(BOOL bForward);

    // Termbase commands.
    void OnGlosLookup(int bReport) override;
    // Pastes the translation of glossary entry n; repeated, the entry's
    // next translation.
    void PasteGlossaryTerm(int n);
    afx_msg void OnGlosLookupCommand();
    afx_msg void OnApplyGlossary();
    afx_msg void OnAddTerm();
    afx_msg void OnRetrieveDetails();
    afx_msg void OnMiniBrowser();
    afx_msg void OnUpdateTermBaseOpen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAddTerm(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRetrieveDetails(CCmdUI* pCmdUI);
    BOOL IsTermBaseOpen();
    void ApplyGlossary();
    void PassDisplayFonts(editordoc::CTermBaseRef& server);
    // The encoding and locale the New Translation and New Glossary dialogs
    // start with; TRUE when both came from the document.
    BOOL PrefillNewTranslation(CString& encoding, CString& locale);

    // WorkFlow commands of a document loaded from a container.
    afx_msg void OnOpenSubDocument();
    afx_msg void OnSaveSubDocument();
    afx_msg void OnSegmentComment();
    afx_msg void OnUpdateOpenSubDocument(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSubDocument(CCmdUI* pCmdUI);
    BOOL IsLoadedSubDocument() const;

    // Preview and creation of the translated file.
    afx_msg void OnPreviewTranslation();
    afx_msg void OnCreateTranslation();
    afx_msg void OnUpdatePreview(CCmdUI* pCmdUI);
    // bPreview 1 shows the rebuilt file, 0 writes it for good.
    void PreviewTranslation(int bPreview);
    // The Translation Preview dialog; FALSE on Cancel.
    virtual BOOL AskPreviewOptions(CString& fontMapFile, BOOL& bMapping, BOOL& bColours);
    // The current sub-document written to a temporary ".DUV" file.
    BOOL WriteSubDocumentCopy(CString& temporary);
    // The file of the chosen sub-document of a workflow container, on the
    // stream the component hands out; NULL with pError filled on failure.
    CFile* OpenSubDocumentFile(LPCSTR lpszPathName, UINT nOpenFlags, CFileException* pError);
    // Asks which sub-document to open; FALSE when there is none or on Cancel.
    BOOL ChooseSubDocument(IK63WorkflowComponent& component);
    // The saved sub-document goes back into the container, which is saved.
    BOOL HandBackSubDocument(LPCSTR lpszPathName);

    // The menu bar of the frame that shows the document.
    CMenu* GetMainMenu() override;
    // The progress window of the long runs.
    void BeginProgress(UINT nCaptionID, UINT nTextID, int nRange) override;
    void SetProgressPos(int nPos) override;
    CProgressCtrl* GetProgressCtrl() override;
    void EndProgress() override;
    // The password of locked segments; FALSE on Cancel.
    virtual BOOL AskPassword(CString& entered);
    // A command's failure, told to the user; the document stays as it is.
    static void ReportFailure(CException* e);

private:
    class CApplyRun;
    IK63TMObj* ActiveTM() const;
    void ApplyTM();
    void RunMemoryApply(BOOL bUseMT);
    void RunMachineApply();
    // After an apply: the lists checked, the views refreshed, one undo level.
    void FinishApply();
    void RefreshViewsAfterApply(BOOL bPlaceCaret);
    // The translation panes drop every position into the translation.
    void ForgetTranslationPositions();
    // Turns over the confirmed bit of every segment's record that passes;
    // returns how many changed.
    template <class Test>
    int ConfirmWhere(Test test);
    void FinishConfirm(int nChanged);
    // Asks for the file and exports into it: TRUE with the completion
    // message; FALSE when refused or cancelled (already told) or with the
    // failure in error.
    BOOL RunTradosExport(CString& message, CString& error);
    // The machine-translation component, made on first use.
    BOOL EnsureMTObject(int bReport);

    // Where a memory that replaces an existing one is made first, and
    // the name it takes once made.
    std::pair<CString, CString> m_strPendingTM;
    std::unique_ptr<CExtProgressDlg> m_pProgress;
    CProgressCtrl m_progressBar;

    template <class Visitor>
    void VisitSettings(Visitor& visitor);

    std::unique_ptr<COpenFileHandle> m_pOpenFile;
    std::unique_ptr<CEditorViewSink> m_pSegmentViews;
    std::unique_ptr<COleDispatchDriver> m_pWorkflow;
    // The chosen sub-document's stream, handed out by the component.
    IStream* m_pSubDocStream = nullptr;
    std::unique_ptr<IK63FLTObj> m_pFilterHost;

    DECLARE_MESSAGE_MAP()
};
