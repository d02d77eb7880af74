/*
 * Converts a legacy database of term pairs into a new termbase. ConvertLegacyFile drives it in two
 * stages: Prepare creates the new file with its field definitions, opens the legacy one, has the
 * languages confirmed and checks the pairs table; WriteConcepts then copies the pairs, one concept
 * per row that has a term. The copy is a single transaction, and the concept counter is set inside
 * it. CLegacyConversion carries the open legacy database, the two languages and the new path from
 * one stage to the next, and Abandon uses that path to delete the new file when a later step
 * fails.
 */
#include "termbase/exchange/legacyconvert.h"

#include <cstdio>
#include <memory>
#include <tuple>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "resource.h"
#include "tbconvert_ids.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

struct LegacyField {
    long id;
    const char* name;
    long type, allowMultiple, length;
};

// The three fields of type 1 take their values from kLegacyValues; Definition, of type 0, holds
// free text instead.
const LegacyField kLegacyFields[]
    = {{LEGACY_FIELD_GENDER, "Gender", 1, 1, -1}, {LEGACY_FIELD_NUMBER, "Number", 1, 1, -1},
        {LEGACY_FIELD_SPEECH, "Speech", 1, 1, -1}, {LEGACY_FIELD_DEFINITION, "Definition", 0, 0, 255}};

// The field IDs are written as plain numbers in the rows below and must equal the LEGACY_FIELD_
// constants, because LegacyCodeToValueID compares the two.
struct LegacyValue {
    long fieldID, valueID;
    const char* text;
    char code;
};

// Looked up in this order: the first row of the field with the code wins.
const LegacyValue kLegacyValues[] = {{1, 1, "Masculine", 'M'}, {1, 2, "Feminine", 'F'}, {1, 3, "Neutral", 'N'},
    {2, 1, "Singular", 'S'}, {2, 2, "Plural", 'P'}, {3, 1, "Noun", 'N'}, {3, 2, "Adjective", 'A'},
    {3, 3, "Article", 'T'}, {3, 4, "Verb", 'V'}, {3, 5, "Adverb", 'R'}, {3, 6, "Preposition", 'P'},
    {3, 7, "Pronoun", 'O'}, {3, 8, "Conjunction", 'C'}, {3, 9, "Interjection", 'I'}, {3, 10, "Proper Noun", 'E'}};

// The columns the pairs table must have; the rows are read by these names.
const char kPairsSQL[]
    = "SELECT IDTerms, rSourceTerm, SourceTerm, SourceGender, SourceNumber, SourcePartOfSpeech, SourceDefinition, "
      "SourceChecked, TargetTerm, TargetGender, TargetNumber, TargetPartOfSpeech, TargetDefinition, TargetChecked, "
      "Subject, Client, DateStamp, UserNick, Duplicate FROM TerminologyPairs";

CString TextOf(CDaoRecordset& set, LPCSTR lpszColumn)
{
    COleVariant value = set.GetFieldValue(lpszColumn);
    // A Null column does not arrive as a string and reads as empty text, which the writer then
    // skips.
    if (value.vt != VT_BSTR)
        return CString();
    // The string is taken as bytes, so its length must be in bytes too; SysStringLen would give
    // half of it.
    return CString(V_BSTRT(&value), SysStringByteLen(value.bstrVal));
}

// One side of a pair: its term, definition and three codes.
struct LegacySide {
    CString term, definition, gender, number, speech;

    // Builds the column names from the prefix, such as SourceTerm from Source. All five members
    // are overwritten, so an object reused for the next row keeps nothing of the last one.
    void Read(CDaoRecordset& set, LPCSTR lpszPrefix)
    {
        const CString prefix(lpszPrefix);
        term = TextOf(set, prefix + "Term");
        gender = TextOf(set, prefix + "Gender");
        number = TextOf(set, prefix + "Number");
        speech = TextOf(set, prefix + "PartOfSpeech");
        definition = TextOf(set, prefix + "Definition");
    }
};

CString Utf8(const CUString& text)
{
    CString out;
    UnicodeToUtf8(text, out, 0);
    return out;
}

// The statements of the concept writing, made once per run.
class CLegacyWriter {
public:
    CLegacyWriter(CDaoDatabase* pDatabase, long userID) : m_pDatabase(pDatabase), m_nUserID(userID) {}

    void AddTerm(long conceptID, long lcid, const CString& bytes)
    {
        const CUString text = CleanImportedText(bytes, lcid);
        // The index string is built from a copy without quote characters; the stored term keeps
        // them.
        CUString index = StripQuoteChars(text, lcid);
        MakeIndexString(index, lcid);
        CDaoQueryDef& query = Statement(m_pTerm,
            "INSERT INTO GDMain (ConceptID, LCID, LangIndex, GDString, "
            "IndexString, DateCreated, DateModified, UserIDCreated, "
            "UserIDModified) VALUES (pConcept, pLCID, 1, pTerm, pIndex, "
            "pCreated, pModified, pUser, pChanger)");
        // Read once, so that the created and modified dates of a new term are identical.
        const COleDateTime now = COleDateTime::GetCurrentTime();
        // Parameters are set by position, in the order their names appear in the VALUES list.
        // LangIndex is the literal 1 and takes no position, so pTerm is number 2.
        query.SetParamValue(0, COleVariant(conceptID));
        query.SetParamValue(1, COleVariant(lcid));
        query.SetParamValue(2, TextParam(Utf8(text)));
        query.SetParamValue(3, TextParam(IndexStringColumn(index)));
        query.SetParamValue(4, COleVariant(now));
        query.SetParamValue(5, COleVariant(now));
        query.SetParamValue(6, COleVariant(m_nUserID));
        query.SetParamValue(7, COleVariant(m_nUserID));
        query.Execute(dbFailOnError);
    }

    void AddText(long conceptID, long lcid, long fieldID, const CString& bytes)
    {
        const CUString text = CleanImportedText(bytes, lcid);
        CUString index = StripQuoteChars(text, lcid);
        MakeIndexString(index, lcid);
        CDaoQueryDef& query = Statement(m_pText,
            "INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, "
            "TextValue, IndexString) VALUES (pConcept, pLCID, 1, pField, "
            "pText, pIndex)");
        query.SetParamValue(0, COleVariant(conceptID));
        query.SetParamValue(1, COleVariant(lcid));
        query.SetParamValue(2, COleVariant(fieldID));
        query.SetParamValue(3, TextParam(Utf8(text)));
        // This index column has its own size argument, unlike the one in AddTerm, which uses the
        // default.
        query.SetParamValue(4, TextParam(IndexStringColumn(index, kTableIndexStringBytes)));
        query.Execute(dbFailOnError);
    }

    // Only the first character of the code counts, and its case matters. An empty or unknown code
    // writes no row and is not an error: M for the gender field stores value 1, X stores nothing.
    void AddAttribute(long conceptID, long lcid, long fieldID, const CString& code)
    {
        if (code.IsEmpty())
            return;
        const long valueID = LegacyCodeToValueID(fieldID, code[0]);
        if (valueID == -1)
            return;
        CDaoQueryDef& query = Statement(m_pAttribute,
            "INSERT INTO GDAttributeValues (ValueID, ConceptID, LCID, "
            "LangIndex, FieldID) VALUES (pValue, pConcept, pLCID, 1, "
            "pField)");
        query.SetParamValue(0, COleVariant(valueID));
        query.SetParamValue(1, COleVariant(conceptID));
        query.SetParamValue(2, COleVariant(lcid));
        query.SetParamValue(3, COleVariant(fieldID));
        query.Execute(dbFailOnError);
    }

    void AddSide(long conceptID, long lcid, const LegacySide& side)
    {
        if (!side.term.IsEmpty())
            AddTerm(conceptID, lcid, side.term);
    }

    void AddSideValues(long conceptID, long lcid, const LegacySide& side)
    {
        if (!side.definition.IsEmpty())
            AddText(conceptID, lcid, LEGACY_FIELD_DEFINITION, side.definition);
    }

private:
    // The SQL is used only on the first call for a holder and ignored after that, so each holder
    // must stay with one statement text.
    CDaoQueryDef& Statement(std::unique_ptr<CDaoQueryDef>& holder, LPCSTR lpszSQL)
    {
        if (!holder) {
            holder = std::make_unique<CDaoQueryDef>(m_pDatabase);
            // Without a name the query is temporary and is not saved in the new termbase.
            holder->Create(NULL, lpszSQL);
        }
        return *holder;
    }

    CDaoDatabase* m_pDatabase;
    long m_nUserID;
    std::unique_ptr<CDaoQueryDef> m_pTerm, m_pText, m_pAttribute;
};

} // namespace

// A code is unique only within its field, so both are compared: N is value 3 of field 1 but value
// 1 of field 3. The result is -1 when nothing matches.
long LegacyCodeToValueID(long fieldID, char code)
{
    for (const LegacyValue& value : kLegacyValues)
        if (value.fieldID == fieldID && value.code == code)
            return value.valueID;
    return -1;
}

// On success the database is left open and the caller has to close it; on failure it is closed
// here.
BOOL CreateLegacyFields(LPCSTR lpszPath, CDaoDatabase& database)
{
    if (!CreateTermBaseDatabase(lpszPath)) {
        AfxMessageBox(TermBaseString(IDS_TB_CANNOT_CREATE), MB_OK);
        return FALSE;
    }
    try {
        database.Open(lpszPath, FALSE, FALSE, "");
        database.m_pWorkspace->BeginTrans();
        try {
            CString sql;
            for (const LegacyField& field : kLegacyFields) {
                // The names go between the quotes as they stand, so a name added to the tables
                // must not contain an apostrophe.
                sql.Format("INSERT INTO GDFields (FieldID, FieldName, FieldType, AllowMultiple, FieldLength) "
                           "VALUES (%ld, '%s', %ld, %ld, %ld)",
                    field.id, field.name, field.type, field.allowMultiple, field.length);
                database.Execute(sql, dbFailOnError);
            }
            for (const LegacyValue& value : kLegacyValues) {
                sql.Format("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (%ld, %ld, '%s')",
                    value.fieldID, value.valueID, value.text);
                database.Execute(sql, dbFailOnError);
            }
            database.m_pWorkspace->CommitTrans();
        } catch (CDaoException*) {
            database.m_pWorkspace->Rollback();
            throw;
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (database.IsOpen())
            database.Close();
        return FALSE;
    }
    return TRUE;
}

CLegacyConversion::CLegacyConversion() : m_nSourceLCID(-1), m_nTargetLCID(-1)
{}

CLegacyConversion::~CLegacyConversion()
{
    if (m_Legacy.IsOpen())
        m_Legacy.Close();
}

// Any other connection to the new file must be closed before this call, because Windows does not
// delete a file that is held open.
void CLegacyConversion::Abandon()
{
    if (m_Legacy.IsOpen())
        m_Legacy.Close();
    if (!m_strNewPath.IsEmpty())
        remove(m_strNewPath);
}

BOOL CLegacyConversion::Prepare(LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyLanguagePrompt& prompt)
{
    {
        CDaoDatabase target;
        if (!CreateLegacyFields(lpszNewPath, target))
            return FALSE;
        // Set only once the new termbase exists, so Abandon has no path to delete before that.
        m_strNewPath = lpszNewPath;
        target.Close();
    }
    try {
        m_Legacy.Open(lpszLegacyPath, FALSE, FALSE, "");
    } catch (CDaoException* e) {
        ReportDaoError(e);
        Abandon();
        return FALSE;
    }
    CString sourceCode, targetCode;
    try {
        CDaoRecordset stamp(&m_Legacy);
        stamp.Open(dbOpenSnapshot, "SELECT SourceLanguageISOCode, TargetLanguageISOCode FROM Stamp", dbReadOnly);
        // An empty Stamp table is not an error: both codes stay empty and the prompt gets what
        // GetLCID returns for them.
        if (!stamp.IsEOF()) {
            sourceCode = TextOf(stamp, "SourceLanguageISOCode");
            targetCode = TextOf(stamp, "TargetLanguageISOCode");
        }
        stamp.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        Abandon();
        AfxMessageBox(TermBaseString(IDS_TBC_LEGACY_SETTINGS), MB_OK);
        return FALSE;
    }
    m_nSourceLCID = GetLCID(sourceCode, FALSE);
    m_nTargetLCID = GetLCID(targetCode, FALSE);
    if (!prompt.ConfirmLanguages(m_nSourceLCID, m_nTargetLCID)) {
        Abandon();
        return FALSE;
    }
    // The pairs table is checked now, before the caller opens the new
    // termbase: a table without every column is refused here.
    try {
        CDaoRecordset pairs(&m_Legacy);
        // The condition is false for every row, so nothing is read, yet the engine must still
        // resolve each column name and throws on an unknown one.
        pairs.Open(dbOpenSnapshot, CString(kPairsSQL) + " WHERE 1 = 0", dbReadOnly);
        pairs.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        Abandon();
        return FALSE;
    }
    return TRUE;
}

// Needs a successful Prepare, for the open legacy database and the languages, and an open target.
// A failure leaves the legacy database open for Abandon to close.
BOOL CLegacyConversion::WriteConcepts(CDaoDatabase* pTarget, long userID)
{
    // The writer's prepared statements belong to pTarget; they go away when this method returns,
    // before the caller closes the target.
    CLegacyWriter writer(pTarget, userID);
    pTarget->m_pWorkspace->BeginTrans();
    try {
        CDaoRecordset pairs(&m_Legacy);
        pairs.Open(dbOpenSnapshot, kPairsSQL, dbReadOnly);
        long conceptID = 0;
        LegacySide source, target;
        for (; !pairs.IsEOF(); pairs.MoveNext()) {
            source.Read(pairs, "Source");
            target.Read(pairs, "Target");
            // Skipped before the counter moves, so empty rows leave no gap in the concept numbers.
            if (source.term.IsEmpty() && target.term.IsEmpty())
                continue;
            ++conceptID;
            writer.AddSide(conceptID, m_nSourceLCID, source);
            writer.AddSide(conceptID, m_nTargetLCID, target);
            writer.AddSideValues(conceptID, m_nSourceLCID, source);
            writer.AddSideValues(conceptID, m_nTargetLCID, target);
            // The braced list needs tuples of one type, so a field added here must have the same
            // ID and string types as the others.
            for (const auto& [fieldID, sourceCode, targetCode] :
                {std::tuple{LEGACY_FIELD_GENDER, source.gender, target.gender},
                    std::tuple{LEGACY_FIELD_NUMBER, source.number, target.number},
                    std::tuple{LEGACY_FIELD_SPEECH, source.speech, target.speech}}) {
                writer.AddAttribute(conceptID, m_nSourceLCID, fieldID, sourceCode);
                writer.AddAttribute(conceptID, m_nTargetLCID, fieldID, targetCode);
            }
        }
        pairs.Close();
        CString sql;
        // The counter holds the next free number: three rows, one of them without terms, give
        // concepts 1 and 2 and store 3. With no concepts it stores 1.
        sql.Format("UPDATE GDSettings SET NextConceptID = %ld", conceptID + 1);
        pTarget->Execute(sql, dbFailOnError);
        pTarget->m_pWorkspace->CommitTrans();
    } catch (CDaoException* e) {
        pTarget->m_pWorkspace->Rollback();
        ReportDaoError(e);
        return FALSE;
    }
    m_Legacy.Close();
    return TRUE;
}

BOOL ConvertLegacyFile(LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyLanguagePrompt& prompt, long userID)
{
    CLegacyConversion conversion;
    // Prepare cleans up after its own failures, so there is nothing to abandon here.
    if (!conversion.Prepare(lpszLegacyPath, lpszNewPath, prompt))
        return FALSE;
    // Stays FALSE if opening the target throws, which leads to the same cleanup as a failed write.
    BOOL written = FALSE;
    {
        CDaoDatabase target;
        try {
            target.Open(lpszNewPath, FALSE, FALSE, "");
            written = conversion.WriteConcepts(&target, userID);
        } catch (CDaoException* e) {
            ReportDaoError(e);
        }
        if (target.IsOpen())
            target.Close();
    }
    // Comes after the block above so that the target is already closed when its file is deleted.
    if (!written)
        conversion.Abandon();
    return written;
}
