// clsHTMLValidate: checks the tag structure of an HTML file and repairs the
// common faults in place, logging every repair with its line and column.
#pragma once

#include "com/automation_object.h"
#include "com/event_source.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "recognised_tags.h"
#include "runtime/zef_collection.h"
#include "runtime/zef_progress.h"
#include "runtime/zef_text.h"

// Clients set the properties and call HTMLValidate, a thin wrapper round Validate; C++ code can
// use Validate, Errors and Tags directly.
class clsHTMLValidate : public CAutomationObject<clsHTMLValidate, ZefTools::_clsHTMLValidate, &IID__clsHTMLValidate> {
public:
    clsHTMLValidate();
    ~clsHTMLValidate() override;

    // Returns 0 on success and 1 on failure. Repairs are logged but do not count as errors.
    long Validate();
    // Adds no reference, so the result must not outlive this object unless the caller takes one.
    CZefCollection& Errors() { return *m_errors; }
    CRecognisedTags& Tags() { return m_tags; }

    STDMETHODIMP HTMLValidate(LONG* retval) override;
    STDMETHODIMP get_Tags(BSTR* retval) override;
    STDMETHODIMP put_Tags(BSTR value) override;
    STDMETHODIMP get_Filename(BSTR* retval) override;
    STDMETHODIMP put_Filename(BSTR value) override;
    STDMETHODIMP get_Backup(short* retval) override;
    STDMETHODIMP put_Backup(short value) override;
    STDMETHODIMP get_ErrorList(IDispatch** retval) override;
    STDMETHODIMP DisplayOptions() override;
    DECLARE_DISPATCH_TABLE()

protected:
    IUnknown* OtherInterface(REFIID riid) override;

private:
    ZString m_filename;
    bool m_backup = false;
    CRecognisedTags m_tags;
    CZefCollection* m_errors;
    // Must stay declared ahead of m_progress, whose constructor receives it; members are built in
    // declaration order.
    CEventSource m_events;
    CZefProgress m_progress;
};
