// The options sheet as the translator uses it: every page changes the
// document's settings on OK, Cancel changes none, wrong numbers keep the
// sheet open, and the pages' own behaviour (AutoMatch switches, enabling,
// spelling languages, rounding of shown values).
#include "views/optionsdlg.h"

#include "sheet_driver.h"

#include "afx/msgbox_capture.h"
#include "document/k63substdoc.h"
#include "document/mtclient.h"
#include "resource.h"
#include "spell/ssce.h"
#include "textcore/cmnsettings.h"
#include "win/registry.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using sheettest::Checked;
using sheettest::ChoosePage;
using sheettest::Click;
using sheettest::Enabled;
using sheettest::Item;
using sheettest::Press;
using sheettest::Text;
using sheettest::Type;

// Drives the whole options sheet through its tabs and controls and compares what comes out. Most
// tests queue a lambda and then enter a modal call: DoOptionsSheet works on a document and the two
// concordance values, RunOptionsSheet on a bare COptionsValues. A page must be chosen before its
// controls are touched, because they are looked up in the active page. These enumerators are the
// tab positions, so their order must follow the sheet's. Common settings and the registry outlive
// a test, so each one sets the values it relies on.
enum Page { kFormatPaint, kTM, kMT, kUndo, kSpell, kAutoPropagate, kAutomation, kConcordance, kEditor };

const char kMTMissing[] = "K63MTA.DLL failed to load.\n\nEnsure the dll has been registered with\nregsvr32.exe. If "
                          "the problem persists then\ncontact support@zef.example";

// The index is set on the widget itself, without opening the list; Qt signals a change only if the
// index differs from the current one. The events are then run so that the page has reacted before
// the next step.
void ChooseComboItem(HWND hSheet, int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(uitest::Widget(Item(hSheet, id)));
    ASSERT_NE(nullptr, combo);
    combo->setCurrentIndex(index);
    uitest::ProcessEvents();
}

// A missing key and an unreadable value come back as different texts, so a failed comparison shows
// which of the two it was.
std::string RegistryString(HKEY root, const char* key, const char* name)
{
    HKEY hKey = NULL;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return "<no key>";
    char value[300] = "";
    // One byte less than the buffer is offered, so the last zero stays in place and ends the text
    // even if the stored data has no terminator. Data over 299 bytes makes the query fail and
    // gives "<no value>".
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LSTATUS status = RegQueryValueExA(hKey, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS ? value : "<no value>";
}

void SetRegistryString(HKEY root, const char* key, const char* name, const char* value)
{
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, key, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    // The size of a REG_SZ value includes its terminating zero, hence the added 1.
    RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), (DWORD)std::strlen(value) + 1);
    RegCloseKey(hKey);
}

TEST(OptionsSheetTest, EveryPageChangedByTheUserReachesTheDocumentAndTheCommonSettings)
{
    CMessageBoxCapture capture;
    double concordanceMin = 70.0;
    long concordanceHits = 10;
    {
        // The document lives in a block of its own: its end writes the common settings, and the
        // registry checks after the block depend on that.
        CK63SubstDoc doc;
        // Drops any box shown while the document was built, so the single box expected in the
        // lambda can only come from building the sheet.
        capture.Clear();
        // Other tests of this program may have left other common settings.
        doc.m_bTMUseAMDateTime = doc.m_bTMUseAMNumeric = doc.m_bTMUseAMAcronym = 1;
        // These starting values are the opposite of what the clicks below lead to, so a setting
        // that is never written back fails its check.
        doc.m_bJoinSegsForward = 1;
        doc.m_bAutoPropogate = 0;
        doc.m_bAutoSaveEnabled = 0;
        doc.m_bAutoTMLookupEnabled = 0;
        // A non-null object is put here so that the NULL expected after OK proves the sheet let it
        // go.
        doc.m_pMTObj = new IK63MTAObj; // the next translation loads it again
        uitest::WhenWindowShows("Options", [&](HWND hSheet) {
            ASSERT_EQ(1u, capture.Boxes().size()); // the missing component, when the sheet was built
            EXPECT_EQ(kMTMissing, capture.Boxes()[0].text);
            const QStringList tabs = sheettest::TabTexts(hSheet);
            ASSERT_EQ(9, tabs.size());
            EXPECT_EQ("Format Paint", tabs.at(kFormatPaint).toStdString());
            EXPECT_EQ("Editor", tabs.at(kEditor).toStdString());

            EXPECT_TRUE(Checked(hSheet, IDC_OPT_ENTER_CONF_FP));
            Click(hSheet, IDC_OPT_ENTER_CONF_FP);
            uitest::SaveScreenshot(hSheet, "options_format_paint");

            ChoosePage(hSheet, kTM);
            EXPECT_EQ("100", Text(hSheet, IDC_OPT_TM_MIN_MATCH));
            Type(hSheet, IDC_OPT_TM_MIN_MATCH, "85.5");
            Type(hSheet, IDC_OPT_TM_NUM_HITS, "7");
            // Unticks one AutoMatch kind of three. The other two stay on, which is why
            // m_bAutoMatch is still expected to be 1 while m_bTMUseAMNumeric is 0.
            Click(hSheet, IDC_OPT_AM_NUMERIC);
            uitest::SaveScreenshot(hSheet, "options_translation_memory");

            ChoosePage(hSheet, kMT);
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_MT_CONFIGURE));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_MT_IN_LOOKUP));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_MT_IN_APPLY));
            // The fraction matters: the document must hold 40.7, while the registry later holds
            // 40.
            Type(hSheet, IDC_OPT_MT_PENALTY, "40.7");
            uitest::SaveScreenshot(hSheet, "options_machine_translation");

            ChoosePage(hSheet, kUndo);
            EXPECT_EQ("1024", Text(hSheet, IDC_OPT_UNDO_MAX));
            // The page works in units of 1024 bytes and the document in bytes, so 2048 typed here
            // becomes 2048 * 1024 = 2097152.
            Type(hSheet, IDC_OPT_UNDO_MAX, "2048");
            uitest::SaveScreenshot(hSheet, "options_undo");

            ChoosePage(hSheet, kSpell);
            // Word is not there: its checker cannot be chosen.
            EXPECT_FALSE(Checked(hSheet, IDC_OPT_SPELL_USE_WORD));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_SPELL_USE_WORD));
            Click(hSheet, IDC_OPT_SPELL_IGNORE_UNTRAN);
            uitest::SaveScreenshot(hSheet, "options_spelling");

            ChoosePage(hSheet, kAutoPropagate);
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOPROP_MIN));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOPROP_FIRST));
            // The switch has to be clicked before the typing below, because a disabled field takes
            // no input from the user.
            Click(hSheet, IDC_OPT_AUTOPROP_ENABLE);
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_AUTOPROP_MIN));
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_AUTOPROP_FIRST));
            Type(hSheet, IDC_OPT_AUTOPROP_MIN, "90");
            // This choice is stored the other way round: taking it leaves m_bAutoPropogateFromNext
            // at 0.
            Click(hSheet, IDC_OPT_AUTOPROP_FIRST);
            uitest::SaveScreenshot(hSheet, "options_auto_propagate");

            ChoosePage(hSheet, kAutomation);
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOSAVE_MINUTES));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOLOOKUP_MS));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOAPPLY));
            // The two switches of this page work separately. Auto-save enables its minutes only;
            // the delay and the auto-apply tick wait for the lookup switch.
            Click(hSheet, IDC_OPT_AUTOSAVE);
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_AUTOSAVE_MINUTES));
            EXPECT_FALSE(Enabled(hSheet, IDC_OPT_AUTOLOOKUP_MS));
            Type(hSheet, IDC_OPT_AUTOSAVE_MINUTES, "10");
            Click(hSheet, IDC_OPT_AUTOLOOKUP);
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_AUTOLOOKUP_MS));
            EXPECT_TRUE(Enabled(hSheet, IDC_OPT_AUTOAPPLY));
            Type(hSheet, IDC_OPT_AUTOLOOKUP_MS, "1500");
            Click(hSheet, IDC_OPT_AUTOAPPLY);
            Click(hSheet, IDC_OPT_AUTOUPDATE);
            uitest::SaveScreenshot(hSheet, "options_automation");

            ChoosePage(hSheet, kConcordance);
            Type(hSheet, IDC_OPT_CONC_MIN, "75");
            Type(hSheet, IDC_OPT_CONC_HITS, "20");
            uitest::SaveScreenshot(hSheet, "options_concordance");

            ChoosePage(hSheet, kEditor);
            EXPECT_TRUE(Checked(hSheet, IDC_OPT_JOIN_NEXT));
            // Choosing the previous segment needs no click on the "next" button to clear it; the
            // document then holds 0 in m_bJoinSegsForward.
            Click(hSheet, IDC_OPT_JOIN_PREVIOUS);
            ChooseComboItem(hSheet, IDC_OPT_JOIN_SPACE, 1);
            uitest::SaveScreenshot(hSheet, "options_editor");
            Press(hSheet, IDOK);
        });
        ASSERT_TRUE(DoOptionsSheet(doc, concordanceMin, concordanceHits, 0));

        EXPECT_EQ(0, doc.m_bEnterConfFP);
        EXPECT_DOUBLE_EQ(85.5, doc.m_dDefAccept);
        EXPECT_EQ(7, doc.m_nDefClosestMatches);
        EXPECT_EQ(1, doc.m_bTMUseAMDateTime);
        EXPECT_EQ(0, doc.m_bTMUseAMNumeric);
        EXPECT_EQ(1, doc.m_bAutoMatch);
        EXPECT_DOUBLE_EQ(40.7, doc.m_dMTPenalty);
        EXPECT_EQ(NULL, doc.m_pMTObj);
        EXPECT_EQ(2048 * 1024, doc.m_nMaxUndoMem);
        EXPECT_EQ(0, doc.m_bSpellIgnoreUntran);
        EXPECT_EQ(0, doc.m_bSpellUseMSWord);
        EXPECT_EQ(1, doc.m_bAutoPropogate);
        EXPECT_DOUBLE_EQ(90.0, doc.m_dAutoPropAccept);
        EXPECT_EQ(0, doc.m_bAutoPropogateFromNext);
        EXPECT_EQ(1, doc.m_bAutoSaveEnabled);
        EXPECT_EQ(10, doc.m_nAutoSaveDelay);
        EXPECT_EQ(1, doc.m_bAutoTMLookupEnabled);
        EXPECT_EQ(1500, doc.m_nAutoTMLookupDelay);
        EXPECT_EQ(1, doc.m_bAutoTMLookupApplyEnabled);
        EXPECT_EQ(1, doc.m_bAutoTMUpdate);
        EXPECT_DOUBLE_EQ(75.0, concordanceMin);
        EXPECT_EQ(20, concordanceHits);
        EXPECT_EQ(0, doc.m_bJoinSegsForward);
        EXPECT_EQ(1, doc.m_nJoinSegsAddSpace);
    }
    // The common settings reach the registry when the document goes; the
    // penalty as a whole number.
    EXPECT_EQ(40u, GetCmnSettingsInt("MTPenalty", 0));
    // The fallback passed here and in the next two checks differs from the expected number, so a
    // setting missing from the registry cannot pass as a stored one.
    EXPECT_EQ(0u, GetCmnSettingsInt("TMUseAMNumeric", 1));
    EXPECT_EQ(0u, GetCmnSettingsInt("JoinSegsForward", 1));
    EXPECT_EQ(1u, GetCmnSettingsInt("JoinSegsAddSpace", 2));
}

TEST(OptionsSheetTest, CancelChangesNothing)
{
    CMessageBoxCapture capture;
    CK63SubstDoc doc;
    doc.m_bTMUseAMDateTime = doc.m_bTMUseAMNumeric = doc.m_bTMUseAMAcronym = 1;
    doc.m_bAutoMatch = 1;
    doc.m_pMTObj = new IK63MTAObj;
    COptionsValues before;
    // The snapshot is taken through the same ReadFrom as the later one, so both hold the settings
    // in the same form and can be compared field by field.
    before.ReadFrom(doc);
    // The concordance page shows whole numbers only, so 72.5 would come back as 72 if Cancel wrote
    // anything. Finding 72.5 afterwards shows that not even the rounding leaks out.
    double concordanceMin = 72.5;
    long concordanceHits = 10;
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        Click(hSheet, IDC_OPT_DBLCLK_PAINT);
        ChoosePage(hSheet, kTM);
        // Would untick all three AutoMatch kinds on OK, so m_bAutoMatch and bTMUseAMDateTime
        // staying 1 shows that the page's changes were dropped.
        Click(hSheet, IDC_OPT_USE_AUTOMATCH);
        ChoosePage(hSheet, kConcordance);
        Type(hSheet, IDC_OPT_CONC_HITS, "3");
        Press(hSheet, IDCANCEL);
    });
    EXPECT_FALSE(DoOptionsSheet(doc, concordanceMin, concordanceHits, 1));
    COptionsValues after;
    after.ReadFrom(doc);
    EXPECT_EQ(before.bDblClkPaint, after.bDblClkPaint);
    EXPECT_EQ(1, after.bTMUseAMDateTime);
    EXPECT_EQ(1, doc.m_bAutoMatch);
    EXPECT_NE(nullptr, doc.m_pMTObj);
    EXPECT_DOUBLE_EQ(72.5, concordanceMin);
    EXPECT_EQ(10, concordanceHits);
}

TEST(OptionsSheetTest, NumbersOutOfRangeAreRefusedAndTheSheetStaysOpen)
{
    struct Case {
        Page page;
        int id;
        const char* text;
        const char* message;
    };
    // Each text lies just past one end of its range, such as 63 for 64 to 10240 or 30001 for 0 to
    // 30000. The wording also tells the kind of field: "a number" accepts fractions, "an integer"
    // does not.
    const Case cases[] = {
        {kTM, IDC_OPT_TM_MIN_MATCH, "9.5", "Please enter a number between 10 and 100."},
        {kTM, IDC_OPT_TM_NUM_HITS, "11", "Please enter an integer between 1 and 10."},
        {kMT, IDC_OPT_MT_PENALTY, "0.5", "Please enter a number between 1 and 100."},
        {kUndo, IDC_OPT_UNDO_MAX, "63", "Please enter an integer between 64 and 10240."},
        {kAutoPropagate, IDC_OPT_AUTOPROP_MIN, "100.5", "Please enter a number between 10 and 100."},
        {kAutomation, IDC_OPT_AUTOSAVE_MINUTES, "121", "Please enter an integer between 1 and 120."},
        {kAutomation, IDC_OPT_AUTOLOOKUP_MS, "30001", "Please enter an integer between 0 and 30000."},
        {kConcordance, IDC_OPT_CONC_MIN, "0", "Please enter an integer between 1 and 100."},
        {kConcordance, IDC_OPT_CONC_HITS, "101", "Please enter an integer between 1 and 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMessageBoxCapture capture;
        COptionsValues values;
        // These three switches must be on beforehand, as the fields they govern are otherwise
        // disabled and could not be typed into.
        values.bAutoPropogate = 1;
        values.bAutoSaveEnabled = 1;
        values.bAutoTMLookupEnabled = 1;
        uitest::WhenWindowShows("Options", [&](HWND hSheet) {
            // Building the sheet may already have reported the missing translation component.
            // Clearing here leaves only the box that the refused number causes.
            capture.Clear();
            ChoosePage(hSheet, c.page);
            Type(hSheet, c.id, c.text);
            Press(hSheet, IDOK);
            ASSERT_EQ(1u, capture.Boxes().size());
            EXPECT_EQ(c.message, capture.Boxes()[0].text);
            EXPECT_TRUE(IsWindowVisible(hSheet));
            // Nor can another page be chosen.
            ChoosePage(hSheet, c.page == kFormatPaint ? kEditor : kFormatPaint);
            // Leaving a page checks its numbers as OK does, so the click on the other tab must
            // leave the index where it was.
            EXPECT_EQ((int)c.page, sheettest::Sheet(hSheet)->GetActiveIndex());
            // Cancel has to close the sheet even though the refused number is still in the field.
            Press(hSheet, IDCANCEL);
        });
        EXPECT_FALSE(RunOptionsSheet(values));
    }
}

TEST(OptionsSheetTest, UseAutoMatchSwitchesAllThreeAndFollowsThemAndAChangeFreesTheLocales)
{
    CMessageBoxCapture capture;
    CK63SubstDoc doc;
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE-DE";
    doc.m_bTMUseAMDateTime = doc.m_bTMUseAMNumeric = doc.m_bTMUseAMAcronym = 1;
    // Real locales are loaded first, so that the null handles after OK show they were released and
    // not merely never set.
    AMInitialiseLocales("EN-US", doc.m_hAMSrcLocale, "DE-DE", doc.m_hAMTgtLocale, 1, 1, 1);
    ASSERT_NE(nullptr, doc.m_hAMSrcLocale);
    double concordanceMin = 70.0;
    long concordanceHits = 10;
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        ChoosePage(hSheet, kTM);
        // The main switch starts ticked because all three kinds are on; one click takes it and the
        // three below it off.
        Click(hSheet, IDC_OPT_USE_AUTOMATCH);
        EXPECT_FALSE(Checked(hSheet, IDC_OPT_AM_DATETIME));
        EXPECT_FALSE(Checked(hSheet, IDC_OPT_AM_NUMERIC));
        EXPECT_FALSE(Checked(hSheet, IDC_OPT_AM_ACRONYM));
        // Going upwards the link is looser: one kind ticked is enough to tick the main switch, but
        // the other two stay off. Unticking that last kind takes the main switch off again.
        Click(hSheet, IDC_OPT_AM_ACRONYM);
        EXPECT_TRUE(Checked(hSheet, IDC_OPT_USE_AUTOMATCH));
        EXPECT_FALSE(Checked(hSheet, IDC_OPT_AM_DATETIME));
        Click(hSheet, IDC_OPT_AM_ACRONYM);
        EXPECT_FALSE(Checked(hSheet, IDC_OPT_USE_AUTOMATCH));
        Press(hSheet, IDOK);
    });
    ASSERT_TRUE(DoOptionsSheet(doc, concordanceMin, concordanceHits, 0));
    EXPECT_EQ(0, doc.m_bAutoMatch);
    EXPECT_EQ(0, doc.m_bTMUseAMAcronym);
    // The settings went from all three kinds to none, and such a change makes the loaded locales
    // out of date, so both handles must be gone.
    EXPECT_EQ(nullptr, doc.m_hAMSrcLocale);
    EXPECT_EQ(nullptr, doc.m_hAMTgtLocale);
}

TEST(OptionsSheetTest, ShownValuesAreRoundedAsThePagesHoldThemAndGoBackSo)
{
    CMessageBoxCapture capture;
    COptionsValues values;
    // One byte over 1024 units is shown as 1025, so the size is rounded up. OK then stores 1025 *
    // 1024 = 1049600 bytes, although nothing was typed.
    values.nMaxUndoMem = 1024 * 1024 + 1;
    values.nUndoBufferSize = 1;
    // The same 72.5 goes to two pages that treat it differently: the concordance page holds it as
    // 72 and writes 72 back, while the memory page keeps the fraction.
    values.dConcordanceMinMatch = 72.5;
    values.dTMFuzMatchAccept = 72.5;
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        ChoosePage(hSheet, kTM);
        EXPECT_EQ("72.5", Text(hSheet, IDC_OPT_TM_MIN_MATCH)); // the spin keeps the fraction
        ChoosePage(hSheet, kUndo);
        EXPECT_EQ("1025", Text(hSheet, IDC_OPT_UNDO_MAX));
        EXPECT_EQ("1", Text(hSheet, IDC_OPT_UNDO_CURRENT));
        ChoosePage(hSheet, kConcordance);
        EXPECT_EQ("72", Text(hSheet, IDC_OPT_CONC_MIN));
        Press(hSheet, IDOK);
    });
    ASSERT_TRUE(RunOptionsSheet(values));
    EXPECT_EQ(1025 * 1024, values.nMaxUndoMem);
    EXPECT_DOUBLE_EQ(72.0, values.dConcordanceMinMatch);
    EXPECT_DOUBLE_EQ(72.5, values.dTMFuzMatchAccept);
}

TEST(OptionsSheetTest, WithoutWordItsCheckerIsStoredOffEvenWhenTheSpellingPageIsNeverOpened)
{
    CMessageBoxCapture capture;
    COptionsValues values;
    values.bWordSpelling = 0;
    // The setting asks for Word although bWordSpelling says it is absent. The lambda presses OK on
    // the first page, so the correction to 0 cannot depend on the spelling page being shown.
    values.bSpellUseMSWord = 1;
    uitest::WhenWindowShows("Options", [&](HWND hSheet) { Press(hSheet, IDOK); });
    ASSERT_TRUE(RunOptionsSheet(values));
    EXPECT_EQ(0, values.bSpellUseMSWord);
}

TEST(OptionsSheetTest, SpellingLanguagesOfferedOnlyWithBothLexiconsAndTheChoiceSetsTheEngineList)
{
    CMessageBoxCapture capture;
    // The lexicons go under the folder named by K63_TEST_DIR, which must be set for this test to
    // run.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("K63_TEST_DIR")) / "lexicons";
    std::filesystem::create_directories(folder);
    // American English and French get both files and German only the first. The page looks at
    // names, so the content need not be a real lexicon.
    for (const char* name : {"SSCEAM.TLX", "SSCEAM2.CLX", "SSCEGE.TLX", "SSCEFR.TLX", "SSCEFR2.CLX"})
        std::ofstream(folder / name) << "lexicon";
    // The list is in lower case while the files are in upper case; the page must still open with
    // American English as the current choice.
    SetRegistryString(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", "MainLexFiles", "ssceam.tlx,ssceam2.clx");
    // The engine is checking in American English when the sheet opens.
    SSCE_SetRegTreeName("Software\\Zef\\SSCE");
    SSCE_SetMainLexPath("/usr/share/hunspell");
    // A positive id shows that a session is open. After the switch to French the id must be
    // negative, which proves that the engine was reopened and did not keep the old list.
    ASSERT_LT(0, SSCE_GetSid());

    COptionsValues values;
    values.bWordSpelling = 1;
    values.bSpellUseMSWord = 1;
    // The sheet is built by hand here because the lexicon folder has to be set before DoModal, and
    // the values are fetched with GetValues once it has returned.
    COptions sheet(IDS_OPTIONS_CAPTION);
    sheet.SetLexiconFolder(folder.string().c_str());
    sheet.SetValues(values);
    uitest::WhenWindowShows("Options", [&](HWND hSheet) {
        ChoosePage(hSheet, kSpell);
        EXPECT_TRUE(Checked(hSheet, IDC_OPT_SPELL_USE_WORD));
        EXPECT_TRUE(Enabled(hSheet, IDC_OPT_SPELL_USE_WORD));
        auto* combo = qobject_cast<QComboBox*>(uitest::Widget(Item(hSheet, IDC_OPT_SPELL_LANGUAGE)));
        ASSERT_EQ(2, combo->count()); // German lacks its second lexicon
        EXPECT_EQ("American English", combo->itemText(0).toStdString());
        EXPECT_EQ("French", combo->itemText(1).toStdString());
        EXPECT_EQ(0, combo->currentIndex());
        ChooseComboItem(hSheet, IDC_OPT_SPELL_LANGUAGE, 1);
        uitest::SaveScreenshot(hSheet, "options_spelling_languages");
        Press(hSheet, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ("SSCEFR.TLX,SSCEFR2.CLX", RegistryString(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", "MainLexFiles"));
    // ... and takes the new list up: French has no dictionary here.
    EXPECT_GT(0, SSCE_GetSid());
    sheet.GetValues(values);
    EXPECT_EQ(1, values.bSpellUseMSWord);
}

} // namespace
