// clsPPTUtil and clsXLSUtil: presentations and workbooks to XML and back.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "office_xml_converter.h"

class clsPPTUtil : public CAutomationObject<clsPPTUtil, IDispatch, &IID__clsPPTUtil> {
public:
    clsPPTUtil() : m_converter(kPresentationKind) {}
    CZefOfficeXmlConverter& Converter() { return m_converter; }

    STDMETHODIMP get_DocumentFile(BSTR* retval);
    STDMETHODIMP put_DocumentFile(BSTR value);
    STDMETHODIMP get_XMLFile(BSTR* retval);
    STDMETHODIMP put_XMLFile(BSTR value);
    STDMETHODIMP Export(long* retval);
    STDMETHODIMP Import(long* retval);
    DECLARE_DISPATCH_TABLE()

private:
    CZefOfficeXmlConverter m_converter;
};

class clsXLSUtil : public CAutomationObject<clsXLSUtil, IDispatch, &IID__clsXLSUtil> {
public:
    clsXLSUtil() : m_converter(kWorkbookKind) {}
    CZefOfficeXmlConverter& Converter() { return m_converter; }

    STDMETHODIMP get_DocumentFile(BSTR* retval);
    STDMETHODIMP put_DocumentFile(BSTR value);
    STDMETHODIMP get_XMLFile(BSTR* retval);
    STDMETHODIMP put_XMLFile(BSTR value);
    STDMETHODIMP Export(long* retval);
    STDMETHODIMP Import(long* retval);
    DECLARE_DISPATCH_TABLE()

private:
    CZefOfficeXmlConverter m_converter;
};
