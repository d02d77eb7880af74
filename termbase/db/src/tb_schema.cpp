// The tables, columns and indexes of a termbase, and the making of a new file.
#include "termbase/tbschema.h"

#include <iterator>
#include <memory>

#include "afx/coll_typed.h"

#include "resource.h"
#include "dao/dao.h"
#include "termbase/tbstrings.h"

namespace {

// Describes the termbase tables as constant data and builds a new database file from it. One
// description record covers a column, one an index and one a table, and kTables gathers them.
// Creation walks that list, adds the columns and then the indexes of each table, and appends the
// finished definition to the database. Last comes a single settings row, whose version text and
// number are what the version check at the end of the file compares. A change to a layout affects
// newly made files only.
struct ColumnLayout {
    const char* name;
    short type;
    long size;          // characters of a Text column, 0 for the others
    short position;     // ordinal position as the file keeps it (with gaps)
    const char* defaultValue;
    // The default lets rows leave the value out; only FilterID in kFilters sets it.
    bool autoIncrement = false;
};

struct IndexLayout {
    const char* name;
    // The order in the string is the key order, which matters to a Seek and to the sequence of a
    // walk.
    const char* fields; // "ConceptID,-LCID": a minus marks a descending field
    bool primary;
    bool unique;
    // Makes the engine refuse null in the key fields.
    bool required;
};

// The arrays are held as bare pointers, so the counts must match them. A table without indexes has
// a null pointer and a count of 0.
struct TableLayout {
    const char* name;
    const ColumnLayout* columns;
    size_t columnCount;
    const IndexLayout* indexes;
    size_t indexCount;
};

// The primary key joins both numbers, so a ValueID has to be unique within its field, not across
// the whole table.
const ColumnLayout kAttributes[] = {{"FieldID", dbLong, 0, 1, ""},
                                  {"ValueID", dbLong, 0, 2, ""},
                                  {"AttributeValue", dbMemo, 0, 3, ""},
                                  {"AttributeFormat", dbMemo, 0, 4, ""}};
const IndexLayout kAttributesIdx[] = {{"GDAttributesFieldID", "FieldID", false, false, false},
                                    {"GDAttributesValueID", "ValueID", false, false, false},
                                    {"PrimaryKey", "FieldID,ValueID", true, true, true}};

const ColumnLayout kAttributeValues[] = {{"ConceptID", dbLong, 0, 1, ""},
                                       {"LCID", dbLong, 0, 2, ""},
                                       {"LangIndex", dbLong, 0, 3, ""},
                                       {"FieldID", dbLong, 0, 4, ""},
                                       {"ValueID", dbLong, 0, 5, ""}};
// SecondaryKey is not unique on purpose of the layout: one term can hold several values for the
// same field, told apart by ValueID.
const IndexLayout kAttributeValuesIdx[] = {
    {"GDAttributeValuesConceptID", "ConceptID", false, false, false},
    {"GDAttributeValuesFieldID", "FieldID", false, false, false},
    {"GDAttributeValuesValueID", "ValueID", false, false, false},
    {"SecondaryKey", "ConceptID,LCID,LangIndex,FieldID", false, false, true}};

// Positions start at 4 and leave out 8. They are written as they stand, so they must not be taken
// for array indexes.
const ColumnLayout kFields[] = {{"FieldID", dbLong, 0, 4, ""},
                              {"FieldName", dbText, 32, 5, ""},
                              {"FieldType", dbLong, 0, 6, ""},
                              {"FieldLength", dbLong, 0, 7, ""},
                              {"AllowMultiple", dbLong, 0, 9, ""}};
const IndexLayout kFieldsIdx[] = {{"PrimaryKey", "FieldID", true, true, true}};

// The engine counts filter numbers too, though the program writes its own.
const ColumnLayout kFilters[] = {{"FilterID", dbLong, 0, 1, "", true}, {"FilterName", dbText, 50, 2, ""}};
const IndexLayout kFiltersIdx[] = {{"PrimaryKey", "FilterID", true, true, true}};

// None of this table's indexes is unique, so the engine accepts several rows with the same
// FilterID, as a filter with more than one condition needs.
const ColumnLayout kFiltersDef[] = {{"FilterID", dbLong, 0, 1, "0"},       {"FilterDefID", dbLong, 0, 2, "0"},
                                  {"FieldID", dbLong, 0, 3, "0"},        {"LCID", dbLong, 0, 4, "0"},
                                  {"OperatorID", dbLong, 0, 5, "0"},     {"TFieldVal", dbText, 50, 6, ""},
                                  {"pFieldVal", dbLong, 0, 7, "0"},      {"Indent", dbLong, 0, 8, "0"},
                                  {"ConditionOrder", dbLong, 0, 9, "0"}, {"bAnd", dbBoolean, 0, 10, ""}};
const IndexLayout kFiltersDefIdx[] = {{"FilterDefID", "FilterDefID", false, false, false},
                                    {"FilterID", "FilterID", false, false, false},
                                    {"LCID", "LCID", false, false, false}};

const ColumnLayout kLanguages[] = {
    {"UserID", dbLong, 0, 1, "0"}, {"LCID", dbLong, 0, 2, ""}, {"LanguageOrder", dbLong, 0, 3, "0"}};
// A user can have a language once; the same language may appear again under another user.
const IndexLayout kLanguagesIdx[] = {{"PrimaryKey", "UserID,LCID", true, true, true}};

const ColumnLayout kLayoutFieldDefs[] = {{"LayoutID", dbLong, 0, 1, "0"},
                                       {"LanguageID", dbLong, 0, 2, "0"},
                                       {"FieldID", dbLong, 0, 3, "0"},
                                       {"CaptionStyle", dbText, 50, 4, ""},
                                       {"FieldStyle", dbText, 50, 5, ""}};
const IndexLayout kLayoutFieldDefsIdx[] = {{"PrimaryKey", "LayoutID,LanguageID,FieldID", true, true, true}};

// A row is one term, identified by concept, language and LangIndex. GDString is a memo without a
// set length, while IndexString ends at 250 characters, so what is written there must be cut to
// fit.
const ColumnLayout kMain[] = {{"ConceptID", dbLong, 0, 1, ""},      {"LCID", dbLong, 0, 2, ""},
                            {"LangIndex", dbLong, 0, 3, ""},      {"GDString", dbMemo, 0, 4, ""},
                            {"StringFormat", dbMemo, 0, 5, ""},   {"IndexString", dbText, 250, 6, ""},
                            {"DateModified", dbDate, 0, 7, ""},   {"UserIDModified", dbLong, 0, 8, "0"},
                            {"UserIDCreated", dbLong, 0, 9, "0"}, {"DateCreated", dbDate, 0, 10, ""}};
// The navigation code selects MixedLCIDConceptID and MixedLCIDConceptDEC by name, so renaming
// either breaks it. Both put the concept before the language, against the order in their names,
// which keeps all rows of a concept together.
const IndexLayout kMainIdx[] = {{"ConceptID", "ConceptID", false, false, false},
                              {"ConceptIDDec", "-ConceptID", false, false, false},
                              {"IndexConcept", "LCID,ConceptID,IndexString", false, false, false},
                              {"IndexString", "LCID,IndexString", false, false, false},
                              {"LCID", "LCID", false, false, false},
                              {"MixedLCIDConceptDEC", "-ConceptID,LCID", false, false, false},
                              {"MixedLCIDConceptID", "ConceptID,LCID", false, false, false},
                              {"PrimaryKey", "ConceptID,LCID,LangIndex", true, true, true}};

const ColumnLayout kRelations[] = {
    {"RelationID", dbLong, 0, 1, "0"}, {"LCID", dbLong, 0, 2, "0"}, {"ConceptID", dbLong, 0, 3, "0"}};
// RelationID alone is indexed but not unique, so the engine does not guard against a number used
// twice for different concepts. That rests on how the number is drawn when a list is saved.
const IndexLayout kRelationsIdx[] = {{"ConceptID", "ConceptID", false, false, false},
                                   {"GDRelationsRelationID", "RelationID", false, false, false},
                                   {"LanguageID", "LCID", false, false, false},
                                   {"PrimaryKey", "ConceptID,LCID,RelationID", true, true, true}};

// Holds numbers only; a member's text is read from GDMain by RelatedConceptID and LangIndex.
const ColumnLayout kRelationsDefs[] = {{"RelationID", dbLong, 0, 1, "0"},
                                     {"RelatedConceptID", dbLong, 0, 2, "0"},
                                     {"LangIndex", dbLong, 0, 3, "0"}};
// The index serves look-ups of a list's members. It is not unique, since all members share one
// RelationID.
const IndexLayout kRelationsDefsIdx[] = {{"RelationID", "RelationID", false, false, false}};

// Meant for a single row, which CreateTermBaseDatabase adds, so it has no index.
const ColumnLayout kSettings[] = {
    {"NextConceptID", dbLong, 0, 1, "0"}, {"GDStrVersion", dbText, 50, 2, ""}, {"GDVersion", dbLong, 0, 3, ""}};

const ColumnLayout kTextValues[] = {{"ConceptID", dbLong, 0, 1, ""},   {"LCID", dbLong, 0, 2, ""},
                                  {"LangIndex", dbLong, 0, 3, ""},   {"FieldID", dbLong, 0, 4, ""},
                                  {"TextValue", dbMemo, 0, 5, ""},   {"TextFormat", dbMemo, 0, 6, ""},
                                  {"IndexString", dbText, 250, 7, ""}};
// MainKey is unique, unlike the SecondaryKey over the same four columns in kAttributeValuesIdx: a
// term has at most one text for a field.
const IndexLayout kTextValuesIdx[] = {{"GDTextValuesConceptID", "ConceptID", false, false, false},
                                    {"GDTextValuesFieldID", "FieldID", false, false, false},
                                    {"GDTextValuesLanguageID", "LCID", false, false, false},
                                    {"IndexString", "IndexString", false, false, false},
                                    {"MainKey", "ConceptID,LCID,LangIndex,FieldID", true, true, true}};

const ColumnLayout kUser[] = {{"UserID", dbLong, 0, 1, ""},
                            {"Username", dbText, 249, 2, ""},
                            {"UserDescription", dbText, 128, 3, ""},
                            {"Password", dbText, 16, 4, ""}};
const IndexLayout kUserIdx[] = {{"PrimaryKey", "UserID", true, true, true}};

const ColumnLayout kUserLanguageFields[] = {{"UserID", dbLong, 0, 1, ""},          {"LCID", dbLong, 0, 2, ""},
                                          {"FieldID", dbLong, 0, 3, ""},         {"LanguageOrder", dbLong, 0, 4, "0"},
                                          {"FieldOrder", dbLong, 0, 5, "0"},     {"FieldStyle", dbText, 250, 6, ""},
                                          {"CaptionStyle", dbText, 250, 7, ""}};
// One row for each user, language and field. LanguageOrder is therefore repeated in all field rows
// of a language.
const IndexLayout kUserLanguageFieldsIdx[] = {
    {"GDUserLanguageFieldsFieldID", "FieldID", false, false, false},
    {"GDUserLanguageFieldsLanguageID", "LCID", false, false, false},
    {"GDUserLanguageFieldsUserID", "UserID", false, false, false},
    {"PrimaryKey", "UserID,LCID,FieldID", true, true, true}};

// std::size takes the counts from the arrays at compile time, so a new column or index is counted
// by itself. It does not accept a null pointer, which is why GDSettings is written out by hand in
// kTables.
#define TB_TABLE(name, columns, indexes) {name, columns, std::size(columns), indexes, std::size(indexes)}

// A layout takes effect only through its entry here; arrays that are not listed create nothing.
const TableLayout kTables[] = {
    TB_TABLE("GDAttributes", kAttributes, kAttributesIdx),
    TB_TABLE("GDAttributeValues", kAttributeValues, kAttributeValuesIdx),
    TB_TABLE("GDFields", kFields, kFieldsIdx),
    TB_TABLE("GDFilters", kFilters, kFiltersIdx),
    TB_TABLE("GDFiltersDef", kFiltersDef, kFiltersDefIdx),
    TB_TABLE("GDLanguages", kLanguages, kLanguagesIdx),
    TB_TABLE("GDLayoutFieldDefs", kLayoutFieldDefs, kLayoutFieldDefsIdx),
    TB_TABLE("GDMain", kMain, kMainIdx),
    TB_TABLE("GDRelations", kRelations, kRelationsIdx),
    TB_TABLE("GDRelationsDefs", kRelationsDefs, kRelationsDefsIdx),
    {"GDSettings", kSettings, std::size(kSettings), nullptr, 0},
    TB_TABLE("GDTextValues", kTextValues, kTextValuesIdx),
    TB_TABLE("GDUser", kUser, kUserIdx),
    TB_TABLE("GDUserLanguageFields", kUserLanguageFields, kUserLanguageFieldsIdx),
};

// The general collating order of every column.
constexpr LONG kGeneralCollatingOrder = 1033;

// For FieldName, a Text column of 32, this gives a variable field of size 32 at position 5; for
// FieldID a fixed field of size 0 at position 4.
void AddColumn(CDaoTableDef& table, const ColumnLayout& column)
{
    CDaoFieldInfo info;
    info.m_strName = column.name;
    info.m_nType = column.type;
    info.m_lSize = column.size;
    // Text and Memo vary in length; numbers, dates and booleans have a fixed size.
    const bool fixed = column.type != dbText && column.type != dbMemo;
    info.m_lAttributes = fixed ? dbFixedField : dbVariableField;
    // Added to the fixed flag rather than replacing it, so a counting column keeps both.
    if (column.autoIncrement)
        info.m_lAttributes |= dbAutoIncrField;
    info.m_nOrdinalPosition = column.position;
    info.m_lCollatingOrder = kGeneralCollatingOrder;
    info.m_strDefaultValue = column.defaultValue;
    table.CreateField(info);
}

// Splits the field list at the commas and then reads the signs. "-ConceptID,LCID" becomes
// ConceptID descending and LCID ascending, so a minus applies to its own field alone.
void AddIndex(CDaoTableDef& table, const IndexLayout& index)
{
    CStringArray names;
    CString list = index.fields;
    while (!list.IsEmpty()) {
        const int comma = list.Find(',');
        names.Add(comma < 0 ? list : list.Left(comma));
        list = comma < 0 ? CString() : list.Mid(comma + 1);
    }
    // The index info holds a bare pointer to this array, so the array has to live until
    // CreateIndex has returned; it is freed at the end of the function.
    std::unique_ptr<CDaoIndexFieldInfo[]> fields(new CDaoIndexFieldInfo[names.GetSize()]);
    for (int i = 0; i < names.GetSize(); ++i) {
        const bool descending = names[i].Left(1) == "-";
        fields[i].m_strName = descending ? names[i].Mid(1) : names[i];
        fields[i].m_bDescending = descending;
    }
    CDaoIndexInfo info;
    info.m_strName = index.name;
    info.m_pFieldInfos = fields.get();
    // The narrowing loses nothing, as the longest key in the layouts has four fields.
    info.m_nFields = static_cast<short>(names.GetSize());
    info.m_bPrimary = index.primary;
    info.m_bUnique = index.unique;
    info.m_bClustered = FALSE;
    // Rows with a null key still get an index entry, so a walk along the index does not miss them.
    info.m_bIgnoreNulls = FALSE;
    info.m_bRequired = index.required;
    table.CreateIndex(info);
}

// The columns come before the indexes that name them. Up to Append the definition exists only in
// memory; Append is what writes the table to the file.
void CreateTable(CDaoDatabase& database, const TableLayout& layout)
{
    CDaoTableDef table(&database);
    table.Create(layout.name);
    for (size_t i = 0; i < layout.columnCount; ++i)
        AddColumn(table, layout.columns[i]);
    for (size_t i = 0; i < layout.indexCount; ++i)
        AddIndex(table, layout.indexes[i]);
    table.Append();
    table.Close();
}

} // namespace

// Works in three stages: the file, the tables, the settings row. An error in any of them ends the
// work with FALSE, and TRUE means that all three are complete.
BOOL CreateTermBaseDatabase(CString path)
{
    CDaoDatabase database;
    try {
        database.Create(path, dbLangGeneral, 0);
    } catch (CDaoException* e) {
        // A file that cannot be created is not reported here; the caller learns of it by the FALSE
        // alone. The exception was caught by pointer and has to be deleted.
        e->Delete();
        return FALSE;
    }
    try {
        for (const TableLayout& layout : kTables)
            CreateTable(database, layout);
    } catch (CDaoException* e) {
        ReportDaoError(e);
        database.Close();
        return FALSE;
    }
    // Has to follow the loop over kTables, which creates the GDSettings table this recordset
    // opens.
    CSettingsSet settings(&database);
    try {
        settings.Open();
        // AddNew prepares an empty row, so the values are assigned after it, and nothing reaches
        // the table before Update.
        settings.AddNew();
        settings.m_NextConceptID = 1;
        // This text must contain the mark that IsKnownTermBaseVersion looks for, or files made
        // here would not be recognised.
        settings.m_GDStrVersion = TermBaseString(IDS_TB_VERSION_TEXT);
        settings.m_GDVersion = 1;
        settings.Update();
        settings.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        // Open itself may have thrown, so the recordset is closed only if it is open, and before
        // its database.
        if (settings.IsOpen())
            settings.Close();
        database.Close();
        return FALSE;
    }
    database.Close();
    return TRUE;
}

// Both conditions must hold: the mark may stand anywhere in the text, while the number must be
// exactly 1. Raising the number written at creation needs a matching change here.
BOOL IsKnownTermBaseVersion(const CString& versionText, long version)
{
    return versionText.Find(TermBaseString(IDS_TB_VERSION_MARK)) >= 0 && version == 1;
}
