// The dispatch table of the termbase server: its DISPIDs are the contract
// with late-bound clients.
#include "tbserverobject.h"

// clang-format off
BEGIN_DISPATCH_TABLE(CTermBaseServer)
    DISP_METHOD(1, "FindInText", FindInText, "bstrText,nSourceLang,nTargetLang,nFlags,vTerms,nCount")
    DISP_METHOD(2, "Open", Open, "nResult")
    DISP_METHOD(3, "Close", Close, NULL)
    DISP_METHOD(4, "IsGlossaryOpen", IsGlossaryOpen, "bOpen")
    DISP_METHOD(5, "GetLCIDFromLangCode", GetLanguageIndex, "bstrLangCode,nLangIndex,bFound")
    DISP_METHOD(6, "ViewConcept", ViewConcept, "nConceptID,nSourceLang,nTargetLang")
    DISP_METHOD(7, "Add", Add, "bstrSource,bstrTarget,nSourceLang,nTargetLang,nResult")
    DISP_METHOD(8, "ViewMiniBrowser", ViewMiniBrowser, "nSourceLang,nTargetLang,nResult")
END_DISPATCH_TABLE()
// clang-format on
