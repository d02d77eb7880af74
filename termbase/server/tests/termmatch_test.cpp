// Which stretches of a text are a stored term: the term's own text, apart
// from letter case, runs of blanks and the forms of one spelling, on whole
// words. The index strings
// only point at candidates; punctuation and the part of a long term beyond
// the index string's length count too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"
#include "tbtermindex.h"

namespace {

constexpr long kEnglish = 1033;
constexpr long kGerman = 1031;

std::string Narrow(const CUString& text)
{
    CString bytes;
    UnicodeToUtf8(text, bytes);
    return std::string(bytes);
}

CUString Wide(const std::string& utf8)
{
    CUString text;
    Utf8ToUnicode(CString(utf8.c_str()), text);
    return text;
}

// 300 bytes of words; the text below shares its first 240 bytes.
std::string LongTerm()
{
    std::string term;
    for (int i = 0; term.size() < 300; ++i)
        term += (i > 0 ? " " : "") + std::string("word") + std::to_string(i);
    return term.substr(0, 300);
}

std::string SharesFirst240()
{
    return LongTerm().substr(0, 240) + " other words follow here and here and here and here";
}

// Stored as a term is stored: entities escaped, or (tagged) the text as it stands.
struct StoredTerm {
    const char* english;
    const char* german;
    bool tagged;
};
const StoredTerm kTerms[] = {
    {"C++", "C-plus-plus", false},   {"U.S.", "USA", false},
    {"it's", "es ist", false},       {"no.", "Nr.", false},
    {"x < y", "x kleiner y", false}, {"water tank", "Wassertank", false},
    {"AT&T", "AT&T", false},         {"e-mail", "E-Mail", false},
    {"<B>start</B> button", "Starttaste", true},
    // One spelling in two forms: the term typed with one, the text written
    // with the other. Stored as they stand: the code page of the escaping
    // has no room for most of these characters.
    {"don't", "nicht tun", true},
    {"l\u2019eau", "das Wasser", true},
    {"rock\u02BCn\u02BC roll", "Rock'n'Roll", true},
    {"well\u2011being", "Wohlbefinden", true},
    {"data\u00ADbase", "Datenbank", true},
    {"printer", "Drucker", true},
    {"na\u00EFve", "naiv", true},
    {"cafe\u0301", "Caf\u00E9", true},
};

class TermMatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("K63_TEST_DIR");
        m_path = std::string(folder != nullptr ? folder : "/tmp") + "/" + std::to_string(::getpid()) + "-match.tdb";
        std::remove(m_path.c_str());
        ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        std::vector<StoredTerm> terms(std::begin(kTerms), std::end(kTerms));
        const std::string longTerm = LongTerm();
        terms.push_back(StoredTerm{longTerm.c_str(), "Langer Begriff", false});
        for (const StoredTerm& stored : terms) {
            const long conceptID = TakeNextConceptID(&m_session.m_DB);
            for (const auto& [lcid, text] : {std::pair<long, const char*>{kEnglish, stored.english}, {kGerman, stored.german}}) {
                CTermVal term;
                term.m_nConceptID = conceptID;
                term.m_nLCID = lcid;
                term.m_strText = stored.tagged && lcid == kEnglish ? Wide(text) : EscapeEntities(Wide(text), TRUE, lcid);
                ASSERT_TRUE(term.Save(&m_session.m_DB, FALSE)) << text;
            }
        }
        m_index.Load(m_session.m_DB);
    }
    void TearDown() override
    {
        m_session.Close();
        std::remove(m_path.c_str());
    }

    // "start+length=translation" per term found, as the termbase apply asks.
    std::vector<std::string> Found(const std::string& text)
    {
        std::vector<std::string> out;
        for (const FoundTerm& term : m_index.Find(Wide(text), false))
            out.push_back(std::to_string(term.start) + "+" + std::to_string(term.length) + "=" + Narrow(*term.target));
        return out;
    }

    std::string m_path;
    CTermBaseSession m_session;
    CTermIndex m_index{kEnglish, kGerman};
};

TEST_F(TermMatchTest, ATermMatchesItsOwnTextApartFromCaseAndBlanks)
{
    const struct {
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        // Punctuation of the term is part of it.
        {"Write C code.", {}},
        {"Write C++ code.", {"6+3=C-plus-plus"}},
        {"Tell us more.", {}},
        {"Made in the U.S. today", {"12+4=USA"}},
        {"its colour", {}},
        {"It's here", {"0+4=es ist"}},
        {"Say no to it", {}},
        {"Part no. 5", {"5+3=Nr."}},
        {"if x lt y then", {}},
        {"if x < y then", {"3+5=x kleiner y"}},
        // The whole of a long term, never the stored index string's length of it.
        {SharesFirst240(), {}},
        {"see " + LongTerm() + ".", {"4+300=Langer Begriff"}},
        // What matched before and still does.
        {"Fill the WATER   Tank.", {"9+12=Wassertank"}},
        {"the water\u00A0tank", {"4+10=Wassertank"}},
        {"Press the Start button", {"10+12=Starttaste"}},
        {"call AT&T now", {"5+4=AT&T"}},
        {"Send an E-Mail, then", {"8+6=E-Mail"}},
        {"watertank and email", {}},
        // Apostrophes read as U+0027, whichever side has which.
        {"I don\u2019t know", {"2+5=nicht tun"}},
        {"I don\u02BCt know", {"2+5=nicht tun"}},
        {"boire de l'eau", {"9+5=das Wasser"}},
        {"boire de L\u2018EAU", {"9+5=das Wasser"}},
        {"some rock'n' roll", {"5+12=Rock'n'Roll"}},
        {"I dont know", {}},
        // Hyphens read as U+002D; dashes and the minus sign do not.
        {"Send an e\u2011mail", {"8+6=E-Mail"}},
        {"Send an e\u2010mail", {"8+6=E-Mail"}},
        {"for well-being", {"4+10=Wohlbefinden"}},
        {"for WELL\u2010BEING", {"4+10=Wohlbefinden"}},
        {"e\u2013mail, e\u2212mail, well\u2014being", {}},
        // Soft hyphens are no part of a word: the range found keeps them.
        {"the database", {"4+8=Datenbank"}},
        {"the data\u00ADbase", {"4+9=Datenbank"}},
        {"a prin\u00ADter", {"2+8=Drucker"}},
        {"printer\u00AD and", {"0+8=Drucker"}},
        // Composed and decomposed letters are one; the range is the text's.
        {"so nai\u0308ve", {"3+6=naiv"}},
        {"so na\u00EFve", {"3+5=naiv"}},
        {"un caf\u00E9", {"3+4=Caf\u00E9"}},
        {"un cafe\u0301", {"3+5=Caf\u00E9"}},
        // Offsets after a form that changed the length are the text's too.
        {"Nai\u0308ve prin\u00ADter e\u2011mail", {"0+6=naiv", "7+8=Drucker", "16+6=E-Mail"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.text), c.expected) << c.text;
}

} // namespace
