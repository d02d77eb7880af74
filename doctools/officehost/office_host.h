// The Office applications' automation objects over the headless office
// suite: the members the conversion classes call, no more. A document is
// its path; saving in another format converts the file, and a macro runs
// as the script beside this library.
#pragma once

#include "com/automation_object.h"
#include "runtime/zef_text.h"

// {6E2B9A10-3C47-4F1D-A8E5-2B7C9D0F4A61}
inline constexpr IID IID_OfficeHostObject = {0x6E2B9A10, 0x3C47, 0x4F1D, {0xA8, 0xE5, 0x2B, 0x7C, 0x9D, 0x0F, 0x4A, 0x61}};

class COfficeHostDocument;

// The application, its document collection and its documents in one
// object each: Open hands out a document, which knows its application.
class COfficeHostApplication : public CAutomationObject<COfficeHostApplication, IDispatch, &IID_OfficeHostObject> {
public:
    STDMETHODIMP get_Visible(long* retval);
    STDMETHODIMP put_Visible(long value);
    STDMETHODIMP get_Collection(IDispatch** retval);
    STDMETHODIMP Open(VARIANT path, VARIANT a, VARIANT b, VARIANT c, IDispatch** retval);
    STDMETHODIMP Run(BSTR macro);
    STDMETHODIMP get_Version(BSTR* retval);
    STDMETHODIMP Quit(VARIANT saveChanges);
    DECLARE_DISPATCH_TABLE()

private:
    ZString m_lastOpened;
    long m_visible = 0;
};

class COfficeHostDocument : public CAutomationObject<COfficeHostDocument, IDispatch, &IID_OfficeHostObject> {
public:
    COfficeHostDocument(COfficeHostApplication* application, ZString path);
    ~COfficeHostDocument() override;

    STDMETHODIMP SaveAs(BSTR target, VARIANT format);
    STDMETHODIMP Save();
    STDMETHODIMP put_Saved(long value);
    STDMETHODIMP Close(VARIANT saveChanges);
    STDMETHODIMP get_Application(IDispatch** retval);
    DECLARE_DISPATCH_TABLE()

private:
    COfficeHostApplication* m_application;
    ZString m_path;
};

