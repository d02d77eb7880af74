// SelectTranslations, GetSelectedTranslation, GetFirstLanguage,
// GetNextLanguage and DoRecordsExist of the automation object.
#include "object/tmdaoengine.h"

#include "tmserver/tmbrowse.h"
#include "object/tmbstr.h"

namespace {

// A name the memory has no text for goes out as NULL.
BSTR NameOrNull(const CString& name)
{
    // By COM convention a NULL BSTR reads as an empty string, so clients need no special case.
    return name.IsEmpty() ? NULL : TMBSTRFromAnsi(name);
}

} // namespace

// The engine call names CTMEngine because the plain name would find this automation method itself.
// The two search texts stay BSTRs, while the conditions are converted to ANSI.
STDMETHODIMP CTMDaoEngine::SelectTranslations(BSTR* bstrSrcLang, BSTR* bstrTranLang, BSTR* bstrSText,
                                              BSTR* bstrTText, BSTR* bstrConditions, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::SelectTranslations(TMLangCodeFromBSTR(bstrSrcLang), TMLangCodeFromBSTR(bstrTranLang),
                                                bstrSText != NULL ? *bstrSText : NULL,
                                                bstrTText != NULL ? *bstrTText : NULL, TMAnsiFromBSTR(bstrConditions));
    });
}

// Every output gets a defined value before RunMethod, so the caller never reads leftovers when the
// body stops early or finds no unit.
STDMETHODIMP CTMDaoEngine::GetSelectedTranslation(LONG nFlags, LONG nMove, LONG* nTID, LONG* nSCodePage,
                                                  BSTR* bstrSource, LONG* nTCodePage, BSTR* bstrTranslation,
                                                  LONG* nNoUsed, double* dCreated, BSTR* bstrCreatedUserID,
                                                  double* dLastUsed, double* dLastModified,
                                                  BSTR* bstrModifiedUserID, BSTR* bstrSourceName, LONG* retval)
{
    *nTID = 0;
    *nSCodePage = 0;
    *bstrSource = NULL;
    *nTCodePage = 0;
    *bstrTranslation = NULL;
    *nNoUsed = 0;
    *dCreated = 0.0;
    *bstrCreatedUserID = NULL;
    *dLastUsed = 0.0;
    *dLastModified = 0.0;
    *bstrModifiedUserID = NULL;
    *bstrSourceName = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        TMSelectedRow row;
        // Leaving here keeps the cleared outputs and a retval of 0. Otherwise each text is
        // converted with its own code page, since source and translation may differ, and retval is
        // set last, after all conversions are done.
        if (!CTMEngine::GetSelectedTranslation(nFlags, nMove, row))
            return;
        *nTID = row.nTID;
        *nSCodePage = row.nSCodePage;
        *bstrSource = TextToBSTR(row.strSource, static_cast<UINT>(row.nSCodePage));
        *nTCodePage = row.nTCodePage;
        *bstrTranslation = TextToBSTR(row.strTranslation, static_cast<UINT>(row.nTCodePage));
        *nNoUsed = row.nNoUsed;
        *dCreated = row.dCreated;
        *bstrCreatedUserID = NameOrNull(row.strCreatedUserID);
        *dLastUsed = row.dLastUsed;
        *dLastModified = row.dLastModified;
        *bstrModifiedUserID = NameOrNull(row.strModifiedUserID);
        *bstrSourceName = NameOrNull(row.strSourceName);
        *retval = 1;
    });
}

// Begins the language list that GetNextLanguage continues. No position is passed between the two,
// so the engine keeps it.
STDMETHODIMP CTMDaoEngine::GetFirstLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval)
{
    *bstrLang = NULL;
    *bstrDescription = NULL;
    *bIndexed = 0;
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        TMLanguageRow row;
        *retval = CTMEngine::GetFirstLanguage(row);
        // The row's texts are converted only when there is a row, so at the end of the list the
        // strings stay NULL and the caller has nothing to free.
        if (*retval != 0) {
            *bstrLang = TMBSTRFromAnsi(row.strLang);
            *bstrDescription = TMBSTRFromAnsi(row.strDescription);
            *bIndexed = row.bIndexed;
        }
    });
}

// Gives the same outputs as GetFirstLanguage, with retval 0 as the sign to stop.
STDMETHODIMP CTMDaoEngine::GetNextLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval)
{
    *bstrLang = NULL;
    *bstrDescription = NULL;
    *bIndexed = 0;
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        TMLanguageRow row;
        *retval = CTMEngine::GetNextLanguage(row);
        if (*retval != 0) {
            *bstrLang = TMBSTRFromAnsi(row.strLang);
            *bstrDescription = TMBSTRFromAnsi(row.strDescription);
            *bIndexed = row.bIndexed;
        }
    });
}

// The answer is 0 until the engine has given its own, so a call that breaks off reads as no
// records.
STDMETHODIMP CTMDaoEngine::DoRecordsExist(BSTR* bstrLang, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = CTMEngine::DoRecordsExist(TMAnsiFromBSTR(bstrLang));
    });
}
