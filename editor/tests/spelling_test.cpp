// Tools > Check Spelling... in the editor: when the command is offered,
// the run through the spelling engine and its dialog, and the run through
// the outside spelling component, missing, unable to check the language,
// or present and correcting a misspelt and a doubled word (each one undo
// step).
#include <string>
#include <vector>

#include "block_dialog_user.h"
#include "docframe_fixture.h"
#include "fake_component.h"
#include "spell/ssce.h"
#include "tranview_spell_ids.h"
#include "win/registry.h"

using editortest::CStateProbe;

namespace spellingtest {

constexpr CLSID kSpellerClsid = {0x5C2E81D4, 0x7B19, 0x4A3E, {0x92, 0x6F, 0x1D, 0xB8, 0x40, 0x5A, 0xC3, 0x77}};
// Only the first value is given and the others count up from it, so kCheckWord is 0x6003000F and
// kCheckText 0x60030010. Reordering the names would change the numbers the calls are matched
// against.
enum : DISPID { kInitialise = 0x6003000C, kTerminate, kFinish, kCheckWord, kCheckText };

// Takes a string argument passed by value or by reference. A null BSTR counts as an empty string,
// and the length comes from SysStringLen(), not from a terminator.
std::u16string Text(const VARIANT& v)
{
    const BSTR text = (v.vt & VT_BYREF) ? *v.pbstrVal : v.bstrVal;
    return text != NULL ? std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text))
                        : std::u16string();
}

// Replaces the caller's string through its reference, so v must hold a BSTR by reference. The old
// string is freed first or it would leak, which means text must not point into it; Invoke() passes
// copies or literals.
void SetText(VARIANT& v, const std::u16string& text)
{
    SysFreeString(*v.pbstrVal);
    *v.pbstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), (UINT)text.size());
}

// A caller that wants no return value passes a null result, which is left alone.
void Return(VARIANT* result, long value)
{
    if (result != NULL) {
        result->vt = VT_I4;
        result->lVal = value;
    }
}

// A spelling component that knows one misspelling ("Fehlr") and flags a
// repeated "ist"; it notes every call.
class Speller {
public:
    // The handler captures this, so a Speller has to stay where it was constructed: a copy's
    // handler would still call the first object.
    Speller() : m_component("K63SPL.K63SPLObj", kSpellerClsid)
    {
        m_component.m_handler = [this](DISPID id, DISPPARAMS* params, VARIANT* result) {
            return Invoke(id, params, result);
        };
    }
    // Handed back by Initialise. With 0 the editor goes on to check the words; the test that sets
    // 1 expects it to give up after that one call.
    long m_nInitialiseResult = 0;
    std::vector<std::string> m_calls;

private:
    // Plays the component's side of each call. Dispatch arguments arrive in reverse order, so
    // rgvarg[0] is the last one: for kCheckWord that is the mode, rgvarg[1] the string to be
    // replaced and rgvarg[2] the word.
    HRESULT Invoke(DISPID id, DISPPARAMS* params, VARIANT* result)
    {
        switch (id) {
        case kInitialise:
            m_calls.push_back("Initialise " + Narrow(Text(params->rgvarg[0])));
            Return(result, m_nInitialiseResult);
            return S_OK;
        case kTerminate:
            m_calls.push_back("Terminate");
            return S_OK;
        case kFinish:
            m_calls.push_back("Finish");
            return S_OK;
        case kCheckWord: {
            const std::u16string word = Text(params->rgvarg[2]);
            // The mode comes by reference to a long, hence plVal and not lVal.
            const long mode = *params->rgvarg[0].plVal;
            m_calls.push_back("CheckWord " + std::to_string(mode) + " " + Narrow(word));
            long code = 1;
            // A whole segment is sent before its words and is told apart by its spaces, as in "Das
            // ist ein Fehlr ". The answer 4 makes the editor go on to the single words; a word
            // without a special case below gets 1.
            if (word.find(u' ') != std::u16string::npos)
                code = 4; // a segment with something to look at
            else if (word == u"Fehlr") {
                // The word is asked about twice. Mode 1 answers 4 and leaves it as it is, which
                // brings the second call; mode 2 answers 2 and puts "Fehler" in its place.
                code = mode == 1 ? 4 : 2;
                SetText(params->rgvarg[1], mode == 1 ? word : u"Fehler");
            } else if (word == u"ist") {
                // Mode 1 answers 0, and a lone "ist" goes no further. When it follows itself the
                // editor asks again in mode 2, and the answer 0x20 leads it to send the pair
                // through kCheckText.
                code = mode == 1 ? 0 : 0x20;
                SetText(params->rgvarg[1], word);
            }
            Return(result, code);
            return S_OK;
        }
        case kCheckText:
            m_calls.push_back("CheckText " + Narrow(Text(params->rgvarg[1])));
            // The user deleted the repeat.
            SetText(params->rgvarg[0], u"ist ");
            Return(result, 2);
            return S_OK;
        }
        // The usual dispatch answer for an unknown member, so a call with an unexpected id fails
        // and does not enter m_calls.
        return DISP_E_MEMBERNOTFOUND;
    }
    // Converts to the narrow text of CString, so that m_calls can be compared with plain literals.
    static std::string Narrow(const std::u16string& text) { return std::string(CString(CUString(
        reinterpret_cast<const WCHAR*>(text.c_str())))); }

    // Declared last and so destroyed first: the handler uses m_calls and m_nInitialiseResult,
    // which must outlive the component.
    CScriptedComponent m_component;
};

class EditorSpelling : public editortest::DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        // A main window closed by an earlier test asked the program to
        // quit; the engine's modal dialog must not take that request.
        uitest::TakeBackQuit();
    }
    // Each translation carries one fault, the misspelt "Fehlr" in segment 1 and the doubled "ist"
    // in segment 2. The tests check HasFatalFailure() afterwards, because a failed ASSERT in a
    // helper returns from that helper only.
    void OpenGerman()
    {
        Open([](CSubstDoc& doc) { FillPairs(doc, {{"That is an error.", "Das ist ein Fehlr."},
                                                  {"It is is good.", "Es ist ist gut."}}); },
             "spelling.duv");
    }
    // Joins the text of all items with this number, since one segment may be held in several list
    // items; items without SEG_TEXT are skipped. A number that is not there gives an empty string.
    std::string Tran(long nSeg)
    {
        std::string text;
        for (POSITION pos = m_pDoc->m_TranSegList.GetHeadPosition(); pos != NULL;) {
            const CSegment& item = m_pDoc->m_TranSegList.GetNext(pos);
            if (item.m_nSegNum == nSeg && (item.m_dwFlags & SEG_TEXT))
                text += std::string(CString(item.m_strText));
        }
        return text;
    }
    // Sends the command to the outside component and has untranslated segments checked as well.
    // The flags belong to the open document, so this must follow OpenGerman().
    void UseComponent()
    {
        m_pDoc->m_bSpellUseMSWord = 1;
        m_pDoc->m_bWordSpelling = 1;
        m_pDoc->m_bSpellIgnoreUntran = 0;
    }
    std::string BoxText(UINT nID)
    {
        // The buffer starts empty, so a string that cannot be loaded comes back as "".
        char text[512] = "";
        AfxLoadString(nID, text, sizeof text);
        return text;
    }
};

// Without the word processor the built-in engine serves, so the command is
// never greyed for good on this system.
TEST_F(EditorSpelling, TheCommandIsOfferedWhetherOrNotTheWordProcessorIsThere)
{
    OpenGerman();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        int useWord;
        int wordAvailable;
        BOOL enabled;
    } cases[] = {{0, 0, TRUE}, {1, 0, TRUE}, {1, 1, TRUE}};
    for (const Case& c : cases) {
        m_pDoc->m_bSpellUseMSWord = c.useWord;
        m_pDoc->m_bWordSpelling = c.wordAvailable;
        EXPECT_EQ(c.enabled, State(ID_CHECK_SPELLING).m_bOn) << c.useWord << c.wordAvailable;
    }
}

TEST_F(EditorSpelling, WithoutTheComponentTheCommandSaysItFailedToLoad)
{
    OpenGerman();
    ASSERT_FALSE(HasFatalFailure());
    UseComponent();
    // No Speller exists in this test, so there is no component for the command to create.
    Command(ID_CHECK_SPELLING);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ(BoxText(IDS_SPELL_COMPONENT_MISSING), m_boxes.Boxes()[0].text);
    // BoxText() gives "" for a string that is not there, so the beginning of the message is
    // checked against a literal as well.
    EXPECT_EQ(0, BoxText(IDS_SPELL_COMPONENT_MISSING).find("K63SPL.DLL failed to load."));
    EXPECT_NE(0u, m_boxes.Boxes()[0].type & MB_ICONEXCLAMATION);
    EXPECT_EQ("Das ist ein Fehlr.", Tran(1));
}

TEST_F(EditorSpelling, AComponentThatCannotCheckTheLanguageIsReleasedUnused)
{
    OpenGerman();
    ASSERT_FALSE(HasFatalFailure());
    UseComponent();
    // Constructed before the command runs, because the editor looks for the component at that
    // moment, and kept to the end of the test.
    Speller speller;
    speller.m_nInitialiseResult = 1;
    Command(ID_CHECK_SPELLING);
    // The single entry also shows what must not happen: after the refusal no word is sent and
    // neither Terminate nor Finish is called.
    EXPECT_EQ((std::vector<std::string>{"Initialise DE"}), speller.m_calls);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ(BoxText(IDS_SPELL_NO_WORD_LANGUAGE), m_boxes.Boxes()[0].text);
}

TEST_F(EditorSpelling, TheComponentCorrectsAMisspeltAndADoubledWordOneUndoStepEach)
{
    OpenGerman();
    ASSERT_FALSE(HasFatalFailure());
    UseComponent();
    Speller speller;
    Command(ID_CHECK_SPELLING);

    EXPECT_EQ("Das ist ein Fehler.", Tran(1));
    EXPECT_EQ("Es ist gut.", Tran(2));
    // Each segment is sent whole in mode 1, without its full stop and with a space at the end, and
    // then word by word. Mode 2 follows only for a word in doubt: "Fehlr", which was answered with
    // 4, and the second "ist", which repeats its neighbour. Finish closes the run once, after both
    // segments.
    const std::vector<std::string> expected = {
        "Initialise DE", "Terminate",
        "CheckWord 1 Das ist ein Fehlr ", "CheckWord 1 Das", "CheckWord 1 ist", "CheckWord 1 ein",
        "CheckWord 1 Fehlr", "CheckWord 2 Fehlr",
        "CheckWord 1 Es ist ist gut ", "CheckWord 1 Es", "CheckWord 1 ist", "CheckWord 1 ist", "CheckWord 2 ist",
        "CheckText ist ist", "CheckWord 1 gut",
        "Finish"};
    EXPECT_EQ(expected, speller.m_calls);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ(BoxText(IDS_SPELL_COMPLETE), m_boxes.Boxes()[0].text);

    // Undo takes the corrections back in reverse order. The first step restores segment 2 alone,
    // and segment 1 must still read "Fehler" until the second.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Es ist ist gut.", Tran(2));
    EXPECT_EQ("Das ist ein Fehler.", Tran(1));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Das ist ein Fehlr.", Tran(1));
}

TEST_F(EditorSpelling, TheEngineCorrectsTheTranslationThroughItsDialog)
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", &key);
    const char list[] = "SSCEGE.TLX,SSCEGE2.CLX";
    // The size of the array includes the terminating null, which a REG_SZ value is to be stored
    // with.
    RegSetValueExA(key, "MainLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE*>(list), sizeof list);
    RegCloseKey(key);
    SSCE_SetMainLexPath("/usr/share/hunspell");
    OpenGerman();
    ASSERT_FALSE(HasFatalFailure());
    m_pDoc->m_bSpellUseMSWord = 0;
    m_pDoc->m_bSpellIgnoreUntran = 0;
    // One answer for each stop of the dialog: the first replaces "Fehlr", the second deletes the
    // repeated "ist". The object has to exist before the command, which does not return while the
    // modal dialog is up.
    spelltest::DialogUser user({"Fehler", "<delete>"});
    user.onFirst = [this](HWND hDlg) { spelltest::SaveDialogOverFrame(hDlg, m_pFrame, "editor_spelling_dialog"); };
    Command(ID_CHECK_SPELLING);

    EXPECT_EQ((std::vector<std::string>{"Fehlr", "ist"}), user.shown);
    EXPECT_EQ("Das ist ein Fehler.", Tran(1));
    EXPECT_EQ("Es ist gut.", Tran(2));
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ(BoxText(IDS_SPELL_COMPLETE), m_boxes.Boxes()[0].text);
}

// With no lexicon language chosen, the translation is checked in its own
// language; a language the engine has no lexicon for is said so and
// nothing is checked.
TEST_F(EditorSpelling, WithoutAChosenLanguageTheEngineChecksInTheTranslationsLanguage)
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Zef\\SSCE", &key);
    // RegCreateKeyA() opens a key that exists already, so a lexicon list stored earlier is removed
    // here. If there is none, the failed deletion changes nothing.
    RegDeleteValueA(key, "MainLexFiles");
    RegCloseKey(key);
    SSCE_SetMainLexPath("/usr/share/hunspell");
    // Only the first line of each expected box is listed, as the loop below cuts the texts at the
    // line break.
    struct Case {
        const char* language;
        std::vector<std::string> boxes;
    } cases[] = {{"DE", {BoxText(IDS_SPELL_COMPLETE)}},
                 {"JA", {"No spelling dictionary is installed for the translation language JA."}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Open([&c](CSubstDoc& doc) {
            FillPairs(doc, {{"Please read these instructions before first use.", "Bitte lesen Sie diese Anleitung vor dem ersten Gebrauch durch."},
                            {"Making coffee", "Kaffee zubereiten"},
                            {"Cleaning", "Reinigung"}});
            doc.m_strTargetLang = c.language;
        }, "spelling.duv");
        ASSERT_FALSE(HasFatalFailure());
        m_pDoc->m_bSpellUseMSWord = 0;
        m_pDoc->m_bSpellIgnoreUntran = 0;
        // The German sentences hold no mistakes and Japanese has no lexicon, so the dialog should
        // not appear in either case and this answer should go unused.
        spelltest::DialogUser user({"-"});
        Command(ID_CHECK_SPELLING);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(user.shown.empty()) << user.shown.front();
        std::vector<std::string> boxes;
        for (const auto& box : m_boxes.Boxes())
            boxes.push_back(box.text.substr(0, box.text.find('\n')));
        EXPECT_EQ(c.boxes, boxes);
        // Each language needs its own window. The flag is cleared so that closing asks nothing,
        // and the boxes are emptied so that the next case counts only its own.
        m_pDoc->SetModifiedFlag(FALSE);
        m_pFrame->SendMessage(WM_CLOSE);
        uitest::ProcessEvents(0);
        m_pFrame = nullptr;
        m_template.reset();
        m_boxes.Clear();
    }
    // The engine's setting is not tied to a document, so it is put back to none for the tests that
    // follow.
    SSCE_SetUnchosenLexLanguage(NULL);
}

} // namespace spellingtest
