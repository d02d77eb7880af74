// The automation interface of the translation memory: the class K63TMObj,
// its dual interface IK63TMObj and the type library K63TMLib. The DISPIDs,
// names and parameter order are the contract with every client; DISPIDs
// 7 and 17 are not assigned.
#pragma once

#include "com/oaidl.h"

// {CC8F61DC-6C2D-4C94-B4C0-60612D1F6CD5}
inline constexpr CLSID CLSID_K63TMObj = {0xCC8F61DC, 0x6C2D, 0x4C94, {0xB4, 0xC0, 0x60, 0x61, 0x2D, 0x1F, 0x6C, 0xD5}};
// {4D7EF3DA-873E-46A0-8AC1-27ED750317FE}
inline constexpr IID IID_IK63TMObj = {0x4D7EF3DA, 0x873E, 0x46A0, {0x8A, 0xC1, 0x27, 0xED, 0x75, 0x03, 0x17, 0xFE}};
// {652A9D8A-50F9-4D9B-B11A-2F743DEA8430}
inline constexpr GUID LIBID_K63TMLib = {0x652A9D8A, 0x50F9, 0x4D9B, {0xB1, 0x1A, 0x2F, 0x74, 0x3D, 0xEA, 0x84, 0x30}};

inline constexpr const char* kK63TMProgId = "K63TMObj.K63TMObj.1";
inline constexpr const char* kK63TMIndependentProgId = "K63TMObj.K63TMObj";

// Clients that call through IDispatch::Invoke may have these numbers compiled in, so a value in
// use can't be changed or given to another method. A new method takes a number above 49.
enum K63TMDispid : DISPID {
    DISPID_TM_OPEN = 1,
    DISPID_TM_CREATE = 2,
    DISPID_TM_CLOSE = 3,
    DISPID_TM_UPDATE = 4,
    DISPID_TM_SETUSED = 5,
    DISPID_TM_DELETE = 6,
    // The value has to be written out, since counting on from 6 would give 7. The same holds for
    // the 18 after DISPID_TM_DELETEINDEX.
    DISPID_TM_ISOPEN = 8,
    DISPID_TM_ISEMPTY = 9,
    DISPID_TM_DORECORDSEXIST = 10,
    DISPID_TM_ISREADONLY = 11,
    DISPID_TM_ISLANGUAGEINDEXED = 12,
    DISPID_TM_GETFIRSTLANGUAGE = 13,
    DISPID_TM_GETNEXTLANGUAGE = 14,
    DISPID_TM_CREATEINDEX = 15,
    DISPID_TM_DELETEINDEX = 16,
    DISPID_TM_GETFIRSTFRUSEGMENT = 18,
    DISPID_TM_GETNEXTFRUSEGMENT = 19,
    DISPID_TM_GETSOURCESINORDEROFFOU = 20,
    DISPID_TM_GETFIRSTINDEXMATCH = 21,
    DISPID_TM_GETNEXTINDEXMATCH = 22,
    DISPID_TM_GETINDEXMATCHTRANSLATION = 23,
    DISPID_TM_GETTRANSLATIONSTRINGBYID = 24,
    DISPID_TM_SELECTTRANSLATIONS = 25,
    DISPID_TM_GETSELECTEDTRANSLATION = 26,
    DISPID_TM_SELECTDUPLICATES = 27,
    DISPID_TM_GETSELECTEDDUPLICATE = 28,
    DISPID_TM_GETPASSWORD = 29,
    DISPID_TM_SETPASSWORD = 30,
    DISPID_TM_GETDEFAULTLANGUAGES = 31,
    DISPID_TM_SETDEFAULTLANGUAGES = 32,
    DISPID_TM_ADDFILTER = 33,
    DISPID_TM_DELETEFILTER = 34,
    DISPID_TM_ISEXISTINGFILTER = 35,
    DISPID_TM_GETFILTER = 36,
    DISPID_TM_UPDATEFILTER = 37,
    DISPID_TM_PREPAREEXPORT = 38,
    DISPID_TM_EXPORTCOPY = 39,
    DISPID_TM_EXPORT = 40,
    DISPID_TM_EXPORTSIMPLE = 41,
    DISPID_TM_PREPAREIMPORT = 42,
    DISPID_TM_IMPORTCOPY = 43,
    DISPID_TM_SETOPTIONS = 44,
    DISPID_TM_GETOPTIONS = 45,
    DISPID_TM_GETLASTERROR = 46,
    DISPID_TM_RELEASEUPDATECONTROL = 47,
    DISPID_TM_CHANGELANGUAGE = 48,
    DISPID_TM_COMPACTDATABASE = 49,
};

// The dual interface, its methods in DISPID order. LONG is the type
// library's 32-bit long; every method returns S_OK (Create may return
// S_FALSE) and carries its outcome in its results and the last error.
struct IK63TMObj : public IDispatch {
    // The first entry after the three methods of IUnknown and the four of IDispatch, so it has
    // vtable index 7. Early-bound clients call by that index: inserting, removing or reordering a
    // method here shifts all that follow and breaks them without an error. Texts go by BSTR* even
    // where they are only read.
    STDMETHOD(Open)(BSTR* bstrFilename, LONG* retval) PURE;
    // S_FALSE is a success code, so SUCCEEDED can't tell it from S_OK; a caller that cares has to
    // compare the HRESULT itself.
    STDMETHOD(Create)(BSTR* bstrFilename, LONG* retval) PURE;
    STDMETHOD(Close)() PURE;
    STDMETHOD(Update)(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTrn, BSTR* bstrTrnLang, BSTR* bstrSource,
                      BSTR* bstrProject, LONG nFlags, LONG nTID, LONG* retval) PURE;
    STDMETHOD(SetUsed)(LONG nTID, BSTR* bstrLang, LONG* retval) PURE;
    STDMETHOD(Delete)(LONG nTID, BSTR* bstrLang, LONG* retval) PURE;
    STDMETHOD(IsOpen)(LONG* retval) PURE;
    STDMETHOD(IsEmpty)(LONG* retval) PURE;
    STDMETHOD(DoRecordsExist)(BSTR* bstrLang, LONG* retval) PURE;
    STDMETHOD(IsReadOnly)(LONG* retval) PURE;
    STDMETHOD(IsLanguageIndexed)(BSTR* bstrLang, LONG* retval) PURE;
    // A language is delivered when retval is not 0; otherwise the outputs are NULL and 0. The
    // result is int* here and LONG* elsewhere. Both are 32 bits wide but distinct types in C++, so
    // an implementation must repeat the exact type or the method stays pure.
    STDMETHOD(GetFirstLanguage)(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval) PURE;
    STDMETHOD(GetNextLanguage)(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval) PURE;
    STDMETHOD(CreateIndex)(BSTR* bstrLang, LONG nFlags, LONG* nRetVal) PURE;
    STDMETHOD(DeleteIndex)(BSTR* bstrLang, LONG* nRetVal) PURE;
    STDMETHOD(GetFirstFRUSegment)(BSTR* bstrSrchLang, LONG nMinFrequency, LONG* pnTID, LONG* pnCodePage,
                                  BSTR* bstrString, int* retval) PURE;
    // The language comes after the TID here, but first in GetFirstFRUSegment.
    STDMETHOD(GetNextFRUSegment)(LONG* pnTID, BSTR* bstrLang, LONG* pnCodePage, BSTR* bstrString, int* retval) PURE;
    STDMETHOD(GetSourcesInOrderOfFOU)(BSTR* bstrSrcIDs, BSTR* bstrTotals, BSTR* bstrTWCs, int* retval) PURE;
    // The result is itself a text, not a number as in the selection methods. GetNextIndexMatch
    // takes neither text, languages nor score, so the search has to be remembered by the object
    // between the calls.
    STDMETHOD(GetFirstIndexMatch)(BSTR* bstrSrc, BSTR* bstrSrcLang, BSTR* bstrTranLang, double dAcceptanceScore,
                                  LONG* pnTID, LONG* pnWordCount, BSTR* pretval) PURE;
    STDMETHOD(GetNextIndexMatch)(LONG* pnTID, LONG* pnWordCount, BSTR* pretval) PURE;
    // With no TID to name a match, this can only refer to one the object remembers, so it depends
    // on the calls made before it.
    STDMETHOD(GetIndexMatchTranslation)(BSTR* pretval) PURE;
    STDMETHOD(GetTranslationStringByID)(LONG nTID, BSTR* bstrLang, BSTR* retval) PURE;
    // A null pointer for bstrSText or bstrTText is accepted and handed on as a NULL text. The
    // units are then read one at a time with GetSelectedTranslation.
    STDMETHOD(SelectTranslations)(BSTR* bstrSrcLang, BSTR* bstrTranLang, BSTR* bstrSText, BSTR* bstrTText,
                                  BSTR* bstrConditions, LONG* retval) PURE;
    // All outputs are cleared first and retval becomes 1 only when a unit was delivered. The BSTR
    // outputs are overwritten without being freed, so a caller that reuses its variables must free
    // the old strings first. Each code page is the one its text is stored in; the BSTR is already
    // converted.
    STDMETHOD(GetSelectedTranslation)(LONG nFlags, LONG nMove, LONG* nTID, LONG* nSCodePage, BSTR* bstrSource,
                                      LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                                      BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified,
                                      BSTR* bstrModifiedUserID, BSTR* bstrSourceName, LONG* retval) PURE;
    STDMETHOD(SelectDuplicates)(BSTR* bstrSrcLang, BSTR* bstrTranLang, LONG* retval) PURE;
    // After the two levels the outputs follow the same order as in GetSelectedTranslation.
    // dLastUsed and dLastModified are neighbours of one type, so the compiler won't notice if they
    // are swapped.
    STDMETHOD(GetSelectedDuplicate)(LONG nSelLevel1, LONG nSelLevel2, LONG* nTID, LONG* nSCodePage,
                                    BSTR* bstrSource, LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed,
                                    double* dCreated, BSTR* bstrCreatedUserID, double* dLastUsed,
                                    double* dLastModified, BSTR* bstrModifiedUserID, BSTR* bstrSourceName,
                                    LONG* retval) PURE;
    STDMETHOD(GetPassword)(LONG* nPassword) PURE;
    STDMETHOD(SetPassword)(LONG nPassword, LONG* retval) PURE;
    STDMETHOD(GetDefaultLanguages)(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval) PURE;
    STDMETHOD(SetDefaultLanguages)(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval) PURE;
    STDMETHOD(AddFilter)(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget, BSTR* bstrTLang,
                         BSTR* bstrConditions, LONG* retval) PURE;
    STDMETHOD(DeleteFilter)(BSTR* bstrName, LONG* retval) PURE;
    STDMETHOD(IsExistingFilter)(BSTR* bstrName, LONG* retval) PURE;
    STDMETHOD(GetFilter)(LONG nFlags, BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget,
                         BSTR* bstrTLang, BSTR* bstrConditions, LONG* retval) PURE;
    // A source or target text that is not given differs from an empty one; TMFilter keeps the two
    // apart with bHasSource and bHasTarget.
    STDMETHOD(UpdateFilter)(BSTR* bstrName, BSTR* bstrSource, BSTR* bstrSLang, BSTR* bstrTarget, BSTR* bstrTLang,
                            BSTR* bstrConditions, LONG* retval) PURE;
    STDMETHOD(PrepareExport)(BSTR* bstrToTransMem, BSTR* bstrSLang, BSTR* bstrTLang, BSTR* bstrConditions,
                             LONG* nRetVal) PURE;
    STDMETHOD(ExportCopy)(LONG nInterval, LONG* nRetVal) PURE;
    STDMETHOD(Export)(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                      LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                      BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified, BSTR* bstrModifiedUserID,
                      BSTR* bstrSourceFile, BSTR* bstrProject, LONG* nRetVal) PURE;
    STDMETHOD(ExportSimple)(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                            LONG* nTCodePage, BSTR* bstrTranslation, LONG* nRetVal) PURE;
    // nUpdateOption takes the TMIMPORT_ values of tmtransfer.h. They are declared long, but 0x2
    // and 0x4 fit the int used here.
    STDMETHOD(PrepareImport)(BSTR* bstrFromTransMem, BSTR* bstrSLang, BSTR* bstrTLang, int nUpdateOption,
                             LONG* retval) PURE;
    STDMETHOD(ImportCopy)(LONG nInterval, LONG* nRetVal) PURE;
    // One word of TMOptionFlags bits: 0x9, for example, is TMOPT_NO_MESSAGES (0x1) with
    // TMOPT_EXCLUSIVE (0x8).
    STDMETHOD(SetOptions)(LONG nOptions) PURE;
    STDMETHOD(GetOptions)(LONG* retval) PURE;
    // Inside a class derived from this one the member hides the Windows function of the same name,
    // which must then be called as ::GetLastError().
    STDMETHOD(GetLastError)(BSTR* bstrError, LONG* nErrCode) PURE;
    STDMETHOD(ReleaseUpdateControl)(BSTR* bstrLang) PURE;
    STDMETHOD(ChangeLanguage)(BSTR* bstrOldLang, BSTR* bstrNewLang, LONG* nRetVal) PURE;
    STDMETHOD(CompactDatabase)(BSTR* bstrOld, BSTR* bstrNew, LONG* nRetVal) PURE;

protected:
    // Protected, so that nobody deletes an object through the interface; clients end their use
    // with Release. It must not become virtual, as that would add vtable entries no COM client
    // expects.
    ~IK63TMObj() = default;
};
