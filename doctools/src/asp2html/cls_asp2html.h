// clsASP2HTML: moves the script blocks of a server page into a side file,
// leaving numbered placeholders in an HTML file a translator can work on,
// and puts them back afterwards.
#pragma once

#include "com/automation_object.h"
#include "com/event_source.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_collection.h"
#include "runtime/zef_progress.h"
#include "runtime/zef_text.h"

class clsASP2HTML : public CAutomationObject<clsASP2HTML, ZefTools::_clsASP2HTML, &IID__clsASP2HTML> {
public:
    clsASP2HTML();
    ~clsASP2HTML() override;

    long PageToHtml();
    long HtmlToPage();
    CZefCollection& Errors() { return *m_errors; }

    STDMETHODIMP ASP2HTML(LONG* retval) override;
    STDMETHODIMP HTML2ASP(LONG* retval) override;
    STDMETHODIMP get_ASPFile(BSTR* retval) override;
    STDMETHODIMP put_ASPFile(BSTR value) override;
    STDMETHODIMP get_HTMFile(BSTR* retval) override;
    STDMETHODIMP put_HTMFile(BSTR value) override;
    STDMETHODIMP get_SCRFile(BSTR* retval) override;
    STDMETHODIMP put_SCRFile(BSTR value) override;
    STDMETHODIMP get_ErrorList(IDispatch** retval) override;
    STDMETHODIMP GetError(LONG* lngErrPtr, BSTR* retval) override;
    DECLARE_DISPATCH_TABLE()

protected:
    IUnknown* OtherInterface(REFIID riid) override;

private:
    void DeriveNames(bool fromPage);

    ZString m_aspFile;
    ZString m_htmFile;
    ZString m_scrFile;
    CZefCollection* m_errors;
    CEventSource m_events;
    CZefProgress m_progress;
};
