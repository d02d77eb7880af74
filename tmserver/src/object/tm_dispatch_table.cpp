// The dispatch table of IK63TMObj: names, DISPIDs and parameter names are
// the contract with late-bound clients.
#include "object/tmdaoengine.h"

// clang-format off
BEGIN_DISPATCH_TABLE(CTMDaoEngine)
    DISP_METHOD_RETVAL(DISPID_TM_OPEN, "Open", Open, "bstrFilename")
    DISP_METHOD_RETVAL(DISPID_TM_CREATE, "Create", Create, "bstrFilename")
    DISP_METHOD(DISPID_TM_CLOSE, "Close", Close, NULL)
    DISP_METHOD_RETVAL(DISPID_TM_UPDATE, "Update", Update,
                       "bstrSrc,bstrSrcLang,bstrTrn,bstrTrnLang,bstrSource,bstrProject,nFlags,nTID")
    DISP_METHOD_RETVAL(DISPID_TM_SETUSED, "SetUsed", SetUsed, "nTID,bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_DELETE, "Delete", Delete, "nTID,bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_ISOPEN, "IsOpen", IsOpen, NULL)
    DISP_METHOD_RETVAL(DISPID_TM_ISEMPTY, "IsEmpty", IsEmpty, NULL)
    DISP_METHOD_RETVAL(DISPID_TM_DORECORDSEXIST, "DoRecordsExist", DoRecordsExist, "bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_ISREADONLY, "IsReadOnly", IsReadOnly, NULL)
    DISP_METHOD_RETVAL(DISPID_TM_ISLANGUAGEINDEXED, "IsLanguageIndexed", IsLanguageIndexed, "bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_GETFIRSTLANGUAGE, "GetFirstLanguage", GetFirstLanguage,
                       "bstrLang,bstrDescription,bIndexed")
    DISP_METHOD_RETVAL(DISPID_TM_GETNEXTLANGUAGE, "GetNextLanguage", GetNextLanguage,
                       "bstrLang,bstrDescription,bIndexed")
    DISP_METHOD_RETVAL(DISPID_TM_CREATEINDEX, "CreateIndex", CreateIndex, "bstrLang,nFlags")
    DISP_METHOD_RETVAL(DISPID_TM_DELETEINDEX, "DeleteIndex", DeleteIndex, "bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_GETFIRSTFRUSEGMENT, "GetFirstFRUSegment", GetFirstFRUSegment,
                       "bstrSrchLang,nMinFrequency,pnTID,pnCodePage,bstrString")
    DISP_METHOD_RETVAL(DISPID_TM_GETNEXTFRUSEGMENT, "GetNextFRUSegment", GetNextFRUSegment,
                       "pnTID,bstrLang,pnCodePage,bstrString")
    DISP_METHOD_RETVAL(DISPID_TM_GETSOURCESINORDEROFFOU, "GetSourcesInOrderOfFOU", GetSourcesInOrderOfFOU,
                       "bstrSrcIDs,bstrTotals,bstrTWCs")
    DISP_METHOD(DISPID_TM_GETFIRSTINDEXMATCH, "GetFirstIndexMatch", GetFirstIndexMatch,
                "bstrSrc,bstrSrcLang,bstrTranLang,dAcceptanceScore,pnTID,pnWordCount,pretval")
    DISP_METHOD(DISPID_TM_GETNEXTINDEXMATCH, "GetNextIndexMatch", GetNextIndexMatch, "pnTID,pnWordCount,pretval")
    DISP_METHOD(DISPID_TM_GETINDEXMATCHTRANSLATION, "GetIndexMatchTranslation", GetIndexMatchTranslation,
                "pretval")
    DISP_METHOD(DISPID_TM_GETTRANSLATIONSTRINGBYID, "GetTranslationStringByID", GetTranslationStringByID,
                "nTID,bstrLang,retval")
    DISP_METHOD_RETVAL(DISPID_TM_SELECTTRANSLATIONS, "SelectTranslations", SelectTranslations,
                       "bstrSrcLang,bstrTranLang,bstrSText,bstrTText,bstrConditions")
    DISP_METHOD_RETVAL(DISPID_TM_GETSELECTEDTRANSLATION, "GetSelectedTranslation", GetSelectedTranslation,
                       "nFlags,nMove,nTID,nSCodePage,bstrSource,nTCodePage,bstrTranslation,nNoUsed,dCreated,"
                       "bstrCreatedUserID,dLastUsed,dLastModified,bstrModifiedUserID,bstrSourceName")
    DISP_METHOD_RETVAL(DISPID_TM_SELECTDUPLICATES, "SelectDuplicates", SelectDuplicates, "bstrSrcLang,bstrTranLang")
    DISP_METHOD_RETVAL(DISPID_TM_GETSELECTEDDUPLICATE, "GetSelectedDuplicate", GetSelectedDuplicate,
                       "nSelLevel1,nSelLevel2,nTID,nSCodePage,bstrSource,nTCodePage,bstrTranslation,nNoUsed,"
                       "dCreated,bstrCreatedUserID,dLastUsed,dLastModified,bstrModifiedUserID,bstrSourceName")
    DISP_METHOD_RETVAL(DISPID_TM_GETPASSWORD, "GetPassword", GetPassword, NULL)
    DISP_METHOD_RETVAL(DISPID_TM_SETPASSWORD, "SetPassword", SetPassword, "nPassword")
    DISP_METHOD_RETVAL(DISPID_TM_GETDEFAULTLANGUAGES, "GetDefaultLanguages", GetDefaultLanguages,
                       "bstrDefSrc,bstrDefTran")
    DISP_METHOD_RETVAL(DISPID_TM_SETDEFAULTLANGUAGES, "SetDefaultLanguages", SetDefaultLanguages,
                       "bstrDefSrc,bstrDefTran")
    DISP_METHOD_RETVAL(DISPID_TM_ADDFILTER, "AddFilter", AddFilter,
                       "bstrName,bstrSource,bstrSLang,bstrTarget,bstrTLang,bstrConditions")
    DISP_METHOD_RETVAL(DISPID_TM_DELETEFILTER, "DeleteFilter", DeleteFilter, "bstrName")
    DISP_METHOD_RETVAL(DISPID_TM_ISEXISTINGFILTER, "IsExistingFilter", IsExistingFilter, "bstrName")
    DISP_METHOD_RETVAL(DISPID_TM_GETFILTER, "GetFilter", GetFilter,
                       "nFlags,bstrName,bstrSource,bstrSLang,bstrTarget,bstrTLang,bstrConditions")
    DISP_METHOD_RETVAL(DISPID_TM_UPDATEFILTER, "UpdateFilter", UpdateFilter,
                       "bstrName,bstrSource,bstrSLang,bstrTarget,bstrTLang,bstrConditions")
    DISP_METHOD_RETVAL(DISPID_TM_PREPAREEXPORT, "PrepareExport", PrepareExport,
                       "bstrToTransMem,bstrSLang,bstrTLang,bstrConditions")
    DISP_METHOD_RETVAL(DISPID_TM_EXPORTCOPY, "ExportCopy", ExportCopy, "nInterval")
    DISP_METHOD_RETVAL(DISPID_TM_EXPORT, "Export", Export,
                       "nTID,bstrSLang,nSCodePage,bstrSource,bstrTLang,nTCodePage,bstrTranslation,nNoUsed,"
                       "dCreated,bstrCreatedUserID,dLastUsed,dLastModified,bstrModifiedUserID,bstrSourceFile,"
                       "bstrProject")
    DISP_METHOD_RETVAL(DISPID_TM_EXPORTSIMPLE, "ExportSimple", ExportSimple,
                       "nTID,bstrSLang,nSCodePage,bstrSource,bstrTLang,nTCodePage,bstrTranslation")
    DISP_METHOD_RETVAL(DISPID_TM_PREPAREIMPORT, "PrepareImport", PrepareImport,
                       "bstrFromTransMem,bstrSLang,bstrTLang,nUpdateOption")
    DISP_METHOD_RETVAL(DISPID_TM_IMPORTCOPY, "ImportCopy", ImportCopy, "nInterval")
    DISP_METHOD(DISPID_TM_SETOPTIONS, "SetOptions", SetOptions, "nOptions")
    DISP_METHOD_RETVAL(DISPID_TM_GETOPTIONS, "GetOptions", GetOptions, NULL)
    DISP_METHOD(DISPID_TM_GETLASTERROR, "GetLastError", GetLastError, "bstrError,nErrCode")
    DISP_METHOD(DISPID_TM_RELEASEUPDATECONTROL, "ReleaseUpdateControl", ReleaseUpdateControl, "bstrLang")
    DISP_METHOD_RETVAL(DISPID_TM_CHANGELANGUAGE, "ChangeLanguage", ChangeLanguage, "bstrOldLang,bstrNewLang")
    DISP_METHOD_RETVAL(DISPID_TM_COMPACTDATABASE, "CompactDatabase", CompactDatabase, "bstrOld,bstrNew")
END_DISPATCH_TABLE()
// clang-format on
