// clsDOC2RTF: a word-processor document to RTF and back, by having the
// word processor's automation object open one and save it as the other.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "office_application.h"
#include "runtime/zef_text.h"

// The plain methods run both directions through Convert, told apart by its flag. The STDMETHODIMP
// members carry the same operations to COM clients.
class clsDOC2RTF : public CAutomationObject<clsDOC2RTF, ZefTools::_clsDOC2RTF, &IID__clsDOC2RTF> {
public:
    long DOC2RTF() { return Convert(true); }
    long RTF2DOC() { return Convert(false); }
    void StartBatch() { m_batch = true; }
    void EndBatch();
    // Stores this name alone: neither setter derives the other, so a caller puts both.
    void SetDOCFile(const ZString& name) { m_docFile = name; }
    void SetRTFFile(const ZString& name) { m_rtfFile = name; }
    const ZString& DOCFile() const { return m_docFile; }
    const ZString& RTFFile() const { return m_rtfFile; }

    STDMETHODIMP get_DOCFile(BSTR* retval) override;
    STDMETHODIMP put_DOCFile(BSTR value) override;
    STDMETHODIMP get_RTFFile(BSTR* retval) override;
    STDMETHODIMP put_RTFFile(BSTR value) override;
    STDMETHODIMP DOC2RTFMember(LONG* retval) override;
    STDMETHODIMP RTF2DOCMember(LONG* retval) override;
    STDMETHODIMP StartBatchMember() override;
    STDMETHODIMP EndBatchMember() override;
    DECLARE_DISPATCH_TABLE()

protected:
    // Accepts IID__clsDOC2RTF_v0 beside the identifier handed to the base template.
    bool AnswersTo(REFIID riid) const override { return riid == IID__clsDOC2RTF_v0; }

private:
    long Convert(bool toRtf);
    bool SaveAs(const ZString& source, const ZString& target, long format);

    ZString m_docFile;
    ZString m_rtfFile;
    bool m_batch = false;
    // Constructing this only records the class name; no application is looked for or started
    // before Attach. Its destructor calls Detach, so the hold ends with this object at the latest.
    CZefOfficeApplication m_word{u"Word.Application"};
};
