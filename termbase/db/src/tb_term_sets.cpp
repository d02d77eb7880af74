// The recordsets over GDMain and GDTextValues, and the term seeks.
#include "termbase/tbterms.h"

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbtext.h"

namespace {

// Binds the columns of GDMain and GDTextValues to member variables and finds term rows by index.
// One shared exchange routine serves both full GDMain recordsets, a dynaset and a table-type set,
// so their ten columns stay alike. Each constructor's m_nFields must equal the number of DFX calls
// its DoFieldExchange makes. A searched text goes through TermSearchKey before FindTerm seeks it,
// while SeekTerm goes by numbers alone. Both seeks need the table set to be open.
void ExchangeTermColumns(CDaoFieldExchange* pFX, LONG& conceptID, LONG& lcid, LONG& langIndex, CString& text,
                         CString& format, CString& index, COleDateTime& modified, LONG& userModified,
                         LONG& userCreated, COleDateTime& created)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[ConceptID]", conceptID);
    DFX_Long(pFX, "[LCID]", lcid);
    DFX_Long(pFX, "[LangIndex]", langIndex);
    DFX_Text(pFX, "[GDString]", text);
    DFX_Text(pFX, "[StringFormat]", format);
    DFX_Text(pFX, "[IndexString]", index);
    DFX_DateTime(pFX, "[DateModified]", modified);
    DFX_Long(pFX, "[UserIDModified]", userModified);
    DFX_Long(pFX, "[UserIDCreated]", userCreated);
    DFX_DateTime(pFX, "[DateCreated]", created);
}

} // namespace

CTermsSet::CTermsSet(CDaoDatabase* pDatabase, BOOL bLanguageOnly)
    : CDaoRecordset(pDatabase), m_ConceptID(0), m_LCID(0), m_LangIndex(0), m_DateModified(0.0),
      m_UserIDModified(0), m_UserIDCreated(0), m_DateCreated(0.0), m_bLanguageOnly(bLanguageOnly)
{
    // Must branch on the same flag as DoFieldExchange: one DFX call for the language alone, ten
    // for the full row.
    m_nFields = bLanguageOnly ? 1 : 10;
    m_nDefaultType = dbOpenDynaset;
}

CString CTermsSet::GetDefaultDBName()
{
    return CString();
}

CString CTermsSet::GetDefaultSQL()
{
    return "[GDMain]";
}

void CTermsSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    // With the flag set a row fills m_LCID only; the other members keep what the constructor gave
    // them.
    if (m_bLanguageOnly) {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Long(pFX, "[LCID]", m_LCID);
        return;
    }
    ExchangeTermColumns(pFX, m_ConceptID, m_LCID, m_LangIndex, m_GDString, m_StringFormat, m_IndexString,
                        m_DateModified, m_UserIDModified, m_UserIDCreated, m_DateCreated);
}

CTermsTableSet::CTermsTableSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_ConceptID(0), m_LCID(0), m_LangIndex(0), m_DateModified(0.0),
      m_UserIDModified(0), m_UserIDCreated(0), m_DateCreated(0.0)
{
    m_nFields = 10;
    // Seek and SetCurrentIndex work only on a table-type recordset, so FindTerm and SeekTerm
    // depend on this type.
    m_nDefaultType = dbOpenTable;
}

CString CTermsTableSet::GetDefaultDBName()
{
    return CString();
}

CString CTermsTableSet::GetDefaultSQL()
{
    return "[GDMain]";
}

void CTermsTableSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    ExchangeTermColumns(pFX, m_ConceptID, m_LCID, m_LangIndex, m_GDString, m_StringFormat, m_IndexString,
                        m_DateModified, m_UserIDModified, m_UserIDCreated, m_DateCreated);
}

// The key must be made by the same index string routines as the column CTermVal::Save writes, or a
// seek would compare unlike texts.
CString TermSearchKey(const CUString& text, long lcid)
{
    CUString key = StripQuoteChars(text, lcid);
    MakeIndexString(key, lcid);
    return IndexStringKey(key);
}

BOOL CTermsTableSet::FindTerm(CUString text, long lcid, long conceptID, BOOL exact)
{
    try {
        // A conceptID of -1 searches the whole language; another value narrows the search to that
        // concept. The index chosen here fixes the keys the Seek calls below must pass.
        SetCurrentIndex(conceptID == -1 ? "IndexString" : "IndexConcept");
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    const CString key = TermSearchKey(text, lcid);
    // An empty key is a prefix of every index string, so a ">=" seek would accept any row of the
    // language.
    if (key.IsEmpty())
        return FALSE;
    COleVariant language(lcid);
    COleVariant keyValue(key, VT_BSTRT);
    const char* comparison = exact ? "=" : ">=";
    // Keys go in the order of the index's fields: language, concept, then text.
    if (conceptID != -1) {
        COleVariant conceptKey(conceptID);
        return Seek(comparison, &language, &conceptKey, &keyValue);
    }
    // With ">=" the first row at or after the key becomes current. For the key "hou" that may be
    // "house", whose first three bytes equal the key.
    if (!Seek(comparison, &language, &keyValue))
        return FALSE;
    // A prefix answers only for a row of the language asked for.
    if (m_LCID == lcid && m_IndexString.Left(key.GetLength()) == key)
        return TRUE;
    // The row reached was no match, so an exact seek settles the answer. After FALSE the members
    // must not be read as a found term.
    return Seek("=", &language, &keyValue);
}

BOOL CTermsTableSet::SeekTerm(long lcid, long conceptID, long langIndex)
{
    try {
        // A langIndex of -1 asks for some term of the concept in that language, so the shorter
        // index without the term number is used. Otherwise the primary key names one row.
        SetCurrentIndex(langIndex == -1 ? "MixedLCIDConceptID" : "PrimaryKey");
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    COleVariant conceptKey(conceptID);
    COleVariant language(lcid);
    if (langIndex == -1)
        return Seek("=", &conceptKey, &language);
    COleVariant term(langIndex);
    return Seek("=", &conceptKey, &language, &term);
}

CTextFieldValEditSet::CTextFieldValEditSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_ConceptID(0), m_LCID(0), m_LangIndex(0), m_FieldID(0)
{
    // One for each of the seven DFX calls below.
    m_nFields = 7;
    m_nDefaultType = dbOpenTable;
}

CString CTextFieldValEditSet::GetDefaultDBName()
{
    return CString();
}

CString CTextFieldValEditSet::GetDefaultSQL()
{
    return "[GDTextValues]";
}

void CTextFieldValEditSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[ConceptID]", m_ConceptID);
    DFX_Long(pFX, "[LCID]", m_LCID);
    DFX_Long(pFX, "[LangIndex]", m_LangIndex);
    DFX_Long(pFX, "[FieldID]", m_FieldID);
    DFX_Text(pFX, "[TextValue]", m_TextValue);
    DFX_Text(pFX, "[TextFormat]", m_TextFormat);
    DFX_Text(pFX, "[IndexString]", m_IndexString);
}

CSimpleTermsSet::CSimpleTermsSet(CDaoDatabase* pDatabase, BOOL bBindLanguage, BOOL bBindText)
    : CDaoRecordset(pDatabase), m_ConceptID(0), m_LCID(0), m_LangIndex(0), m_bBindLanguage(bBindLanguage),
      m_bBindText(bBindText)
{
    // The concept and term numbers are bound in every case. With the text but not the language
    // bound this gives 2 + 0 + 1 = 3, matching the calls in DoFieldExchange.
    m_nFields = 2 + (bBindLanguage ? 1 : 0) + (bBindText ? 1 : 0);
    m_nDefaultType = dbOpenDynaset;
}

CString CSimpleTermsSet::GetDefaultDBName()
{
    return CString();
}

CString CSimpleTermsSet::GetDefaultSQL()
{
    return "SELECT [ConceptID],[LCID], [LangIndex], [GDString] FROM [GDMain]";
}

void CSimpleTermsSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[ConceptID]", m_ConceptID);
    // The query selects all four columns whatever the flags say; an unbound one just leaves its
    // member as constructed.
    if (m_bBindLanguage)
        DFX_Long(pFX, "[LCID]", m_LCID);
    DFX_Long(pFX, "[LangIndex]", m_LangIndex);
    if (m_bBindText)
        DFX_Text(pFX, "[GDString]", m_GDString);
}
