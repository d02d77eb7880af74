// The termbase commands in the frame over a small termbase server: the
// lookup into the glossary pane, pasting a found term (again and again),
// adding a term pair, the New Glossary apply, and what happens without a
// server.
#include "../../views/editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "docframe_fixture.h"
#include "fake_termbase.h"
#include "termbase_fixture.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "views/resultpanes.h"

#include <QComboBox>

using editortest::DocFrameTest;
using editortest::Path;

namespace {

// Segment 2 holds the three terms of the fake termbase, and its translation ends in a blank, so a
// term pasted at the end reads "Der Drucker Papier" with no spacing to add. Segment 3 has no
// translation.
const std::vector<SegPair> kTermDoc = {
    {"Good morning.", "Guten Morgen."},
    {"The printer needs paper and toner.", "Der Drucker "},
    {"Thank you.", ""},
};

// Puts a fake termbase with three pairs behind the running frame. The fake exists before a test
// opens its document, and a test may change the fake's public fields or drop it altogether to play
// an empty, closed or absent termbase.
class TermBaseCommands : public editortest::TermBaseFrameTest {
protected:
    void SetUp() override
    {
        TermBaseFrameTest::SetUp();
        m_termbase = std::make_unique<FakeTermBase>();
        m_termbase->m_pairs = {{u"printer", u"Drucker"}, {u"paper", u"Papier"}, {u"toner", u"Toner"}};
    }
    void TearDown() override
    {
        // The frame goes down while the fake is still there, and the fake is released after it, so
        // the closing document does not outlive the termbase it may be using.
        DocFrameTest::TearDown();
        m_termbase.reset();
    }

    void OpenPrinterDoc(const std::vector<SegPair>& pairs = kTermDoc)
    {
        Open([&](CSubstDoc& doc) { FillPairs(doc, pairs); }, "termbase.duv");
    }

    // The glossary paste entries the TermBase menu offers.
    int GlossaryPasteEntries()
    {
        CMenu* pMenu = CMenu::FromHandle(::GetMenu(m_pFrame->GetSafeHwnd()));
        // The TermBase popup is recognised by its ID_OPEN_GLOS entry, not by caption or place. The
        // result is -1 when no popup has it, which keeps a missing menu apart from one with 0
        // paste entries.
        for (UINT i = 0; pMenu != NULL && i < pMenu->GetMenuItemCount(); i++) {
            CMenu* pPopup = pMenu->GetSubMenu(static_cast<int>(i));
            if (pPopup == NULL)
                continue;
            int entries = 0;
            bool bTermBase = false;
            for (UINT j = 0; j < pPopup->GetMenuItemCount(); j++) {
                const UINT id = pPopup->GetMenuItemID(static_cast<int>(j));
                bTermBase |= id == ID_OPEN_GLOS;
                // ID_PASTE_OPTION_BASE itself does not count, ID_PASTE_OPTION_LAST does.
                // GetMenuItemID answers (UINT)-1 for an entry that opens a submenu, and the upper
                // bound keeps that out. The total is returned after the inner loop, since
                // ID_OPEN_GLOS may stand below the paste entries.
                entries += id > ID_PASTE_OPTION_BASE && id <= ID_PASTE_OPTION_LAST;
            }
            if (bTermBase)
                return entries;
        }
        return -1;
    }

    std::unique_ptr<FakeTermBase> m_termbase;
};

TEST_F(TermBaseCommands, LookupFillsTheGlossaryPaneWithOneNumberedEntryPerTerm)
{
    OpenPrinterDoc();
    CaretAtEndOf(2);
    Command(ID_GLOS_LOOKUP);
    EXPECT_TRUE(m_pFrame->m_bGlossaryMode);
    // One query carries the whole source segment; there is no query per word.
    ASSERT_EQ(1u, m_termbase->m_looked.size());
    EXPECT_EQ("The printer needs paper and toner.", m_termbase->m_looked[0]);
    EXPECT_EQ(2, m_pDoc->m_nGlosHitSeg);

    std::vector<std::pair<long, DWORD>> items;
    std::vector<std::string> texts;
    for (POSITION pos = m_pDoc->m_GlosHitList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = m_pDoc->m_GlosHitList.GetNext(pos);
        items.emplace_back(item.m_nSegNum, item.m_dwFlags);
        if (item.m_dwFlags & SEG_TEXT)
            texts.push_back(Text(item.m_strText));
    }
    ASSERT_EQ(15u, items.size());
    // The flags of the five items of one entry, in list order. Two of the five are texts, the term
    // and its translation, hence six texts out of fifteen items.
    const DWORD shape[5] = {0x800000, 0x20, 0x80800000, 0x40800000, 0x20};
    for (size_t i = 0; i < items.size(); i++) {
        // Items 0 to 4 carry entry number 1, items 5 to 9 number 2 and items 10 to 14 number 3.
        EXPECT_EQ(static_cast<long>(i / 5 + 1), items[i].first) << i;
        EXPECT_EQ(shape[i % 5], items[i].second) << i;
    }
    EXPECT_EQ((std::vector<std::string>{"printer", "Drucker", "paper", "Papier", "toner", "Toner"}), texts);
    EXPECT_EQ(3, GlossaryPasteEntries());
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_glossary_lookup");
}

TEST_F(TermBaseCommands, PastingATermTwiceInsertsItsTranslationBothTimes)
{
    OpenPrinterDoc();
    CaretAtEndOf(2);
    Command(ID_GLOS_LOOKUP);
    // The ID_PASTE_HIT commands also paste memory hits, so the pastes below mean glossary entries
    // as long as the frame is in glossary mode.
    ASSERT_TRUE(m_pFrame->m_bGlossaryMode);
    CaretAtEndOf(2);
    Command(ID_PASTE_HIT_1 + 1);
    EXPECT_EQ("Der Drucker Papier", TranslationOf(*m_pDoc, 2));
    // The pasted term stays selected, so the entry's next translation
    // would replace it; this entry has one, which comes again.
    Command(ID_PASTE_HIT_1 + 1);
    EXPECT_EQ("Der Drucker Papier", TranslationOf(*m_pDoc, 2));
    // The text looks the same after both pastes, so the counter is what shows that the second was
    // taken as a repeat: 1 after two pastes of entry 2.
    EXPECT_EQ(1, m_pDoc->m_nGlosPasteRepeat);
    EXPECT_TRUE(m_pDoc->IsModified());
    // Another term starts at its first translation, after the selection.
    Command(ID_PASTE_HIT_1 + 2);
    EXPECT_EQ("Der Drucker Toner", TranslationOf(*m_pDoc, 2));
    // One Undo takes back the paste of "Toner" alone and restores the "Papier" it had replaced.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Der Drucker Papier", TranslationOf(*m_pDoc, 2));
}

TEST_F(TermBaseCommands, DetailsAreAskedForOnlyByAnEntryTagThatNamesThreeNumbers)
{
    OpenPrinterDoc();
    CaretAtEndOf(2);
    Command(ID_GLOS_LOOKUP);
    auto* pGlossary = dynamic_cast<CGlossaryView*>(m_pFrame->GetLowerPane());
    ASSERT_NE(pGlossary, nullptr);
    // The caret on entry 2's translation.
    POSITION caret = NULL;
    // The loop has no break, so the caret ends on the last item numbered 2. Counted from 0 that is
    // item 9, the text "Papier".
    for (POSITION pos = m_pDoc->m_GlosHitList.GetHeadPosition(); pos != NULL; m_pDoc->m_GlosHitList.GetNext(pos))
        if (m_pDoc->m_GlosHitList.GetAt(pos).m_nSegNum == 2)
            caret = pos;
    ASSERT_NE(caret, nullptr);
    pGlossary->m_posCaret = caret;
    ASSERT_TRUE(State(ID_RETRIEVE_DETAILS).m_bOn);
    Command(ID_RETRIEVE_DETAILS);
    EXPECT_TRUE(m_termbase->m_details.empty()); // a lookup's tags are empty

    struct Case {
        const char* tag;
        const char* asked;
    } cases[] = {{"<12:3:40>", "12:3:40"}, {"<12::40>", nullptr}, {"<12:3>", nullptr}};
    for (const Case& c : cases) {
        m_termbase->m_details.clear();
        // Walks back from the caret to the nearest item with the 0x800000 bit. From item 9 that is
        // item 8, whose flags 0x40800000 include the bit, so the tag lands on the marker right
        // before the translation, and the next case overwrites the same item.
        for (POSITION pos = caret; pos != NULL; m_pDoc->m_GlosHitList.GetPrev(pos)) {
            CSegment item = m_pDoc->m_GlosHitList.GetAt(pos);
            if (item.m_dwFlags & 0x800000) {
                item.m_strText = CUString(c.tag);
                m_pDoc->m_GlosHitList.SetAt(pos, item);
                break;
            }
        }
        Command(ID_RETRIEVE_DETAILS);
        // A null asked means that no request may reach the termbase: "<12::40>" has an empty
        // middle number and "<12:3>" has two numbers.
        if (c.asked == nullptr)
            EXPECT_TRUE(m_termbase->m_details.empty()) << c.tag;
        else
            EXPECT_EQ(std::vector<std::string>{c.asked}, m_termbase->m_details) << c.tag;
    }
}

TEST_F(TermBaseCommands, ApplyKeepingTheTranslationDoesNotCopyTheSourceAfterIt)
{
    OpenPrinterDoc();
    const int before = static_cast<int>(m_pDoc->m_TranSegList.GetCount());
    // The answer and the dialog handler are set before Command, because the message box and the
    // dialog come up while Command is still running.
    m_boxes.QueueAnswer(IDNO); // keep the existing translation
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Click(hDlg, IDC_NEW_APPLY);
        dialogtest::Click(hDlg, IDOK);
        if (IsWindowVisible(hDlg))
            dialogtest::Click(hDlg, IDCANCEL);
    });
    Command(ID_APPLY_GLOS);
    // An unchanged item count shows that no source copy was appended behind the kept translation;
    // the text check below covers segment 2 alone.
    EXPECT_EQ(before, static_cast<int>(m_pDoc->m_TranSegList.GetCount()));
    EXPECT_EQ("Der Drucker ", TranslationOf(*m_pDoc, 2));
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
}

TEST_F(TermBaseCommands, ApplyThatOnlyChangesTheTargetLanguageMarksTheDocumentModified)
{
    OpenPrinterDoc();
    ASSERT_FALSE(m_pDoc->IsModified());
    const std::string before = std::string(m_pDoc->m_strTargetLang);
    m_boxes.QueueAnswer(IDNO); // keep the existing translation
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Click(hDlg, IDC_NEW_APPLY);
        auto* locales = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, IDC_NEW_LOCALE));
        // Without the box or a French entry the index is -1 and the choice is skipped; the check
        // on the target language then fails the test.
        const int french = locales != nullptr ? locales->findText("French", Qt::MatchStartsWith) : -1;
        if (french >= 0) {
            locales->setCurrentIndex(french);
            // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
            // raised by hand for a handler connected to it.
            locales->activated(french);
        }
        dialogtest::Click(hDlg, IDOK);
        if (IsWindowVisible(hDlg))
            dialogtest::Click(hDlg, IDCANCEL);
    });
    Command(ID_APPLY_GLOS);
    ASSERT_NE(before, std::string(m_pDoc->m_strTargetLang)) << AllBoxes();
    EXPECT_EQ("Der Drucker ", TranslationOf(*m_pDoc, 2));
    // The text of segment 2 is as before, so the flag has to follow from the language change.
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(TermBaseCommands, ALookupWithoutTermsSaysSoOnlyWhenAsked)
{
    m_termbase->m_pairs.clear();
    OpenPrinterDoc();
    CaretAtEndOf(1);
    // FALSE runs the lookup as the automatic one, which keeps silent about an empty result; the
    // menu command below reports the same result in a box.
    static_cast<CK63SubstDoc*>(m_pDoc)->OnGlosLookup(FALSE);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    Command(ID_GLOS_LOOKUP);
    EXPECT_TRUE(SawBox("No matching terms found in the Terminology Database")) << AllBoxes();
    // A closed termbase is not asked by the automatic lookup.
    m_termbase->m_bOpen = false;
    // Earlier lookups may have left queries in m_looked, so the count is compared instead of
    // expecting an empty list.
    const size_t asked = m_termbase->m_looked.size();
    static_cast<CK63SubstDoc*>(m_pDoc)->OnGlosLookup(FALSE);
    EXPECT_EQ(asked, m_termbase->m_looked.size());
}

TEST_F(TermBaseCommands, AddTermSendsBothTrimmedSelectionsAndIsGreyedWhenOneIsBlank)
{
    // Segment 1 has blanks around its words to be trimmed off; segment 2 is a single blank on both
    // sides.
    OpenPrinterDoc({{"  printer ", "Drucker "}, {" ", " "}});
    EXPECT_FALSE(State(ID_ADD_TERM).m_bOn);
    SelectText(m_pSource, 1);
    EXPECT_FALSE(State(ID_ADD_TERM).m_bOn); // nothing chosen in the translation
    SelectText(m_pTran, 2);
    EXPECT_FALSE(State(ID_ADD_TERM).m_bOn); // only blanks chosen
    SelectText(m_pTran, 1);
    ASSERT_TRUE(State(ID_ADD_TERM).m_bOn);
    Command(ID_ADD_TERM);
    ASSERT_EQ(1u, m_termbase->m_added.size());
    EXPECT_EQ("printer", m_termbase->m_added[0].first);
    EXPECT_EQ("Drucker", m_termbase->m_added[0].second);
    ASSERT_EQ(1u, m_termbase->m_fonts.size());
    // A termbase without the target language takes no pairs.
    m_termbase->m_languages = {"EN-US"};
    // Both selections are still in place, so the language list alone turns the command off.
    EXPECT_FALSE(State(ID_ADD_TERM).m_bOn);
}

TEST_F(TermBaseCommands, TheEntriesFollowTheTermBaseAndTheBrowserGetsTheFonts)
{
    OpenPrinterDoc();
    for (UINT nID : {ID_GLOS_LOOKUP, ID_APPLY_GLOS, ID_MINI_BROWSER, ID_CLOSE_GLOS})
        EXPECT_TRUE(State(nID).m_bOn) << nID;
    EXPECT_FALSE(State(ID_RETRIEVE_DETAILS).m_bOn); // no glossary pane yet
    Command(ID_MINI_BROWSER);
    EXPECT_EQ(1, m_termbase->m_nBrowser);
    EXPECT_EQ(1u, m_termbase->m_fonts.size());
    // The document is not told of the change; its update handlers look at the termbase's state
    // afresh when asked.
    m_termbase->m_bOpen = false;
    for (UINT nID : {ID_GLOS_LOOKUP, ID_APPLY_GLOS, ID_MINI_BROWSER, ID_CLOSE_GLOS, ID_ADD_TERM})
        EXPECT_FALSE(State(nID).m_bOn) << nID;
}

TEST_F(TermBaseCommands, WithoutTheServerEveryEntryIsGreyedAndTheLookupSaysWhy)
{
    // Dropped before the document opens, so the document has no server from the start.
    m_termbase.reset();
    OpenPrinterDoc();
    for (UINT nID : {ID_GLOS_LOOKUP, ID_APPLY_GLOS, ID_ADD_TERM, ID_RETRIEVE_DETAILS, ID_MINI_BROWSER, ID_CLOSE_GLOS})
        EXPECT_FALSE(State(nID).m_bOn) << nID;
    const size_t before = m_boxes.Boxes().size();
    // Goes straight to the document, past the greyed menu entry. One box more than before is
    // expected, since opening may already have raised some.
    m_pDoc->OnCmdMsg(ID_GLOS_LOOKUP, CN_COMMAND, NULL, NULL);
    ASSERT_EQ(before + 1, m_boxes.Boxes().size());
    EXPECT_EQ("Failed to load TermBase DLL", m_boxes.Boxes().back().text);
}

TEST_F(TermBaseCommands, ApplyWithoutTermsOrSourceCopyMakesAnEmptyTranslationOfTheSourceTags)
{
    OpenPrinterDoc({{"Good morning.", ""}, {"Thank you.", ""}});
    m_boxes.QueueAnswer(IDYES); // the file element counts as a translation
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        uitest::SaveScreenshot(hDlg, "editor_new_glossary");
        dialogtest::Click(hDlg, IDC_NEW_APPLY);
        dialogtest::Click(hDlg, IDC_NEW_COPY_SOURCE);
        dialogtest::Click(hDlg, IDOK);
        if (IsWindowVisible(hDlg)) {
            ADD_FAILURE() << "the dialog refused OK";
            dialogtest::Click(hDlg, IDCANCEL);
        }
    });
    Command(ID_APPLY_GLOS);
    std::vector<std::string> items;
    for (POSITION pos = m_pDoc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = m_pDoc->m_TranSegList.GetNext(pos);
        items.push_back(Text(item.m_strText));
    }
    // The first item is the file element, and the other two stand for the two source segments,
    // without text.
    ASSERT_EQ(3u, items.size()) << AllBoxes();
    EXPECT_NE(std::string::npos, items[0].find("lc=\"DE\"")) << items[0];
    EXPECT_NE(std::string::npos, items[0].find("tool=\"K63Subst.exe\"")) << items[0];
    EXPECT_EQ("", items[1]);
    EXPECT_EQ("", items[2]);
    // The segment count leaves the file element out: 2 segments against 3 items.
    EXPECT_EQ(2, m_pDoc->m_nTranSegs);
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
}

} // namespace
