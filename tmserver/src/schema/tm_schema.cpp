// The tables, columns and indexes of the 1.09 layout.
#include "schema/tmschema.h"

#include <iterator>
#include <vector>

#include "dao/dao.h"

namespace {

// Shorthands for the attributes column. Most Text columns below take kFixed; the two language
// defaults of TMOptions take kUpd instead.
constexpr long kUpd = dbUpdatableField;
constexpr long kFixed = dbFixedField;

const TMFieldLayout kSourceFields[] = {{"SourceID", dbLong, 0, kUpd}, {"SourceName", dbText, 255, kFixed}};
// The unique key lets two users add names at once: the second Update with the same SourceID is
// refused as a duplicate, and IdOfName then tries the next id. Nothing here keeps SourceName
// itself unique.
const TMIndexLayout kSourceIndexes[] = {{"Index", "SourceID", true, true}};

const TMFieldLayout kProjectFields[] = {{"ProjectID", dbLong, 0, kUpd}, {"ProjectName", dbText, 255, kFixed}};
const TMIndexLayout kProjectIndexes[] = {{"Index", "ProjectID", true, true}};

const TMFieldLayout kLanguageFields[] = {
    {"Lang", dbText, 5, kFixed}, {"Indexed", dbBoolean, 0, kUpd}, {"Description", dbText, 255, kFixed}};
// A language code can stand only once, so AddMissingLanguages has to look for it before adding a
// row.
const TMIndexLayout kLanguageIndexes[] = {{"LangIndex", "Lang", true, true}};

// The lock indexes of other users live on this table (see the locks).
const TMFieldLayout kSystemFields[] = {
    {"Version", dbDouble, 0, 0}, {"ODBC", dbBoolean, 0, kUpd}, {"SubVersion", dbLong, 0, 0}};

// A single counter, read and raised by GetNextTransID. Creating the table adds no row, and without
// one GetNextTransID returns 0.
const TMFieldLayout kTransIDFields[] = {{"NextTransID", dbLong, 0, kUpd}};

const TMFieldLayout kOptionsFields[] = {
    {"ConceptID", dbLong, 0, kUpd}, {"DefaultSourceLang", dbText, 10, kUpd}, {"DefaultTranLang", dbText, 10, kUpd}};

// The database numbers FilterID itself. TMFilterCon repeats it as a plain Long, and no index or
// relation declared here ties the two tables.
const TMFieldLayout kFilterFields[] = {
    {"FilterID", dbLong, 0, dbAutoIncrField}, {"FilterName", dbText, 30, kFixed},
    {"Source", dbText, 255, kFixed},         {"SourceLang", dbText, 10, kFixed},
    {"SourceCP", dbLong, 0, kUpd},           {"Target", dbText, 255, kFixed},
    {"TargetLang", dbText, 10, kFixed},      {"TargetCP", dbLong, 0, kUpd},
    {"HasConditions", dbBoolean, 0, kUpd}};

const TMFieldLayout kConditionFields[] = {
    {"FilterID", dbLong, 0, kUpd},         {"ConditionID", dbLong, 0, kUpd},
    {"Indent", dbLong, 0, kUpd},           {"IsAnd", dbBoolean, 0, kUpd},
    {"IsDate", dbBoolean, 0, kUpd},        {"ConField", dbText, 50, kFixed},
    {"ConOperation", dbText, 50, kFixed},  {"ConValue", dbText, 255, kFixed}};

const TMFieldLayout kAnalysisFields[] = {
    {"SID", dbLong, 0, kUpd}, {"TID", dbLong, 0, kUpd}, {"WordCount", dbLong, 0, kUpd}};
// The pair is the key, not either id alone: (5,9) and (5,10) may both exist, a second (5,9) is
// refused.
const TMIndexLayout kAnalysisIndexes[] = {{"AnalysisIndex", "SID,TID", true, true}};

// FormatString must stay the last entry, because kDataTable leaves it out by taking one field
// fewer: 7 of the 8.
const TMFieldLayout kDataFields[] = {
    {"TranslationID", dbLong, 0, kUpd}, {"CodePage", dbLong, 0, kUpd},   {"NoOfWords", dbLong, 0, kUpd},
    {"TextString", dbMemo, 0, kUpd},    {"NoUsed", dbLong, 0, kUpd},     {"Indexed", dbBoolean, 0, kUpd},
    {"IndexString", dbText, 255, kFixed}, {"FormatString", dbMemo, 0, kUpd}};
// TranslationID finds the one row of a unit. IndexString is not unique, since different texts may
// share a key, so a search has to compare the texts as well.
const TMIndexLayout kDataIndexes[] = {{"DataIndex", "TranslationID", true, true}, {"IndexString", "IndexString", false, false}};

const TMFieldLayout kAuxFields[] = {
    {"TranslationID", dbLong, 0, kUpd}, {"Created", dbDate, 0, kUpd},          {"CreatedUserID", dbText, 45, kFixed},
    {"LastUsed", dbDate, 0, kUpd},      {"LastModified", dbDate, 0, kUpd},     {"ModifiedUserID", dbText, 45, kFixed},
    {"ProjectID", dbLong, 0, kUpd},     {"SourceID", dbLong, 0, kUpd}};
const TMIndexLayout kAuxIndexes[] = {{"AuxIndex", "TranslationID", true, true}};

const TMFieldLayout kIndexFields[] = {
    {"IndexWord", dbText, 255, kFixed}, {"IndexWordNum", dbLong, 0, kUpd}, {"InRecords", dbMemo, 0, kUpd}};
// Neither primary nor unique: the database accepts several rows with the same word and number.
const TMIndexLayout kIndexIndexes[] = {{"Index", "IndexWord,IndexWordNum", false, false}};

// The name is NULL because each language has its own copy, so TMCreateTable must be given one.
const TMTableLayout kDataTable = {NULL, kDataFields, std::size(kDataFields) - 1, kDataIndexes, std::size(kDataIndexes)};
const TMTableLayout kDataTableWithFormat = {NULL, kDataFields, std::size(kDataFields), kDataIndexes,
                                          std::size(kDataIndexes)};

// Cuts a comma list into column names: "SID,TID" gives "SID", then "TID" as the rest without a
// comma. Spaces are not trimmed, and an empty string still gives one empty name.
std::vector<CString> SplitFields(const char* fields)
{
    std::vector<CString> names;
    CString rest(fields);
    for (;;) {
        const int comma = rest.Find(',');
        if (comma < 0) {
            names.push_back(rest);
            return names;
        }
        names.push_back(rest.Left(comma));
        rest = rest.Mid(comma + 1);
    }
}

void AddIndex(CDaoTableDef& tableDef, const TMIndexLayout& index)
{
    const std::vector<CString> names = SplitFields(index.fields);
    // No direction is set, so the columns keep the ascending default.
    std::vector<CDaoIndexFieldInfo> fields(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        fields[i].m_strName = names[i];
    CDaoIndexInfo info;
    info.m_strName = index.name;
    // The info only points into the vector, which must therefore live until CreateIndex has
    // returned.
    info.m_pFieldInfos = fields.data();
    info.m_nFields = static_cast<short>(fields.size());
    info.m_bPrimary = index.primary;
    info.m_bUnique = index.unique;
    tableDef.CreateIndex(info);
}

} // namespace

const TMTableLayout kTMFixedTables[] = {
    {"TMSource", kSourceFields, std::size(kSourceFields), kSourceIndexes, std::size(kSourceIndexes)},
    {"TMProject", kProjectFields, std::size(kProjectFields), kProjectIndexes, std::size(kProjectIndexes)},
    {"TMLanguages", kLanguageFields, std::size(kLanguageFields), kLanguageIndexes, std::size(kLanguageIndexes)},
    {"TMSystem", kSystemFields, std::size(kSystemFields), NULL, 0},
    {"TMTransID", kTransIDFields, std::size(kTransIDFields), NULL, 0},
    {"TMOptions", kOptionsFields, std::size(kOptionsFields), NULL, 0},
    {"TMFilters", kFilterFields, std::size(kFilterFields), NULL, 0},
    {"TMFilterCon", kConditionFields, std::size(kConditionFields), NULL, 0},
};
// The header declares the array without a bound, so other sources cannot take its size and need
// this count.
const size_t kTMFixedTableCount = std::size(kTMFixedTables);

const TMTableLayout kTMAnalysisTable = {"TMAnalysis", kAnalysisFields, std::size(kAnalysisFields), kAnalysisIndexes,
                                      std::size(kAnalysisIndexes)};
const TMTableLayout kTMAuxTable = {NULL, kAuxFields, std::size(kAuxFields), kAuxIndexes, std::size(kAuxIndexes)};
const TMTableLayout kTMIndexTable = {NULL, kIndexFields, std::size(kIndexFields), kIndexIndexes,
                                   std::size(kIndexIndexes)};

const TMTableLayout& TMDataTableLayout(bool withFormatString)
{
    return withFormatString ? kDataTableWithFormat : kDataTable;
}

// Builds the whole definition first and appends it last. Columns come before indexes because an
// index names columns that must already exist.
void TMCreateTable(CDaoDatabase& database, const TMTableLayout& desc, LPCSTR lpszName)
{
    CDaoTableDef tableDef(&database);
    tableDef.Create(lpszName != NULL ? lpszName : desc.name);
    for (size_t i = 0; i < desc.fieldCount; ++i) {
        const TMFieldLayout& field = desc.fields[i];
        tableDef.CreateField(field.name, field.type, field.size, field.attributes);
    }
    for (size_t i = 0; i < desc.indexCount; ++i)
        AddIndex(tableDef, desc.indexes[i]);
    // Only now does the table enter the database; an error in an earlier step leaves no half-made
    // table behind.
    tableDef.Append();
    tableDef.Close();
}

// The table is already part of the database, so the index takes effect without an Append. A unique
// index fails if the existing rows hold duplicates.
void TMCreateIndex(CDaoDatabase& database, LPCSTR lpszTable, const TMIndexLayout& index)
{
    CDaoTableDef tableDef(&database);
    tableDef.Open(lpszTable);
    AddIndex(tableDef, index);
    tableDef.Close();
}
