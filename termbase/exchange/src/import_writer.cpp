/*
 * Writes imported fields, terms and values to the termbase inside one transaction. Begin must come
 * first: it opens the transaction and loads fields, pick values and the IDs of existing concepts
 * into maps, so most lookups need no query. The Add methods insert a row and then record it in the
 * maps, which keeps both in step. Commit stores the next concept ID along with the rows; without
 * it the destructor rolls everything back. The terms themselves are read when they are first
 * needed.
 */
#include "import_writer.h"

#include <algorithm>
#include <cstdint>

#include "dao/dao.h"
#include "dao/bulkwrite.h"
#include "termbase/tbstatements.h"
#include "termbase/tbtext.h"

namespace {

CString Utf8(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out, 0);
    return out;
}

std::string Bytes(const CString& text)
{
    // Takes the length from the string, so a zero byte does not cut the key short.
    return std::string(static_cast<LPCSTR>(text), text.GetLength());
}

long LongOf(const COleVariant& value)
{
    // Integer columns may arrive in either width. Null and all other types give 0.
    return value.vt == VT_I4 ? value.lVal : value.vt == VT_I2 ? value.iVal : 0;
}

std::string FieldKey(long fieldType, const CString& utf8Name)
{
    // The type is part of the key, so a pick list and a text field may share a name.
    return std::to_string(fieldType) + '\x1f' + Bytes(utf8Name);
}

std::string PickKey(long fieldID, const CString& utf8Text)
{
    // The separator keeps number and text apart: without it, field 1 with "23" and field 12 with
    // "3" would both give "123".
    return std::to_string(fieldID) + '\x1f' + Bytes(utf8Text);
}

unsigned long long LangKey(long conceptID, long lcid)
{
    // The concept ID fills the upper 32 bits and the LCID the lower ones: concept 2 with LCID 1033
    // gives 8589935625. Going through uint32_t keeps a negative LCID from spilling into the upper
    // half.
    return (static_cast<unsigned long long>(static_cast<uint32_t>(conceptID)) << 32) | static_cast<uint32_t>(lcid);
}

// Enough for the pages a run of some hundred thousand concepts changes.
constexpr long kImportPageCacheKiB = 256 * 1024;

} // namespace

size_t CImportWriter::ValueKeyHash::operator()(const ValueKey& key) const
{
    size_t hash = 0;
    for (long part : {std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)})
        hash = hash * 1000003u ^ std::hash<long>()(part);
    return hash;
}

// Enough for the concepts of any file; an ID further on is hashed.
constexpr long kMaxNewConceptSlots = 1L << 24;

void CImportWriter::CValueKeys::Start(long firstNewConcept)
{
    // Concepts from this ID on belong to the run and are found by position instead of by hash;
    // those below it go to m_Others.
    m_nFirstNew = firstNewConcept;
    m_Heads.clear();
    m_Entries.clear();
    m_Others.clear();
}

long CImportWriter::CValueKeys::NewConceptSlot(long conceptID) const
{
    // With 500 as the first new ID, concept 503 has slot 3, while 499 lies before the range and
    // gives -1.
    const long slot = conceptID - m_nFirstNew;
    return conceptID >= m_nFirstNew && slot < kMaxNewConceptSlots ? slot : -1;
}

bool CImportWriter::CValueKeys::Contains(const ValueKey& key) const
{
    const long slot = NewConceptSlot(std::get<0>(key));
    if (slot < 0)
        return m_Others.count(key) != 0;
    // The vector grows only when something is inserted, so a slot past its end has no values yet.
    if (slot >= static_cast<long>(m_Heads.size()))
        return false;
    // Follows the chain of one concept, newest entry first, until the -1 that ends it. The concept
    // ID itself is not stored in the entries, as the slot already stands for it.
    for (int32_t at = m_Heads[slot]; at >= 0; at = m_Entries[at].next) {
        const Entry& entry = m_Entries[at];
        if (entry.lcid == std::get<1>(key) && entry.langIndex == std::get<2>(key) && entry.fieldID == std::get<3>(key))
            return true;
    }
    return false;
}

void CImportWriter::CValueKeys::Insert(const ValueKey& key)
{
    const long slot = NewConceptSlot(std::get<0>(key));
    if (slot < 0 || m_Entries.size() >= static_cast<size_t>(INT32_MAX)) {
        m_Others.insert(key);
        return;
    }
    // The slots skipped over are filled with -1, the mark for an empty chain.
    if (slot >= static_cast<long>(m_Heads.size()))
        m_Heads.resize(slot + 1, -1);
    // The new entry points to the old head and then becomes the head. Two values for one concept
    // in an empty store give entry 0 with next -1, then entry 1 with next 0, and the head ends at
    // 1. No check for duplicates is made; the callers use Contains first.
    m_Entries.push_back({std::get<1>(key), std::get<2>(key), std::get<3>(key), m_Heads[slot]});
    m_Heads[slot] = static_cast<int32_t>(m_Entries.size() - 1);
}

CImportWriter::CImportWriter(CDaoDatabase* pDatabase, long userID)
    : m_pDatabase(pDatabase), m_nUserID(userID), m_bInTransaction(false), m_nNextConceptID(1), m_bTermsKnown(false)
{
}

CImportWriter::~CImportWriter()
{
    if (m_bInTransaction) {
        // An exception must not leave a destructor, so an error during the rollback is dropped
        // here.
        try {
            Rollback();
        } catch (CDaoException* e) {
            e->Delete();
        }
    }
}

std::string CImportWriter::TermKey(long lcid, long langIndex, const CString& indexColumn)
{
    // Both numbers consist of digits, so the first two colons delimit them even if the index
    // string contains colons itself.
    return std::to_string(lcid) + ':' + std::to_string(langIndex) + ':' + Bytes(indexColumn);
}

void CImportWriter::Begin()
{
    // Opened before the transaction and released after it ends, in Commit and Rollback alike.
    m_pBulkWrite = std::make_unique<CDaoBulkWriteScope>(m_pDatabase, kImportPageCacheKiB);
    m_pDatabase->m_pWorkspace->BeginTrans();
    // Set before the first read, so an exception from one of the queries below still leads to a
    // rollback in the destructor.
    m_bInTransaction = true;
    CDaoRecordset set(m_pDatabase);
    set.Open(dbOpenSnapshot, "SELECT NextConceptID FROM GDSettings", dbReadOnly);
    // A termbase without a settings row starts counting at 1.
    m_nNextConceptID = set.IsEOF() ? 1 : LongOf(set.GetFieldValue(0));
    set.Close();
    // Needs the next concept ID just read: it separates the concepts of this run from those
    // already in the termbase.
    m_TextValues.Start(m_nNextConceptID);
    m_AttributeValues.Start(m_nNextConceptID);
    set.Open(dbOpenSnapshot, "SELECT FieldID, FieldName, FieldType FROM GDFields", dbReadOnly);
    for (; !set.IsEOF(); set.MoveNext()) {
        COleVariant name = set.GetFieldValue(1);
        // The column holds UTF-8 bytes in a BSTR, so the length has to be taken in bytes rather
        // than characters. A null name becomes an empty string.
        const CString utf8 = name.vt == VT_BSTR ? CString(V_BSTRT(&name), SysStringByteLen(name.bstrVal)) : CString();
        m_Fields.emplace(FieldKey(LongOf(set.GetFieldValue(2)), utf8), LongOf(set.GetFieldValue(0)));
    }
    set.Close();
    set.Open(dbOpenSnapshot, "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes", dbReadOnly);
    for (; !set.IsEOF(); set.MoveNext()) {
        const long fieldID = LongOf(set.GetFieldValue(0));
        const long valueID = LongOf(set.GetFieldValue(1));
        COleVariant text = set.GetFieldValue(2);
        const CString utf8 = text.vt == VT_BSTR ? CString(V_BSTRT(&text), SysStringByteLen(text.bstrVal)) : CString();
        m_PickValues.emplace(PickKey(fieldID, utf8), valueID);
        long& next = m_NextValueIDs[fieldID];
        // Stays one above the highest ID seen for the field: values 1, 2 and 5 give 6, so gaps are
        // not filled.
        next = std::max(next, valueID + 1);
    }
    set.Close();
    // A value's row can exist without one in GDMain, so all three tables are asked. Concepts
    // missing from this set need no query before a value is added.
    for (LPCSTR sql : {"SELECT DISTINCT ConceptID FROM GDMain", "SELECT DISTINCT ConceptID FROM GDTextValues",
                       "SELECT DISTINCT ConceptID FROM GDAttributeValues"}) {
        set.Open(dbOpenSnapshot, sql, dbReadOnly);
        for (; !set.IsEOF(); set.MoveNext())
            m_OldConcepts.insert(LongOf(set.GetFieldValue(0)));
        set.Close();
    }
}

void CImportWriter::NoteTerm(long conceptID, long lcid, long langIndex, const CString& indexColumn)
{
    // If several concepts share a key, the first one noted stays the match, because emplace does
    // not replace.
    m_Terms.emplace(TermKey(lcid, langIndex, indexColumn), conceptID);
    long& last = m_LastLangIndex[LangKey(conceptID, lcid)];
    // Rows come in no set order, so the highest place is kept rather than the latest.
    last = std::max(last, langIndex);
}

void CImportWriter::KnowTerms()
{
    if (m_bTermsKnown)
        return;
    // Inside the run's transaction: the terms it has written are read too.
    CDaoRecordset set(m_pDatabase);
    set.Open(dbOpenSnapshot, "SELECT ConceptID, LCID, LangIndex, IndexString FROM GDMain", dbReadOnly);
    for (; !set.IsEOF(); set.MoveNext()) {
        COleVariant index = set.GetFieldValue(3);
        const CString bytes = index.vt == VT_BSTR ? CString(V_BSTRT(&index), SysStringByteLen(index.bstrVal)) : CString();
        NoteTerm(LongOf(set.GetFieldValue(0)), LongOf(set.GetFieldValue(1)), LongOf(set.GetFieldValue(2)), bytes);
    }
    set.Close();
    // Set last: if reading fails, the next call starts over, and noting a term twice changes
    // nothing. From here on AddTerm keeps the maps current.
    m_bTermsKnown = true;
}

void CImportWriter::Commit()
{
    CDaoQueryDef query(m_pDatabase);
    // Part of the same transaction as the rows, so the stored counter and the concepts that used
    // it are saved together or not at all.
    query.Create(NULL, "UPDATE GDSettings SET NextConceptID = pNext");
    query.SetParamValue(0, COleVariant(m_nNextConceptID));
    query.Execute(dbFailOnError);
    query.Close();
    m_pDatabase->m_pWorkspace->CommitTrans();
    // Cleared only after the commit succeeded; if that throws, the destructor still rolls back.
    m_bInTransaction = false;
    m_pBulkWrite.reset();
}

void CImportWriter::Rollback()
{
    // Makes a second call harmless, such as the destructor's after the import has rolled back
    // itself.
    if (!m_bInTransaction)
        return;
    // Cleared before the call, so a rollback that throws is not tried again by the destructor.
    m_bInTransaction = false;
    m_pDatabase->m_pWorkspace->Rollback();
    m_pBulkWrite.reset();
}

CDaoQueryDef& CImportWriter::Statement(std::unique_ptr<CDaoQueryDef>& holder, LPCSTR lpszSQL)
{
    // The SQL counts only on the first call, when the query is created; later calls reuse it with
    // new parameters. Each holder must therefore belong to one statement.
    if (!holder) {
        holder = std::make_unique<CDaoQueryDef>(m_pDatabase);
        holder->Create(NULL, lpszSQL);
    }
    return *holder;
}

long CImportWriter::FindField(const CUString& name, long fieldType) const
{
    auto found = m_Fields.find(FieldKey(fieldType, Utf8(name)));
    return found != m_Fields.end() ? found->second : -1;
}

long CImportWriter::AddField(const CUString& name, long fieldType, long length, long allowMultiple)
{
    long next = 1;
    // Field IDs are unique across both types, so the highest one of all fields decides, whatever
    // the type asked for.
    for (const auto& [key, id] : m_Fields)
        next = std::max(next, id + 1);
    CDaoQueryDef& query = Statement(m_pAddField, "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, "
                                                 "AllowMultiple) VALUES (pID, pName, pType, pLength, pMultiple)");
    const CString utf8 = Utf8(name);
    // Parameters are set by position, in the order in which their names appear in the SQL; a
    // change to the statement must be matched here.
    query.SetParamValue(0, COleVariant(next));
    query.SetParamValue(1, TextParam(utf8));
    query.SetParamValue(2, COleVariant(fieldType));
    query.SetParamValue(3, COleVariant(length));
    query.SetParamValue(4, COleVariant(allowMultiple != 0 ? 1L : 0L));
    query.Execute(dbFailOnError);
    m_Fields.emplace(FieldKey(fieldType, utf8), next);
    return next;
}

long CImportWriter::FindPickValue(long fieldID, const CUString& storedText) const
{
    auto found = m_PickValues.find(PickKey(fieldID, Utf8(storedText)));
    return found != m_PickValues.end() ? found->second : -1;
}

long CImportWriter::AddPickValue(long fieldID, const CUString& storedText)
{
    long& next = m_NextValueIDs[fieldID];
    // A field without choices has just been given a 0 by operator[]; its first value gets ID 1.
    if (next < 1)
        next = 1;
    CDaoQueryDef& query = Statement(m_pAddPick, "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue, "
                                                "AttributeFormat) VALUES (pField, pValue, pText, '1')");
    const CString utf8 = Utf8(storedText);
    query.SetParamValue(0, COleVariant(fieldID));
    query.SetParamValue(1, COleVariant(next));
    query.SetParamValue(2, TextParam(utf8));
    query.Execute(dbFailOnError);
    m_PickValues.emplace(PickKey(fieldID, utf8), next);
    // next refers into the map, so this returns the ID just written and advances the counter in
    // one step. If the insert throws, the ID stays free.
    return next++;
}

BOOL CImportWriter::FindTerm(const CUString& index, long lcid, long langIndex, long& conceptID)
{
    // On FALSE conceptID keeps the caller's value, here as well as when no term matches.
    if (index.IsEmpty() || lcid < 1 || langIndex < 1)
        return FALSE;
    KnowTerms();
    // The key is built from the index string in its column form, the same form that KnowTerms
    // reads back, so new and stored terms compare alike.
    auto found = m_Terms.find(TermKey(lcid, langIndex, IndexStringColumn(index)));
    if (found == m_Terms.end())
        return FALSE;
    conceptID = found->second;
    return TRUE;
}

CUString CImportWriter::StoredTerm(long conceptID, long lcid, long langIndex)
{
    CString sql;
    sql.Format("SELECT GDString FROM GDMain WHERE ConceptID = %ld AND LCID = %ld AND LangIndex = %ld", conceptID, lcid,
               langIndex);
    CDaoRecordset set(m_pDatabase);
    set.Open(dbOpenSnapshot, sql, dbReadOnly);
    CUString term;
    // A missing row and a null column both give an empty string.
    if (!set.IsEOF()) {
        COleVariant text = set.GetFieldValue(0);
        if (text.vt == VT_BSTR)
            Utf8ToUnicode(CString(V_BSTRT(&text), SysStringByteLen(text.bstrVal)), term);
    }
    set.Close();
    return term;
}

void CImportWriter::AddTerm(long conceptID, long lcid, long langIndex, const CUString& term, const CUString& index)
{
    CDaoQueryDef& query = Statement(m_pAddTerm, "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, IndexString, "
                                                "UserIDCreated, DateCreated) VALUES (pConcept, pLCID, pPlace, pTerm, "
                                                "pIndex, pUser, pDate)");
    const CString indexColumn = IndexStringColumn(index);
    query.SetParamValue(0, COleVariant(conceptID));
    query.SetParamValue(1, COleVariant(lcid));
    query.SetParamValue(2, COleVariant(langIndex));
    query.SetParamValue(3, TextParam(Utf8(term)));
    query.SetParamValue(4, TextParam(indexColumn));
    query.SetParamValue(5, COleVariant(m_nUserID));
    query.SetParamValue(6, COleVariant(COleDateTime::GetCurrentTime()));
    query.Execute(dbFailOnError);
    // As long as the terms have not been read there is nothing to update: KnowTerms will find this
    // row in the table.
    if (m_bTermsKnown)
        NoteTerm(conceptID, lcid, langIndex, indexColumn);
}

void CImportWriter::OverwriteTerm(long conceptID, long lcid, long langIndex, const CUString& term, const CUString& index)
{
    CDaoQueryDef& query = Statement(m_pOverwriteTerm, "UPDATE GDMain SET GDString = pTerm, IndexString = pIndex, "
                                                      "UserIDModified = pUser, DateModified = pDate WHERE ConceptID = "
                                                      "pConcept AND LCID = pLCID AND LangIndex = pPlace");
    // The order differs from AddTerm because the new contents come first in the UPDATE and the key
    // last. The creation user and date are left as they are.
    query.SetParamValue(0, TextParam(Utf8(term)));
    query.SetParamValue(1, TextParam(IndexStringColumn(index)));
    query.SetParamValue(2, COleVariant(m_nUserID));
    query.SetParamValue(3, COleVariant(COleDateTime::GetCurrentTime()));
    query.SetParamValue(4, COleVariant(conceptID));
    query.SetParamValue(5, COleVariant(lcid));
    query.SetParamValue(6, COleVariant(langIndex));
    query.Execute(dbFailOnError);
}

BOOL CImportWriter::ValueExists(LPCSTR lpszTable, long conceptID, long lcid, long langIndex, long fieldID) const
{
    CString sql;
    // The table name comes from the two Add methods below as a literal; the other parts are
    // numbers.
    sql.Format("SELECT ConceptID FROM %s WHERE ConceptID = %ld AND LCID = %ld AND LangIndex = %ld AND FieldID = %ld",
               lpszTable, conceptID, lcid, langIndex, fieldID);
    CDaoRecordset set(m_pDatabase);
    set.Open(dbOpenSnapshot, sql, dbReadOnly);
    const BOOL exists = !set.IsEOF();
    set.Close();
    return exists;
}

BOOL CImportWriter::AddTextValue(long conceptID, long lcid, long langIndex, long fieldID, const CUString& text,
                                 const CUString& index)
{
    const ValueKey key{conceptID, lcid, langIndex, fieldID};
    // The first value for a field of a term stays, and a later one is refused with FALSE. The
    // cheap lookup among the values of this run goes before the query.
    if (m_TextValues.Contains(key))
        return FALSE;
    // Only a concept that had rows before the run can hold a value the writer does not know of, so
    // new concepts are spared the query.
    if (m_OldConcepts.count(conceptID) != 0 && ValueExists("GDTextValues", conceptID, lcid, langIndex, fieldID))
        return FALSE;
    CDaoQueryDef& query = Statement(m_pAddText, "INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, "
                                                "TextValue, TextFormat, IndexString) VALUES (pConcept, pLCID, pPlace, "
                                                "pField, pText, '1', pIndex)");
    query.SetParamValue(0, COleVariant(conceptID));
    query.SetParamValue(1, COleVariant(lcid));
    query.SetParamValue(2, COleVariant(langIndex));
    query.SetParamValue(3, COleVariant(fieldID));
    query.SetParamValue(4, TextParam(Utf8(text)));
    query.SetParamValue(5, TextParam(IndexStringColumn(index, kTableIndexStringBytes)));
    query.Execute(dbFailOnError);
    // Noted after the insert, so a value whose insert failed can still be added later.
    m_TextValues.Insert(key);
    return TRUE;
}

BOOL CImportWriter::AddAttributeValue(long conceptID, long lcid, long langIndex, long fieldID, long valueID)
{
    // The value ID is not part of the key: once a term has a choice for a field, a different
    // choice for that field is refused as well.
    const ValueKey key{conceptID, lcid, langIndex, fieldID};
    if (m_AttributeValues.Contains(key))
        return FALSE;
    if (m_OldConcepts.count(conceptID) != 0 && ValueExists("GDAttributeValues", conceptID, lcid, langIndex, fieldID))
        return FALSE;
    CDaoQueryDef& query = Statement(m_pAddAttribute, "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, "
                                                     "FieldID, ValueID) VALUES (pConcept, pLCID, pPlace, pField, "
                                                     "pValue)");
    query.SetParamValue(0, COleVariant(conceptID));
    query.SetParamValue(1, COleVariant(lcid));
    query.SetParamValue(2, COleVariant(langIndex));
    query.SetParamValue(3, COleVariant(fieldID));
    query.SetParamValue(4, COleVariant(valueID));
    query.Execute(dbFailOnError);
    m_AttributeValues.Insert(key);
    return TRUE;
}

long CImportWriter::NextLangIndex(long conceptID, long lcid)
{
    KnowTerms();
    auto found = m_LastLangIndex.find(LangKey(conceptID, lcid));
    // Goes by the highest place, not the number of terms: places 1, 2 and 4 give 5. A concept
    // without terms in the language starts at 1.
    return found != m_LastLangIndex.end() ? found->second + 1 : 1;
}

BOOL CImportWriter::IncrementNextConceptID()
{
    // Stops at the largest 32-bit ID instead of passing it. The counter is then unchanged, and the
    // import ends without a commit.
    if (m_nNextConceptID >= INT32_MAX || m_nNextConceptID < 0)
        return FALSE;
    ++m_nNextConceptID;
    return TRUE;
}
