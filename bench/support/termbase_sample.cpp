/*
 * Generates a termbase whose texts depend only on the concept numbers, so a benchmark can work out
 * the term of a concept again without reading it back. Numbers become seeds, seeds become words,
 * and the words are written through DAO record sets as term, pick-list and optional note rows. The
 * schema and the field definitions come first, then all the rows in one transaction. A run of the
 * test suite gets fewer concepts and a folder of its own.
 */
#include "termbase_sample.h"

#include <filesystem>

#include "bench_smoke.h"
#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

// Initialised at start-up by a call, not at compile time: a static object in another source file
// that reads it in its own initialiser may still see 0.
const long kSampleConcepts = static_cast<long>(k63bench::Sized(100000, 3000));

std::string SampleDataFolder(const std::string& folder)
{
    // Termbase files have the same name in both kinds of run; the subfolder keeps a small one from
    // being taken for the full one.
    const std::string path = k63bench::SmokeRun() ? folder + "/smoke" : folder;
    std::filesystem::create_directories(path);
    return path;
}

std::string SampleWord(unsigned seed)
{
    static const char* syllables[] = {"ka", "lo", "mi", "ter", "sa", "ne", "ru", "pol", "vi", "den",
                                      "ab", "or", "ung", "st", "el", "fa", "gu", "ho", "zi", "be"};
    // Unsigned arithmetic, so the overflow wraps the same way everywhere. Seed 0 gives x = 12345,
    // which is divisible by 3, hence two syllables; both draws then land on index 16 and the word
    // is "gugu".
    unsigned x = seed * 2654435761u + 12345u;
    std::string word;
    const int n = 2 + static_cast<int>(x % 3);
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Uses the bits from 16 up, because the low bits of such a generator repeat after short
        // periods.
        word += syllables[(x >> 16) % 20];
    }
    return word;
}

std::string SampleEnglishTerm(long id)
{
    // The offset gives the second word another seed. Terms share words this way: the second word
    // of concept 1 is the first of concept 7920.
    return SampleWord(static_cast<unsigned>(id)) + " " + SampleWord(static_cast<unsigned>(id) + 7919u);
}

CUString SampleWide(const std::string& utf8)
{
    CUString out;
    Utf8ToUnicode(utf8.c_str(), out);
    return out;
}

void BuildSampleTermBase(const std::string& path, bool withNotes, long concepts)
{
    CreateTermBaseDatabase(path.c_str());
    CTermBaseSession session;
    session.Open(path.c_str());
    CDaoDatabase& db = session.m_DB;
    db.Execute("INSERT INTO GDFields (FieldID, FieldName, FieldType, AllowMultiple, FieldLength) VALUES (1, 'Domain', 1, 1, 50)");
    if (withNotes)
        db.Execute("INSERT INTO GDFields (FieldID, FieldName, FieldType, AllowMultiple, FieldLength) VALUES (2, 'Note', 0, 0, 250)");
    // One transaction around all the rows spares the engine a commit for each.
    db.m_pWorkspace->BeginTrans();
    for (long v = 1; v <= 10; ++v) {
        CString sql;
        sql.Format("INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (1, %ld, 'v%ld')", v, v);
        db.Execute(sql);
    }
    CTermsTableSet terms(&db);
    terms.Open();
    CDaoRecordset values(&db), texts(&db);
    values.Open(dbOpenTable, "GDAttributeValues");
    if (withNotes)
        texts.Open(dbOpenTable, "GDTextValues");
    for (long id = 1; id <= concepts; ++id) {
        for (long lcid : {kSampleEnglish, kSampleGerman}) {
            const std::string text = lcid == kSampleEnglish ? SampleEnglishTerm(id) : SampleWord(static_cast<unsigned>(id) * 31u + 5u) + "ung";
            CUString index = SampleWide(text);
            // Rewrites index in place by the rules of the language, so it needs its own copy of
            // the term.
            MakeIndexString(index, lcid);
            terms.AddNew();
            terms.m_ConceptID = id;
            terms.m_LCID = lcid;
            terms.m_LangIndex = 1;
            terms.m_GDString = text.c_str();
            terms.m_IndexString = IndexStringColumn(index);
            terms.m_DateCreated = terms.m_DateModified = COleDateTime::GetCurrentTime();
            terms.m_UserIDCreated = terms.m_UserIDModified = 1;
            terms.Update();
        }
        values.AddNew();
        values.SetFieldValue("ConceptID", COleVariant(id));
        values.SetFieldValue("LCID", COleVariant(kSampleEnglish));
        values.SetFieldValue("LangIndex", COleVariant(1L));
        values.SetFieldValue("FieldID", COleVariant(1L));
        // Spreads the concepts evenly over the ten values: concept 9 gets value 10, concept 10
        // gets value 1.
        values.SetFieldValue("ValueID", COleVariant(id % 10 + 1));
        values.Update();
        // Without notes the texts record set was not opened, so the rest must be skipped.
        if (!withNotes)
            continue;
        texts.AddNew();
        texts.SetFieldValue("ConceptID", COleVariant(id));
        texts.SetFieldValue("LCID", COleVariant(kSampleEnglish));
        texts.SetFieldValue("LangIndex", COleVariant(1L));
        texts.SetFieldValue("FieldID", COleVariant(2L));
        texts.SetFieldValue("TextValue", COleVariant(("note " + SampleWord(static_cast<unsigned>(id) + 3u)).c_str(), VT_BSTRT));
        texts.SetFieldValue("TextFormat", COleVariant("1", VT_BSTRT));
        texts.SetFieldValue("IndexString", COleVariant("note", VT_BSTRT));
        texts.Update();
    }
    if (withNotes)
        texts.Close();
    values.Close();
    terms.Close();
    CString next;
    // The ids 1 to concepts are taken, so the next new concept has to start after them.
    next.Format("UPDATE GDSettings SET NextConceptID = %ld", concepts + 1);
    db.Execute(next);
    db.m_pWorkspace->CommitTrans();
    session.Close();
}
