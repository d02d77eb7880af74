// Methods whose work comes with later parts of the engine. Their dispatch
// entries stand already; each leaves its failure results and says through
// the last error that it is not there yet.
#include "tmserver/tmdaoengine.h"

namespace {

void Clear(BSTR* p)
{
    if (p != NULL)
        *p = NULL;
}

template <class T>
void Zero(T* p)
{
    if (p != NULL)
        *p = 0;
}

} // namespace

// Runs the method's prologue: the outputs are set, a busy object refuses.
#define TM_PENDING(name)                                                                                        \
    CTMCallScope call(*this);                                                                                   \
    if (!call.Refused())                                                                                        \
        ReportNotImplemented(name);                                                                             \
    return S_OK

STDMETHODIMP CTMDaoEngine::Update(BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, LONG, LONG, LONG* retval)
{
    Zero(retval);
    TM_PENDING("Update");
}

STDMETHODIMP CTMDaoEngine::SetUsed(LONG, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("SetUsed");
}

STDMETHODIMP CTMDaoEngine::Delete(LONG, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("Delete");
}

STDMETHODIMP CTMDaoEngine::IsEmpty(LONG* retval)
{
    Zero(retval);
    TM_PENDING("IsEmpty");
}

STDMETHODIMP CTMDaoEngine::DoRecordsExist(BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("DoRecordsExist");
}

STDMETHODIMP CTMDaoEngine::IsLanguageIndexed(BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("IsLanguageIndexed");
}

STDMETHODIMP CTMDaoEngine::GetFirstLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval)
{
    Clear(bstrLang);
    Clear(bstrDescription);
    Zero(bIndexed);
    Zero(retval);
    TM_PENDING("GetFirstLanguage");
}

STDMETHODIMP CTMDaoEngine::GetNextLanguage(BSTR* bstrLang, BSTR* bstrDescription, LONG* bIndexed, int* retval)
{
    Clear(bstrLang);
    Clear(bstrDescription);
    Zero(bIndexed);
    Zero(retval);
    TM_PENDING("GetNextLanguage");
}

STDMETHODIMP CTMDaoEngine::CreateIndex(BSTR*, LONG, LONG* nRetVal)
{
    *nRetVal = 1;
    TM_PENDING("CreateIndex");
}

STDMETHODIMP CTMDaoEngine::DeleteIndex(BSTR*, LONG* nRetVal)
{
    *nRetVal = 1;
    TM_PENDING("DeleteIndex");
}

STDMETHODIMP CTMDaoEngine::GetFirstFRUSegment(BSTR*, LONG, LONG* pnTID, LONG* pnCodePage, BSTR* bstrString,
                                              int* retval)
{
    Zero(pnTID);
    Zero(pnCodePage);
    Clear(bstrString);
    Zero(retval);
    TM_PENDING("GetFirstFRUSegment");
}

STDMETHODIMP CTMDaoEngine::GetNextFRUSegment(LONG* pnTID, BSTR* bstrLang, LONG* pnCodePage, BSTR* bstrString,
                                             int* retval)
{
    Zero(pnTID);
    Clear(bstrLang);
    Zero(pnCodePage);
    Clear(bstrString);
    Zero(retval);
    TM_PENDING("GetNextFRUSegment");
}

STDMETHODIMP CTMDaoEngine::GetSourcesInOrderOfFOU(BSTR* bstrSrcIDs, BSTR* bstrTotals, BSTR* bstrTWCs, int* retval)
{
    Clear(bstrSrcIDs);
    Clear(bstrTotals);
    Clear(bstrTWCs);
    Zero(retval);
    TM_PENDING("GetSourcesInOrderOfFOU");
}

STDMETHODIMP CTMDaoEngine::GetFirstIndexMatch(BSTR*, BSTR*, BSTR*, double, LONG* pnTID, LONG* pnWordCount,
                                              BSTR* pretval)
{
    Zero(pnTID);
    Zero(pnWordCount);
    Clear(pretval);
    TM_PENDING("GetFirstIndexMatch");
}

STDMETHODIMP CTMDaoEngine::GetNextIndexMatch(LONG* pnTID, LONG* pnWordCount, BSTR* pretval)
{
    Zero(pnTID);
    Zero(pnWordCount);
    Clear(pretval);
    TM_PENDING("GetNextIndexMatch");
}

STDMETHODIMP CTMDaoEngine::GetIndexMatchTranslation(BSTR* pretval)
{
    Clear(pretval);
    TM_PENDING("GetIndexMatchTranslation");
}

STDMETHODIMP CTMDaoEngine::GetTranslationStringByID(LONG, BSTR*, BSTR* retval)
{
    Clear(retval);
    TM_PENDING("GetTranslationStringByID");
}

STDMETHODIMP CTMDaoEngine::SelectTranslations(BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("SelectTranslations");
}

STDMETHODIMP CTMDaoEngine::GetSelectedTranslation(LONG, LONG, LONG* nTID, LONG* nSCodePage, BSTR* bstrSource,
                                                  LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed,
                                                  double* dCreated, BSTR* bstrCreatedUserID, double* dLastUsed,
                                                  double* dLastModified, BSTR* bstrModifiedUserID,
                                                  BSTR* bstrSourceName, LONG* retval)
{
    Zero(nTID);
    Zero(nSCodePage);
    Clear(bstrSource);
    Zero(nTCodePage);
    Clear(bstrTranslation);
    Zero(nNoUsed);
    Zero(dCreated);
    Clear(bstrCreatedUserID);
    Zero(dLastUsed);
    Zero(dLastModified);
    Clear(bstrModifiedUserID);
    Clear(bstrSourceName);
    Zero(retval);
    TM_PENDING("GetSelectedTranslation");
}

STDMETHODIMP CTMDaoEngine::SelectDuplicates(BSTR*, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("SelectDuplicates");
}

STDMETHODIMP CTMDaoEngine::GetSelectedDuplicate(LONG, LONG, LONG* nTID, LONG* nSCodePage, BSTR* bstrSource,
                                                LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed,
                                                double* dCreated, BSTR* bstrCreatedUserID, double* dLastUsed,
                                                double* dLastModified, BSTR* bstrModifiedUserID,
                                                BSTR* bstrSourceName, LONG* retval)
{
    Zero(nTID);
    Zero(nSCodePage);
    Clear(bstrSource);
    Zero(nTCodePage);
    Clear(bstrTranslation);
    Zero(nNoUsed);
    Zero(dCreated);
    Clear(bstrCreatedUserID);
    Zero(dLastUsed);
    Zero(dLastModified);
    Clear(bstrModifiedUserID);
    Clear(bstrSourceName);
    Zero(retval);
    TM_PENDING("GetSelectedDuplicate");
}

STDMETHODIMP CTMDaoEngine::GetPassword(LONG* nPassword)
{
    Zero(nPassword);
    TM_PENDING("GetPassword");
}

STDMETHODIMP CTMDaoEngine::SetPassword(LONG, LONG* retval)
{
    Zero(retval);
    TM_PENDING("SetPassword");
}

STDMETHODIMP CTMDaoEngine::GetDefaultLanguages(BSTR* bstrDefSrc, BSTR* bstrDefTran, LONG* retval)
{
    Clear(bstrDefSrc);
    Clear(bstrDefTran);
    Zero(retval);
    TM_PENDING("GetDefaultLanguages");
}

STDMETHODIMP CTMDaoEngine::SetDefaultLanguages(BSTR*, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("SetDefaultLanguages");
}

STDMETHODIMP CTMDaoEngine::AddFilter(BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("AddFilter");
}

STDMETHODIMP CTMDaoEngine::DeleteFilter(BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("DeleteFilter");
}

STDMETHODIMP CTMDaoEngine::IsExistingFilter(BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("IsExistingFilter");
}

STDMETHODIMP CTMDaoEngine::GetFilter(LONG, BSTR* bstrName, BSTR* bstrSource, BSTR*, BSTR* bstrTarget, BSTR*,
                                     BSTR* bstrConditions, LONG* retval)
{
    // The language codes are written only when a filter is returned.
    Clear(bstrName);
    Clear(bstrSource);
    Clear(bstrTarget);
    Clear(bstrConditions);
    Zero(retval);
    TM_PENDING("GetFilter");
}

STDMETHODIMP CTMDaoEngine::UpdateFilter(BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, LONG* retval)
{
    Zero(retval);
    TM_PENDING("UpdateFilter");
}

STDMETHODIMP CTMDaoEngine::PrepareExport(BSTR*, BSTR*, BSTR*, BSTR*, LONG* nRetVal)
{
    Zero(nRetVal);
    TM_PENDING("PrepareExport");
}

STDMETHODIMP CTMDaoEngine::ExportCopy(LONG, LONG* nRetVal)
{
    Zero(nRetVal);
    TM_PENDING("ExportCopy");
}

STDMETHODIMP CTMDaoEngine::Export(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                                  LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                                  BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified,
                                  BSTR* bstrModifiedUserID, BSTR* bstrSourceFile, BSTR* bstrProject, LONG* nRetVal)
{
    Zero(nTID);
    Clear(bstrSLang);
    Zero(nSCodePage);
    Clear(bstrSource);
    Clear(bstrTLang);
    Zero(nTCodePage);
    Clear(bstrTranslation);
    Zero(nNoUsed);
    Zero(dCreated);
    Clear(bstrCreatedUserID);
    Zero(dLastUsed);
    Zero(dLastModified);
    Clear(bstrModifiedUserID);
    Clear(bstrSourceFile);
    Clear(bstrProject);
    Zero(nRetVal);
    TM_PENDING("Export");
}

STDMETHODIMP CTMDaoEngine::ExportSimple(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource,
                                        BSTR* bstrTLang, LONG* nTCodePage, BSTR* bstrTranslation, LONG* nRetVal)
{
    Zero(nTID);
    Clear(bstrSLang);
    Zero(nSCodePage);
    Clear(bstrSource);
    Clear(bstrTLang);
    Zero(nTCodePage);
    Clear(bstrTranslation);
    Zero(nRetVal);
    TM_PENDING("ExportSimple");
}

STDMETHODIMP CTMDaoEngine::PrepareImport(BSTR*, BSTR*, BSTR*, int, LONG* retval)
{
    Zero(retval);
    TM_PENDING("PrepareImport");
}

STDMETHODIMP CTMDaoEngine::ImportCopy(LONG, LONG* nRetVal)
{
    // Nothing handled.
    *nRetVal = -1;
    TM_PENDING("ImportCopy");
}

STDMETHODIMP CTMDaoEngine::ChangeLanguage(BSTR*, BSTR*, LONG* nRetVal)
{
    Zero(nRetVal);
    TM_PENDING("ChangeLanguage");
}

STDMETHODIMP CTMDaoEngine::CompactDatabase(BSTR*, BSTR*, LONG* nRetVal)
{
    Zero(nRetVal);
    TM_PENDING("CompactDatabase");
}
