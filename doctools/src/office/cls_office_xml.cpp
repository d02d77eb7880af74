/*
 * Exposes two COM classes, one for presentations and one for workbooks, whose members pass their
 * work to a CZefOfficeXmlConverter. A late-bound call goes through the dispatch table to a method
 * that turns BSTR to ZString or back around a call on m_converter. The two file names live in the
 * converter alone, and putting either one rewrites the other, so the last name put decides both. A
 * name has to be put before Export or Import, which use the names held at that moment. Both report
 * through their LONG result, 0 for done and 1 for not, while the HRESULT is S_OK either way.
 */
#include "cls_office_xml.h"

// Clients see names that fit the document kind, such as PPTFile and PPT2XML here and XLSFile and
// XLS2XML in the next table, while both tables use the same dispatch identifiers and the same C++
// method names. That lets one macro below write the bodies for both classes: its first use yields
// clsPPTUtil::Export and the rest, its second the same for clsXLSUtil. A member added to both
// classes therefore needs a row in each table and a body in the macro. As an example of the linked
// names, putting deck.ppt as PPTFile makes XMLFile read deck_ppt.xml.
BEGIN_DISPATCH_TABLE(clsPPTUtil)
    DISP_PROPGET(DISPID_OFFICE_DOCUMENTFILE, "PPTFile", get_DocumentFile)
    DISP_PROPPUT(DISPID_OFFICE_DOCUMENTFILE, "PPTFile", put_DocumentFile)
    DISP_PROPGET(DISPID_OFFICE_XMLFILE, "XMLFile", get_XMLFile)
    DISP_PROPPUT(DISPID_OFFICE_XMLFILE, "XMLFile", put_XMLFile)
    DISP_METHOD_RETVAL(DISPID_OFFICE_EXPORT, "PPT2XML", Export, NULL)
    DISP_METHOD_RETVAL(DISPID_OFFICE_IMPORT, "XML2PPT", Import, NULL)
END_DISPATCH_TABLE()

BEGIN_DISPATCH_TABLE(clsXLSUtil)
    DISP_PROPGET(DISPID_OFFICE_DOCUMENTFILE, "XLSFile", get_DocumentFile)
    DISP_PROPPUT(DISPID_OFFICE_DOCUMENTFILE, "XLSFile", put_DocumentFile)
    DISP_PROPGET(DISPID_OFFICE_XMLFILE, "XMLFile", get_XMLFile)
    DISP_PROPPUT(DISPID_OFFICE_XMLFILE, "XMLFile", put_XMLFile)
    DISP_METHOD_RETVAL(DISPID_OFFICE_EXPORT, "XLS2XML", Export, NULL)
    DISP_METHOD_RETVAL(DISPID_OFFICE_IMPORT, "XML2XLS", Import, NULL)
END_DISPATCH_TABLE()

// The two classes differ only in the application they drive.
#define ZEF_OFFICE_XML_MEMBERS(cls)                                                                            \
    STDMETHODIMP cls::get_DocumentFile(BSTR* retval)                                                           \
    {                                                                                                          \
        *retval = ToBstr(m_converter.DocumentFile());                                                          \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP cls::put_DocumentFile(BSTR value)                                                             \
    {                                                                                                          \
        m_converter.SetDocumentFile(FromBstr(value));                                                          \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP cls::get_XMLFile(BSTR* retval)                                                                \
    {                                                                                                          \
        *retval = ToBstr(m_converter.XmlFile());                                                               \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP cls::put_XMLFile(BSTR value)                                                                  \
    {                                                                                                          \
        m_converter.SetXmlFile(FromBstr(value));                                                               \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP cls::Export(LONG* retval)                                                                     \
    {                                                                                                          \
        *retval = m_converter.Export();                                                                        \
        return S_OK;                                                                                           \
    }                                                                                                          \
    STDMETHODIMP cls::Import(LONG* retval)                                                                     \
    {                                                                                                          \
        *retval = m_converter.Import();                                                                        \
        return S_OK;                                                                                           \
    }

ZEF_OFFICE_XML_MEMBERS(clsPPTUtil)
ZEF_OFFICE_XML_MEMBERS(clsXLSUtil)
#undef ZEF_OFFICE_XML_MEMBERS
