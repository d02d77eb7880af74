// The server loads its index anew while the termbase program saves
// concepts into the same file: the program's save waits for the server's
// read of the rows at most, never for the index being built from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbwritelock.h"
#include "tbserverids.h"
#include "tbserverobject.h"
#include "win/registry.h"
#include "server_test_files.h"

namespace {

using tbservertest::FoundTranslations;
using tbservertest::kEnglish;
using tbservertest::kGerman;
using tbservertest::TestPath;

// Saves a new concept of two terms as the termbase program saves one: one
// unit of work under the termbase's writer lock, which waits for other
// users of the file as long as for any lock. Empty, or the engine's refusal.
std::string SaveConcept(CDaoDatabase& db, const char16_t* english, const char16_t* german)
{
    try {
        CTermBaseWriteLock unit(&db);
        const long conceptID = TakeNextConceptID(&db);
        if (conceptID < 1)
            return "no concept identifier";
        for (const auto& [lcid, text] : {std::pair<long, const char16_t*>{kEnglish, english}, {kGerman, german}}) {
            CTermVal term;
            term.m_nConceptID = conceptID;
            term.m_nLCID = lcid;
            term.m_strText = CUString(text);
            if (!term.Save(&db, FALSE))
                return "term not saved";
        }
        unit.Commit();
        return "";
    } catch (CDaoException* e) {
        const std::string refusal = e->m_pErrorInfo != NULL ? std::string(e->m_pErrorInfo->m_strDescription) : "?";
        e->Delete();
        return refusal;
    }
}

class ServerReloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("reload.tdb");
        std::remove(m_path.c_str());
        ASSERT_TRUE(CreateTermBaseDatabase(m_path.c_str()));
        ASSERT_TRUE(m_program.Open(m_path.c_str()));
        ASSERT_EQ(SaveConcept(m_program.m_DB, u"machine", u"Maschine"), "");
    }
    void TearDown() override
    {
        m_program.Close();
        std::remove(m_path.c_str());
        // Opening a termbase makes the server remember it.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTBaseServerKey);
    }

    std::string m_path;
    CTermBaseSession m_program; // the termbase program's connection to the file
};

TEST_F(ServerReloadTest, ASaveWhileTheIndexIsBuiltGoesThroughAndTheNextFindShowsIt)
{
    CMessageBoxCapture boxes;
    CTermBaseServer server;
    ASSERT_TRUE(server.OpenFile(m_path.c_str()));
    std::string refusal = "not saved";
    server.SetIndexBuildStep([&] {
        if (refusal == "not saved")
            refusal = SaveConcept(m_program.m_DB, u"descale", u"entkalken");
    });
    EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), std::vector<std::string>{"Maschine"})
        << "the index is of the rows as they were read";
    server.SetIndexBuildStep({});
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(FoundTranslations(server, u"Descale the machine"), (std::vector<std::string>{"entkalken", "Maschine"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
