/*
 * Holds one language's entry of a concept in memory between the database and its users. Load reads
 * the terms and field values, SetFromImport fills the same members from an import record,
 * GetColumnValues copies them out to one, and Replace edits them in place. Save alone writes, and
 * settles the identifiers first, because the term and each value carry their own copy of them. An
 * identifier of -1 means not yet assigned. Texts and their index strings are kept as pairs, so
 * code that changes a text has to rebuild its index as well.
 */
#include "termbase/concept/simpleconceptobject.h"

#include "dao/database.h"
#include "dao/exception.h"
#include "termbase/exchange/importrow.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

IMPLEMENT_DYNAMIC(CSimpleConceptObject, CObject)

namespace {

// Quote characters are removed before the index is made, and the work is done on a copy, so the
// text passed in keeps them.
CUString IndexFor(const CUString& text, long lcid)
{
    CUString index = StripQuoteChars(text, lcid);
    MakeIndexString(index, lcid);
    return index;
}

// Each occurrence that was there before is replaced once: the search goes
// on after the inserted text.
void ReplaceAll(CUString& text, const CUString& find, const CUString& replacement)
{
    // An empty search text has no length to delete or to move past.
    if (find.IsEmpty())
        return;
    int from = 0;
    for (int at = text.Find(from, FALSE, find); at >= 0; at = text.Find(from, FALSE, find)) {
        text.Delete(at, find.GetLength());
        text.Insert(at, replacement);
        // Replacing "a" by "aa" in "cat" gives "caat" and goes on at 3, behind both new letters;
        // searching again from 1 would never end.
        from = at + replacement.GetLength();
    }
}

// The identifier of a pick-list text, -1 when the field's list lacks it:
// an import never grows the list.
long PickValueID(CFieldsDBCache& cache, long fieldID, const CUString& text)
{
    // The cast also yields null for a field that is not a pick list, so such a field answers -1
    // like an unknown one.
    auto* field = dynamic_cast<CPickField*>(cache.GetField(fieldID));
    if (field == nullptr)
        return -1;
    for (const auto& value : field->m_Attributes)
        if (value->m_strText == text)
            return value->m_nValueID;
    return -1;
}

// Only looks among the values already held and returns null when the field has none. The cache
// keeps ownership of the result.
CConceptFieldVal* ExistingValue(CFieldsDBCache& cache, long fieldID)
{
    for (const auto& value : cache.m_Values)
        if (value->m_nFieldID == fieldID)
            return value.get();
    return nullptr;
}

} // namespace

CSimpleConceptObject::CSimpleConceptObject() = default;
CSimpleConceptObject::~CSimpleConceptObject() = default;

// Leaves the identifiers and the field values alone; Load clears the values itself wherever it
// calls this.
void CSimpleConceptObject::ClearEntry()
{
    m_Term.m_strText.Empty();
    m_Term.m_strStoredText.Empty();
    m_strSynonyms.Empty();
}

int CSimpleConceptObject::Load(long lcid, long conceptID, long langIndex)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == nullptr)
        return -2;
    // Set before the query, so after a failed read the object still names the entry that was asked
    // for.
    m_nConceptID = conceptID;
    m_nLangIndex = langIndex;
    m_nLCID = lcid;
    m_pDatabase = db;

    CString condition;
    // Terms numbered below langIndex are not read at all. With terms 1 to 5 and langIndex 3, term
    // 3 becomes the main term, 4 and 5 go into the line of other terms, and 4 is returned. With -1
    // all five are read.
    condition.Format("LCID = %d and ConceptID = %d AND LangIndex >= %d", (int)lcid, (int)conceptID, (int)langIndex);
    const CString sql = CString("SELECT [ConceptID],[LCID],[LangIndex],[GDString],[StringFormat],[IndexString],"
                                "[DateModified],[UserIDModified],[UserIDCreated],[DateCreated] FROM [GDMain] ")
        + " WHERE " + condition + " ORDER BY LangIndex";
    CTermsSet set(db);
    int result = -1;
    try {
        set.Open(dbOpenSnapshot, sql);
        if (set.IsEOF()) {
            set.Close();
            ClearEntry();
            m_Fields.ClearValues();
            return -2;
        }
        // Relies on the ORDER BY for the first record to have the lowest number, and on the check
        // above for there being a record to read.
        if (m_nLangIndex == -1)
            m_nLangIndex = set.m_LangIndex;
        ClearEntry();
        for (; !set.IsEOF(); set.MoveNext()) {
            if (set.m_LangIndex == m_nLangIndex) {
                m_Term.CopyFromRecordset(&set);
                continue;
            }
            CUString text;
            Utf8ToUnicode(set.m_GDString, text);
            CUString line;
            // Each term brings its own dashes and blanks, so "Pumpe" and "Ventil" become " -Pumpe-
            // -Ventil-  " without a separator step.
            line.Format(u" -%s-  ", static_cast<const WCHAR*>(text));
            m_strSynonyms += line;
            if (result == -1)
                result = set.m_LangIndex;
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
        // The error may come midway through the records, so whatever was already read is dropped
        // and the caller gets an empty entry with -2.
        ClearEntry();
        m_Fields.ClearValues();
        return -2;
    }
    // Values of an entry loaded earlier would otherwise remain beside the new ones. The cache gets
    // the resolved number, not the -1 the caller may have passed.
    m_Fields.ClearValues();
    m_Fields.m_nLCID = m_nLCID;
    m_Fields.m_nConceptID = m_nConceptID;
    m_Fields.m_nLangIndex = m_nLangIndex;
    m_Fields.LoadValues(GetFieldIDList(FIELD_PICKLIST), m_nLCID, m_nConceptID, m_nLangIndex, TRUE, db);
    m_Fields.LoadValues(GetFieldIDList(FIELD_TEXT), m_nLCID, m_nConceptID, m_nLangIndex, FALSE, db);
    return result;
}

CString CSimpleConceptObject::GetFieldIDList(int fieldType)
{
    // Falls back to the session's database, because the list can be asked for before Load has set
    // one.
    m_Fields.LoadFieldDefs(FALSE, m_pDatabase != nullptr ? m_pDatabase : TermBaseGetDatabase());
    CString list = "(";
    for (const auto& field : CFieldsDBCache::GetFieldDefs()) {
        if (field->m_nFieldType != fieldType)
            continue;
        CString item;
        item.Format("%d,", (int)field->m_nFieldID);
        list += item;
    }
    // Only the opening bracket is there, so no field had this type.
    if (list.GetLength() == 1)
        return CString();
    // The last comma becomes the closing bracket: "(1,2,5," turns into "(1,2,5)".
    list.SetAt(list.GetLength() - 1, ')');
    return list;
}

// Identifiers of -1 are copied as they are, into the cache and the values too; Save replaces them
// everywhere. Fields the record has no column for are not touched.
void CSimpleConceptObject::SetFromImport(const CImportLanguage& record, long conceptID, long langIndex)
{
    m_nLCID = record.m_nLCID;
    m_nConceptID = conceptID;
    m_nLangIndex = langIndex;
    m_Fields.m_nLCID = m_nLCID;
    m_Fields.m_nConceptID = m_nConceptID;
    m_Fields.m_nLangIndex = m_nLangIndex;

    // Field number 0 stands for the term itself, which is why the loop over the columns passes
    // over it. A record without that column leaves the entry with an empty term and index.
    if (const CImportColumn* term = record.FindColumn(0)) {
        m_Term.m_strText = term->m_strValue;
        m_Term.m_strIndex = IndexFor(term->m_strValue, m_nLCID);
    } else {
        m_Term.m_strText.Empty();
        m_Term.m_strIndex.Empty();
    }

    for (const CImportColumn* column : record.m_Columns) {
        if (column == nullptr || column->m_nFieldID == 0)
            continue;
        const long type = m_Fields.GetFieldType(column->m_nFieldID);
        if (type == FIELD_TEXT) {
            CUString index = column->m_strValue;
            MakeIndexString(index, m_nLCID);
            // Checked before the cache is asked for the field's value, so a text that yields no
            // index string changes nothing in the entry.
            if (index.IsEmpty())
                continue;
            auto* value = dynamic_cast<CTextFieldVal*>(m_Fields.GetFieldValue(column->m_nFieldID));
            if (value == nullptr)
                continue;
            value->m_strText = column->m_strValue;
            value->m_strIndex = index;
            value->m_nConceptID = m_nConceptID;
            value->m_nLCID = m_nLCID;
            value->m_nLangIndex = m_nLangIndex;
        } else if (type == FIELD_PICKLIST) {
            auto* value = dynamic_cast<CAttrFieldVal*>(m_Fields.GetFieldValue(column->m_nFieldID));
            if (value == nullptr)
                continue;
            // Each text is copied, so trimming does not alter the record.
            for (CUString text : column->m_PickValues) {
                text.TrimLeft();
                text.TrimRight();
                // Texts that are blank after trimming are dropped here, while a text the field's
                // list lacks is passed on as -1.
                if (!text.IsEmpty())
                    value->ReplaceValue(PickValueID(m_Fields, column->m_nFieldID, text), -1);
            }
            value->m_nConceptID = m_nConceptID;
            value->m_nLCID = m_nLCID;
            value->m_nLangIndex = m_nLangIndex;
        }
    }
}

// The record decides what is exported: only columns it already has are filled. A text or pick-list
// field without a value gets an empty string, which also wipes what the column held before.
// Columns of other field types keep their content.
void CSimpleConceptObject::GetColumnValues(CImportLanguage& record)
{
    for (CImportColumn* column : record.m_Columns) {
        if (column == nullptr)
            continue;
        // Tags go while the text is still in its stored form, so that angle
        // brackets the user typed (stored as entities) stay in the text.
        CUString text;
        if (column->m_nFieldID == 0) {
            // Works on a copy; the entry keeps its tags and entities.
            text = m_Term.m_strText;
            StripTags(text);
            text = EscapeEntities(text, FALSE, record.m_nLCID);
        } else {
            const long type = m_Fields.GetFieldType(column->m_nFieldID);
            CConceptFieldVal* value = ExistingValue(m_Fields, column->m_nFieldID);
            if (type == FIELD_TEXT) {
                if (auto* textValue = dynamic_cast<CTextFieldVal*>(value)) {
                    text = textValue->m_strText;
                    StripTags(text);
                    text = EscapeEntities(text, FALSE, record.m_nLCID);
                }
            } else if (type == FIELD_PICKLIST) {
                if (value != nullptr)
                    value->GetText(text);
                StripTags(text);
            } else {
                continue;
            }
        }
        column->m_strValue = text;
    }
}

// The result is 1 whether or not anything was found, so it is no count of replacements. Pick-list
// values are left alone, since their texts belong to the field's list.
int CSimpleConceptObject::Replace(const CUString& find, const CUString& replacement)
{
    ReplaceAll(m_Term.m_strText, find, replacement);
    // Rebuilt from the new text at once; otherwise Save would store an index that still points at
    // the old wording.
    m_Term.m_strIndex = IndexFor(m_Term.m_strText, m_nLCID);
    for (const auto& value : m_Fields.m_Values) {
        auto* text = dynamic_cast<CTextFieldVal*>(value.get());
        if (text == nullptr || m_Fields.GetFieldType(value->m_nFieldID) != FIELD_TEXT)
            continue;
        ReplaceAll(text->m_strText, find, replacement);
        text->m_strIndex = IndexFor(text->m_strText, m_nLCID);
    }
    return 1;
}

int CSimpleConceptObject::Save(CDaoDatabase* pDatabase, int, int)
{
    if (pDatabase == nullptr && TermBaseGetDatabase() == nullptr)
        return 0;
    // A database that is passed but not open is treated like none: the session's is used instead.
    CDaoDatabase* db = pDatabase != nullptr && pDatabase->IsOpen() ? pDatabase : TermBaseGetDatabase();
    if (db == nullptr)
        return 0;
    // A known concept without a term number gets a further term: if the language has 1 to 3, this
    // one becomes 4. When both numbers are given they are kept.
    if (m_nConceptID != -1 && m_nLangIndex == -1)
        m_nLangIndex = GetNextLangIndex(db);
    if (m_nConceptID == -1) {
        // Taken and counted on in one step, before any row of the entry.
        const long conceptID = TakeNextConceptID(db);
        // Nothing has been written yet, so a failure here leaves the database without a partial
        // entry.
        if (conceptID < 1)
            return 0;
        m_nConceptID = conceptID;
        // A new concept has no terms yet, so its first is 1, whatever number was set before.
        m_nLangIndex = 1;
    }
    // The object keeps the numbers it was given, so a second Save addresses the same entry instead
    // of making another.
    m_Term.m_nConceptID = m_nConceptID;
    m_Term.m_nLangIndex = m_nLangIndex;
    m_Term.m_nLCID = m_nLCID;
    m_Term.Save(db, FALSE);
    for (const auto& value : m_Fields.m_Values) {
        value->m_nConceptID = m_nConceptID;
        value->m_nLangIndex = m_nLangIndex;
        value->m_nLCID = m_nLCID;
        value->Save(&m_Fields);
    }
    return 1;
}

// One above the highest number this language has in the concept, so m_nLCID and m_nConceptID must
// be set first. Nothing is reserved: until a row is saved, a second call gets the same number.
int CSimpleConceptObject::GetNextLangIndex(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = pDatabase != nullptr ? pDatabase : TermBaseGetDatabase();
    if (db == nullptr)
        return 1;
    CString sql;
    sql.Format("Select Max(LangIndex)+1 As MinMax from GDMain Where LCID = %d AND ConceptID = %d", (int)m_nLCID,
        (int)m_nConceptID);
    const long next = QueryNextIdentifier(db, sql);
    // Without any row there is no maximum to add to; a result below 1 becomes 1, the first number.
    return next < 1 ? 1 : (int)next;
}

// Only reads the counter and does not advance it, so the number may be taken by the time it is
// used; Save takes its own. The argument is ignored in favour of the session's settings.
int CSimpleConceptObject::GetNextConceptID(CDaoDatabase*)
{
    CTermBaseSession* session = TermBaseGetSession();
    if (session == nullptr || !session->m_Settings.IsOpen())
        return -1;
    try {
        // The open recordset holds the counter as last read; the requery fetches its present
        // value.
        session->m_Settings.Requery();
        return (int)session->m_Settings.m_NextConceptID;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return -1;
    }
}
