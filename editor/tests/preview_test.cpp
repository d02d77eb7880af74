// Preview and creation of the translated file through the outside font
// mapper, and the Translation Preview dialog that comes before it.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../../views/editordlg/tests/dialog_driver.h"
#include "docframe_fixture.h"
#include "fake_component.h"
#include "previewoptionsdlg.h"
#include "textcore/cmnsettings.h"
#include "dockind.h"
#include "fake_workflow.h"
// Last: the system's file-control names clash with the compound files' lock flags.
#include "waiting_program.h"

using editortest::DocFrameTest;
using editortest::FakeWorkflow;
using editortest::Path;

namespace {

constexpr CLSID kFilterHostClsid = {0x71C4E0A2, 0x19B3, 0x4D6E, {0x8A, 0x05, 0x3F, 0x61, 0xC2, 0x9D, 0x40, 0x17}};
constexpr CLSID kFontMapperClsid = {0x2F8D6B13, 0x40AE, 0x4C71, {0x9B, 0x3C, 0x55, 0x0E, 0x84, 0x1A, 0xD2, 0x69}};
// The one member the scripted mapper answers; a call with another id or argument count gets
// DISP_E_MEMBERNOTFOUND.
constexpr DISPID kBuildTranslation = 0x60030008;

// What the font mapper was asked.
struct MapperCall {
    std::string document, source;
    // Starts at -1, which differs from the 0 and 1 the tests expect, so a call that did not come
    // cannot pass for one.
    long preview = -1, colours = -1;
};

// Gives "<no key>" when the key cannot be opened. A value that is absent reads as an empty string,
// because the buffer is zeroed beforehand and the query's result is not looked at.
std::string RegistryString(const char* name)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Quon", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char value[512] = {0};
    DWORD size = sizeof(value), type = 0;
    RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return value;
}

DWORD RegistryNumber(const char* name)
{
    HKEY key = NULL;
    // 99 stays in place when the key or the value is absent, so a test that expects 0 needs a 0
    // that was really stored.
    DWORD value = 99, size = sizeof(value), type = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zef\\Quon", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

// Serves the filter host and the font mapper as scripted components. A test opens a document,
// arranges the answer to the options dialog and sends the command; the mapper's handler notes its
// arguments in m_call, which the test then compares along with registry values and boxes.
class Preview : public DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        m_filterHost = std::make_unique<CScriptedComponent>("K63FLTObj.K63FLTObj.1", kFilterHostClsid);
        m_mapper = std::make_unique<CScriptedComponent>("K63FPW.K63FPWObj", kFontMapperClsid);
        m_mapper->m_handler = [this](DISPID id, DISPPARAMS* params, VARIANT* result) {
            if (id != kBuildTranslation || params->cArgs != 4)
                return DISP_E_MEMBERNOTFOUND;
            // Arguments come last first.
            m_call.document = std::string(CString(CUString(*params->rgvarg[3].pbstrVal)));
            // The arguments come by reference, hence pbstrVal and plVal. In the reversed array the
            // document is at 3, the source at 2, the preview flag at 1 and the colours at 0.
            m_call.source = std::string(CString(CUString(*params->rgvarg[2].pbstrVal)));
            m_call.preview = *params->rgvarg[1].plVal;
            m_call.colours = *params->rgvarg[0].plVal;
            // This argument goes both ways: the source name comes in and the made file's name goes
            // out. The old string is freed before its pointer is overwritten, or it would leak.
            SysFreeString(*params->rgvarg[2].pbstrVal);
            *params->rgvarg[2].pbstrVal = CUString("/work/made/manual.rtf").AllocSysString();
            // A caller that wants no return value passes a null result.
            if (result != NULL) {
                result->vt = VT_I4;
                result->lVal = 0;
            }
            return S_OK;
        };
        // A known start with mapping off and no colours; a test switches on just what it needs.
        WriteCmnSettingsInt("EnableFontMapping", 0);
        for (const char* colour : {"Colour100", "ColourFuzzy", "ColourTran", "ColourUntran"})
            WriteCmnSettingsInt(colour, 0);
    }
    void TearDown() override
    {
        // The document and its frame are closed while both components are still served; only then
        // are these withdrawn.
        DocFrameTest::TearDown();
        m_mapper.reset();
        m_filterHost.reset();
    }

    void OpenDoc()
    {
        Open([](CSubstDoc& doc) { FillPairs(doc, {{"One.", "Eins."}, {"Two.", "Zwei."}}); }, "preview.duv");
    }

    // The dialog as it comes, OK pressed after act.
    static void AnswerOptions(std::function<void(HWND)> act = nullptr)
    {
        // Must be called before the command that opens the dialog, because that command does not
        // return until the dialog is closed. The lambda keeps its own copy of act, since it runs
        // after this function has returned.
        uitest::WhenWindowShows("Translation Preview", [act](HWND hDlg) {
            if (act)
                act(hDlg);
            dialogtest::Click(hDlg, IDOK);
        });
    }

    std::unique_ptr<CScriptedComponent> m_filterHost;
    std::unique_ptr<CScriptedComponent> m_mapper;
    MapperCall m_call;
};

TEST_F(Preview, CreateWithoutFontMappingClearsTheMapChoiceAndReportsTheMadeFile)
{
    OpenDoc();
    EXPECT_TRUE(State(ID_CREATE_TRANSLATION).m_bOn);
    AnswerOptions([](HWND hDlg) {
        // Fuzzy matches in blue.
        SendMessage(GetDlgItem(hDlg, IDC_PREVIEW_COLOUR_FUZZY), CB_SETCURSEL, 2, 0);
        uitest::SaveScreenshot(hDlg, "editor_preview_options");
    });
    Command(ID_CREATE_TRANSLATION);
    EXPECT_EQ(m_path, m_call.document);
    EXPECT_EQ(0, m_call.preview);
    // Choosing one colour in the dialog is enough to set the flag.
    EXPECT_EQ(1, m_call.colours);
    // An empty string and not "<no key>", so the key itself must exist.
    EXPECT_EQ("", RegistryString("GlyfeditMapFile"));
    EXPECT_EQ(0u, RegistryNumber("AllowFontMapping"));
    // The index picked in the list is what gets stored.
    EXPECT_EQ(2u, GetCmnSettingsInt("ColourFuzzy", 0));
    EXPECT_TRUE(SawBox("The following translation file was created successfully:\n[/work/made/manual.rtf]"))
        << AllBoxes();
    // The document is held again once the mapper is done.
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

TEST_F(Preview, AModifiedDocumentAnsweredNoPreviewsTheSavedFileWithTheMapBesideIt)
{
    OpenDoc();
    WriteCmnSettingsInt("EnableFontMapping", 1);
    m_pDoc->SetModifiedFlag(TRUE);
    // The answer No to the question about saving: the preview goes on with the file as it is on
    // disk.
    m_boxes.QueueAnswer(IDNO);
    AnswerOptions();
    Command(ID_PREVIEW_TRANSLATION);
    EXPECT_TRUE(SawBox("Do you wish to save your translation")) << AllBoxes();
    EXPECT_EQ(1, m_call.preview);
    // SetUp set the four colours to 0 and the dialog was accepted unchanged.
    EXPECT_EQ(0, m_call.colours);
    EXPECT_TRUE(m_pDoc->IsModified()); // not saved
    // The folder of the document, slash included, with the map's name added: /a/b/preview.duv
    // gives /a/b/Quon.FMP.
    const std::string beside = m_path.substr(0, m_path.rfind('/') + 1) + "Quon.FMP";
    EXPECT_EQ(beside, RegistryString("GlyfeditMapFile"));
    EXPECT_EQ(1u, RegistryNumber("AllowFontMapping"));
    EXPECT_FALSE(SawBox("created successfully")); // a preview reports nothing
}

TEST_F(Preview, ANeverSavedOrEmptyOrFouDocumentIsNotPreviewed)
{
    struct Case {
        const char* dataType;
        bool saved;
        bool translated;
        const char* message;
    } cases[] = {
        {"", false, true, "You must save the Zef Edit document before you can preview the translation."},
        {"", true, false, "No translation found"},
        {"FOU", true, true, "(FOU file)"},
    };
    for (const Case& c : cases) {
        // No frame is involved, so the document stands on the stack and must not delete itself.
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        FillPairs(doc, {{"One.", c.translated ? "Eins." : ""}});
        // Emptied outright, so the case does not hang on what FillPairs does with an empty
        // translation.
        if (!c.translated)
            doc.m_TranSegList.RemoveAll();
        doc.m_strDataType = c.dataType;
        if (c.saved)
            doc.SetPathName(Path("never-opened.duv").c_str(), FALSE);
        // Called directly because there is no frame to route the command to the document.
        doc.OnCmdMsg(ID_PREVIEW_TRANSLATION, CN_COMMAND, NULL, NULL);
        EXPECT_TRUE(SawBox(c.message)) << c.message << ": " << AllBoxes();
        doc.SetModifiedFlag(FALSE);
    }
    // Checked once after the loop: none of the three cases may have reached the mapper.
    EXPECT_EQ(0, m_mapper->m_nCalls);
}

TEST_F(Preview, WithoutTheFontMapperTheUserIsToldToRegisterIt)
{
    OpenDoc();
    // Withdrawn after the document was opened, so only the preview itself meets the missing
    // component.
    m_mapper.reset();
    AnswerOptions();
    Command(ID_PREVIEW_TRANSLATION);
    EXPECT_TRUE(SawBox("Unable to load the RTF font mapper")) << AllBoxes();
    // The file must be held again after a failure too, not only after a successful run.
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

class PreviewOptions : public Preview {
protected:
    void TearDown() override
    {
        // A test that made no map leaves the name empty; removing that simply fails and does no
        // harm.
        std::remove(m_fontMap.c_str());
        Preview::TearDown();
    }
    std::string m_fontMap;
};

TEST_F(PreviewOptions, TheMapBesideTheDocumentIsFoundUntilTheUserTypesAnother)
{
    OpenDoc();
    m_fontMap = m_path.substr(0, m_path.rfind('/') + 1) + "Quon.FMP";
    // The temporary stream is closed at the end of this statement, so the map is complete before
    // the dialog looks for it.
    std::ofstream(m_fontMap) << "map\n";
    WriteCmnSettingsInt("EnableFontMapping", 1);
    CPreviewOptionsDlg dialog(m_pDoc, m_pFrame);
    std::string found, typed;
    // Both start as the opposite of what is expected, so the test fails if the dialog did not
    // show.
    bool editEnabled = false, editAfterTyping = true;
    uitest::WhenWindowShows("Translation Preview", [&](HWND hDlg) {
        char text[512] = {0};
        GetDlgItemTextA(hDlg, IDC_PREVIEW_FONTMAP_FILE, text, sizeof(text));
        found = text;
        editEnabled = dialogtest::Enabled(hDlg, IDC_PREVIEW_EDIT_FONTMAP);
        // As a paste over the whole name: emptied, the edit would be
        // filled with the found map again.
        SetDlgItemTextA(hDlg, IDC_PREVIEW_FONTMAP_FILE, "/nowhere/other.fmp");
        // Lets the dialog react to the changed text before the name and the button are read back.
        uitest::ProcessEvents(0);
        GetDlgItemTextA(hDlg, IDC_PREVIEW_FONTMAP_FILE, text, sizeof(text));
        typed = text;
        editAfterTyping = dialogtest::Enabled(hDlg, IDC_PREVIEW_EDIT_FONTMAP);
        dialogtest::Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(m_fontMap, found);
    EXPECT_TRUE(editEnabled);
    EXPECT_EQ("/nowhere/other.fmp", typed);
    // Nothing was created under the typed name, and the edit button is expected to be off for it.
    EXPECT_FALSE(editAfterTyping);
    EXPECT_EQ(CString("/nowhere/other.fmp"), dialog.m_strFontMapFile);
}

// The font-map editor outlives the dialog: once it ends, nothing of it
// is left behind (no zombie process).
TEST_F(PreviewOptions, TheFontMapEditorIsReapedWhenItEnds)
{
    OpenDoc();
    m_fontMap = m_path.substr(0, m_path.rfind('/') + 1) + "Quon.FMP";
    std::ofstream(m_fontMap) << "map\n";
    WriteCmnSettingsInt("EnableFontMapping", 1);
    const std::string folder = Path("fontmapeditor");
    std::filesystem::create_directories(folder);
    WaitingProgram program(folder + "/waiting");
    // The link gives the waiting program the name under which the dialog starts the font-map
    // editor.
    std::filesystem::create_symlink(program.Path(), folder + "/Glyfedit.exe");
    // Copied into a string because getenv returns a pointer into the environment, which setenv may
    // change.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The folder goes in front, so the link is found before another program of that name.
    setenv("PATH", (folder + ":" + path).c_str(), 1);
    CPreviewOptionsDlg dialog(m_pDoc, m_pFrame);
    uitest::WhenWindowShows("Translation Preview", [&](HWND hDlg) {
        // The editor is started and the dialog closed straight after, so the editor is still
        // running when DoModal returns.
        dialogtest::Click(hDlg, IDC_PREVIEW_EDIT_FONTMAP);
        dialogtest::Click(hDlg, IDOK);
    });
    const INT_PTR answer = dialog.DoModal();
    // Put back before the first ASSERT, which could otherwise end the test with the changed PATH
    // left for the tests that follow.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(IDOK, answer);
    ASSERT_GT(program.AwaitStart(std::chrono::seconds(30)), 0) << "the font-map editor did not start";
    // Ending and being reaped are awaited separately: a child that has ended remains a zombie
    // until its parent collects its exit status. The 30 seconds are only an upper limit for each
    // wait.
    program.LetEnd();
    ASSERT_TRUE(program.AwaitEnd(std::chrono::seconds(30)));
    EXPECT_TRUE(program.AwaitReaped(std::chrono::seconds(30))) << "the font-map editor was left a zombie";
}

TEST_F(PreviewOptions, WithMappingOffTheFileControlsAreOffAndTheSettingStaysOff)
{
    OpenDoc();
    CPreviewOptionsDlg dialog(m_pDoc, m_pFrame);
    // Starts as true, so the check fails if the callback did not run.
    bool anyEnabled = true;
    uitest::WhenWindowShows("Translation Preview", [&](HWND hDlg) {
        anyEnabled = dialogtest::Enabled(hDlg, IDC_PREVIEW_BROWSE) ||
                     dialogtest::Enabled(hDlg, IDC_PREVIEW_FONTMAP_FILE) ||
                     dialogtest::Enabled(hDlg, IDC_PREVIEW_EDIT_FONTMAP);
        dialogtest::Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FALSE(anyEnabled);
    // Read with 1 as the default, so a setting that was lost would fail the test.
    EXPECT_EQ(0u, GetCmnSettingsInt("EnableFontMapping", 1));
}

} // namespace

namespace {

// The document holds the component until it closes, after the test's body.
class WorkflowPreview : public Preview {
protected:
    // A member and not a local: fixture members are destroyed after TearDown, which closes the
    // document.
    std::unique_ptr<FakeWorkflow> m_workflow;
};

TEST_F(WorkflowPreview, ASubDocumentIsPreviewedThroughATemporaryCopyDeletedAfterwards)
{
    OpenDoc();
    m_workflow = std::make_unique<FakeWorkflow>();
    FakeWorkflow& workflow = *m_workflow;
    // Turns the opened document into a loaded workflow sub-document by hand, so the preview takes
    // the path through the component, with index 1.
    m_pDoc->m_dwFileType = DOCTYPE_WORKFLOW | DOCF_WF_LOADED;
    m_pDoc->m_nSubDocIndex = 1;
    bool existedDuringCall = false;
    // The handler from SetUp is kept and wrapped: the wrapper first looks whether the copy can be
    // read, then lets the old one record the call. It captures locals by reference, so it may be
    // called only while this test's body runs.
    auto build = m_mapper->m_handler;
    m_mapper->m_handler = [&](DISPID id, DISPPARAMS* params, VARIANT* result) {
        existedDuringCall = std::ifstream(std::string(CString(CUString(*params->rgvarg[3].pbstrVal)))).good();
        return build(id, params, result);
    };
    AnswerOptions();
    Command(ID_PREVIEW_TRANSLATION);
    // Back to an ordinary translation before TearDown closes the document.
    m_pDoc->m_dwFileType = DOCTYPE_TRANSLATION;
    EXPECT_EQ(1, workflow.m_nIndex);
    // Guards the substr below, where a shorter name would make size() - 4 wrap round to a huge
    // position.
    ASSERT_GT(workflow.m_written.size(), 4u);
    EXPECT_EQ(".DUV", workflow.m_written.substr(workflow.m_written.size() - 4));
    EXPECT_EQ(workflow.m_written, m_call.document);
    EXPECT_TRUE(existedDuringCall);
    // The copy was there during the mapper's call and must be gone now.
    EXPECT_FALSE(std::ifstream(workflow.m_written).good());
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

} // namespace
