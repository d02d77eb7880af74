/*
 * Turns the text of an import into values ready for the termbase, language by language.
 * CImportLanguage finds a column by name and hands it the text; CImportColumn decodes it with its
 * language's code page, strips control characters on request, escapes entities and applies its
 * replacement rule. Columns are set up with AddColumn, filled through SetColumnValue and emptied
 * with Reset before the next entry. The list and the name map hold plain pointers to them, and the
 * destructor does not free them: that takes a call of DeleteColumns.
 */
#include "termbase/exchange/importrow.h"

#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

const char kTermColumn[] = "TERM";

} // namespace

CImportColumn::CImportColumn() : m_nLCID(-1), m_nFieldID(-1), m_nFieldType(-1), m_nRuleKind(IMPORT_RULE_NONE) {}

CUString CImportColumn::Convert(const CString& text, BOOL bStrip) const
{
    CUString wide;
    MbcsToUnicode(GetCodePageForLCID(m_nLCID, CPMASK_WINDOWS), text, wide);
    if (bStrip)
        wide = StripControlChars(wide, m_nLCID);
    return EscapeEntities(wide, TRUE, m_nLCID);
}

// The value has already been through Convert, so m_strCompare matches only if it holds the
// converted, escaped form.
CUString CImportColumn::ApplyRule(const CUString& value) const
{
    if (m_nRuleKind == IMPORT_RULE_WHEN_EMPTY && value.IsEmpty())
        return m_strReplacement;
    if (m_nRuleKind == IMPORT_RULE_WHEN_EQUAL && value.Compare(m_strCompare) == 0)
        return m_strReplacement;
    return value;
}

void CImportColumn::SetValue(const CString& text, BOOL bStrip)
{
    m_strValue = ApplyRule(Convert(text, bStrip));
    // The term column has ID 0 and an unset column -1; neither can collect pick values.
    if (m_nFieldID > 0) {
        long fieldType = m_nFieldType;
        if (fieldType < 0)
            fieldType = CFieldsDBCache(TermBaseGetDatabase()).GetFieldType(m_nFieldID);
        // Pick values add up while m_strValue keeps the last one: setting a and then b leaves b
        // there, but both in m_PickValues until Reset.
        if (fieldType == FIELD_PICKLIST)
            m_PickValues.push_back(m_strValue);
    }
}

void CImportColumn::AppendValue(const CString& text)
{
    const CUString converted = Convert(text, FALSE);
    CUString joined = converted;
    if (!m_strValue.IsEmpty()) {
        joined = m_strValue;
        joined += u'\n';
        joined += converted;
    }
    // The rule sees the whole joined text: after red, a continuation blue is compared as both
    // lines together, not as blue alone.
    m_strValue = ApplyRule(joined);
}

void CImportColumn::Reset()
{
    m_strValue.Empty();
    m_PickValues.clear();
}

CImportLanguage::CImportLanguage() : m_nLCID(-1) {}

CImportLanguage::CImportLanguage(long lcid) : m_nLCID(lcid) {}

CImportLanguage::~CImportLanguage() = default;

CImportColumn* CImportLanguage::AddColumn(const CString& name)
{
    long fieldID = 0;
    long fieldType = -1;
    if (name != kTermColumn) {
        CFieldsDBCache cache(TermBaseGetDatabase());
        CField* pField = cache.GetFieldByName(name);
        if (pField == NULL)
            return NULL;
        fieldID = pField->m_nFieldID;
        // Asked once: reading the definitions for every value of a large
        // import would cost more than the import itself.
        fieldType = pField->m_nFieldType;
    }
    auto* pColumn = new CImportColumn;
    pColumn->m_nLCID = m_nLCID;
    pColumn->m_nFieldID = fieldID;
    pColumn->m_nFieldType = fieldType;
    m_Columns.push_back(pColumn);
    m_Names[std::string(name)] = pColumn;
    return pColumn;
}

CImportColumn* CImportLanguage::SetColumnValue(const CString& name, const CString& text, BOOL bStrip)
{
    auto found = m_Names.find(std::string(name));
    if (found == m_Names.end())
        return NULL;
    found->second->SetValue(text, bStrip);
    return found->second;
}

CImportColumn* CImportLanguage::FindColumn(long fieldID) const
{
    for (CImportColumn* pColumn : m_Columns)
        if (pColumn->m_nFieldID == fieldID)
            return pColumn;
    return NULL;
}

// Copies settings and rules but no values, so the clone starts empty. Its owner must call
// DeleteColumns before dropping it.
std::unique_ptr<CImportLanguage> CImportLanguage::Clone() const
{
    auto clone = std::make_unique<CImportLanguage>(m_nLCID);
    for (const auto& [name, pColumn] : m_Names) {
        auto* pCopy = new CImportColumn;
        pCopy->m_nLCID = pColumn->m_nLCID;
        pCopy->m_nFieldID = pColumn->m_nFieldID;
        pCopy->m_nFieldType = pColumn->m_nFieldType;
        pCopy->m_nRuleKind = pColumn->m_nRuleKind;
        pCopy->m_strReplacement = pColumn->m_strReplacement;
        pCopy->m_strCompare = pColumn->m_strCompare;
        clone->m_Columns.push_back(pCopy);
        clone->m_Names[name] = pCopy;
    }
    return clone;
}

void CImportLanguage::DeleteColumns()
{
    // Both containers point to the same objects, so deleting through the list as well would free
    // them twice.
    for (auto& [name, pColumn] : m_Names)
        delete pColumn;
    m_Names.clear();
    m_Columns.clear();
}
