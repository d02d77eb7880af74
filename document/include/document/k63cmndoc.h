// CK63CmnDoc: the state and services that the document commands share:
// segment counting and positions, word counts and statistics, deletion of
// content, the stop protocol of long operations, safe opening and saving
// under the document's file type, and the matching and AutoMatch settings.
#pragma once

#include <memory>

#include "document/automatch.h"
#include "document/k63basedoc.h"
#include "textcore/xwordindex.h"

class CException;
class CProgressCtrl;
class COTFDocumentOps;
struct COTFDocument;
class CTMFormat;
class CTMMatch;
class IK63MTAObj;
class CTTDContainer;

// File types (low four bits of the document's file type).
constexpr DWORD DOCTYPE_TRANSLATION = 1; // ".duv"
constexpr DWORD DOCTYPE_ALIGNMENT = 2;   // ".iad"
constexpr DWORD DOCTYPE_WORKFLOW = 3;    // ".ttd"

// 1 when the low four bits of fileType equal type.
int CHK_FILE_TYPE(DWORD fileType, int type);

class CK63CmnDoc : public CK63BaseDoc {
    DECLARE_DYNCREATE(CK63CmnDoc)
public:
    CK63CmnDoc();
    ~CK63CmnDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // Read through GetFile; a damaged file is reported and the open
    // document stays as it was.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL KeepsContentsWhenOpenFails() const override { return TRUE; }
    // Written through GetFile: the container is built beside the old file
    // and replaces it only when complete, keeping its other entries.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);

    virtual int CountWords();
    virtual int StopProcessNow(int bAnalysis);
    virtual void SetApplyTMProgressBars(CProgressCtrl* p1, CProgressCtrl* p2, int pos1, int pos2);

    long CalcNumSegments(CList<CSegment, CSegment&>& list, long* pCount);
    int HasSegmentText(CList<CSegment, CSegment&>& list, POSITION pos);
    void BuidSegPositions();
    int GetSegmentType(long nSeg, POSITION hint, CUString& type);
    int GetSegmentWordCount(const CSegData& data) const;
    void GetStatistics(long& noMatch, long& fuzzy, long& full, long& translated);
    // Whether segment nSeg's translation is locked against change.
    int IsTranslationLocked(long nSeg);
    // Whether code is one of the catalogue's language codes, exactly.
    int IsValidLangCode(CString code);
    // The label of the context the text at pos stands in: its paragraph's
    // or titled sentence's ts title, or "TEXT".
    CString GetTextContext(CList<CSegment, CSegment&>& list, POSITION pos);

    void OnDelete();
    void OnDeleteSource();
    void OnDeleteTran();
    void StartProcess();
    void LoadCommonSettings();
    void SaveCommonSettings();
    // Every setting the document keeps, written back to the registry, as
    // its destruction writes them: a close writes them all in one batch
    // before its servers go.
    virtual void StoreSettings();
    int IsTMUsingODBCConnection() const { return 0; }

    DWORD m_dwFileType = DOCTYPE_TRANSLATION;
    CUndoSegList m_TMHitList;
    CString m_strEnteredPassword;
    double m_dApplyAccept = 100.0;
    int m_bODBC = 0;
    int m_bIdle = 1;
    double m_dDefAccept = 100.0;
    long m_nDefClosestMatches = 4;
    long m_nFuzTolerance = 2;
    long m_nLockedSegs = 0;
    int m_bHasLockedSegs = 0;
    int m_bStopRequested = 0;
    int m_bStopConfirmed = 0;
    double m_dMTPenalty = 25.0;
    int m_bMTInTMLookup = 0;
    int m_bMTInTMApply = 0;
    int m_bAutoMatch = 1;
    int m_bTMUseAMDateTime = 1;
    int m_bTMUseAMNumeric = 1;
    int m_bTMUseAMAcronym = 1;
    int m_bUseAltWordCounts = 0;
    int m_bAutoPropogate = 1;
    int m_bAutoPropogateFromNext = 1;
    double m_dAutoPropAccept = 100.0;
    CXWordIndex m_WordIndex; // the document's own segments by key word, for matching
    int m_bJoinSegsForward = 1;
    int m_nJoinSegsAddSpace = 2;
    // AutoMatch locales of the two languages, owned (freed by the destructor).
    HAMLOCALE m_hAMSrcLocale = nullptr;
    HAMLOCALE m_hAMTgtLocale = nullptr;
    IK63MTAObj* m_pMTObj = NULL; // owned; made on first use

    // Applying the memory and machine translation to the whole document.
    void ReApplyTM(CProgressCtrl* p1, int from1, int to1, CProgressCtrl* p2, int from2, int to2, int& exactWords,
                   int& fuzzyWords, int& memoryUsable, int bSilent, int bAnalysis, int bAllowMT);
    void ReplaceTranSeg(int nSeg, CList<CSegment, CSegment&>& items, double score, int bSetData, int bMT);
    void BuildNonTranslatedSegs(int bCopySource);
    int DoesTMSupportCurrentLangs(int bSilent, CString& message);
    int IsMTSetup();
    int CanMTTranslate();
    void ReApplyMT(CProgressCtrl* p1, int from1, int to1, CProgressCtrl* p2, int from2, int to2, int& mtWords);
    // Auto-propagation of the confirmed segment (state members below).
    void AutoPropogate();
    void AutoPropogateSegment(long nSeg, CTMMatch& match, CTMFormat& format, long maxWords, long minWords,
                              CSegTok* confirmedTokens, CList<CSegment, CSegment&>& confirmedSimple, int typed,
                              CUString& type, int amCandidate);
    long m_nPropConfirmedSeg = 0;
    long m_nPropFirstSeg = 1;
    long m_nPropNearestBefore = 0;
    long m_nPropNearestAfter = 0;
    long m_nPropState = 0;
    // Segment nOther of items (renumbered nSeg) replaces segment nSeg of the
    // translation, its paired tags kept paired; with bNotFromTM and
    // bKeepTranslated the translation's text is kept in the first text item.
    // Without bKeepTranslated texts are adapted by AutoMatch. pos receives the
    // first inserted text item. FALSE (with a beep when items lack segment
    // nOther) when nothing was changed.
    virtual BOOL InsertIntoTranslation(CList<CSegment, CSegment&>& items, int bNotFromTM, long nSeg, long nOther,
                                       int bKeepTranslated, POSITION& pos);
    // Whether the translation of segment nSeg lacks the formatting of its
    // source (the format painter has work to do).
    virtual int IsFmtPaintRequired(long nSeg, CList<CSegment, CSegment&>* pList, POSITION posSrc, POSITION posTran);

    // ---- OpenTag files (read and written by the exchange code over OTFView) ----
    // The document as the exchange code sees it: its lists, data and header
    // members themselves, and the operations that belong to the document.
    COTFDocument OTFView();
    int OpenOTFSourceFile(const char* path, const char* segArgument, int nReserved, CString& error);
    int DoFileOpenSource(CString path, int nFlag, CString& error);
    int DoFileSaveTran(CString path, int colourUntranslated, int colourFuzzy, int colour100, int colourConfirmed,
                       CString& error);
    void CopySource(int copyText, CString tool);
    int m_bSentenceEnd = 0; // the last character the writer put out ended a sentence

    // ---- Trados exchange text (rendered by the exchange code over OTFView) ----
    // Appends this document's units; FALSE when the file cannot be opened.
    BOOL DoExportTradosFile(const char* path, UINT sourceCP, UINT targetCP, const char* sourceName,
                            const char* targetName);
    // The export into a fresh file once its name is chosen: TRUE with the
    // completion message, FALSE with the error to show.
    BOOL ExportTradosTo(const char* path, CString& message);
    // The export command: checks the languages, asks for the file and
    // exports into it, each outcome shown to the user.
    void DoExportTrados();

    // ---- Format checks of a segment and a paragraph (the exchange code's) ----
    int IsSegFmtRequired(POSITION sourceTag, POSITION tranHint, POSITION caret);
    int IsParaFmtPaintRequired(int segment, POSITION caret);

    // ---- Workflow sub-documents (the container is the document's path) ----
    int AddTTDSubDocument(const char* name, const char* documentPath, const char* containerPath);
    int NewTTDSubDocument(const char* name);
    int DeleteTTDSubDocument(const char* name);
    int OpenTTDSubDocument(const char* name);
    int CloseTTDSubDocument();
    POSITION GetFirstTTDSubDocNamePosition();

protected:
    int LoadMTObject();
    // The translation list of an empty translation: the source's header
    // items, the file element rewritten for the target language.
    void CopyHeaderItemsToTranslation();
    // Where segment nSeg's translation items go: after the returned item, or
    // at the head when bHead.
    POSITION TranslationInsertPoint(long nSeg, bool& bHead);
    // The word counts of record nSeg, recomputed from its source segment
    // (positions from BuidSegPositions). The matcher replaces the counting
    // rules here when it is present.
    virtual void UpdateSegmentWordCounts(long nSeg);
    // Asks for a file name to save under; FALSE when the user cancels.
    virtual BOOL PromptSaveName(CString& name, BOOL bReplace);
    // Asks where the Trados text goes; FALSE when the user cancels.
    virtual BOOL PromptTradosName(CString& name);
    virtual void ShowTradosMessage(const CString& message);
    // The source list is about to be replaced: positions into it that the
    // document and its views keep must go.
    virtual void ForgetSourcePositions();

private:
    class COTFOps;
    std::unique_ptr<COTFDocumentOps> m_pOTFOps;
    std::unique_ptr<CTTDContainer> m_pTTDContainer;
    CTTDContainer& TTDContainer();

    DECLARE_MESSAGE_MAP()
};
