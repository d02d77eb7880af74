// Every way of leaving the open termbase (Close, Exit, Open, New, a recent
// file, the window's own close) first saves the concept being edited, as a
// move to another concept does. A save that fails keeps the termbase and
// the window open, with what was typed, tells the user why and asks: only
// the user's Yes leaves the concept and loses the typing.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDialog>
#include <QFileDialog>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "dao/engine.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbframe.h"
#include "tblayoutctrl.h"
#include "tblayoutlanguage.h"
#include "termbase/tbdelete.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"
#include "termbase/ui/ueditctrl.h"
#include "ui_environment.h"

namespace {

// Another program's unit of work on the termbase: it holds the file's
// writer lock, so a save waits for it, meanwhile only briefly, and fails.
class AnotherWriter {
public:
    explicit AnotherWriter(const std::string& path) : m_wait(DaoGetLockTimeout()), m_db(&m_workspace)
    {
        DaoSetLockTimeout(50);
        // A workspace of its own: the program's units of work stay apart.
        m_workspace.Create("another program", "admin", "");
        m_db.Open(path.c_str());
        m_unit.emplace(&m_db);
    }
    ~AnotherWriter()
    {
        m_unit.reset();
        m_db.Close();
        DaoSetLockTimeout(m_wait);
    }
    AnotherWriter(const AnotherWriter&) = delete;
    AnotherWriter& operator=(const AnotherWriter&) = delete;

private:
    int m_wait;
    CDaoWorkspace m_workspace;
    CDaoDatabase m_db;
    std::optional<CTermBaseWriteLock> m_unit;
};

// Another program's connection to the termbase, in a workspace of its own.
class AnotherConnection {
public:
    explicit AnotherConnection(const std::string& path) : m_db(&m_workspace)
    {
        m_workspace.Create("another connection", "admin", "");
        m_db.Open(path.c_str());
    }
    ~AnotherConnection() { m_db.Close(); }
    AnotherConnection(const AnotherConnection&) = delete;
    AnotherConnection& operator=(const AnotherConnection&) = delete;

    CDaoDatabase* Database() { return &m_db; }
    // The texts the file holds for the concept: its terms, then its text values.
    std::string ConceptRows(long conceptID)
    {
        std::string rows;
        for (const char* table : {"SELECT GDString FROM GDMain WHERE ConceptID = %ld ORDER BY LCID, LangIndex",
                                  "SELECT TextValue FROM GDTextValues WHERE ConceptID = %ld ORDER BY LCID, FieldID"}) {
            CString sql;
            sql.Format(table, conceptID);
            CDaoRecordset set(&m_db);
            set.Open(dbOpenSnapshot, sql);
            for (; !set.IsEOF(); set.MoveNext()) {
                COleVariant v = set.GetFieldValue(0);
                if (v.vt == VT_BSTR)
                    rows += std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal));
                rows += ";";
            }
            set.Close();
            rows += "|";
        }
        return rows;
    }

private:
    CDaoWorkspace m_workspace;
    CDaoDatabase m_db;
};

const std::string kLoseChanges = "The changes to this concept were not saved.\nLeave it anyway and lose them?";

// Root writes a file whatever its mode says: while this stands, the calling
// thread does without that power, so a file without write permission opens
// read-only as it does for any other user.
class WithoutOverridingFileModes {
public:
    WithoutOverridingFileModes()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_changed = reduced[0].effective != m_saved[0].effective && ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutOverridingFileModes()
    {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutOverridingFileModes(const WithoutOverridingFileModes&) = delete;
    WithoutOverridingFileModes& operator=(const WithoutOverridingFileModes&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

class ClosingTheTermBase : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("edited.tdb");
        m_other = TestPath("other.tdb");
        m_new = TestPath("made.tdb");
        ASSERT_TRUE(MakeSampleTermBase(m_other, LoginName().c_str()));
        MakeFrame();
    }
    void TearDown() override
    {
        ::chmod(m_path.c_str(), 0644);
        CFieldsDBCache::FreeFieldDefs();
        if (!FrameShown())
            return;
        View().CloseTermBase();
        uitest::App().m_pMainWnd = NULL;
        m_pFrame->DestroyWindow();
    }

    void MakeFrame()
    {
        m_pFrame = new CMainFrame;
        m_pFrame->m_wndView.m_pSession = &m_session;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOW);
        uitest::App().m_pMainWnd = m_pFrame;
    }
    // The window closed takes the frame with it (it deletes itself).
    bool FrameShown() const { return ::IsWindow(m_hFrame) != FALSE; }
    void FrameAgain()
    {
        uitest::TakeBackQuit();
        MakeFrame();
    }

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    std::string Title()
    {
        CString title;
        m_pFrame->GetWindowText(title);
        return std::string(title);
    }
    std::string TermText() { return View().BlockCount() > 0 ? std::string(View().BlockTermText(0)) : "(no block)"; }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // The sample opened afresh, its first term clicked and a letter typed.
    std::string EditATerm()
    {
        EXPECT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
        EXPECT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        const std::string before = TermText();
        QWidget* term = uitest::Widget(View().Block(0).Term().m_hWnd);
        QTest::mouseClick(term, Qt::LeftButton, {}, QPoint(4, 8));
        uitest::ProcessEvents();
        QTest::keyClick(term, Qt::Key_Q);
        const std::string typed = TermText();
        EXPECT_EQ(typed.size(), before.size() + 1) << typed;
        return typed;
    }
    // The sample with its fields, without write permission and opened so.
    void OpenWriteProtected()
    {
        ::chmod(m_path.c_str(), 0644);
        ASSERT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
        ASSERT_TRUE(AddSampleFields(m_path));
        CFieldsDBCache::FreeFieldDefs();
        ASSERT_EQ(::chmod(m_path.c_str(), 0444), 0);
        {
            WithoutOverridingFileModes asAnyUser;
            ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        }
        ASSERT_FALSE(m_session.m_DB.CanUpdate()) << "the file opened for writing";
    }
    CLayoutCtrl& English() { return *View().Block(0).m_pCtrl; }
    void TypeIntoTerm(Qt::Key key)
    {
        QWidget* term = uitest::Widget(View().Block(0).Term().m_hWnd);
        QTest::mouseClick(term, Qt::LeftButton, {}, QPoint(4, 8));
        uitest::ProcessEvents();
        QTest::keyClick(term, key);
    }
    void TypeIntoDefinition(char letter)
    {
        if (!English().DetailsShown())
            English().ToggleDetails();
        uitest::ProcessEvents();
        CFieldsContainerCtrl& fields = English().Fields();
        const CRect value = fields.ValueRect(0);
        fields.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(value.left + 2, value.top + 2));
        fields.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(value.left + 2, value.top + 2));
        fields.Edit().SendMessage(WM_KEYDOWN, VK_END, 1);
        fields.Edit().SendMessage(WM_CHAR, letter, 1);
    }
    std::string DefinitionText()
    {
        if (View().BlockCount() == 0)
            return "(no block)";
        CString text;
        UnicodeToUtf8(View().Block(0).m_pLanguage->m_Layout[0]->m_Value.GetTaggedText(1033), text);
        return std::string(text);
    }
    // The file dialog answered with path; when an open follows, the new
    // termbase's first user and fields are taken as offered.
    void AnswerFileDialog(const std::string& path, bool opens, bool isNew)
    {
        uitest::WhenDisplayDialogShows("QFileDialog", [path, opens, isNew](QWidget* widget) {
            if (opens && isNew)
                uitest::WhenWindowShows("New user name", [](HWND hDlg) {
                    uitest::WhenWindowShows("Define Structure",
                                            [](HWND hFields) { ::SendMessage(hFields, WM_COMMAND, IDOK, 0); });
                    ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
                });
            auto* dialog = static_cast<QFileDialog*>(widget);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // What a running program's loop does meanwhile (Exit's posted close).
    void Pause()
    {
        uitest::ProcessEvents();
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    std::string m_path, m_other, m_new;
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = NULL;
    CMessageBoxCapture m_boxes;
};

TEST_F(ClosingTheTermBase, EveryWayOfLeavingItSavesTheTypedTermOrStaysOpenWhenTheSaveFails)
{
    struct Row {
        const char* way;
        // Leaves the termbase so; opens tells whether the save will let it.
        std::function<void(bool opens)> leave;
        // The title once the way went on; empty for the rows that close
        // the window.
        std::string titleAfter;
        // The window those rows could not close is saved under this name,
        // to be looked at.
        const char* refusedShot;
    };
    const std::string app = "Zef TermBase";
    const Row rows[] = {
        {"Close", [this](bool) { Command(ID_FILE_CLOSE); }, app, nullptr},
        {"Exit",
         [this](bool) {
             Command(ID_APP_EXIT);
             Pause();
         },
         "", "close_refused_exit"},
        {"Open another",
         [this](bool opens) {
             AnswerFileDialog(m_other, opens, false);
             Command(ID_FILE_OPEN);
         },
         app + " - " + m_other, nullptr},
        {"New",
         [this](bool opens) {
             AnswerFileDialog(m_new, opens, true);
             Command(ID_FILE_NEW);
         },
         app + " - " + m_new, nullptr},
        // The termbase opened last heads the list: it is opened again.
        {"a recent file", [this](bool) { Command(ID_FILE_MRU_FILE1); }, app + " - " + m_path, nullptr},
        {"the window closed",
         [this](bool) {
             uitest::Widget(m_hFrame)->close();
             Pause();
         },
         "", "close_refused_window_closed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        std::filesystem::remove(m_new);
        const std::string typed = EditATerm();
        const std::string title = Title();

        // Another program holds the file: the save fails and nothing closes.
        m_boxes.Clear();
        {
            AnotherWriter writer(m_path);
            row.leave(false);
        }
        if (!FrameShown()) {
            ADD_FAILURE() << "the window closed although the concept was not saved";
            FrameAgain();
            continue;
        }
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Could not update; currently locked.", kLoseChanges}));
        EXPECT_TRUE(m_session.IsOpen());
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(TermText(), typed);
        EXPECT_FALSE(std::filesystem::exists(m_new));
        if (row.refusedShot != nullptr)
            uitest::SaveScreenshot(m_hFrame, row.refusedShot);

        // The file free again: the same way saves the term and goes on.
        m_boxes.Clear();
        row.leave(true);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(FrameShown(), !row.titleAfter.empty());
        if (FrameShown()) {
            EXPECT_EQ(Title(), row.titleAfter);
        } else {
            FrameAgain();
        }
        ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        EXPECT_EQ(TermText(), typed);
        View().CloseTermBase();
    }
}

// A concept shown but not changed is not written: browsing a termbase that
// cannot be written (write-protected, or another program writing to it)
// and leaving it say nothing.
TEST_F(ClosingTheTermBase, AnUnchangedConceptIsNotWrittenSoAFileThatCannotBeWrittenIsBrowsedAndLeftQuietly)
{
    for (const bool writeProtected : {false, true})
        for (const UINT way : {ID_FILE_CLOSE, ID_APP_EXIT}) {
            SCOPED_TRACE(std::string(writeProtected ? "write-protected" : "another program writing") +
                         (way == ID_FILE_CLOSE ? ", Close" : ", Exit"));
            m_boxes.Clear();
            std::optional<AnotherWriter> writer;
            if (writeProtected) {
                OpenWriteProtected();
            } else {
                ASSERT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
                ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
                writer.emplace(m_path);
            }
            const std::string first = TermText();
            Command(ID_TB_NEXT_CONCEPT);
            EXPECT_NE(TermText(), first);
            Command(ID_TB_PREV_CONCEPT);
            EXPECT_EQ(TermText(), first);
            Command(way);
            Pause();
            EXPECT_EQ(Messages(), std::vector<std::string>{});
            EXPECT_EQ(FrameShown(), way == ID_FILE_CLOSE);
            if (!FrameShown()) {
                FrameAgain();
                continue;
            }
            EXPECT_FALSE(m_session.IsOpen());
            EXPECT_EQ(Title(), "Zef TermBase");
        }
}

// What was typed into a write-protected termbase cannot be saved: Close
// says why and keeps it open with the typing, until that is taken back.
TEST_F(ClosingTheTermBase, TypingIntoAWriteProtectedTermBaseKeepsItOpenUntilTakenBack)
{
    const struct {
        const char* what;
        std::function<std::string()> shown;
        std::function<void()> type, takeBack;
    } rows[] = {
        {"the term", [this] { return TermText(); },
         [this] {
             QWidget* term = uitest::Widget(View().Block(0).Term().m_hWnd);
             QTest::mouseClick(term, Qt::LeftButton, {}, QPoint(4, 8));
             uitest::ProcessEvents();
             QTest::keyClick(term, Qt::Key_Q);
         },
         [this] { QTest::keyClick(uitest::Widget(View().Block(0).Term().m_hWnd), Qt::Key_Backspace); }},
        {"a field value", [this] { return DefinitionText(); },
         [this] {
             if (!English().DetailsShown())
                 English().ToggleDetails();
             uitest::ProcessEvents();
             CFieldsContainerCtrl& fields = English().Fields();
             const CRect value = fields.ValueRect(0);
             fields.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(value.left + 2, value.top + 2));
             fields.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(value.left + 2, value.top + 2));
             fields.Edit().SendMessage(WM_KEYDOWN, VK_END, 1);
             fields.Edit().SendMessage(WM_CHAR, 'x', 1);
         },
         [this] { English().Fields().Edit().SendMessage(WM_KEYDOWN, VK_BACK, 1); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        OpenWriteProtected();
        const std::string before = row.shown();
        row.type();
        const std::string typed = row.shown();
        EXPECT_NE(typed, before);

        m_boxes.Clear();
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(Messages(),
                  (std::vector<std::string>{"Cannot update.  Database or object is read-only.", kLoseChanges}));
        EXPECT_TRUE(m_session.IsOpen());
        EXPECT_EQ(row.shown(), typed);

        m_boxes.Clear();
        row.takeBack();
        EXPECT_EQ(row.shown(), before);
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_FALSE(m_session.IsOpen());
    }
}

// The shown concept cannot be saved: another connection deleted it, or the
// termbase is write-protected. Leaving it says why, asks, and by default
// stays on it with what was typed; the file holds nothing of the failed
// save, though its first row (a new field value) could be written. Only
// the user's Yes lets the way go on, losing the typing. An add to the
// concept (a synonym, related items) says why and is not carried out.
TEST_F(ClosingTheTermBase, AConceptThatCannotBeSavedIsLeftOnlyWhenTheUserChoosesToLoseTheTyping)
{
    const std::string gone = "Unable to update the term : the concept may have been removed";
    const struct {
        const char* what;
        bool writeProtected;
        UINT way;
        std::string reason;
        // Where Next goes once the user chose: a walk from a concept that
        // is gone starts at the first one. 0 for an add, which stays on the
        // concept and asks nothing.
        long next;
        const char* nextGerman;
        // A way the user tried first and stayed: its save took the typing
        // into the block, which is what Add Related saves.
        UINT triedFirst = 0;
    } rows[] = {
        {"deleted by another connection, Close", false, ID_FILE_CLOSE, gone, -1, ""},
        {"deleted by another connection, Next", false, ID_TB_NEXT_CONCEPT, gone, 1, "Tastatur"},
        {"write-protected, Next", true, ID_TB_NEXT_CONCEPT, "Cannot update.  Database or object is read-only.", 4,
         "Drucker"},
        {"deleted by another connection, Add Synonym", false, ID_TB_ADD_SYNONYM, gone, 0, ""},
        {"deleted by another connection, Add Related", false, ID_TB_ADD_RELATED, gone, 0, "", ID_TB_NEXT_CONCEPT},
    };
    // Add Related goes on to the choice of related items.
    int relatedPicked = 0;
    View().m_selectRelated = [&relatedPicked](CLayoutCtrl*) { ++relatedPicked; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.writeProtected) {
            OpenWriteProtected();
        } else {
            ASSERT_TRUE(MakeSampleTermBase(m_path, LoginName().c_str()));
            ASSERT_TRUE(AddSampleFields(m_path));
            CFieldsDBCache::FreeFieldDefs();
            ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
        }
        // "screen": its English definition is empty, so a save writes the
        // typed one as a new row before it updates the term.
        Command(ID_TB_NEXT_CONCEPT);
        ASSERT_EQ(View().CurrentConcept(), 3);
        TypeIntoTerm(Qt::Key_Q);
        TypeIntoDefinition('x');
        const std::string term = TermText();
        const std::string definition = DefinitionText();
        ASSERT_EQ(term.size(), std::string("screen").size() + 1) << term;
        ASSERT_EQ(definition, "x");
        AnotherConnection another(m_path);
        if (!row.writeProtected) {
            ASSERT_TRUE(DeleteConceptRows(another.Database(), 3));
        }
        const std::string inFile = another.ConceptRows(3);
        if (row.triedFirst != 0) {
            Command(row.triedFirst);
            ASSERT_EQ(View().CurrentConcept(), 3);
        }
        relatedPicked = 0;

        m_boxes.Clear();
        Command(row.way);
        const bool adds = row.next == 0;
        const std::vector<std::string> told =
            adds ? std::vector<std::string>{row.reason} : std::vector<std::string>{row.reason, kLoseChanges};
        EXPECT_EQ(Messages(), told);
        EXPECT_TRUE(m_session.IsOpen());
        EXPECT_EQ(View().CurrentConcept(), 3);
        EXPECT_EQ(TermText(), term);
        EXPECT_EQ(DefinitionText(), definition);
        EXPECT_EQ(another.ConceptRows(3), inFile);
        EXPECT_EQ(relatedPicked, 0);
        if (adds) {
            // The concept's own save still fails whole.
            m_boxes.Clear();
            m_boxes.QueueAnswer(IDOK);
            m_boxes.QueueAnswer(IDYES);
            Command(ID_FILE_CLOSE);
            EXPECT_EQ(Messages(), (std::vector<std::string>{row.reason, kLoseChanges}));
            EXPECT_EQ(another.ConceptRows(3), inFile);
            EXPECT_FALSE(m_session.IsOpen());
            continue;
        }

        m_boxes.Clear();
        m_boxes.QueueAnswer(IDOK);
        m_boxes.QueueAnswer(IDYES);
        Command(row.way);
        EXPECT_EQ(Messages(), (std::vector<std::string>{row.reason, kLoseChanges}));
        EXPECT_EQ(another.ConceptRows(3), inFile);
        if (row.way == ID_FILE_CLOSE) {
            EXPECT_FALSE(m_session.IsOpen());
            continue;
        }
        EXPECT_EQ(View().CurrentConcept(), row.next);
        EXPECT_EQ(std::string(View().BlockTermText(1)), row.nextGerman);
        m_boxes.Clear();
        View().CloseTermBase();
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_FALSE(m_session.IsOpen());
    }
}

} // namespace
