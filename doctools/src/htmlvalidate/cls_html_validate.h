// clsHTMLValidate: checks the tag structure of an HTML file and repairs the
// common faults in place, logging every repair with its line and column.
#pragma once

#include "com/automation_object.h"
#include "com/event_source.h"
#include "doctools/zeftools.h"
#include "recognised_tags.h"
#include "runtime/zef_collection.h"
#include "runtime/zef_progress.h"
#include "runtime/zef_text.h"

class clsHTMLValidate : public CAutomationObject<clsHTMLValidate, IDispatch, &IID__clsHTMLValidate> {
public:
    clsHTMLValidate();
    ~clsHTMLValidate() override;

    long Validate();
    CZefCollection& Errors() { return *m_errors; }
    CRecognisedTags& Tags() { return m_tags; }

    STDMETHODIMP HTMLValidate(long* retval);
    STDMETHODIMP get_Tags(BSTR* retval);
    STDMETHODIMP put_Tags(BSTR value);
    STDMETHODIMP get_Filename(BSTR* retval);
    STDMETHODIMP put_Filename(BSTR value);
    STDMETHODIMP get_Backup(short* retval);
    STDMETHODIMP put_Backup(short value);
    STDMETHODIMP get_ErrorList(IDispatch** retval);
    STDMETHODIMP DisplayOptions();
    DECLARE_DISPATCH_TABLE()

protected:
    IUnknown* OtherInterface(REFIID riid) override;

private:
    ZString m_filename;
    bool m_backup = false;
    CRecognisedTags m_tags;
    CZefCollection* m_errors;
    CEventSource m_events;
    CZefProgress m_progress;
};
