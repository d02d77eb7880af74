// The dual interfaces of the document-preparation library, for early-bound
// clients: each class's members in the interface order of its type library,
// after IUnknown's and IDispatch's seven entries. The order is fixed once;
// clients built against it call members by their place.
//
// Strings are BSTR, Booleans VARIANT_BOOL (a short), 16-bit integers short
// and 32-bit integers LONG. A property's get comes before its put, except in
// _clsMIFUtilities, whose puts come first.
#pragma once

#include "com/oaidl.h"
#include "doctools/zeftools.h"

namespace ZefTools {

// With seven inherited entries at places 0 to 6, ASP2HTML is at 7, HTML2ASP at 8 and GetError, the
// last, at 16. A member added, removed or moved shifts those after it, and a client already built
// would then call the wrong function.
struct _clsASP2HTML : public IDispatch {
    STDMETHOD(ASP2HTML)(LONG* retval) PURE;
    STDMETHOD(HTML2ASP)(LONG* retval) PURE;
    // The HRESULT is the C++ return value, so the property's text comes back through the pointer.
    // By the COM rule for returned strings, the caller frees it with SysFreeString.
    STDMETHOD(get_ASPFile)(BSTR* retval) PURE;
    STDMETHOD(put_ASPFile)(BSTR value) PURE;
    STDMETHOD(get_HTMFile)(BSTR* retval) PURE;
    STDMETHOD(put_HTMFile)(BSTR value) PURE;
    STDMETHOD(get_SCRFile)(BSTR* retval) PURE;
    STDMETHOD(put_SCRFile)(BSTR value) PURE;
    // The returned pointer carries a reference that the caller has to release.
    STDMETHOD(get_ErrorList)(IDispatch** retval) PURE;
    STDMETHOD(GetError)(LONG* lngErrPtr, BSTR* retval) PURE;

protected:
    // Protected, so a client can't delete the object through the interface and has to use Release.
    // It is also not virtual: a virtual destructor would take entries of its own in the table and
    // break the fixed order.
    ~_clsASP2HTML() = default;
};

// Filename's get is at place 10 here, but at 7 in _clsRetrieveFile and 13 in _clsUNCName. A shared
// member name therefore doesn't make these interfaces interchangeable; a client needs the pointer
// for the right one.
struct _clsHTMLValidate : public IDispatch {
    STDMETHOD(HTMLValidate)(LONG* retval) PURE;
    STDMETHOD(get_Tags)(BSTR* retval) PURE;
    STDMETHOD(put_Tags)(BSTR value) PURE;
    STDMETHOD(get_Filename)(BSTR* retval) PURE;
    STDMETHOD(put_Filename)(BSTR value) PURE;
    // VARIANT_TRUE is -1, not 1, so test the result against VARIANT_FALSE rather than comparing it
    // with 1.
    STDMETHOD(get_Backup)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(put_Backup)(VARIANT_BOOL value) PURE;
    STDMETHOD(get_ErrorList)(IDispatch** retval) PURE;
    STDMETHOD(DisplayOptions)() PURE;

protected:
    ~_clsHTMLValidate() = default;
};

// Place in the table says nothing about call order: EndBatchMember is at 7, StartBatchMember at
// 16.
struct _clsMIFUtilities : public IDispatch {
    STDMETHOD(EndBatchMember)(short* retval) PURE;
    // The put is at 8 and the get at 9. Swapping them to match the other interfaces would make an
    // old client's put land in the get, which would take the string for the address to write its
    // result to.
    STDMETHOD(put_XrefFile)(BSTR value) PURE;
    STDMETHOD(get_XrefFile)(BSTR* retval) PURE;
    STDMETHOD(put_IndexFile)(BSTR value) PURE;
    STDMETHOD(get_IndexFile)(BSTR* retval) PURE;
    STDMETHOD(put_VarFile)(BSTR value) PURE;
    STDMETHOD(get_VarFile)(BSTR* retval) PURE;
    STDMETHOD(MergeMember)(short* retval) PURE;
    STDMETHOD(ExtractMember)(short* retval) PURE;
    STDMETHOD(StartBatchMember)() PURE;
    STDMETHOD(InsertObjectsMember)(short* retval) PURE;
    STDMETHOD(RemoveObjectsMember)(short* retval) PURE;
    STDMETHOD(put_ObjFile)(BSTR value) PURE;
    STDMETHOD(get_ObjFile)(BSTR* retval) PURE;
    STDMETHOD(put_MIFFile)(BSTR value) PURE;
    STDMETHOD(get_MIFFile)(BSTR* retval) PURE;
    STDMETHOD(get_ErrorList)(IDispatch** retval) PURE;
    // This pair is short, at places 24 and 25. The width belongs to the binary contract just as
    // the order does.
    STDMETHOD(put_SplitOptions)(short value) PURE;
    STDMETHOD(get_SplitOptions)(short* retval) PURE;
    STDMETHOD(ClearErrors)() PURE;

protected:
    ~_clsMIFUtilities() = default;
};

// Arguments here are passed by reference, even plain inputs, so a C++ client needs a variable to
// point at and can't pass a literal. The fourteen members take places 7 to 20.
struct _clsCommon : public IDispatch {
    STDMETHOD(CentreForm)(VARIANT* frmCentre) PURE;
    // Since the file argument is a VARIANT, it can also carry the automation marker for a missing
    // argument, VT_ERROR with DISP_E_PARAMNOTFOUND.
    STDMETHOD(GetINISetting)(BSTR* strSection, BSTR* strItem, BSTR* strDefault, VARIANT* varINIFile,
                             BSTR* retval) PURE;
    STDMETHOD(SetINISetting)(BSTR* strSection, BSTR* strItem, BSTR* strValue, VARIANT* varINIFile) PURE;
    STDMETHOD(HighLight)(VARIANT* txtHighLight) PURE;
    STDMETHOD(StartSysInfo)() PURE;
    // The result is only a Boolean, so any text has to travel through KeyVal, which is a pointer
    // to a BSTR for that reason.
    STDMETHOD(GetKeyValue)(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal, VARIANT_BOOL* retval) PURE;
    STDMETHOD(IsLoaded)(BSTR* strFormName, VARIANT_BOOL* retval) PURE;
    STDMETHOD(SandRMember)(BSTR* strSR, BSTR* strS, BSTR* strR, BSTR* retval) PURE;
    STDMETHOD(strParseFileName)(BSTR* strFileName, short* intComponent, BSTR* retval) PURE;
    STDMETHOD(MoveFileMember)(BSTR* strFileFrom, BSTR* strFileTo, VARIANT* colErrors, short* retval) PURE;
    STDMETHOD(SetCaption)(BSTR* strCaption, VARIANT* frmT, LONG* lngMax, BSTR* retval) PURE;
    // The variable part of the argument list travels as one array. It is passed as SAFEARRAY*, so
    // the callee can't hand back a different array, unlike the SAFEARRAY** of _cRegistry.
    STDMETHOD(FormatStringMember)(BSTR* strFS, SAFEARRAY* Arguments, BSTR* retval) PURE;
    STDMETHOD(DeleteFileMember)(BSTR* strF) PURE;
    STDMETHOD(FileExistsMember)(BSTR* sSource, VARIANT_BOOL* retval) PURE;

protected:
    ~_clsCommon() = default;
};

// The smallest of the interfaces: one read-only property at place 7.
struct _clsGetTempFileName : public IDispatch {
    STDMETHOD(get_Filename)(BSTR* retval) PURE;

protected:
    ~_clsGetTempFileName() = default;
};

// The file name is a property and OpenFileMember takes no argument, so the object has to keep the
// name between the two calls.
struct _clsRetrieveFile : public IDispatch {
    STDMETHOD(get_Filename)(BSTR* retval) PURE;
    STDMETHOD(put_Filename)(BSTR value) PURE;
    STDMETHOD(OpenFileMember)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(CloseFileMember)() PURE;
    // The Boolean is the result and the line itself can only come back through strLine.
    STDMETHOD(GetLineFromFile)(BSTR* strLine, VARIANT_BOOL* retval) PURE;
    STDMETHOD(get_Progress)(short* retval) PURE;
    STDMETHOD(get_LineNumber)(LONG* retval) PURE;
    STDMETHOD(get_ChunkSize)(LONG* retval) PURE;
    STDMETHOD(put_ChunkSize)(LONG value) PURE;
    // A LONG has 32 bits, so positions beyond 2,147,483,647 can't be expressed through this pair.
    STDMETHOD(get_Position)(LONG* retval) PURE;
    STDMETHOD(put_Position)(LONG value) PURE;

protected:
    ~_clsRetrieveFile() = default;
};

// The property pair comes first, which puts GetUNCName at place 9.
struct _clsUNCName : public IDispatch {
    STDMETHOD(get_uncNeedAdminPrivs)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(put_uncNeedAdminPrivs)(VARIANT_BOOL value) PURE;
    STDMETHOD(GetUNCName)(BSTR* retval) PURE;
    STDMETHOD(IsWinNTMember)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(IsWin95Member)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(CurrentMachineName)(BSTR* retval) PURE;
    STDMETHOD(get_Filename)(BSTR* retval) PURE;
    STDMETHOD(put_Filename)(BSTR value) PURE;
    STDMETHOD(get_UseShare)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(put_UseShare)(VARIANT_BOOL value) PURE;

protected:
    ~_clsUNCName() = default;
};

// Each lookup takes its index by pointer, although it is a single number. The two counts come
// last, at places 14 and 15.
struct _clsLanguages : public IDispatch {
    STDMETHOD(LanguageDescription)(LONG* nIndex, BSTR* retval) PURE;
    STDMETHOD(LanguageCode)(LONG* nIndex, BSTR* retval) PURE;
    STDMETHOD(LanguageEncoding)(LONG* nIndex, LONG* retval) PURE;
    STDMETHOD(LanguageCodePage)(LONG* nIndex, LONG* retval) PURE;
    STDMETHOD(CodePageDescription)(LONG* nIndex, BSTR* retval) PURE;
    STDMETHOD(CodePageNumber)(LONG* nIndex, LONG* retval) PURE;
    STDMETHOD(CodePageCode)(LONG* nIndex, BSTR* retval) PURE;
    STDMETHOD(LanguageCount)(LONG* retval) PURE;
    STDMETHOD(CodePageCount)(LONG* retval) PURE;

protected:
    ~_clsLanguages() = default;
};

// Key, section, value name and type are properties, while CreateKey, DeleteKey and DeleteValue
// take no arguments. They can only work on what was set before, so the puts have to come first.
struct _cRegistry : public IDispatch {
    STDMETHOD(get_KeyExists)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(CreateKey)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(DeleteKey)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(DeleteValue)(VARIANT_BOOL* retval) PURE;
    STDMETHOD(get_Value)(VARIANT* retval) PURE;
    // The VARIANT is passed by value, but a string or array inside it still belongs to the caller,
    // who clears it after the call.
    STDMETHOD(put_Value)(VARIANT value) PURE;
    // The double pointer lets the callee create the array and hand it back; the count comes
    // separately through iKeyCount.
    STDMETHOD(EnumerateValues)(SAFEARRAY** sKeyNames, LONG* iKeyCount, VARIANT_BOOL* retval) PURE;
    STDMETHOD(EnumerateSections)(SAFEARRAY** sSect, LONG* iSectCount, VARIANT_BOOL* retval) PURE;
    // Four strings are followed by eight VARIANTs, which can be marked as missing. An early-bound
    // C++ client still has to pass all twelve, because the declaration gives no defaults.
    STDMETHOD(CreateEXEAssociation)(BSTR sExePath, BSTR sClassName, BSTR sClassDescription, BSTR sAssociation,
                                    VARIANT sOpenMenuText, VARIANT bSupportPrint, VARIANT sPrintMenuText,
                                    VARIANT bSupportNew, VARIANT sNewMenuText, VARIANT bSupportInstall,
                                    VARIANT sInstallMenuText, VARIANT lDefaultIconIndex) PURE;
    STDMETHOD(CreateAdditionalEXEAssociations)(BSTR sClassName, SAFEARRAY* vItems) PURE;
    STDMETHOD(get_ValueType)(LONG* retval) PURE;
    STDMETHOD(put_ValueType)(LONG value) PURE;
    STDMETHOD(get_ClassKey)(LONG* retval) PURE;
    STDMETHOD(put_ClassKey)(LONG value) PURE;
    STDMETHOD(get_SectionKey)(BSTR* retval) PURE;
    STDMETHOD(put_SectionKey)(BSTR value) PURE;
    STDMETHOD(get_ValueKey)(BSTR* retval) PURE;
    STDMETHOD(put_ValueKey)(BSTR value) PURE;
    STDMETHOD(get_Default)(VARIANT* retval) PURE;
    STDMETHOD(put_Default)(VARIANT value) PURE;

protected:
    ~_cRegistry() = default;
};

// InsertObjectsMember writes a LONG here but a short in _clsMIFUtilities, so the caller's variable
// has to match the interface used.
struct _clsRTFUtil : public IDispatch {
    STDMETHOD(get_RTFFile)(BSTR* retval) PURE;
    STDMETHOD(put_RTFFile)(BSTR value) PURE;
    STDMETHOD(get_ObjFile)(BSTR* retval) PURE;
    STDMETHOD(put_ObjFile)(BSTR value) PURE;
    STDMETHOD(ExtractObjectsMember)(LONG* retval) PURE;
    STDMETHOD(InsertObjectsMember)(LONG* retval) PURE;

protected:
    ~_clsRTFUtil() = default;
};

// EndBatchMember has no result here, whereas the one in _clsMIFUtilities returns a short.
struct _clsDOC2RTF : public IDispatch {
    STDMETHOD(get_DOCFile)(BSTR* retval) PURE;
    STDMETHOD(put_DOCFile)(BSTR value) PURE;
    STDMETHOD(get_RTFFile)(BSTR* retval) PURE;
    STDMETHOD(put_RTFFile)(BSTR value) PURE;
    STDMETHOD(DOC2RTFMember)(LONG* retval) PURE;
    STDMETHOD(RTF2DOCMember)(LONG* retval) PURE;
    STDMETHOD(StartBatchMember)() PURE;
    STDMETHOD(EndBatchMember)() PURE;

protected:
    ~_clsDOC2RTF() = default;
};

// _clsPPTUtil and _clsXLSUtil: the document property (PPTFile, XLSFile),
// XMLFile, the export (PPT2XML, XLS2XML) and the import (XML2PPT, XML2XLS).
struct _clsOfficeXML : public IDispatch {
    // Early-bound calls go by place, so one neutral name can serve both classes. The two aliases
    // are the same C++ type, yet the module registers a separate IID for each; the IID asked for,
    // not the pointer type, tells them apart.
    STDMETHOD(get_DocumentFile)(BSTR* retval) PURE;
    STDMETHOD(put_DocumentFile)(BSTR value) PURE;
    STDMETHOD(get_XMLFile)(BSTR* retval) PURE;
    STDMETHOD(put_XMLFile)(BSTR value) PURE;
    STDMETHOD(Export)(LONG* retval) PURE;
    STDMETHOD(Import)(LONG* retval) PURE;

protected:
    ~_clsOfficeXML() = default;
};
using _clsPPTUtil = _clsOfficeXML;
using _clsXLSUtil = _clsOfficeXML;

} // namespace ZefTools
