// The presentation and spreadsheet conversions to XML and back: the Office
// application opens the document, an add-in macro does the work and says it
// is done by removing a marker file beside the document.
#pragma once

#include "office_application.h"
#include "runtime/zef_text.h"

struct OfficeXmlKind {
    const char16_t* progId;          // "PowerPoint.Application"
    const char16_t* collection;      // "Presentations"
    const char16_t* addInFile;       // "quon.ppt", beside the library
    bool openTakesFormatArgument;    // Open(path, <omitted>, flag) rather than Open(path, flag)
    bool reopensAfterSaving;
    const char16_t* exportMacro;
    const char16_t* importMacro;
};

extern const OfficeXmlKind kPresentationKind;
extern const OfficeXmlKind kWorkbookKind;

class CZefOfficeXmlConverter {
public:
    explicit CZefOfficeXmlConverter(const OfficeXmlKind& kind);
    ~CZefOfficeXmlConverter();
    CZefOfficeXmlConverter(const CZefOfficeXmlConverter&) = delete;
    CZefOfficeXmlConverter& operator=(const CZefOfficeXmlConverter&) = delete;

    // Putting one name derives the other, as the add-in expects them.
    void SetDocumentFile(const ZString& name);
    void SetXmlFile(const ZString& name);
    const ZString& DocumentFile() const { return m_documentFile; }
    const ZString& XmlFile() const { return m_xmlFile; }

    long Export();
    long Import();

private:
    IDispatch* Open(const ZString& path, bool withReadOnlyFlag);
    // Starts the macro and waits, within the timeout, until it removed the marker.
    bool RunMacro(const char16_t* macro);

    const OfficeXmlKind& m_kind;
    CZefOfficeApplication m_application;
    IDispatch* m_addIn = nullptr;
    ZString m_documentFile;
    ZString m_xmlFile;
};
