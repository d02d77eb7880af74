// The spelling check of the translation view with the spelling engine:
// misspelt and doubled words corrected through the engine's dialog as a
// user answers it, one undo step per correction, the segments it leaves
// alone, and the questions at the end of the document and of a selection.
#include "tran_fixture.h"

#include "block_dialog_user.h"
#include "spell/ssce.h"
#include "tranview_spell_ids.h"
#include "win/registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using spelltest::DialogUser;
using spelltest::SaveDialogOverFrame;

// Every Doc calls this first, so an American list replaces whatever list an earlier language test
// left in the registry. The value is written before the engine is told which key to read.
void UseAmericanEnglish()
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", &key);
    const char value[] = "SSCEAM.TLX,SSCEAM2.CLX";
    // REG_SZ data must include its terminating null; sizeof on the array counts it.
    RegSetValueExA(key, "MainLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
    SSCE_SetRegTreeName("Software\\Zef\\SSCE");
    SSCE_SetMainLexPath("/usr/share/hunspell");
}

// Three or four translated segments of English text.
struct Doc {
    TranViewFixture f{420, 220};
    // The null entry at index 0 makes seg[n] the position of segment n, so the tests can use
    // segment numbers directly.
    std::vector<POSITION> seg{nullptr};
    // Source and translation get the same text, numbered from 1 in the order given. Segment 0 is a
    // paragraph entry in the translation list only.
    explicit Doc(const std::vector<std::u16string>& texts)
    {
        UseAmericanEnglish();
        f.Add(0, u"", true, SEG_PARA);
        int n = 1;
        for (const std::u16string& text : texts) {
            f.Add(n, text, false);
            seg.push_back(f.Add(n, text, true));
            n++;
        }
        // After the loop n is one past the last segment number: two texts leave n at 3, which
        // gives records 0 to 2, so Record(2) is valid.
        f.m_doc->m_SegDataArr.SetSize(n);
        // The segments get no status here, so they must not be passed over as untranslated; a test
        // that wants that sets the option itself.
        f.m_doc->m_bSpellIgnoreUntran = 0;
        f.Open();
    }
    std::u16string Text(int n) { return U16(f.m_doc->m_TranSegList.GetAt(seg[n]).m_strText); }
    // Turns the text of each box shown back into its string ID, in order of appearance, so tests
    // can compare sequences. A box matching none of these five strings adds nothing to the result.
    std::vector<UINT> Boxes()
    {
        std::vector<UINT> ids;
        for (const auto& box : f.m_boxes.Boxes()) {
            char text[512] = "";
            for (UINT id : {IDS_SPELL_END_OF_DOCUMENT, IDS_SPELL_SELECTION_DONE, IDS_SPELL_COMPLETE,
                            IDS_SPELL_COMPONENT_MISSING, IDS_SPELL_NO_WORD_LANGUAGE})
                if (AfxLoadString(id, text, sizeof text) > 0 && box.text == text)
                    ids.push_back(id);
        }
        return ids;
    }
};

TEST(TranViewSpelling, CorrectionsGoThroughTheDialogAndEachIsOneUndoStep)
{
    Doc d({u"Teh cat sat on the the mat.", u"All is well."});
    d.f.PlaceCaret(d.seg[1], 0);
    // The answers are used up one per dialog, in order. A word replaces the one shown, "<delete>"
    // removes it, an empty answer leaves it alone and "-" cancels the run. The object must exist
    // before OnCheckSpelling, which returns only when the check is over.
    DialogUser user({"The", "<delete>"});
    user.onFirst = [&](HWND hDlg) { SaveDialogOverFrame(hDlg, d.f.m_pFrame, "spell_dialog_over_editor"); };
    d.f.m_pTran->OnCheckSpelling(0);

    EXPECT_EQ((std::vector<std::string>{"Teh", "the"}), user.shown);
    EXPECT_EQ(u"The cat sat on the mat.", d.Text(1));
    EXPECT_EQ(u"All is well.", d.Text(2));
    // Begun at the top: no question, the closing message only.
    EXPECT_EQ((std::vector<UINT>{IDS_SPELL_COMPLETE}), d.Boxes());
    EXPECT_TRUE(d.f.m_doc->IsModified());
    // The caret is where it was.
    EXPECT_EQ(d.seg[1], d.f.m_pTran->m_posCaret);
    EXPECT_EQ(0, d.f.m_pTran->m_nCaretOffset);

    // Undo takes back the latest correction first: the deleted "the" returns while "The" stays,
    // and only the second call brings "Teh" back.
    d.f.m_doc->Undo();
    EXPECT_EQ(u"The cat sat on the the mat.", d.Text(1));
    d.f.m_doc->Undo();
    EXPECT_EQ(u"Teh cat sat on the the mat.", d.Text(1));
}

// Segment 2 is skipped in both cases because it is locked. Segment 1 has neither a status nor a
// score, so it counts as untranslated and its word appears only when the option is 0.
TEST(TranViewSpelling, LockedAndUntranslatedSegmentsAreLeftAlone)
{
    struct Case {
        int ignoreUntranslated;
        std::vector<std::string> shown;
    } cases[] = {
        {1, {"wrdthree", "wrdfour"}},
        {0, {"wrdone", "wrdthree", "wrdfour"}},
    };
    for (const Case& c : cases) {
        Doc d({u"One wrdone.", u"Two wrdtwo.", u"Three wrdthree.", u"Four wrdfour."});
        d.f.m_doc->m_bSpellIgnoreUntran = c.ignoreUntranslated;
        d.f.Record(2).m_nFlags = SD_ACCEPTED | SD_LOCKED;
        d.f.Record(3).m_nFlags = SD_ACCEPTED;
        // A score alone, with no flag set here, is enough for the segment to count as translated.
        d.f.Record(4).m_dScore = 80;
        d.f.PlaceCaret(d.seg[1], 0);
        DialogUser user({"", "", "", ""});
        d.f.m_pTran->OnCheckSpelling(0);
        EXPECT_EQ(c.shown, user.shown) << c.ignoreUntranslated;
        EXPECT_EQ(u"Two wrdtwo.", d.Text(2));
    }
}

TEST(TranViewSpelling, FromTheCaretTheCheckWrapsWhenTheUserAsks)
{
    struct Case {
        int answer;
        std::vector<std::string> shown;
    } cases[] = {
        // After Yes the words before the caret are checked, and no further.
        {IDYES, {"secnd", "thrid", "wrold", "Frist"}},
        {IDNO, {"secnd", "thrid"}},
    };
    for (const Case& c : cases) {
        Doc d({u"Hello wrold.", u"Frist and secnd.", u"The thrid."});
        // Offset 10 in "Frist and secnd." is the start of "secnd". The run therefore shows "secnd"
        // and "thrid", and after Yes "wrold" and "Frist", stopping at the caret so that "secnd"
        // does not come up twice.
        d.f.PlaceCaret(d.seg[2], 10);
        // The box opens inside OnCheckSpelling, so its answer has to be queued beforehand.
        d.f.m_boxes.QueueAnswer(c.answer);
        DialogUser user({"", "", "", "", ""});
        d.f.m_pTran->OnCheckSpelling(0);
        EXPECT_EQ(c.shown, user.shown) << c.answer;
        EXPECT_EQ((std::vector<UINT>{IDS_SPELL_END_OF_DOCUMENT, IDS_SPELL_COMPLETE}), d.Boxes()) << c.answer;
    }
}

TEST(TranViewSpelling, OverASelectionTheUserDecidesWhetherTheRestFollows)
{
    struct Case {
        int answer;
        std::vector<std::string> shown;
        std::vector<UINT> boxes;
    } cases[] = {
        {IDNO, {"Frist"}, {IDS_SPELL_SELECTION_DONE, IDS_SPELL_COMPLETE}},
        {IDYES,
         {"Frist", "secnd", "thrid"},
         {IDS_SPELL_SELECTION_DONE, IDS_SPELL_END_OF_DOCUMENT, IDS_SPELL_COMPLETE}},
    };
    for (const Case& c : cases) {
        Doc d({u"Hello wrold.", u"Frist and secnd.", u"The thrid."});
        // Offsets 0 to 9 cover "Frist and", which leaves "secnd" in the same segment outside the
        // selection.
        d.f.m_pTran->SetSelection(d.seg[2], d.seg[2], 0, 9);
        d.f.m_boxes.QueueAnswer(c.answer);
        // This answers the question at the end of the document, which comes up only after a Yes to
        // the first one. The No keeps the run from wrapping, so "wrold" in segment 1 is not shown.
        d.f.m_boxes.QueueAnswer(IDNO);
        // "First" is as long as "Frist", so the selection's end is still 9 afterwards.
        DialogUser user({"First", "", "", ""});
        d.f.m_pTran->OnCheckSpelling(0);
        EXPECT_EQ(c.shown, user.shown) << c.answer;
        EXPECT_EQ(c.boxes, d.Boxes()) << c.answer;
        // The selection still covers the words it covered.
        EXPECT_EQ(d.seg[2], d.f.m_pTran->m_posSelStart);
        EXPECT_EQ(0, d.f.m_pTran->m_nSelStart);
        EXPECT_EQ(9, d.f.m_pTran->m_nSelEnd);
        EXPECT_EQ(u"First and secnd.", d.Text(2));
    }
}

// Deleting "Teh" takes the space after it, or the one before it when the word stands last, so the
// end moves from 7 to 3 either way. Replacing "wrld" with "world" adds one character and moves the
// end from 8 to 9.
TEST(TranViewSpelling, ACorrectionMovesTheSelectionAfterItAndADeletionTakesOneSpace)
{
    struct Case {
        const char16_t* text;
        const char* answer;
        const char16_t* result;
    } cases[] = {
        {u"Teh cat", "<delete>", u"cat"},
        {u"cat Teh", "<delete>", u"cat"},
        {u"a wrld b", "world", u"a world b"},
    };
    for (const Case& c : cases) {
        Doc d({c.text});
        const int length = (int)std::char_traits<char16_t>::length(c.text);
        d.f.m_pTran->SetSelection(d.seg[1], d.seg[1], 0, length);
        // No to going on past the selection ends the run, so the question about the end of the
        // document does not appear.
        d.f.m_boxes.QueueAnswer(IDNO);
        DialogUser user({c.answer});
        d.f.m_pTran->OnCheckSpelling(0);
        EXPECT_EQ(c.result, d.Text(1)) << c.answer;
        // The selection still ends at the end of the text.
        EXPECT_EQ((int)std::char_traits<char16_t>::length(c.result), d.f.m_pTran->m_nSelEnd) << c.answer;
        EXPECT_EQ(0, d.f.m_pTran->m_nSelStart) << c.answer;
        EXPECT_EQ((std::vector<UINT>{IDS_SPELL_SELECTION_DONE, IDS_SPELL_COMPLETE}), d.Boxes()) << c.answer;
    }
}

TEST(TranViewSpelling, ACorrectionOfATokenLongerThanTheEnginesBufferKeepsItsTail)
{
    // The engine takes 511 bytes of the token; the correction replaces
    // those and the rest of the token stays.
    const std::u16string token(700, u'x');
    // The token is one word to the view but longer than the engine can hold. 700 - 511 leaves 189
    // characters behind "word", and that tail is not offered as a word of its own: one dialog is
    // expected.
    Doc d({token + u" end."});
    d.f.PlaceCaret(d.seg[1], 0);
    DialogUser user({"word"});
    d.f.m_pTran->OnCheckSpelling(0);
    ASSERT_EQ(1u, user.shown.size());
    EXPECT_EQ(std::string(511, 'x'), user.shown[0]);
    EXPECT_EQ(u"word" + std::u16string(700 - 511, u'x') + u" end.", d.Text(1));
}

TEST(TranViewSpelling, CancelEndsTheRunAndKeepsTheCorrectionsMade)
{
    Doc d({u"Teh wrold is big.", u"Frist."});
    d.f.PlaceCaret(d.seg[1], 0);
    // "-" cancels at "wrold", so "Frist" in the next segment is never shown. The correction
    // already made stays, and the closing message still appears.
    DialogUser user({"The", "-"});
    d.f.m_pTran->OnCheckSpelling(0);
    EXPECT_EQ((std::vector<std::string>{"Teh", "wrold"}), user.shown);
    EXPECT_EQ(u"The wrold is big.", d.Text(1));
    EXPECT_EQ((std::vector<UINT>{IDS_SPELL_COMPLETE}), d.Boxes());
}

TEST(TranViewSpelling, WithoutTheSpellingComponentTheMessageShowsAndNothingRuns)
{
    Doc d({u"Teh end."});
    d.f.PlaceCaret(d.seg[1], 0);
    // A 1 here makes the command report the component as missing and stop; the tests that run a
    // check pass 0.
    d.f.m_pTran->OnCheckSpelling(1);
    EXPECT_EQ((std::vector<UINT>{IDS_SPELL_COMPONENT_MISSING}), d.Boxes());
    const auto& boxes = d.f.m_boxes.Boxes();
    ASSERT_FALSE(boxes.empty());
    // A find result of 0 means the message begins with this text; whatever follows it is not
    // compared.
    EXPECT_EQ(0u, boxes.back().text.find("K63SPL.DLL failed to load.")) << boxes.back().text;
    EXPECT_NE(0u, boxes.back().type & MB_ICONEXCLAMATION);
    EXPECT_EQ(u"Teh end.", d.Text(1));
}

// What an update handler made of one command.
struct Probe : CCmdUI {
    // BOOL is an int, so -1 can stand for "Enable was not called", apart from TRUE and FALSE. The
    // check member uses -1 the same way.
    BOOL on = -1;
    int check = -1;
    void Enable(BOOL b) override { on = b; }
    void SetCheck(int n) override { check = n; }
};

// Lexicon files beside the program for the length of a test (each test
// its own languages: the tests run side by side).
class LexiconFiles {
public:
    // The files are created empty, since their presence is what the tests need. An existing file
    // of the same name would be emptied here and removed by the destructor, so use only names that
    // nothing else keeps in the program's folder.
    explicit LexiconFiles(std::vector<const char*> names)
    {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, MAX_PATH);
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        for (const char* name : names) {
            m_files.push_back(folder / name);
            FILE* f = fopen(m_files.back().c_str(), "w");
            if (f != nullptr)
                fclose(f);
        }
    }
    ~LexiconFiles()
    {
        for (const auto& file : m_files)
            std::filesystem::remove(file);
    }

private:
    std::vector<std::filesystem::path> m_files;
};

// Call this after making a Doc, whose constructor writes the American list over it. The length
// adds 1 for the terminating null that strlen leaves out.
void SetLexiconList(const char* value)
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", &key);
    RegSetValueExA(key, "MainLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), (DWORD)strlen(value) + 1);
    RegCloseKey(key);
}

TEST(TranViewSpelling, LanguageCommandsAreOfferedOnlyWithBothLexiconsAndCheckTheEnginesLanguage)
{
    Doc d({u"Haus."});
    // Danish has both files, Swedish lacks its second and Italian has none, so only Danish may be
    // offered. The check mark depends on the registry list instead, compared without regard to
    // case.
    LexiconFiles files({"SSCEDA.TLX", "SSCEDA2.CLX", "SSCESW.TLX"});
    struct Case {
        UINT id;
        const char* list;
        bool offered;
        int check;
    } cases[] = {
        {ID_SPELL_LANG_DA, "SSCEDA.TLX,SSCEDA2.CLX", true, 1},
        {ID_SPELL_LANG_DA, "ssceda.tlx,ssceda2.clx", true, 1},
        {ID_SPELL_LANG_DA, "SSCEAM.TLX,SSCEAM2.CLX", true, 0},
        {ID_SPELL_LANG_SW, "SSCESW.TLX,SSCESW2.CLX", false, -1},
        {ID_SPELL_LANG_IT, "SSCEIT.TLX,SSCEIT2.CLX", false, -1},
    };
    for (const Case& c : cases) {
        SetLexiconList(c.list);
        // On a toolbar or elsewhere a missing language is disabled ...
        Probe button;
        button.m_nID = c.id;
        button.DoUpdate(d.f.m_pTran, FALSE);
        // An offered language is left as it is, with no call to Enable; a missing one gets
        // Enable(FALSE) and no SetCheck.
        EXPECT_EQ(c.offered ? -1 : FALSE, button.on) << c.id << " " << c.list;
        EXPECT_EQ(c.check, button.check) << c.id << " " << c.list;
        // ... and in a menu it goes, the walk going on with the next item.
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, c.id, "Language");
        // The second item shows that only the language's own entry is removed.
        menu.AppendMenu(MF_STRING, 0x9001, "Next");
        Probe item;
        item.m_pMenu = &menu;
        item.m_nIndexMax = menu.GetMenuItemCount();
        item.m_nIndex = 0;
        item.m_nID = c.id;
        item.DoUpdate(d.f.m_pTran, FALSE);
        EXPECT_EQ(c.offered ? 2u : 1u, menu.GetMenuItemCount()) << c.id;
        // When the item goes, the index steps back from 0 and wraps to the largest UINT. The menu
        // walk's next increment brings it to 0 again, where "Next" now stands; without the step
        // back that item would be skipped.
        EXPECT_EQ(c.offered ? 0u : (UINT)-1, item.m_nIndex) << c.id;
        EXPECT_EQ(c.offered ? 2u : 1u, item.m_nIndexMax) << c.id;
    }
}

TEST(TranViewSpelling, ALanguageCommandSetsTheLexiconListAndTheEngineTakesItUp)
{
    Doc d({u"Das Haus ist gross."});
    LexiconFiles files({"SSCEGE.TLX", "SSCEGE2.CLX"});
    d.f.PlaceCaret(d.seg[1], 0);
    // Sent as a window message so that the command passes through the view's own routing, as a
    // menu choice would.
    d.f.m_pTran->SendMessage(WM_COMMAND, ID_SPELL_LANG_GE);
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", 0, KEY_READ, &key));
    char value[64] = "";
    DWORD size = sizeof value, type = 0;
    RegQueryValueExA(key, "MainLexFiles", NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    EXPECT_STREQ("SSCEGE.TLX,SSCEGE2.CLX", value);
    // German words pass; only the Swiss spelling is questioned.
    DialogUser user({"gro\xc3\x9f"});
    // Nothing here resets the engine: the new list must take effect by itself. The answer is given
    // in UTF-8, where the bytes C3 9F are the U+00DF expected in the text.
    d.f.m_pTran->OnCheckSpelling(0);
    EXPECT_EQ((std::vector<std::string>{"gross"}), user.shown);
    EXPECT_EQ(u"Das Haus ist gro\u00df.", d.Text(1));
}

} // namespace
