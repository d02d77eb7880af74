// The SAX handler of the ZTX import: field definitions and pick-list values
// from the configuration, then concepts, terms and field values, written as
// the elements arrive. Terms come back in their stored form: formatting and
// link elements become tags again, characters are escaped as stored.
#pragma once

#include <string>
#include <vector>

#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/Locator.hpp>

#include "afx/cstring.h"
#include "textcore/ustring.h"

class CImportWriter;
class CWzdImportObject;

class CTermBaseXmlHandler : public xercesc::HandlerBase {
public:
    CTermBaseXmlHandler(CImportWriter* pWriter, CWzdImportObject* pImport);

    void startElement(const XMLCh* const name, xercesc::AttributeList& attributes) override;
    void endElement(const XMLCh* const name) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endDocument() override { m_bDocumentEnded = true; }
    void setDocumentLocator(const xercesc::Locator* const pLocator) override { m_pLocator = pLocator; }
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException&) override {}
    // Ends the pass: a file that is not well-formed imports nothing.
    void fatalError(const xercesc::SAXParseException& e) override;

    BOOL HasError() const { return !m_strError.IsEmpty(); }
    const CString& GetError() const { return m_strError; }
    bool DocumentEnded() const { return m_bDocumentEnded; }
    void SetCountOnly(bool bCountOnly) { m_bCountOnly = bCountOnly; }
    void SetConfigurationOnly(bool bOnly) { m_bConfigurationOnly = bOnly; }
    // Before the next pass over the same file.
    void ResetPass();
    // A stop inside a concept: its number is used, so the counter moves on.
    BOOL FinishConcept();

    long m_nElements;

private:
    // A field value of the concept being read, kept until the concept has
    // a term to hang it on.
    struct FieldValue {
        long lcid, langIndex, type, line;
        CUString name, value;
    };

    void StartField(xercesc::AttributeList& attributes);
    void ReadFieldValue(xercesc::AttributeList& attributes);
    void WriteFieldValue(const FieldValue& field);
    void WriteTerm();
    void WriteValue();
    long LineNumber() const;
    void Fail(UINT nFormatID);

    CImportWriter* m_pWriter;
    CWzdImportObject* m_pImport;
    const xercesc::Locator* m_pLocator;
    bool m_bCountOnly, m_bConfigurationOnly, m_bInTermbase, m_bInConfiguration, m_bInConcept;
    bool m_bInValue, m_bInTerm, m_bConceptUsed, m_bDocumentEnded;
    long m_nConceptID, m_nFieldID, m_nLangIndex, m_nLCID;
    CUString m_strValue, m_strTerm;
    std::vector<FieldValue> m_WaitingValues;
    CString m_strError;
};
