/*
 * Creates a legacy database file with its tables and fills it row by row for the conversion tests.
 * The constructor builds the tables, after which Stamp and Add insert rows through query
 * parameters, so quotes in a value need no escaping. The database stays open until the object is
 * destroyed, so a test ends its life before converting the file.
 */
#include "legacy_fixture.h"

#include "dao/dao.h"
#include "termbase/tbstatements.h"

namespace legacy_test {

namespace {

const char* const kPairColumns[] = {"rSourceTerm", "SourceTerm", "SourceGender", "SourceNumber", "SourcePartOfSpeech",
    "SourceDefinition", "TargetTerm", "TargetGender", "TargetNumber", "TargetPartOfSpeech", "TargetDefinition",
    "Subject", "Client", "UserNick"};

} // namespace

LegacyFile::LegacyFile(const std::string& path, bool withStamp, bool allColumns) : m_path(path)
{
    m_db.Create(path.c_str());
    if (withStamp) {
        // The fields are collected in the definition first; the table exists in the database only
        // after Append.
        CDaoTableDef stamp(&m_db);
        stamp.Create("Stamp");
        stamp.CreateField("SourceLanguageISOCode", dbText, 255);
        stamp.CreateField("TargetLanguageISOCode", dbText, 255);
        stamp.Append();
        stamp.Close();
    }
    CDaoTableDef pairs(&m_db);
    pairs.Create("TerminologyPairs");
    pairs.CreateField("IDTerms", dbLong, 4);
    // Leaving out just "Client" yields a pairs table that is otherwise complete. Add does not name
    // that column, so it works with either form.
    for (const char* column : kPairColumns)
        if (allColumns || std::string(column) != "Client")
            pairs.CreateField(column, dbText, 255);
    pairs.CreateField("SourceChecked", dbLong, 4);
    pairs.CreateField("TargetChecked", dbLong, 4);
    pairs.CreateField("DateStamp", dbDate, 8);
    pairs.CreateField("Duplicate", dbInteger, 2);
    pairs.Append();
    pairs.Close();
}
LegacyFile::~LegacyFile()
{
    m_db.Close();
}

void LegacyFile::Stamp(const char* source, const char* target)
{
    // Needs the Stamp table, so it does not go with an object built with withStamp false.
    ExecuteWithParams(&m_db,
        "PARAMETERS p1 TEXT, p2 TEXT; INSERT INTO Stamp (SourceLanguageISOCode, "
        "TargetLanguageISOCode) VALUES (p1, p2)",
        TextParam(source), TextParam(target));
}

void LegacyFile::Add(const Pair& pair)
{
    CDaoQueryDef query(&m_db);
    // A null name makes a temporary query that is not saved in the file. The columns not listed,
    // such as Subject and DateStamp, get no value.
    query.Create(NULL,
        "INSERT INTO TerminologyPairs (IDTerms, SourceTerm, SourceGender, SourceNumber, "
        "SourcePartOfSpeech, SourceDefinition, TargetTerm, TargetGender, TargetNumber, "
        "TargetPartOfSpeech, TargetDefinition) VALUES (pID, p1, p2, p3, p4, p5, p6, p7, p8, "
        "p9, p10)");
    // Parameter 0 is pID; counting up first gives the first row the ID 1.
    query.SetParamValue(0, COleVariant(++m_nRows));
    // The order must follow p1 to p10 in the statement. The loop shifts by one for pID: values[4],
    // the source definition, goes to parameter 5, which is p5.
    const char* values[]
        = {pair.sourceTerm, pair.sourceGender, pair.sourceNumber, pair.sourceSpeech, pair.sourceDefinition,
            pair.targetTerm, pair.targetGender, pair.targetNumber, pair.targetSpeech, pair.targetDefinition};
    for (int i = 0; i < 10; ++i)
        query.SetParamValue(i + 1, TextParamOrNull(values[i]));
    // With dbFailOnError a refused insert raises an error instead of passing unnoticed.
    query.Execute(dbFailOnError);
    query.Close();
}

} // namespace legacy_test
