// CSubstDoc: reading and saving a sub-document of a workflow container
// through the workflow component, which opens the container, hands the
// chosen sub-document out as a stream and takes it back on save.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "com/ole_exceptions.h"
#include "resource.h"
#include "storage/objidl.h"
#include "textcore/zfile.h"
#include "views/editorsmalldlgs.h"

#include "dockind.h"
#include "workflowcalls.h"

// Holds a reference to the component's own interface for as long as the object lives. A driver
// without a dispatch pointer or without that interface throws, so a finished object has a usable
// pointer and the destructor can release it unchecked.
CWorkflowCalls::CWorkflowCalls(COleDispatchDriver& driver)
{
    void* pInterface = NULL;
    if (driver.m_lpDispatch == NULL ||
        FAILED(driver.m_lpDispatch->QueryInterface(IID_IK63WorkflowComponent, &pInterface)))
        AfxThrowOleException(E_NOINTERFACE);
    m_pComponent = static_cast<IK63WorkflowComponent*>(pInterface);
}

CWorkflowCalls::~CWorkflowCalls()
{
    m_pComponent->Release();
}

// Turns a failure code into a COleException, which the callers catch. Success codes other than
// S_OK pass.
void CWorkflowCalls::Check(HRESULT hr)
{
    if (FAILED(hr))
        AfxThrowOleException(hr);
}

namespace {

// Serves the component methods that take just a path, opening and saving the container. The string
// is freed before Check can throw, so a failure does not leak it.
void CallWithPath(HRESULT (IK63WorkflowComponent::*call)(BSTR, LONG*), IK63WorkflowComponent& component,
                  LPCSTR lpszPath)
{
    BSTR bstrPath = CString(lpszPath).AllocSysString();
    LONG result = 0;
    const HRESULT hr = (component.*call)(bstrPath, &result);
    SysFreeString(bstrPath);
    CWorkflowCalls::Check(hr);
}

} // namespace

// Returns FALSE when there is nothing to choose from or the user cancels; m_nSubDocIndex then
// keeps its value, though m_nSubDocCount is already updated.
BOOL CSubstDoc::ChooseSubDocument(IK63WorkflowComponent& component)
{
    LONG unused = 0, count = 0;
    // The count's own result is not checked: a component without the
    // container open simply reports none.
    component.SubDocumentCount(&unused, &count);
    m_nSubDocCount = count;
    if (count <= 0)
        return FALSE;
    CStringList names;
    for (LONG i = 0; i < count; ++i) {
        LONG a = 0, b = 0, c = 0, result = 0;
        BSTR name = NULL;
        CWorkflowCalls::Check(component.DescribeSubDocument(i, &a, &name, &b, &c, &result));
        // The name is ours to free once it is copied. Names are added in index order, so the
        // position chosen in the dialog serves as the sub-document's index.
        names.AddTail(CString(name));
        SysFreeString(name);
    }
    if (count == 1) {
        m_nSubDocIndex = 0;
        return TRUE;
    }
    CSelectSubDocDlg dialog(AfxGetMainWnd(), names);
    if (dialog.DoModal() != IDOK || dialog.m_nChosen < 0)
        return FALSE;
    m_nSubDocIndex = dialog.m_nChosen;
    return TRUE;
}

// Bits in m_dwFileType select the steps: open the container, choose a sub-document, fetch its
// stream. NULL means failure or a cancelled choice; otherwise the caller owns the file returned.
CFile* CSubstDoc::OpenSubDocumentFile(LPCSTR lpszPathName, UINT nOpenFlags, CFileException* pError)
{
    // Whatever fails, the message names the container.
    if (pError != NULL) {
        pError->m_cause = CFileException::generic;
        pError->m_strFileName = lpszPathName;
    }
    COleDispatchDriver* pDriver = WorkflowComponent();
    if (pDriver == NULL)
        return NULL;
    try {
        CWorkflowCalls component(*pDriver);
        if (m_dwFileType & DOCF_WF_OPEN_CONTAINER)
            CallWithPath(&IK63WorkflowComponent::OpenContainer, *component, lpszPathName);
        if ((m_dwFileType & DOCF_WF_CHOOSE_SUBDOC) && !ChooseSubDocument(*component))
            return NULL;
        if ((m_dwFileType & DOCF_WF_FETCH_STREAM) && m_nSubDocIndex >= 0) {
            IUnknown* pHandedOut = NULL;
            LONG result = 0;
            CWorkflowCalls::Check(component->GetSubDocumentStream(m_nSubDocIndex, &pHandedOut, &result));
            IStream* pStream = NULL;
            // A missing object is given an error code of its own, so that both failures go through
            // the one Check below.
            const HRESULT hr = pHandedOut != NULL
                                   ? pHandedOut->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pStream))
                                   : E_POINTER;
            // QueryInterface took a reference of its own for pStream, so the first one is given up
            // here, before Check can throw.
            if (pHandedOut != NULL)
                pHandedOut->Release();
            CWorkflowCalls::Check(hr);
            // The old stream goes only when the new one is in hand; a failed fetch leaves the
            // member as it was. The reference in pStream passes to the member.
            if (m_pSubDocStream != nullptr)
                m_pSubDocStream->Release();
            m_pSubDocStream = pStream;
        }
    } catch (COleException* e) {
        if (pError != NULL)
            pError->m_lOsError = e->m_sc;
        e->Delete();
        return NULL;
    }
    auto pFile = std::make_unique<CZFile>();
    // When no stream was fetched this time, the one from an earlier call is used; with none at all
    // the open fails.
    if (m_pSubDocStream == nullptr || !pFile->OpenStream(lpszPathName, nOpenFlags, m_pSubDocStream, pError))
        return NULL;
    m_dwFileType |= DOCF_WF_LOADED;
    return pFile.release();
}

// Saving takes two steps in this order: the stream goes back into the component, then the
// component writes the container to the path. Saving first would write the container without the
// new text. FALSE means the failure has already been reported.
BOOL CSubstDoc::HandBackSubDocument(LPCSTR lpszPathName)
{
    try {
        CWorkflowCalls component(*m_pWorkflow);
        LONG result = 0;
        CWorkflowCalls::Check(component->PutSubDocumentStream(m_nSubDocIndex, m_pSubDocStream, &result));
        CallWithPath(&IK63WorkflowComponent::SaveContainer, *component, lpszPathName);
    } catch (COleException* e) {
        // The work is not in the container: the document stays modified.
        CFileException error(CFileException::generic, e->m_sc, lpszPathName);
        // The error code was copied into the file exception above, so the original can go before
        // the report.
        e->Delete();
        ReportSaveLoadException(lpszPathName, &error, TRUE, 0);
        return FALSE;
    }
    return TRUE;
}
