/*
 * Turns the parser's SAX events into termbase rows as they arrive, using flags that record which
 * element is open. Field definitions come first, because values are later matched to fields by
 * name and type. Within a concept, lang and entry set the language and index that following terms
 * and values use, and values wait until a first term has been written. A failed term or field
 * value is logged and the import goes on, whereas a failed definition sets m_strError, after which
 * further elements are ignored. ResetPass must be called between passes over the same file.
 */
#include "ztx_handler.h"

#include <cerrno>
#include <cstdlib>

#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include "dao/dao.h"
#include "exchange_ids.h"
#include "import_writer.h"
#include "tbx_text.h"
#include "termbase/exchange/importobject.h"
#include "termbase/tbtext.h"

namespace {

CUString Wide(const XMLCh* text)
{
    if (text == nullptr)
        return CUString();
    return CUString(reinterpret_cast<const WCHAR*>(text));
}

bool Is(const XMLCh* name, const char16_t* literal)
{
    if (name == nullptr)
        return false;
    // Compared as they are read: most names differ at the first character.
    for (; *literal != 0; ++name, ++literal) {
        if (static_cast<char16_t>(*name) != *literal)
            return false;
    }
    return *name == 0;
}

std::u16string_view Text(const XMLCh* text)
{
    return text != nullptr ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

CUString Attribute(xercesc::AttributeList& attributes, const char16_t* name)
{
    return Wide(attributes.getValue(reinterpret_cast<const XMLCh*>(name)));
}

// Decimal, a leading sign allowed, up to the first other character; the
// fallback when the attribute is missing or holds no number.
long Number(xercesc::AttributeList& attributes, const char16_t* name, long fallback)
{
    const XMLCh* value = attributes.getValue(reinterpret_cast<const XMLCh*>(name));
    if (value == nullptr)
        return fallback;
    // A short ASCII value is its own UTF-8 form.
    char ascii[32];
    size_t n = 0;
    for (; n + 1 < sizeof ascii && value[n] != 0 && value[n] < 0x80; ++n)
        ascii[n] = static_cast<char>(value[n]);
    ascii[n] = '\0';
    // The buffer holds 31 characters; a longer or non-ASCII value goes through the full conversion
    // instead.
    const std::string digits = value[n] == 0 ? std::string(ascii, n) : ToUtf8(Wide(value));
    char* end = nullptr;
    errno = 0;
    const long long number = strtoll(digits.c_str(), &end, 10);
    // "12abc" gives 12, "abc" gives the fallback, and so does "3000000000", which is above
    // INT32_MAX. The wide type makes that range check work where long has 32 bits.
    if (end == digits.c_str() || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return fallback;
    return static_cast<long>(number);
}

} // namespace

CTermBaseXmlHandler::CTermBaseXmlHandler(CImportWriter* pWriter, CWzdImportObject* pImport)
    : m_nElements(0), m_pWriter(pWriter), m_pImport(pImport), m_pLocator(nullptr), m_bCountOnly(false),
      m_bConfigurationOnly(false), m_bInTermbase(false), m_bInConfiguration(false), m_bInConcept(false),
      m_bInValue(false), m_bInTerm(false), m_bConceptUsed(false), m_bDocumentEnded(false),
      m_bStopAtLateConfiguration(false), m_bConceptSeen(false), m_bLateConfiguration(false), m_nConceptID(-1),
      m_nFieldID(-1), m_nLangIndex(-1), m_nLCID(-1)
{
}

// The mode switches set by the caller and the locator are kept. The text buffers need no clearing,
// since startElement empties them when a value or term opens.
void CTermBaseXmlHandler::ResetPass()
{
    m_nElements = 0;
    m_bInTermbase = m_bInConfiguration = m_bInConcept = m_bInValue = m_bInTerm = m_bConceptUsed = false;
    m_bDocumentEnded = false;
    m_bConceptSeen = m_bLateConfiguration = false;
    m_nConceptID = m_nFieldID = m_nLangIndex = m_nLCID = -1;
    m_WaitingValues.clear();
    m_strError.Empty();
}

long CTermBaseXmlHandler::LineNumber() const
{
    return m_pLocator != nullptr ? static_cast<long>(m_pLocator->getLineNumber()) : 0;
}

void CTermBaseXmlHandler::Fail(UINT nFormatID)
{
    // The first error is kept, as later ones are often its consequences.
    if (m_strError.IsEmpty())
        m_strError.Format(nFormatID, LineNumber());
}

void CTermBaseXmlHandler::fatalError(const xercesc::SAXParseException& e)
{
    if (!m_strError.IsEmpty())
        return;
    m_strError.Format(IDS_TBX_ZTX_PARSE_ERROR, static_cast<int>(e.getLineNumber()), static_cast<int>(e.getColumnNumber()),
                      ToUtf8(Wide(e.getMessage())).c_str());
}

void CTermBaseXmlHandler::startElement(const XMLCh* const name, xercesc::AttributeList& attributes)
{
    // Counted before any test, so the total is the same in each mode.
    ++m_nElements;
    if (m_bLateConfiguration)
        return;
    if (Is(name, u"termbase")) {
        m_bInTermbase = true;
    } else if (Is(name, u"configuration")) {
        // m_bConceptSeen is set further down, past the mode checks, so counting and
        // configuration-only passes do not stop here.
        if (m_bStopAtLateConfiguration && m_bConceptSeen) {
            m_bLateConfiguration = true;
            return;
        }
        m_bInConfiguration = true;
    }
    if (m_bCountOnly || HasError() || (m_bConfigurationOnly && !m_bInConfiguration) || !m_bInTermbase)
        return;
    if (m_bInTerm) {
        // Formatting inside a term: back to the tags the term is stored with.
        if (Is(name, u"B") || Is(name, u"I") || Is(name, u"U"))
            m_strTerm.append(u"<").append(reinterpret_cast<const char16_t*>(name)).append(u">");
        else if (Is(name, u"A"))
            m_strTerm.append(u"<A=").append(Text(attributes.getValue(reinterpret_cast<const XMLCh*>(u"href")))).append(u">");
        return;
    }
    if (m_bInConfiguration) {
        if (Is(name, u"field")) {
            StartField(attributes);
        } else if (Is(name, u"value")) {
            m_bInValue = true;
            m_strValue.clear();
        }
        return;
    }
    if (Is(name, u"concept")) {
        m_bConceptSeen = true;
        m_bInConcept = true;
        m_bConceptUsed = false;
        m_WaitingValues.clear();
        // The counter moves on in FinishConcept, and only if a term was written, so a concept
        // without terms does not use up a number.
        m_nConceptID = m_pWriter->GetNextConceptID();
        // Otherwise values ahead of the first lang would take the language of the previous
        // concept.
        m_nLCID = m_nLangIndex = -1;
    } else if (Is(name, u"lang")) {
        m_nLCID = Number(attributes, u"id", -1);
    } else if (Is(name, u"entry")) {
        m_nLangIndex = Number(attributes, u"id", -1);
    } else if (Is(name, u"term")) {
        m_bInTerm = true;
        m_strTerm.clear();
    } else if (Is(name, u"fieldvalue")) {
        ReadFieldValue(attributes);
    }
}

void CTermBaseXmlHandler::StartField(xercesc::AttributeList& attributes)
{
    const CUString name = Attribute(attributes, u"name");
    const long type = Number(attributes, u"type", -1);
    const long length = Number(attributes, u"length", -1);
    const XMLCh* multiple = attributes.getValue(reinterpret_cast<const XMLCh*>(u"allowmultiple"));
    // A missing attribute counts as 1; a present one counts as 0 unless it is exactly "1".
    const long allowMultiple = multiple == nullptr || Is(multiple, u"1") ? 1 : 0;
    // Values of a field that is not taken must not land in the one before.
    m_nFieldID = -1;
    // Any length is taken as it stands: pick-list fields made by the legacy
    // conversion have -1, and their values must come back with them.
    if (name.IsEmpty() || (type != 0 && type != 1))
        return;
    // A field with the same name and type is reused, and the length and multiplicity given in the
    // file are then ignored.
    m_nFieldID = m_pWriter->FindField(name, type);
    if (m_nFieldID >= 0)
        return;
    try {
        m_nFieldID = m_pWriter->AddField(name, type, length, allowMultiple);
    } catch (CDaoException* e) {
        m_strError = e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString("GDFields");
        e->Delete();
    }
}

void CTermBaseXmlHandler::ReadFieldValue(xercesc::AttributeList& attributes)
{
    if (!m_bInConcept) {
        Fail(IDS_TBX_ZTX_VALUE_BEFORE_TERM);
        return;
    }
    // Language, index and line are stored with the value, since the parser may have moved past
    // them by the time it is written. The value is escaped to match the stored form; the name is
    // left plain for FindField.
    FieldValue field{m_nLCID, m_nLangIndex, Number(attributes, u"type", -1), LineNumber(), Attribute(attributes, u"name"),
                     EscapeStoredText(Attribute(attributes, u"value"))};
    // Values before the concept's first term (its export had the term of
    // their language unmarked) belong to the concept all the same.
    if (m_bConceptUsed)
        WriteFieldValue(field);
    else
        m_WaitingValues.push_back(std::move(field));
}

// Values without a language, index, text or known field are skipped without a log entry.
void CTermBaseXmlHandler::WriteFieldValue(const FieldValue& field)
{
    if (field.lcid < 1 || field.langIndex < 1)
        return;
    if (field.value.IsEmpty() || (field.type != 0 && field.type != 1))
        return;
    const long fieldID = m_pWriter->FindField(field.name, field.type);
    if (fieldID < 0)
        return;
    try {
        if (field.type == 0) {
            CUString index = StripQuoteChars(field.value, field.lcid);
            MakeIndexString(index, field.lcid);
            m_pWriter->AddTextValue(m_nConceptID, field.lcid, field.langIndex, fieldID, field.value, index);
        } else {
            // A pick-list value is looked up, not created, so one that the configuration did not
            // define is left out.
            const long valueID = m_pWriter->FindPickValue(fieldID, field.value);
            if (valueID >= 0)
                m_pWriter->AddAttributeValue(m_nConceptID, field.lcid, field.langIndex, fieldID, valueID);
        }
    } catch (CDaoException* e) {
        // Logs the line where the value stood, which for a waiting value lies before the parser's
        // current line.
        m_pImport->LogRowFailure(field.line, e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString());
        e->Delete();
    }
}

// A parser may deliver one text in several calls, so each piece is appended. Term text is escaped
// at once, because tags are mixed into the same buffer; value text stays plain until WriteValue.
void CTermBaseXmlHandler::characters(const XMLCh* const chars, const XMLSize_t length)
{
    if (m_bCountOnly || m_bLateConfiguration)
        return;
    const std::u16string_view text(reinterpret_cast<const char16_t*>(chars), length);
    if (m_bInValue)
        m_strValue += text;
    else if (m_bInTerm)
        AppendStoredText(m_strTerm, text);
}

void CTermBaseXmlHandler::WriteTerm()
{
    m_bInTerm = false;
    if (m_nLangIndex < 1 || m_nLCID < 1 || !m_bInConcept)
        return;
    const CUString term(m_strTerm.data(), static_cast<int>(m_strTerm.size()));
    CUString index = StripQuoteChars(term, m_nLCID);
    MakeIndexString(index, m_nLCID);
    // A term that leaves nothing to index is not stored and does not mark the concept as used, so
    // waiting values go on waiting.
    if (index.IsEmpty())
        return;
    try {
        m_pWriter->AddTerm(m_nConceptID, m_nLCID, m_nLangIndex, term, index);
        // Set only after AddTerm has succeeded, since this flag lets values be written directly
        // and the concept number be used up.
        m_bConceptUsed = true;
        std::vector<FieldValue> waiting;
        // The swap empties the member list, so a later term of the concept does not write these
        // values again. WriteFieldValue catches its own database errors, so one bad value does not
        // hold back the rest.
        waiting.swap(m_WaitingValues);
        for (const FieldValue& field : waiting)
            WriteFieldValue(field);
    } catch (CDaoException* e) {
        m_pImport->LogRowFailure(LineNumber(), e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString());
        e->Delete();
    }
}

void CTermBaseXmlHandler::WriteValue()
{
    m_bInValue = false;
    // -1 here means that StartField did not take the surrounding field, so its values are dropped.
    if (m_nFieldID < 1)
        return;
    std::u16string escaped;
    AppendStoredText(escaped, m_strValue);
    const CUString value(escaped.data(), static_cast<int>(escaped.size()));
    // Compared in escaped form, as stored: "R&D" in the parsed text is looked up as "R&amp;D". A
    // value the field already has is not added twice.
    if (value.IsEmpty() || m_pWriter->FindPickValue(m_nFieldID, value) >= 0)
        return;
    try {
        m_pWriter->AddPickValue(m_nFieldID, value);
    } catch (CDaoException* e) {
        m_strError = e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString("GDAttributes");
        e->Delete();
    }
}

// The flags are cleared before the counter moves, so a second call for the same concept changes
// nothing and returns TRUE.
BOOL CTermBaseXmlHandler::FinishConcept()
{
    const bool used = m_bInConcept && m_bConceptUsed;
    m_bInConcept = m_bConceptUsed = false;
    // Values of a concept without any term have nothing to belong to.
    m_WaitingValues.clear();
    if (used && !m_pWriter->IncrementNextConceptID()) {
        Fail(IDS_TBX_ZTX_CONCEPT_ID);
        return FALSE;
    }
    return TRUE;
}

void CTermBaseXmlHandler::endElement(const XMLCh* const name)
{
    if (m_bCountOnly || HasError() || m_bLateConfiguration)
        return;
    // Handled ahead of the mode test below; once the flag is cleared, a configuration-only pass
    // ignores the concepts that follow.
    if (Is(name, u"configuration")) {
        m_bInConfiguration = false;
        m_bInValue = false;
        return;
    }
    if ((m_bConfigurationOnly && !m_bInConfiguration) || !m_bInTermbase)
        return;
    // For a<B>b</B> inside a term, the buffer grows from "a" to "a<B>", "a<B>b" and "a<B>b</B>";
    // the closing term element then hands it to WriteTerm.
    if (m_bInTerm) {
        if (Is(name, u"B") || Is(name, u"I") || Is(name, u"U") || Is(name, u"A"))
            m_strTerm.append(u"</").append(reinterpret_cast<const char16_t*>(name)).append(u">");
        else if (Is(name, u"term"))
            WriteTerm();
        return;
    }
    if (Is(name, u"value") && m_bInConfiguration)
        WriteValue();
    else if (Is(name, u"concept"))
        FinishConcept();
}
