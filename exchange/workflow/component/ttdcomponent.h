// The workflow component: opens a workflow container (a compound file of
// translation documents, one sub-storage each), lists its sub-documents,
// hands each out as a translation document's file in a stream, takes the
// changed stream back and saves the container.
#pragma once

#include <vector>

#include "afx/cstring.h"
#include "com/automation_object.h"
#include "exchange/workflowcomponent.h"
#include "storage/objidl.h"

class CTTDComponent
    : public CAutomationObject<CTTDComponent, IK63WorkflowComponent, &IID_IK63WorkflowComponent> {
public:
    ~CTTDComponent() override;

    STDMETHODIMP OpenContainer(BSTR path, LONG* result) override;
    STDMETHODIMP SaveContainer(BSTR path, LONG* result) override;
    STDMETHODIMP SubDocumentCount(LONG* unused, LONG* count) override;
    STDMETHODIMP DescribeSubDocument(LONG index, LONG* a, BSTR* name, LONG* b, LONG* c, LONG* result) override;
    STDMETHODIMP WriteSubDocument(LONG index, BSTR path, LONG* result) override;
    STDMETHODIMP GetSubDocumentStream(LONG index, IUnknown** stream, LONG* result) override;
    STDMETHODIMP PutSubDocumentStream(LONG index, IUnknown* stream, LONG* result) override;
    DECLARE_DISPATCH_TABLE()

private:
    void Close();
    // The sub-document's storage, or the failure; the caller releases it.
    HRESULT OpenSubDocument(LONG index, DWORD mode, IStorage** storage);

    CString m_strPath;
    IStorage* m_pRoot = nullptr;
    std::vector<std::u16string> m_names;
};
