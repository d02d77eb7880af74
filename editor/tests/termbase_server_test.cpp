// The termbase commands over the suite's own termbase server, registered as
// a user's editor finds it and working on a copy of the sample termbase:
// the lookup into the glossary pane, pasting a term, the termbase apply and
// adding a term pair that the termbase program then shows.
#include <cstdlib>
#include <filesystem>

#include "regsvr_run.h"
#include "../../views/editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "termbase_fixture.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "win/registry.h"

using editortest::Path;

namespace {

// Texts without letters outside ASCII, so that they compare as written here.
const std::vector<SegPair> kSampleDoc = {
    {"Place a cup under the outlet and press the start button.", "Stellen Sie "},
    {"Remove the water tank from the machine.", ""},
    {"Press the start button.", "Starttaste druecken."},
    {"Descale it.", "Entkalken."},
};

class TermBaseServerCommands : public editortest::TermBaseFrameTest {
protected:
    void SetUp() override
    {
        TermBaseFrameTest::SetUp();
        ASSERT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY));
        m_termbase = Path((std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".tdb").c_str());
        std::filesystem::copy_file(K63_SAMPLE_TERMBASE, m_termbase,
                                   std::filesystem::copy_options::overwrite_existing);
        editortest::LeaveTermBaseOpen(m_termbase);
    }
    void TearDown() override
    {
        DocFrameTest::TearDown();
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zef\\K63TBase");
        // The tests after these find no termbase server, as before them.
        EXPECT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY, "/u"));
    }

    std::vector<std::string> GlossaryTexts()
    {
        std::vector<std::string> texts;
        for (POSITION pos = m_pDoc->m_GlosHitList.GetHeadPosition(); pos != NULL;) {
            const CSegment& item = m_pDoc->m_GlosHitList.GetNext(pos);
            if (item.m_dwFlags & SEG_TEXT)
                texts.push_back(Text(item.m_strText));
        }
        return texts;
    }

    std::string m_termbase;
};

// First: after a frame that looked terms up has closed, the next frame's
// New Glossary dialog does not come up (the fake server's tests meet this
// too).
TEST_F(TermBaseServerCommands, ApplyReplacesTheTermsOfTheUntranslatedSegmentsOnly)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, kSampleDoc); }, "sample-apply.duv");
    ASSERT_TRUE(State(ID_APPLY_GLOS).m_bOn) << AllBoxes();
    for (long nSeg : {1, 3, 4})
        m_pDoc->m_SegDataArr.WriteElementAt(static_cast<int>(nSeg)).m_nFlags = SD_MATCHED; // translated already
    m_boxes.QueueAnswer(IDNO); // keep the existing translation
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Click(hDlg, IDOK);
        if (IsWindowVisible(hDlg)) {
            ADD_FAILURE() << "the dialog refused OK";
            dialogtest::Click(hDlg, IDCANCEL);
        }
    });
    Command(ID_APPLY_GLOS);
    // "water tank" wins over "water" at its start, and its "tank" is no term
    // of its own.
    EXPECT_EQ("Remove the Wassertank from the Maschine.", TranslationOf(*m_pDoc, 2)) << AllBoxes();
    EXPECT_EQ("Stellen Sie ", TranslationOf(*m_pDoc, 1));
    EXPECT_EQ("Starttaste druecken.", TranslationOf(*m_pDoc, 3));
    EXPECT_NE(0, m_pDoc->m_SegDataArr[2].m_nFlags & SD_MT);
}

TEST_F(TermBaseServerCommands, LookupShowsTheSegmentsTermsAndPastingOnePutsItInTheTranslation)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, kSampleDoc); }, "sample-terms.duv");
    EXPECT_FALSE(SawBox("Failed to load TermBase DLL")) << AllBoxes();
    ASSERT_TRUE(State(ID_GLOS_LOOKUP).m_bOn) << "the sample termbase is open";

    CaretAtEndOf(1);
    Command(ID_GLOS_LOOKUP);
    ASSERT_TRUE(m_pFrame->m_bGlossaryMode);
    EXPECT_EQ(GlossaryTexts(), (std::vector<std::string>{"cup", "Tasse", "outlet", "Auslauf", "start button",
                                                         "Starttaste", "button", "Taste"}));
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_glossary_termbase_server");

    CaretAtEndOf(1);
    Command(ID_PASTE_HIT_1);
    EXPECT_EQ("Stellen Sie Tasse", TranslationOf(*m_pDoc, 1));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
}

TEST_F(TermBaseServerCommands, AddedTermIsFoundAtOnceAndTheTermbaseProgramShowsIt)
{
    Open([](CSubstDoc& doc) { FillPairs(doc, kSampleDoc); }, "sample-add.duv");
    SelectText(m_pSource, 4);
    SelectText(m_pTran, 4);
    ASSERT_TRUE(State(ID_ADD_TERM).m_bOn);
    Command(ID_ADD_TERM);
    CaretAtEndOf(4);
    Command(ID_GLOS_LOOKUP);
    EXPECT_EQ(GlossaryTexts(), (std::vector<std::string>{"Descale it.", "Entkalken.", "Descale", "Entkalken"}));

    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed: the termbase program cannot be shown here";
    // The new concept comes after the sample's fourteen: the program opens
    // the file at it.
    const std::string shot = std::string(K63_TERMBASE_SHOT_DIR) + "/termbase_added_concept.png";
    std::filesystem::create_directories(K63_TERMBASE_SHOT_DIR);
    std::filesystem::remove(shot);
    const std::string command = "env QT_QPA_PLATFORM=xcb K63TERMBASE_EXIT_AFTER_PAINT='" + shot +
                                "' timeout 60 bash '" K63_ON_DISPLAY "' '" K63TERMBASE_PROGRAM "' '" +
                                m_termbase + "' 15 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
