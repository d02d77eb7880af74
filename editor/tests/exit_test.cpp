// File > Exit after an hour's work with memories and a termbase: the
// servers' databases all close while the code that opened them is still
// there, whatever order the memory and the termbase were opened in.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QDialog>
#include <QFileDialog>

#include "regsvr_run.h"
#include "../../views/editordlg/tests/dialog_driver.h"
#include "afx/file.h"
#include "dialogs_editor.h"
#include "termbase_fixture.h"
#include "win/registry.h"

using editortest::Path;

namespace {

const std::vector<SegPair> kExitDoc = {
    {"Place a cup under the outlet and press the start button.", "Stellen Sie "},
    {"Remove the water tank from the machine.", ""},
    {"Press the start button.", "Starttaste druecken."},
    {"Descale it.", "Entkalken."},
};

// An environment variable set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class ExitAfterWork : public editortest::TermBaseFrameTest {
protected:
    void SetUp() override
    {
        TermBaseFrameTest::SetUp();
        ASSERT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY));
        m_termbase = Path("exit.tdb");
        std::filesystem::copy_file(K63_SAMPLE_TERMBASE, m_termbase, std::filesystem::copy_options::overwrite_existing);
        editortest::LeaveTermBaseOpen(m_termbase);
    }
    void TearDown() override
    {
        DocFrameTest::TearDown();
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zef\\K63TBase");
        EXPECT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY, "/u"));
    }

    // Picks item n of the memory list in the frame's tool bar.
    void PickMemory(int n)
    {
        CComboBox& combo = m_pFrame->m_wndTMCombo;
        ASSERT_NE(CB_ERR, combo.SetCurSel(n));
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TM_COMBO, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
        Paint();
    }

    // TermBase > Open, answered with path.
    void OpenTermBase(const std::string& path)
    {
        bool shown = false;
        uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
            shown = true;
            auto* dialog = static_cast<QFileDialog*>(widget);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
        Command(ID_OPEN_GLOS);
        EXPECT_TRUE(shown);
    }

    std::string m_termbase;
};

TEST_F(ExitAfterWork, ExitClosesEveryDatabaseWhileItsCodeIsStillLoaded)
{
    // The termbase server opens the termbase it was left with as the
    // document starts: before any memory is opened.
    Open([](CSubstDoc& doc) { FillPairs(doc, kExitDoc); }, "exit.duv");
    ASSERT_TRUE(State(ID_GLOS_LOOKUP).m_bOn) << AllBoxes();

    // Two memories, switched between in the tool bar; one pick fails.
    ASSERT_NE(m_pDoc->m_pTMObj, nullptr);
    const std::string first = Path("first.mdb"), second = Path("second.mdb"), gone = Path("gone.mdb");
    CreateMemoryWith(*m_pDoc->m_pTMObj, first, {{"Descale it.", "Entkalken."}});
    CreateMemoryWith(*m_pDoc->m_pTMObj, gone, {{"Descale it.", "Entkalken."}});
    CreateMemoryWith(*m_pDoc->m_pTMObj, second, {{"Press the start button.", "Starttaste druecken."}});
    ASSERT_FALSE(HasFatalFailure());
    m_pDoc->OnOpenSpecifiedTM(CString(first.c_str()));
    m_pDoc->OnOpenSpecifiedTM(CString(gone.c_str()));
    m_pDoc->OnOpenSpecifiedTM(CString(second.c_str()));
    std::filesystem::remove(gone);
    m_boxes.Clear();
    // The list holds second, gone, first; an opened memory moves to its top.
    PickMemory(3);
    EXPECT_TRUE(m_pFrame->m_bTMOpen);
    PickMemory(3); // gone
    EXPECT_FALSE(m_pFrame->m_bTMOpen);
    PickMemory(2); // second
    EXPECT_TRUE(m_pFrame->m_bTMOpen) << AllBoxes();

    // The same termbase opened twice, then its mini browser, a term added
    // and the termbase applied to the document.
    OpenTermBase(m_termbase);
    OpenTermBase(m_termbase);
    ASSERT_TRUE(State(ID_GLOS_LOOKUP).m_bOn) << AllBoxes();
    {
        const ScopedEnv program("K63_TERMBASE_PROGRAM", "true");
        Command(ID_MINI_BROWSER);
    }
    SelectText(m_pSource, 4);
    SelectText(m_pTran, 4);
    ASSERT_TRUE(State(ID_ADD_TERM).m_bOn);
    Command(ID_ADD_TERM);
    m_boxes.QueueAnswer(IDNO); // keep the existing translations
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) { dialogtest::Click(hDlg, IDOK); });
    Command(ID_APPLY_GLOS);

    // Ctrl+N, then three documents that do not open.
    m_pDoc->SetModifiedFlag(FALSE);
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) { dialogtest::Click(hDlg, IDCANCEL); });
    Command(ID_FILE_NEW);
    const std::string damaged = Path("damaged.duv"), held = Path("held.duv");
    std::ofstream(damaged, std::ios::binary) << "QuonARCH not a document";
    {
        std::ofstream(held, std::ios::binary) << "";
    }
    CFile holder;
    ASSERT_TRUE(holder.Open(held.c_str(), CFile::modeRead | CFile::shareExclusive));
    for (const std::string& refused : {Path("missing.duv"), damaged, held}) {
        m_pDoc->SetModifiedFlag(FALSE);
        EXPECT_EQ(nullptr, m_template->OpenDocumentFile(refused.c_str())) << refused;
    }
    holder.Close();

    // File > Exit: the frame and the document go, and with them the
    // memory's and the termbase's servers.
    m_pDoc->SetModifiedFlag(FALSE);
    const HWND hFrame = m_pFrame->GetSafeHwnd();
    Command(ID_APP_EXIT);
    ASSERT_FALSE(::IsWindow(hFrame));
    m_pFrame = nullptr;
    m_pDoc = nullptr;
    CoFreeUnusedLibraries();

    // Both files were closed whole: another program opens them alone.
    for (const std::string& file : {m_termbase, second}) {
        CFile alone;
        EXPECT_TRUE(alone.Open(file.c_str(), CFile::modeReadWrite | CFile::shareExclusive)) << file;
    }
}

} // namespace
