// CK63BaseDoc: the content of one translation document: the source and
// translation segment lists, the segment data array, and the header words of
// the ".duv" file (languages, code pages, fonts, markers, flags).
#pragma once

#include "afxui/docview.h"
#include "afxui/wingdi.h"
#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"

class CFileException;
class IK63TMObj;
class IK63TMOObj;
struct IDispatch;

// Document flags word (header field 20).
constexpr DWORD DOCF_COUNTS_VALID = 0x1;    // cached word counts follow the current rules
constexpr DWORD DOCF_DATA_FIRST = 0x2;      // containers stored data array first
constexpr DWORD DOCF_COUNTS_VALID2 = 0x4;   // set together with DOCF_COUNTS_VALID
constexpr DWORD DOCF_COUNTS_DBCS = 0x8;     // counts valid for a double-byte source
constexpr DWORD DOCF_ALL_COUNTS = DOCF_COUNTS_VALID | DOCF_COUNTS_VALID2 | DOCF_COUNTS_DBCS;

// The version every document is written with.
constexpr double DUV_CURRENT_VERSION = 0.12;

// Bytes of a font record in the file.
constexpr int DUV_LOGFONT_SIZE = 60;
static_assert(sizeof(LOGFONTA) == DUV_LOGFONT_SIZE, "the file holds the font record raw");

// The segments of a list: its text items counted once per change of segment
// number.
long CountSegments(CList<CSegment, CSegment&>& list);

class CK63BaseDoc : public CDocument {
    DECLARE_DYNCREATE(CK63BaseDoc)
public:
    CK63BaseDoc();
    ~CK63BaseDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // A CZFile on the container's default entry, or NULL (pError says why).
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);

    // Pane fonts from the settings "DefSourceFont_<lang>" / "DefTranFont_<lang>".
    void LoadSourceFont();
    void LoadTranFont();

    IK63TMObj* m_pTMObj = NULL;        // owned by the editor document
    IK63TMOObj* m_pTMOObj = NULL;      // owned by the editor document
    IDispatch* m_pTermBase = NULL;     // released by the destructor

    CUndoSegList m_SourceSegList;
    CUndoSegList m_TranSegList;
    CUndoSegDataArr m_SegDataArr;      // index = segment number; 0 is no segment

    LOGFONT m_lfSource;
    LOGFONT m_lfTran;
    LOGFONT m_lfDefault;               // offered when a language has no font stored

    long m_nSourceCP = 0;
    long m_nTargetCP = 0;
    CString m_strSourceLang;
    CString m_strTargetLang;
    // The lock password as the file holds it (plain text). It guards locked
    // segments against slips, not against a reader of the file: it is a
    // lock, not a secret.
    CString m_strLockPassword;
    DWORD m_dwPasswordSet = 0;
    DWORD m_dwDocFlags = 0;
    long m_nSourceGotoMarker = -1;
    long m_nTranGotoMarker = -1;
    DWORD m_dwTargetLangFixed = 0;
    CString m_strDataType;
    CString m_strSourceFile;
    CString m_strOTFTimeStamp;
    CString m_strProjectName;
    long m_nSourceSegs = 0;
    long m_nTranSegs = 0;
    DWORD m_dwReserved = 0;
    DWORD m_dwBuiltFromOTF = 0;
    double m_dVersion = 0.0;

protected:
    // Loading from an archive that is not yet a checked image: its remaining
    // bytes are read and checked, then Serialize runs over them. Raises the
    // archive exception of a damaged document before anything is changed;
    // FALSE when storing or when ar is already a checked image. Every
    // Serialize override of the chain calls it first.
    BOOL ReloadFromCheckedImage(CArchive& ar);
    static bool IsCheckedImage(CArchive& ar);
    void LoadDocument(CArchive& ar);
    void StoreDocument(CArchive& ar);
    // Called once a file has loaded in full, right before its contents take
    // the place of the document's; a failed load never gets here.
    virtual void BeforeContentsReplaced();

private:
    struct LoadedDocument;
    void TakeLoaded(LoadedDocument& loaded);

protected:

    DECLARE_MESSAGE_MAP()
};
