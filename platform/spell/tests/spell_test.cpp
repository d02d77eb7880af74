// The spelling engine as its callers use it: which dictionary the lexicon
// list picks, a clear error when it is missing, single words in both
// encodings, and the block dialog answered as a user would.
#include "spell/ssce.h"

#include "block_walker.h"
#include "engine.h"
#include "spell_ids.h"

#include "afx/msgbox_capture.h"
#include "ui_environment.h"
#include "win/registry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr char kTree[] = "Software\\Test\\SSCE";

// Returns void because ASSERT_EQ needs that; a failure leaves this function but not the test that
// called it.
void SetLexiconList(const char* value)
{
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_LOCAL_MACHINE, kTree, &key));
    // The stored size includes the terminating zero, as REG_SZ data should.
    RegSetValueExA(key, "MainLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), (DWORD)strlen(value) + 1);
    RegCloseKey(key);
}

// The engine over the system's dictionaries in the language of the list.
class SpellEngine : public testing::Test {
protected:
    // The engine is one object shared by the tests, so each test sets it up for itself. The
    // setters drop the open dictionary, and the next session then reads the list written before
    // them.
    void Use(const char* lexicons)
    {
        SetLexiconList(lexicons);
        SSCE_SetRegTreeName(kTree);
        SSCE_SetMainLexPath("/usr/share/hunspell");
    }
    // SSCE_GetSid opens the dictionary. When that fails, its negative error is passed on as the id
    // and the check answers SSCE_INVALID_SESSION_ERR.
    S16 Check(const char* word, std::string* replacement = nullptr)
    {
        char buffer[64] = "";
        const S16 r = SSCE_CheckWord(SSCE_GetSid(), word, buffer, sizeof buffer);
        if (replacement != nullptr)
            *replacement = buffer;
        return r;
    }
    CMessageBoxCapture m_boxes;
};

// Each case sets the lexicons up anew, so a dictionary left over from the case before would show:
// "color" is right with AM and wrong with GE. One German word comes in both encodings: C3 B6 C3 9F
// is valid UTF-8, while F6 DF is not and is read as code page 1252.
TEST_F(SpellEngine, TheLexiconListPicksTheDictionaryAndTheWordsEncoding)
{
    struct Case {
        const char* lexicons;
        const char* word;
        S16 result;
    } cases[] = {
        {"SSCEAM.TLX,SSCEAM2.CLX", "colour", SSCE_MISSPELLED_WORD_RSLT},
        {"SSCEAM.TLX,SSCEAM2.CLX", "color", 0},
        {"ssceam.tlx,ssceam2.clx", "recieve", SSCE_MISSPELLED_WORD_RSLT},
        {"SSCEGE.TLX,SSCEGE2.CLX", "Haus", 0},
        {"SSCEGE.TLX,SSCEGE2.CLX", "Gr\xc3\xb6\xc3\x9f" "e", 0}, // UTF-8
        {"SSCEGE.TLX,SSCEGE2.CLX", "Gr\xf6\xdf" "e", 0},        // code page 1252
        {"SSCEGE.TLX,SSCEGE2.CLX", "Grosse", SSCE_MISSPELLED_WORD_RSLT},
        {"SSCEGE.TLX,SSCEGE2.CLX", "color", SSCE_MISSPELLED_WORD_RSLT},
    };
    for (const Case& c : cases) {
        Use(c.lexicons);
        std::string replacement;
        EXPECT_EQ(c.result, Check(c.word, &replacement)) << c.lexicons << " " << c.word;
        // A misspelt word comes back as it was, for the caller to compare.
        EXPECT_EQ(c.result != 0 ? std::string(c.word) : std::string(), replacement) << c.word;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// SSCEAM names a known language whose files are missing from the folder, SSCEXX a code without a
// dictionary name. Both leave OpenSession by the same error.
TEST_F(SpellEngine, AMissingDictionaryIsToldOnceAndNoSessionOpens)
{
    const std::string empty = std::string(getenv("K63_TEST_DIR")) + "/no-dictionaries";
    std::filesystem::create_directories(empty);
    for (const char* lexicons : {"SSCEAM.TLX,SSCEAM2.CLX", "SSCEXX.TLX,SSCEXX2.CLX"}) {
        m_boxes.Clear();
        SetLexiconList(lexicons);
        SSCE_SetRegTreeName(kTree);
        SSCE_SetMainLexPath(empty.c_str());
        EXPECT_EQ(SSCE_FILE_NOT_FOUND_ERR, SSCE_GetSid());
        // The second call returns the remembered error without a new message; the count of one box
        // below depends on it.
        EXPECT_EQ(SSCE_FILE_NOT_FOUND_ERR, SSCE_GetSid());
        char word[] = "word";
        // SSCE_GetSid gave no id, so the one it returns on success is written out here. The
        // session is checked before replWord is touched, so word can serve as both arguments.
        EXPECT_EQ(SSCE_INVALID_SESSION_ERR, SSCE_CheckWord(1, word, word, 5));
        // The sizes are valid, 4 letters in 5 bytes, so it is the missing session that makes the
        // result negative.
        EXPECT_GT(0, SSCE_CheckBlockDlg(NULL, word, 4, 5, 0));
        ASSERT_EQ(1u, m_boxes.Boxes().size()) << lexicons;
        EXPECT_NE(std::string::npos, m_boxes.Boxes()[0].text.find(empty)) << m_boxes.Boxes()[0].text;
        EXPECT_NE(0u, m_boxes.Boxes()[0].type & MB_ICONEXCLAMATION);
    }
    // The path read back and set again takes the lexicons up afresh.
    SSCE_SetMainLexPath("/usr/share/hunspell");
    char path[512] = "";
    ASSERT_EQ(0, SSCE_GetMainLexPath(path, sizeof path));
    EXPECT_STREQ("/usr/share/hunspell", path);
    SetLexiconList("SSCEAM.TLX,SSCEAM2.CLX");
    // Setting the path, even to the folder it already has, clears the remembered error and the
    // dictionary, so the next SSCE_GetSid reads the list just written.
    SSCE_SetMainLexPath(path);
    EXPECT_LT(0, SSCE_GetSid());
}

// Drives BlockWalker directly, without the dialog, so the answers come from a table.
TEST_F(SpellEngine, TheBlockWalkFindsMisspeltAndDoubledWordsAndAppliesAnswers)
{
    Use("SSCEAM.TLX,SSCEAM2.CLX");
    // The walker opens no session itself; without this call each word would be reported as
    // misspelt.
    ASSERT_LT(0, SSCE_GetSid());
    // In "a recieve the the" the answers "ic" ignore the first problem and delete the second "the"
    // with its space. "3 apples, 4 pearz!" shows that the numbers and punctuation around a change
    // stay in place.
    struct Case {
        const char* text;
        const char* answers; // c: change to the replacement, i: ignore
        const char* replacement;
        const char* problems; // the problem words, '|' after each; '2' marks doubled
        const char* result;
    } cases[] = {
        {"It don't matter", "", "", "", "It don't matter"},
        {"Teh cat", "c", "The", "Teh|", "The cat"},
        {"the the cat", "c", "", "the2|", "the cat"},
        {"a recieve the the", "ic", "", "recieve|the2|", "a recieve the"},
        {"3 apples, 4 pearz!", "c", "pears", "pearz|", "3 apples, 4 pears!"},
    };
    for (const Case& c : cases) {
        spell::BlockWalker walker(c.text, spell::Engine::Instance());
        std::string seen;
        spell::BlockProblem problem;
        // One letter of answers is used up per problem, so the string needs as many letters as the
        // problems column has entries.
        for (const char* answer = c.answers; walker.Next(problem); answer++) {
            seen += problem.word + (problem.doubled ? "2|" : "|");
            if (*answer == 'c')
                walker.Change(c.replacement);
            else
                walker.Ignore();
        }
        EXPECT_EQ(c.problems, seen) << c.text;
        EXPECT_EQ(c.result, walker.Text()) << c.text;
    }
}

// The block dialog as the user meets it: a suggestion chosen and changed,
// a doubled word deleted, a cancel.
class BlockDialogTest : public SpellEngine {
protected:
    void SetUp() override { Use("SSCEAM.TLX,SSCEAM2.CLX"); }
    static void Click(HWND hDlg, int id) { QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton); }
    static QString Text(HWND hDlg, int id)
    {
        auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, id));
        return edit != nullptr ? edit->text() : QString();
    }
};

TEST_F(BlockDialogTest, TheUserChoosesASuggestionAndChangesTheWord)
{
    char block[512] = "I recieve mail";
    QString shown, proposed;
    int suggestions = 0;
    // The callback runs while SSCE_CheckBlockDlg waits in its modal loop, so it is registered
    // before the call and ends by closing the dialog.
    uitest::WhenWindowShows("Check Spelling", [&](HWND hDlg) {
        uitest::ProcessEvents(20);
        shown = Text(hDlg, IDC_SSCE_PROBLEM);
        proposed = Text(hDlg, IDC_SSCE_CHANGE_TO);
        auto* list = qobject_cast<QListWidget*>(uitest::DialogItemWidget(hDlg, IDC_SSCE_SUGGESTIONS));
        ASSERT_NE(nullptr, list);
        suggestions = list->count();
        uitest::SaveScreenshot(hDlg, "spell_block_dialog");
        auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_SSCE_CHANGE_TO));
        // With everything selected, the typed text replaces the proposal instead of being added to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, "receive");
        Click(hDlg, IDC_SSCE_CHANGE);
    });
    // Both spellings have seven letters, so the returned length equals the 14 passed in.
    EXPECT_EQ(14, SSCE_CheckBlockDlg(NULL, block, 14, 512, 0));
    EXPECT_STREQ("I receive mail", block);
    EXPECT_EQ("recieve", shown);
    EXPECT_GT(suggestions, 0);
    EXPECT_FALSE(proposed.isEmpty());
}

TEST_F(BlockDialogTest, ADoubledWordIsOfferedForDeletionAndCancelStopsTheRun)
{
    char block[512] = "the the";
    QString proposed;
    uitest::WhenWindowShows("Check Spelling", [&](HWND hDlg) {
        uitest::ProcessEvents(20);
        proposed = Text(hDlg, IDC_SSCE_CHANGE_TO);
        // The field is left as proposed, which for a doubled word is empty, so Change deletes the
        // word.
        Click(hDlg, IDC_SSCE_CHANGE);
    });
    // The second word at offset 4 goes together with the space at offset 3: 4 of the 7 bytes are
    // removed and 3 remain.
    EXPECT_EQ(3, SSCE_CheckBlockDlg(NULL, block, 7, 512, 0));
    EXPECT_STREQ("the", block);
    EXPECT_TRUE(proposed.isEmpty());

    char other[512] = "Teh end";
    uitest::WhenWindowShows("Check Spelling", [&](HWND hDlg) { Click(hDlg, IDCANCEL); });
    // Cancel returns before anything is copied back, so the block keeps its text.
    EXPECT_EQ(SSCE_CANCEL_ERR, SSCE_CheckBlockDlg(NULL, other, 7, 512, 0));
    EXPECT_STREQ("Teh end", other);
}

// "Thereafter" has 10 letters and the buffer 8 bytes, while "Teh" and its zero fit. The call
// therefore passes its argument check, shows the dialog and fails only when the result is to be
// written back.
TEST_F(BlockDialogTest, ACorrectionThatDoesNotFitTheBufferLeavesItAlone)
{
    char block[8] = "Teh";
    uitest::WhenWindowShows("Check Spelling", [&](HWND hDlg) {
        auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_SSCE_CHANGE_TO));
        edit->selectAll();
        QTest::keyClicks(edit, "Thereafter");
        Click(hDlg, IDC_SSCE_CHANGE);
    });
    EXPECT_EQ(SSCE_BUFFER_TOO_SMALL_ERR, SSCE_CheckBlockDlg(NULL, block, 3, sizeof block, 0));
    EXPECT_STREQ("Teh", block);
}

} // namespace
