// clsPPTUtil and clsXLSUtil: presentations and workbooks to XML and back.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "office_xml_converter.h"

class clsPPTUtil : public CAutomationObject<clsPPTUtil, ZefTools::_clsOfficeXML, &IID__clsPPTUtil> {
public:
    // Creating the object already attaches to PowerPoint or starts it, because the converter's
    // constructor does so; the application is let go when the object is destroyed.
    clsPPTUtil() : m_converter(kPresentationKind) {}
    // Gives C++ code the converter itself; the reference is good only while this object lives.
    CZefOfficeXmlConverter& Converter() { return m_converter; }

    STDMETHODIMP get_DocumentFile(BSTR* retval) override;
    STDMETHODIMP put_DocumentFile(BSTR value) override;
    STDMETHODIMP get_XMLFile(BSTR* retval) override;
    STDMETHODIMP put_XMLFile(BSTR value) override;
    STDMETHODIMP Export(LONG* retval) override;
    STDMETHODIMP Import(LONG* retval) override;
    DECLARE_DISPATCH_TABLE()

private:
    CZefOfficeXmlConverter m_converter;
};

class clsXLSUtil : public CAutomationObject<clsXLSUtil, ZefTools::_clsOfficeXML, &IID__clsXLSUtil> {
public:
    // The converter keeps a reference to the kind, not a copy, which works because kWorkbookKind
    // is a constant of static lifetime.
    clsXLSUtil() : m_converter(kWorkbookKind) {}
    CZefOfficeXmlConverter& Converter() { return m_converter; }

    STDMETHODIMP get_DocumentFile(BSTR* retval) override;
    STDMETHODIMP put_DocumentFile(BSTR value) override;
    STDMETHODIMP get_XMLFile(BSTR* retval) override;
    STDMETHODIMP put_XMLFile(BSTR value) override;
    STDMETHODIMP Export(LONG* retval) override;
    STDMETHODIMP Import(LONG* retval) override;
    DECLARE_DISPATCH_TABLE()

private:
    CZefOfficeXmlConverter m_converter;
};
