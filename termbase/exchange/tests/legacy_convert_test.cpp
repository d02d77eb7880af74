/*
 * Converts small legacy databases into new termbases and reads the results back with SQL.
 * LegacyFile writes the source, Prompt plays the user who confirms the language pair, and Convert
 * runs the whole conversion on the two paths of the fixture. Each source is closed, by ending the
 * life of its LegacyFile, before the conversion opens it. Runs that fail or are cancelled are
 * judged by the return value, the recorded messages and whether the target file exists.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dao/dao.h"
#include "legacy_fixture.h"
#include "tbx_fixture.h"
#include "termbase/exchange/legacyconvert.h"
#include "termbase/tbstatements.h"

using namespace tbx_test;
using legacy_test::LegacyFile;

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Answers the language question; remembers what it was proposed.
class Prompt : public ILegacyLanguagePrompt {
public:
    // The parameters carry the proposal in and the answer out, so the proposal must be recorded
    // before it is overwritten. Returning FALSE cancels the conversion.
    BOOL ConfirmLanguages(long& sourceLCID, long& targetLCID) override
    {
        m_nProposedSource = sourceLCID;
        m_nProposedTarget = targetLCID;
        sourceLCID = m_nSource;
        targetLCID = m_nTarget;
        return m_bAnswer;
    }
    long m_nSource = 1033, m_nTarget = 1031;
    BOOL m_bAnswer = TRUE;
    // The start value is -2 because -1 is a real proposal, made when no language fits the code; a
    // prompt that was never asked stays distinguishable.
    long m_nProposedSource = -2, m_nProposedTarget = -2;
};

class LegacyConvertTest : public ExchangeTest {
protected:
    // The paths are members so that a loop can point Convert at fresh files for each case.
    std::string m_legacyPath = FreshPath("legacy.tdb");
    std::string m_newPath = FreshPath("converted.tdb");
    Prompt m_prompt;

    // The last argument is the user ID, found again as UserIDModified in the converted rows.
    BOOL Convert() { return ConvertLegacyFile(m_legacyPath.c_str(), m_newPath.c_str(), m_prompt, 7); }
};

} // namespace

TEST(LegacyCodeTest, OnlyTheFieldsOwnUpperCaseLettersStandForValues)
{
    // A letter has meaning only together with its field: 'N' is value 3 in field 1 but value 1 in
    // field 3, and 'P' is 2 in field 2 but 6 in field 3. Lower case, foreign letters and fields
    // outside 1 to 3 give -1.
    struct Case {
        long fieldID;
        char code;
        long valueID;
    } cases[] = {{1, 'M', 1}, {1, 'F', 2}, {1, 'N', 3}, {1, 'm', -1}, {2, 'S', 1}, {2, 'P', 2}, {2, 'M', -1},
        {3, 'N', 1}, {3, 'P', 6}, {3, 'E', 10}, {3, 'O', 7}, {3, 'X', -1}, {4, 'N', -1}, {0, 'M', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.valueID, LegacyCodeToValueID(c.fieldID, c.code)) << c.fieldID << c.code;
}

TEST_F(LegacyConvertTest, PairsBecomeConceptsWithDefinitionsAndCodedValues)
{
    {
        LegacyFile legacy(m_legacyPath);
        // The codes differ in case, and both still find their language.
        legacy.Stamp("en", "DE");
        // Only the first letter of a code column counts: "Neutral" is read as 'N'. The lower-case
        // "n" for the target's part of speech stands for nothing, so Gericht gets no value in
        // field 3.
        legacy.Add({"court", "M", "S", "N", "a \"place\"\tof law", "Gericht", "Neutral", "P", "n", ""});
        // This row has no term on either side and uses up no concept number, so the next row
        // becomes concept 2.
        legacy.Add({"", "F", "", "", "no term, no concept", "", "", "", "", ""});
        // "Proper" is read as 'P' and therefore comes out as Preposition. The byte E4 is in the
        // language's code page and reaches the termbase as the UTF-8 pair C3 A4.
        legacy.Add({"", "F", "", "", "home", "H\xE4user", "", "Plural", "Proper", ""});
        legacy.Add({"R&D <x>", "", "", "P", "", "", "", "", "", ""});
    }
    ASSERT_TRUE(Convert());
    EXPECT_TRUE(m_messages.m_texts.empty());
    EXPECT_EQ(1033, m_prompt.m_nProposedSource); // the first code beginning with EN
    EXPECT_EQ(1031, m_prompt.m_nProposedTarget);

    CDaoDatabase result;
    result.Open(m_newPath.c_str());
    EXPECT_EQ((Rows{{"1", "Gender", "1", "1", "-1"}, {"2", "Number", "1", "1", "-1"}, {"3", "Speech", "1", "1", "-1"},
                  {"4", "Definition", "0", "0", "255"}}),
        Query(result,
            "SELECT FieldID, FieldName, FieldType, AllowMultiple, FieldLength FROM GDFields "
            "ORDER BY FieldID"));
    // The highest value IDs of the three coded fields in the code test, 3, 2 and 10, add up to
    // these 15 rows.
    EXPECT_EQ((Rows{{"15"}}), Query(result, "SELECT COUNT(*) FROM GDAttributes"));
    // Index strings are made from the stored (escaped) form, as every term's.
    EXPECT_EQ((Rows{{"1", "1031", "1", "Gericht", "gericht", "7"}, {"1", "1033", "1", "court", "court", "7"},
                  {"2", "1031", "1", "H\xC3\xA4user", "h\xC3\xA4user", "7"},
                  {"3", "1033", "1", "R&amp;D &lt;x&gt;", "rampampd ampltxampgt", "7"}}),
        Query(result,
            "SELECT ConceptID, LCID, LangIndex, GDString, IndexString, UserIDModified FROM GDMain "
            "ORDER BY ConceptID, LCID"));
    // A side without a term keeps its definition and codes under the concept.
    EXPECT_EQ((Rows{{"1", "1033", "4", "a placeof law"}, {"2", "1033", "4", "home"}}),
        Query(result, "SELECT ConceptID, LCID, FieldID, TextValue FROM GDTextValues ORDER BY ConceptID, LCID"));
    // Concept 2 has a Feminine value under 1033 although that side has no term. Concept 1 has no
    // row for 1031 and field 3, because its code was in lower case.
    EXPECT_EQ(
        (Rows{{"1", "1031", "1", "Neutral"}, {"1", "1031", "2", "Plural"}, {"1", "1033", "1", "Masculine"},
            {"1", "1033", "2", "Singular"}, {"1", "1033", "3", "Noun"}, {"2", "1031", "2", "Plural"},
            {"2", "1031", "3", "Preposition"}, {"2", "1033", "1", "Feminine"}, {"3", "1033", "3", "Preposition"}}),
        Query(result,
            "SELECT v.ConceptID, v.LCID, v.FieldID, a.AttributeValue FROM GDAttributeValues v "
            "INNER JOIN GDAttributes a ON a.FieldID = v.FieldID AND a.ValueID = v.ValueID "
            "ORDER BY v.ConceptID, v.LCID, v.FieldID"));
    // Four pairs were added but only three became concepts, so the next free number is 4.
    EXPECT_EQ((Rows{{"4"}}), Query(result, "SELECT NextConceptID FROM GDSettings"));
    result.Close();
}

TEST_F(LegacyConvertTest, StampCodesProposeTheLanguagePair)
{
    struct Case {
        bool hasRow;
        const char* source;
        const char* target;
        long proposedSource, proposedTarget;
    } cases[] = {
        {true, "", "", 1078, 1078}, // an empty code proposes the first language
        {true, "zz", "de", -1, 1031}, // no code begins with ZZ
        {false, "", "", 1078, 1078}, // no row: both codes count as empty
        {true, "EN-GB", "sq", 2057, 1052},
    };
    for (const Case& c : cases) {
        m_legacyPath = FreshPath("legacy.tdb");
        m_newPath = FreshPath("converted.tdb");
        {
            // The inner block closes the source before Convert opens it. Without a Stamp call the
            // table exists but is empty.
            LegacyFile legacy(m_legacyPath);
            if (c.hasRow)
                legacy.Stamp(c.source, c.target);
        }
        // Declining is enough here, since the proposal has already been recorded when the answer
        // is given.
        m_prompt.m_bAnswer = FALSE;
        EXPECT_FALSE(Convert());
        EXPECT_EQ(c.proposedSource, m_prompt.m_nProposedSource) << c.source;
        EXPECT_EQ(c.proposedTarget, m_prompt.m_nProposedTarget) << c.target;
        EXPECT_FALSE(Exists(m_newPath)) << "a cancelled conversion leaves no termbase behind";
    }
    // A cancellation is the user's choice and must not be reported as an error.
    EXPECT_TRUE(m_messages.m_texts.empty());
}

TEST_F(LegacyConvertTest, UnreadableSourcesAreReportedAndLeaveNoTermbase)
{
    struct Case {
        const char* what;
        bool create, withStamp, allColumns;
        // A null here means that some message is required but its wording is not compared.
        const char* lastMessage;
        const char* bytes = nullptr;
    } cases[] = {
        {"missing file", false, true, true, nullptr},
        {"a file of another engine", false, true, true, nullptr, "\x00\x01\x00\x00Standard Jet DB\x00"},
        {"no Stamp table", true, false, true, "Error! Legacy Setting table cannot be opened"},
        {"a pairs column missing", true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        m_legacyPath = FreshPath("legacy.tdb");
        m_newPath = FreshPath("converted.tdb");
        // The object lives only for this statement, so the file is complete and closed before the
        // next line.
        if (c.create)
            LegacyFile legacy(m_legacyPath, c.withStamp, c.allColumns);
        // The length is given explicitly because the text starts with a zero byte, at which a
        // plain C string would end: 4 bytes, 15 letters and blanks, and a closing zero make 20.
        if (c.bytes != nullptr)
            WriteFile(m_legacyPath, std::string(c.bytes, 20));
        m_messages.m_texts.clear();
        EXPECT_FALSE(Convert()) << c.what;
        EXPECT_FALSE(Exists(m_newPath)) << c.what;
        ASSERT_FALSE(m_messages.m_texts.empty()) << c.what;
        if (c.lastMessage != nullptr) {
            EXPECT_EQ(c.lastMessage, m_messages.m_texts.back()) << c.what;
        }
    }
}

TEST_F(LegacyConvertTest, AnExistingTargetIsNeitherUsedNorRemoved)
{
    // The temporary closes the source at the end of the statement.
    LegacyFile(m_legacyPath).Stamp("en", "de");
    WriteFile(m_newPath, "keep me");
    EXPECT_FALSE(Convert());
    // Cleaning up after a failure may remove only a file the conversion made itself, so the
    // content must survive unchanged.
    EXPECT_EQ("keep me", ReadFile(m_newPath));
    EXPECT_EQ((std::vector<std::string>{"ERROR, Cannot Create Database"}), m_messages.m_texts);
}

TEST_F(LegacyConvertTest, RefusedRowLeavesNoConceptWritten)
{
    {
        LegacyFile legacy(m_legacyPath);
        // Both sides have a term and the target a definition, so the row needs GDMain as well as
        // GDTextValues.
        legacy.Add({"court", "", "", "", "", "Gericht", "", "", "", "defined"});
    }
    // The steps are called one by one, because the table has to disappear after Prepare has made
    // the termbase and before the concepts are written.
    CLegacyConversion conversion;
    ASSERT_TRUE(conversion.Prepare(m_legacyPath.c_str(), m_newPath.c_str(), m_prompt));
    CDaoDatabase target;
    target.Open(m_newPath.c_str());
    target.Execute("DROP TABLE GDTextValues");
    EXPECT_FALSE(conversion.WriteConcepts(&target, 1));
    EXPECT_EQ(1u, m_messages.m_texts.size());
    // The terms must not remain when their definition cannot be stored, and the concept counter
    // must stand where it began.
    EXPECT_TRUE(Query(target, "SELECT ConceptID FROM GDMain").empty());
    EXPECT_EQ((Rows{{"1"}}), Query(target, "SELECT NextConceptID FROM GDSettings"));
    // The test's own connection is closed first, as Abandon has to delete this file.
    target.Close();
    conversion.Abandon();
    EXPECT_FALSE(Exists(m_newPath));
}
