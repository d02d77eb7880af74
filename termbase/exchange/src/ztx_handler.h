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

    // The line the parser has reached.
    long LineNumber() const;
    BOOL HasError() const { return !m_strError.IsEmpty(); }
    const CString& GetError() const { return m_strError; }
    bool DocumentEnded() const { return m_bDocumentEnded; }
    void SetCountOnly(bool bCountOnly) { m_bCountOnly = bCountOnly; }
    void SetConfigurationOnly(bool bOnly) { m_bConfigurationOnly = bOnly; }
    // A pass that reads the configuration together with the concepts: it
    // ends, reading nothing more, at a configuration after a concept, whose
    // fields the concepts before it could not have had.
    void SetStopAtLateConfiguration(bool bStop) { m_bStopAtLateConfiguration = bStop; }
    bool LateConfiguration() const { return m_bLateConfiguration; }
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
    void Fail(UINT nFormatID);

    CImportWriter* m_pWriter;
    CWzdImportObject* m_pImport;
    const xercesc::Locator* m_pLocator;
    bool m_bCountOnly, m_bConfigurationOnly, m_bInTermbase, m_bInConfiguration, m_bInConcept;
    bool m_bInValue, m_bInTerm, m_bConceptUsed, m_bDocumentEnded;
    bool m_bStopAtLateConfiguration, m_bConceptSeen, m_bLateConfiguration;
    long m_nConceptID, m_nFieldID, m_nLangIndex, m_nLCID;
    // Grown piece by piece as the parser hands the text over: a long text
    // (an entity expanded many times, say) must not be copied for each piece.
    std::u16string m_strValue, m_strTerm;
    std::vector<FieldValue> m_WaitingValues;
    CString m_strError;
};
