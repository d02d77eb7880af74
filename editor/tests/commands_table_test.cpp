// Every command of the editor's menus, toolbars and keys: the ids are read
// from the program's resources and bars, each must have a row here, and
// each row's command, sent to the running frame over an open document and
// memory, does what it exists for: a dialog or message shows, or the one
// change the row's check names is seen (the clipboard holding what Copy put
// there, a changed case or script, a confirmed segment, a moved pane). A
// dialog the table cancels must leave the document as it was; a second row
// of the command answers its dialog and checks the effect. Commands the program
// leaves to its application object, keeps disabled on this system, or that
// need more than this fixture sets up say so in their row.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "afxui/qt.h"
#include "afxui/winmenu.h"
#include "K63Ext/resource.h"
#include "dialogs_editor.h"
#include "recentfiles.h"
#include "regsvr_run.h"
#include "substapp.h"
#include "termbase_fixture.h"
#include "textcore/segnav.h"
#include "views/resultpanes.h"

using editortest::Path;

namespace {

enum class Effect {
    Dialog,     // a window of this title opens (closed again by the test)
    Modal,      // a framework dialog of exactly this title runs, answered by the row
    Box,        // a message saying this is shown
    Change,     // the change the row's check names is seen
    Starts,     // the termbase program starts
    AppHandler, // the application object's; its own tests drive it
    Handled,    // routed to its handler; what it does needs more than this fixture sets up
    Disabled,   // disabled here, for the reason given
};

class CommandTable;
struct Snapshot;

// The effect a row's command exists for, seen once the command ran.
using Check = std::function<bool(CommandTable&, const Snapshot& before)>;
// How the user answers a Modal row's dialog, given its window; none: Cancel.
using Answer = std::function<void(QWidget*)>;

struct Row {
    UINT id;
    Effect effect;
    const char* detail; // title, message text, or the reason
    std::function<void(CommandTable&)> prepare = nullptr;
    Check done = nullptr;
    Answer answer = nullptr;
};

// The application object's message map, read without an instance.
struct AppMap : CSubstApp {
    static bool Handles(UINT nID)
    {
        for (const AFX_MSGMAP* map = GetThisMessageMap(); map != NULL;
             map = map->pfnGetBaseMap != NULL ? map->pfnGetBaseMap() : NULL)
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != 0 || entry->pfn != NULL; ++entry)
                if (entry->nMessage == WM_COMMAND && entry->nCode == CN_COMMAND && entry->nID <= nID &&
                    nID <= entry->nLastID)
                    return true;
        return false;
    }
};

void CollectMenu(HMENU hMenu, std::set<UINT>& ids)
{
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        if (HMENU hSub = GetSubMenu(hMenu, i))
            CollectMenu(hSub, ids);
        else if (const UINT id = GetMenuItemID(hMenu, i); id != 0 && id != UINT(-1))
            ids.insert(id);
    }
}

// What the user can see of the program at one moment.
struct Snapshot {
    std::string document;
    BOOL modified = FALSE;
    CWnd* active = nullptr;
    std::string clipboard;
    std::set<std::string> windows;
    QImage frame;
    int check = -1;        // the command's own check mark
    BOOL termbase = FALSE; // a termbase is open

    bool operator==(const Snapshot& other) const
    {
        return document == other.document && modified == other.modified && active == other.active &&
               clipboard == other.clipboard && windows == other.windows && frame == other.frame &&
               check == other.check && termbase == other.termbase;
    }
};

std::string ItemsOf(CUndoSegList& list)
{
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        text += std::to_string(item.m_nSegNum) + ":" + std::to_string(item.m_dwFlags) + ":" + Text(item.m_strText) +
                "|";
    }
    return text;
}

// The termbase program as the table sees it: it notes that it was started.
const char* const kStartedNote = "termbase-program-started.txt";

class CommandTable : public editortest::TermBaseFrameTest {
public:
    void SetUp() override
    {
        TermBaseFrameTest::SetUp();
        // The suite's own termbase server, left with a copy of the sample
        // termbase open, as the user's editor finds it.
        ASSERT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY));
        m_termbase = Path("commands.tdb");
        std::filesystem::copy_file(K63_SAMPLE_TERMBASE, m_termbase, std::filesystem::copy_options::overwrite_existing);
        m_started = Path(kStartedNote);
        const std::string program = Path("termbase-program.sh");
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > '" << m_started << "'\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        setenv("K63_TERMBASE_PROGRAM", program.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("K63_TERMBASE_PROGRAM");
        TermBaseFrameTest::TearDown();
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zef\\K63TBase");
        EXPECT_EQ(0, RunRegsvr(K63_REGSVR, K63TBASE_LIBRARY, "/u"));
    }

    // TRUE once the termbase program was started (within a few seconds).
    bool TermBaseProgramStarted()
    {
        for (int i = 0; i < 50 && !std::filesystem::exists(m_started); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::filesystem::exists(m_started);
    }

    std::string m_termbase;
    std::string m_started;

    using TermBaseFrameTest::CaretAtEndOf;
    using TermBaseFrameTest::SelectText;
    using DocFrameTest::m_pDoc;
    using DocFrameTest::m_pFrame;
    using DocFrameTest::m_pSource;
    using DocFrameTest::m_pTran;
    using DocFrameTest::Paint;
    using DocFrameTest::m_boxes;

    void OpenWithMemory()
    {
        std::filesystem::remove(m_started);
        // The Close row makes the server forget its termbase.
        editortest::LeaveTermBaseOpen(m_termbase);
        Open([](CSubstDoc& doc) {
            FillPairs(doc, {{"The cat sits.", "Die Katze sitzt."},
                            {"The small red car stands in the street.", "Das Auto steht da."},
                            {"Good morning.", "Guten Morgen."},
                            {"Press the start button.", "Starttaste druecken."},
                            {"Scripts.", "AB \xEF\xBC\xA1\xEF\xBC\xA2 \xEF\xBD\xB6\xEF\xBE\x85 "
                                         "\xE3\x82\xAB\xE3\x83\x8A \xE3\x81\x8B\xE3\x81\xAA "
                                         "\xE6\xBC\xA2 \xE6\xB1\x89"}});
        }, "commands.duv");
        if (HasFatalFailure())
            return;
        // Ten hits for the second segment, one for each paste key.
        std::vector<SegPair> units = {{"The small red car stands in the field.", "Das kleine rote Auto steht im Feld."}};
        static const char* const kCars[][2] = {
            {"The small red car stands in the road.", "Das kleine rote Auto steht auf der Fahrbahn."},
            {"The small red car stands in the garden.", "Das kleine rote Auto steht im Garten."},
            {"The small red car stands in the garage.", "Das kleine rote Auto steht in der Garage."},
            {"The small red car stands in the rain.", "Das kleine rote Auto steht im Regen."},
            {"The small red car stands in the sun.", "Das kleine rote Auto steht in der Sonne."},
            {"The small red car stands in the snow.", "Das kleine rote Auto steht im Schnee."},
            {"The small red car stands in the yard.", "Das kleine rote Auto steht im Hof."},
            {"The small red car stands in the shade.", "Das kleine rote Auto steht im Schatten."},
            {"The small red car stands in the dark.", "Das kleine rote Auto steht im Dunkeln."}};
        for (const auto& car : kCars)
            units.push_back({car[0], car[1]});
        CreateMemoryWith(*m_pDoc->m_pTMObj, Path("commands.mdb"), units);
        // The translator asked for ten hits down to a 50% match.
        m_pDoc->m_dDefAccept = 50.0;
        m_pDoc->m_nDefClosestMatches = 10;
        m_pFrame->ActivateDocumentPane(TRUE);
        m_hFrame = m_pFrame->m_hWnd;
        Paint();
    }

    Snapshot Take()
    {
        Snapshot shot;
        shot.document = ItemsOf(m_pDoc->m_SourceSegList) + "#" + ItemsOf(m_pDoc->m_TranSegList) + "#" +
                        std::string(m_pDoc->m_strSourceLang) + std::string(m_pDoc->m_strTargetLang) +
                        std::to_string(m_pDoc->m_nTargetCP);
        // A segment's words counted once are remembered: no change the user sees.
        for (int i = 0; i <= m_pDoc->m_SegDataArr.GetUpperBound(); ++i)
            shot.document += std::to_string(m_pDoc->m_SegDataArr[i].m_nFlags & ~SD_COUNTED) + ",";
        shot.modified = m_pDoc->IsModified();
        shot.active = m_pFrame->GetActiveView();
        shot.clipboard = QApplication::clipboard()->text().toStdString();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shot.windows.insert(widget->windowTitle().toStdString());
        shot.frame = uitest::Widget(m_pFrame->m_hWnd)->grab().toImage();
        shot.check = m_nCheckOf != 0 ? StateOf(m_nCheckOf).m_nCheck : -1;
        shot.termbase = StateOf(ID_CLOSE_GLOS).m_bOn;
        return shot;
    }

    // The command's state as its menu item gets it, through the frame.
    editortest::CStateProbe StateOf(UINT nID, BOOL bDisableIfNoHandler = FALSE)
    {
        editortest::CStateProbe state;
        state.m_nID = nID;
        state.DoUpdate(m_pFrame, bDisableIfNoHandler);
        return state;
    }

    // Sends the command; every window it opens is recorded and cancelled,
    // as a user would, so that the command ends; the window titled
    // answerTitle gets the answer instead (a modeless one, too, once the
    // command returned).
    std::vector<std::string> Run(UINT nID, bool bCloseWindows = true, const char* answerTitle = nullptr,
                                 const Answer& answer = nullptr)
    {
        std::vector<std::string> shown;
        // Guarded: a window made during the command may take the place of
        // one that went.
        std::vector<QPointer<QWidget>> present;
        for (QWidget* widget : QApplication::topLevelWidgets())
            present.emplace_back(widget);
        // The answered dialog: a framework one by its handle, one of the
        // display's own (a file dialog) by its widget.
        bool bAnswered = false;
        HWND hAnswered = NULL;
        QPointer<QDialog> answeredOnDisplay;
        const auto answeredOpen = [&] {
            return hAnswered != NULL ? ::IsWindow(hAnswered) != FALSE
                                     : answeredOnDisplay != nullptr && answeredOnDisplay->isVisible();
        };
        int nTicksSinceAnswer = 0;
        const auto look = [&] {
            // An answer the dialog refused leaves it open: it is cancelled
            // after a while, so that the row fails instead of hanging.
            if (bAnswered && answeredOpen() && ++nTicksSinceAnswer == 300) {
                if (hAnswered != NULL)
                    ::PostMessage(hAnswered, WM_COMMAND, IDCANCEL, 0);
                else
                    answeredOnDisplay->reject();
            }
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (std::find(present.begin(), present.end(), widget) != present.end())
                    continue;
                HWND hWnd = AfxHandleFromWidget(widget);
                // A framework dialog counts from its creation: its modal
                // loop shows it only once its queue runs dry.
                const bool dialog = hWnd != NULL && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd)) != NULL;
                if (!widget->isVisible() && !dialog)
                    continue;
                // Its caption comes with its first messages: wait for it.
                if (!widget->isVisible() && widget->windowTitle().isEmpty())
                    continue;
                present.emplace_back(widget);
                shown.push_back(widget->windowTitle().toStdString());
                if (answer && answerTitle != nullptr && !bAnswered && shown.back() == answerTitle) {
                    bAnswered = true;
                    hAnswered = hWnd;
                    answeredOnDisplay = qobject_cast<QDialog*>(widget);
                    answer(widget);
                } else if (hWnd != NULL) {
                    ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
                } else if (auto* qdialog = qobject_cast<QDialog*>(widget)) {
                    qdialog->reject();
                } else {
                    widget->close();
                }
            }
        };
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, look);
        if (bCloseWindows)
            closer.start(10);
        Command(nID);
        // A modeless dialog outlives its command: it is answered or
        // closed before the row looks at the effect.
        if (bCloseWindows)
            look();
        for (int i = 0; answer && i < 500 && (!bAnswered || answeredOpen()); ++i)
            uitest::ProcessEvents(10);
        closer.stop();
        uitest::ProcessEvents(0);
        return shown;
    }

    bool AskedUnder(const char* caption) const
    {
        for (const auto& box : m_boxes.Boxes())
            if (box.caption == caption)
                return true;
        return false;
    }

    // The frame and the document go, whatever the command left.
    void TearDownFrame()
    {
        if (m_pFrame != nullptr && ::IsWindow(m_hFrame))
            CloseFrame();
        else
            uitest::TakeBackQuit();
        m_pFrame = nullptr;
        m_pDoc = nullptr;
        m_template.reset();
        m_nCheckOf = 0;
        m_textBefore.clear();
        m_itemsBefore.clear();
        m_barShownBefore = false;
    }

    HWND m_hFrame = NULL;
    UINT m_nCheckOf = 0; // the command whose check mark the snapshots take
    // What a row's preparation saw, for its check.
    std::string m_textBefore;
    std::string m_itemsBefore;
    bool m_barShownBefore = false;

    void SelectInTranslation()
    {
        m_pFrame->ActivateDocumentPane(TRUE);
        uitest::SendKey(m_pTran->m_hWnd, VK_HOME, true, false);
        uitest::SendKey(m_pTran->m_hWnd, VK_RIGHT, false, true);
        uitest::SendKey(m_pTran->m_hWnd, VK_RIGHT, false, true);
        Paint();
    }
};

// ---- What the rows look at

// The text of segment nSeg in a list of items: its text items in order.
template <class List>
std::string SegmentText(List& list, long nSeg)
{
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum == nSeg && (item.m_dwFlags & SEG_TEXT) != 0)
            text += Text(item.m_strText);
    }
    return text;
}

// Segment nSeg's translation items with their flags: its formatting.
std::string SegmentItems(CUndoSegList& list, long nSeg)
{
    std::string items;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum == nSeg)
            items += std::to_string(item.m_dwFlags) + ":" + Text(item.m_strText) + "|";
    }
    return items;
}

std::string Translation(CommandTable& t, long nSeg)
{
    return SegmentText(t.m_pDoc->m_TranSegList, nSeg);
}

long CaretSegment(CSourceView* pView)
{
    CUndoSegList& list = pView->GetSegList();
    return pView->m_posCaret != NULL ? list.GetAt(pView->m_posCaret).m_nSegNum : -1;
}

// The selected text when the selection lies in one item.
std::string SelectedText(CSourceView* pView)
{
    if (pView->m_posSelStart == NULL || pView->m_posSelStart != pView->m_posSelEnd)
        return "";
    const std::string text = Text(pView->GetSegList().GetAt(pView->m_posSelStart).m_strText);
    const int from = std::min(pView->m_nSelStart, pView->m_nSelEnd);
    const int to = std::max(pView->m_nSelStart, pView->m_nSelEnd);
    return to <= static_cast<int>(text.size()) ? text.substr(from, to - from) : "";
}

LONG SegmentFlags(CommandTable& t, long nSeg)
{
    return nSeg <= t.m_pDoc->m_SegDataArr.GetUpperBound() ? t.m_pDoc->m_SegDataArr[nSeg].m_nFlags : 0;
}

int SegmentsFlagged(CommandTable& t, LONG flag)
{
    int count = 0;
    for (int i = 0; i <= t.m_pDoc->m_SegDataArr.GetUpperBound(); ++i)
        count += (t.m_pDoc->m_SegDataArr[i].m_nFlags & flag) != 0 ? 1 : 0;
    return count;
}

// A cancelled dialog leaves the document and the clipboard as they were.
bool Unchanged(CommandTable& t, const Snapshot& before)
{
    const Snapshot after = t.Take();
    return after.document == before.document && after.modified == before.modified &&
           after.clipboard == before.clipboard;
}

bool DocumentChanged(CommandTable& t, const Snapshot& before)
{
    return t.Take().document != before.document;
}

Check TranslationIs(long nSeg, std::string expected)
{
    return [nSeg, expected](CommandTable& t, const Snapshot&) { return Translation(t, nSeg) == expected; };
}

Check ClipboardHolds(std::string expected)
{
    return [expected](CommandTable& t, const Snapshot&) { return t.Take().clipboard == expected; };
}

// The command's own check mark turned over.
Check CheckTurns(UINT nID)
{
    return [nID](CommandTable& t, const Snapshot& before) {
        return before.check != -1 && t.StateOf(nID).m_nCheck == 1 - before.check;
    };
}

// Segment nSeg's translation keeps its text while its formatting changes.
Check FormattingChanges(long nSeg)
{
    return [nSeg](CommandTable& t, const Snapshot& before) {
        return Translation(t, nSeg) == t.m_textBefore && SegmentItems(t.m_pDoc->m_TranSegList, nSeg) != t.m_itemsBefore &&
               DocumentChanged(t, before);
    };
}

// Segment nSeg's translation keeps its text and takes the source's bold pair.
Check TakesTheSourcesBold(long nSeg)
{
    return [nSeg](CommandTable& t, const Snapshot&) {
        const std::string items = SegmentItems(t.m_pDoc->m_TranSegList, nSeg);
        return Translation(t, nSeg) == t.m_textBefore && t.m_itemsBefore.find("<b>") == std::string::npos &&
               items.find(":<b>|") != std::string::npos && items.find(":</b>|") != std::string::npos;
    };
}

template <class Bar, class Frame>
Check BarVisibilityTurns(Bar Frame::*bar)
{
    return [bar](CommandTable& t, const Snapshot&) {
        return ((t.m_pFrame->*bar).IsWindowVisible() != FALSE) != t.m_barShownBefore;
    };
}

bool ScriptChanges(CommandTable& t, const Snapshot&)
{
    return Translation(t, 5) != t.m_textBefore;
}

// ---- How the rows prepare

void SelectText(CommandTable& t)
{
    t.SelectInTranslation();
}

void CopiedAfresh(CommandTable& t)
{
    QApplication::clipboard()->setText("elsewhere");
    t.SelectInTranslation();
}

void Edited(CommandTable& t)
{
    t.SelectInTranslation();
    t.Run(ID_EDIT_CUT);
}

void SourceActive(CommandTable& t)
{
    t.m_pFrame->ActivateDocumentPane(FALSE);
    t.Paint();
}

void SecondSegment(CommandTable& t)
{
    t.m_pFrame->ActivateDocumentPane(TRUE);
    t.m_pTran->MoveCaretToSegment(2);
    t.Paint();
}

void LookedUp(CommandTable& t)
{
    SecondSegment(t);
    t.Run(ID_TM_LOOKUP);
}

// The segment's hits listed, the text of hit n noted.
std::function<void(CommandTable&)> HitLookedUp(int n)
{
    return [n](CommandTable& t) {
        LookedUp(t);
        t.m_textBefore = SegmentText(t.m_pDoc->m_TMHitList, n);
    };
}

Check PastesHit(int n)
{
    return [n](CommandTable& t, const Snapshot&) {
        return !t.m_textBefore.empty() && Translation(t, 2) == t.m_textBefore &&
               t.m_pDoc->m_SegDataArr[2].m_dScore == t.m_pDoc->m_TMHitArr[n].m_dScore;
    };
}

// The caret stands after "The " in the first segment's source.
void SourceCaretInsideFirstSegment(CommandTable& t)
{
    SourceActive(t);
    t.m_pSource->MoveCaretToSegment(1);
    t.m_pSource->m_nCaretOffset = 4;
    t.m_pSource->OnSetCaret(0);
    t.Paint();
}

// Go To asked for segment 4 last; the caret stands in the first.
void GoingToSegmentFour(CommandTable& t)
{
    t.CaretAtEndOf(1);
    t.m_pTran->m_wGotoKinds = 0;
    t.m_pTran->m_nGotoSegment = 4;
}

void Scored(CommandTable& t, double dScore)
{
    t.m_pDoc->m_SegDataArr.WriteElementAt(2).m_dScore = dScore;
}

// The whole translation of the first segment, "Die Katze sitzt.".
void FirstTranslationSelected(CommandTable& t)
{
    t.m_pFrame->ActivateDocumentPane(TRUE);
    t.SelectText(t.m_pTran, 1);
    t.m_textBefore = Translation(t, 1);
    t.m_itemsBefore = SegmentItems(t.m_pDoc->m_TranSegList, 1);
    t.Paint();
}

// The first segment's source reads "The <b>cat</b> sits."; the caret
// stands in its translation, whose text and items are noted.
void FirstSourceWithABoldWord(CommandTable& t)
{
    CUndoSegList& source = t.m_pDoc->m_SourceSegList;
    const POSITION text = FindSegment(source, NULL, 1);
    ASSERT_NE(text, nullptr);
    t.m_pDoc->EnableUndo(FALSE);
    CSegment item = source.GetAt(text);
    const auto insert = [&](POSITION after, DWORD flags, const char* what) {
        item.m_dwFlags = flags;
        item.m_nTagId = (flags & SEG_TEXT) ? 0 : 7;
        item.m_strText = CUString(what);
        return source.InsertAfter(after, item);
    };
    source.WriteGetAt(text).m_strText = CUString("The ");
    POSITION at = insert(text, SEG_BOLD, "<b>");
    at = insert(at, SEG_TEXT | SEG_BOLD, "cat");
    at = insert(at, SEG_BOLD | SEG_CLOSING, "</b>");
    insert(at, SEG_TEXT, " sits.");
    t.m_pDoc->BuidSegPositions();
    t.m_pDoc->EnableUndo(TRUE);
    t.m_pDoc->UpdateAllViews(NULL, 0, NULL);
    t.CaretAtEndOf(1);
    t.m_textBefore = Translation(t, 1);
    t.m_itemsBefore = SegmentItems(t.m_pDoc->m_TranSegList, 1);
}

// The last segment's translation mixes Latin, full- and half-width forms,
// kana and Chinese characters: every script command changes some of it.
void ScriptsSelected(CommandTable& t)
{
    t.m_pFrame->ActivateDocumentPane(TRUE);
    t.SelectText(t.m_pTran, 5);
    t.m_textBefore = Translation(t, 5);
    t.Paint();
}

void TermsLookedUp(CommandTable& t)
{
    t.CaretAtEndOf(4);
    t.Run(ID_GLOS_LOOKUP);
}

// No termbase is open, and the TermBase menu was opened so: its Lookup
// item is grayed. The caret stands in a segment with terms.
void TermBaseClosedWithItsMenuSeen(CommandTable& t)
{
    t.Run(ID_CLOSE_GLOS);
    HMENU hMenu = t.m_pFrame->GetMenu()->GetSafeHmenu();
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        HMENU hPopup = GetSubMenu(hMenu, i);
        if (hPopup != NULL && GetMenuState(hPopup, ID_GLOS_LOOKUP, MF_BYCOMMAND) != UINT(-1))
            t.m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), MAKELPARAM(i, FALSE));
    }
    EXPECT_TRUE(GetMenuState(hMenu, ID_GLOS_LOOKUP, MF_BYCOMMAND) & MF_GRAYED);
    t.CaretAtEndOf(4);
}

// Lookup's key (Ctrl+F8), pressed in the translation, lists the segment's terms.
bool TermsListedByTheKey(CommandTable& t, const Snapshot& before)
{
    if (before.termbase || !t.Take().termbase || !t.m_pDoc->m_GlosHitList.IsEmpty())
        return false;
    t.m_pTran->SetFocus();
    if (!uitest::FocusComesTo(t.m_pTran->m_hWnd, "the translation"))
        return false;
    QWidget* widget = uitest::Widget(t.m_pTran->m_hWnd);
    QTest::keyClick(widget, Qt::Key_F8, Qt::ControlModifier);
    QTest::keyRelease(widget, Qt::Key_Control, Qt::NoModifier);
    return !t.m_pDoc->m_GlosHitList.IsEmpty();
}

void AnotherRecentDocument(CommandTable& t)
{
    const std::string other = Path("recent.duv");
    {
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        FillPairs(doc, {{"Recent.", "Zuletzt."}});
        ASSERT_TRUE(doc.OnSaveDocument(other.c_str()));
        doc.OnCloseDocument();
    }
    EditorRecentFiles().Add(other.c_str());
}

// The password was given earlier in this session, so a lock change asks
// for nothing; the selection runs from the first segment to the last,
// which a lock command takes whatever pane has the focus.
void AllSegmentsSelectedWithThePasswordGiven(CommandTable& t)
{
    t.m_pDoc->m_dwPasswordSet = 1;
    t.m_pDoc->m_strLockPassword = "secret";
    t.m_pDoc->m_strEnteredPassword = "secret";
    t.m_pFrame->ActivateDocumentPane(TRUE);
    uitest::SendKey(t.m_pTran->m_hWnd, VK_HOME, true, false);
    uitest::SendKey(t.m_pTran->m_hWnd, VK_END, true, true);
    t.Paint();
}

void AllSegmentsLocked(CommandTable& t)
{
    AllSegmentsSelectedWithThePasswordGiven(t);
    t.Run(ID_LOCK_CURRENT);
    AllSegmentsSelectedWithThePasswordGiven(t);
}

bool EverySegmentLocked(CommandTable& t, const Snapshot&)
{
    return SegmentsFlagged(t, SD_LOCKED) == t.m_pDoc->m_nTranSegs && t.m_pDoc->IsModified();
}

bool NoSegmentLocked(CommandTable& t, const Snapshot& before)
{
    return before.document != t.Take().document && SegmentsFlagged(t, SD_LOCKED) == 0;
}

void ChecksItself(CommandTable& t, UINT nID)
{
    t.m_nCheckOf = nID;
}

void PaintModeOn(CommandTable& t)
{
    t.Run(ID_FMT_PAINT_MODE);
}

template <class Bar, class Frame>
void BarShown(CommandTable& t, Bar Frame::*bar)
{
    t.m_barShownBefore = (t.m_pFrame->*bar).IsWindowVisible() != FALSE;
}

void LastSearchFor(CommandTable& t, const char16_t* what)
{
    t.m_pTran->m_strFind = CUString(what);
    t.m_pTran->m_bSearchDown = TRUE;
}

// ---- How the rows answer their dialogs

// The table's termbase chosen in the display's file dialog.
void TermBaseChosen(QWidget* dialog)
{
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    files->selectFile(QString::fromStdString(Path("commands.tdb")));
    static_cast<QDialog*>(files)->accept();
}

// Picks the item of a combo box whose data is nData, then OK.
Answer ComboItemThenOK(int nCombo, DWORD_PTR nData)
{
    return [nCombo, nData](QWidget* dialog) {
        HWND hDlg = AfxHandleFromWidget(dialog);
        HWND hCombo = ::GetDlgItem(hDlg, nCombo);
        const int count = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (static_cast<DWORD_PTR>(::SendMessage(hCombo, CB_GETITEMDATA, i, 0)) == nData)
                ::SendMessage(hCombo, CB_SETCURSEL, i, 0);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    };
}

// Picks the combo box's item of this text, then OK.
Answer ComboTextThenOK(int nCombo, const char* text)
{
    return [nCombo, text](QWidget* dialog) {
        HWND hDlg = AfxHandleFromWidget(dialog);
        HWND hCombo = ::GetDlgItem(hDlg, nCombo);
        const LRESULT index = ::SendMessage(hCombo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
        ::SendMessage(hCombo, CB_SETCURSEL, WPARAM(index), 0);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    };
}

// Checks one radio button of the group from nFirst to nLast, then OK.
Answer RadioThenOK(int nFirst, int nLast, int nButton)
{
    return [nFirst, nLast, nButton](QWidget* dialog) {
        HWND hDlg = AfxHandleFromWidget(dialog);
        ::CheckRadioButton(hDlg, nFirst, nLast, nButton);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    };
}

// Fills the fields in, then OK.
Answer TypedThenOK(std::vector<std::pair<int, const char*>> fields)
{
    return [fields](QWidget* dialog) {
        HWND hDlg = AfxHandleFromWidget(dialog);
        for (const auto& [nField, text] : fields)
            ::SetDlgItemTextA(hDlg, nField, text);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    };
}

// The find dialog: the texts typed, one of its buttons pressed, closed.
Answer FindDialogPressing(int nButton, const char* findWhat, const char* replaceWith = nullptr)
{
    return [nButton, findWhat, replaceWith](QWidget* dialog) {
        HWND hDlg = AfxHandleFromWidget(dialog);
        const auto typed = [hDlg](int nCombo, const char* text) {
            ::SetDlgItemTextA(hDlg, nCombo, text);
            ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nCombo, CBN_EDITCHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nCombo)));
        };
        typed(IDC_FIND_TEXT, findWhat);
        if (replaceWith != nullptr)
            typed(IDC_REPLACE_TEXT, replaceWith);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nButton)));
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    };
}

Check TargetCodePageIs(long nCodePage)
{
    return [nCodePage](CommandTable& t, const Snapshot&) { return t.m_pDoc->m_nTargetCP == nCodePage && t.m_pDoc->IsModified(); };
}

const char* const kShowFormat = "nothing serves it; the frame removes the Debug popup";
const char* const kWorkFlow = "on the WorkFlow popup of workflow documents: EditorWorkflow tests";

const Row kRows[] = {
    // File
    {ID_FILE_NEW, Effect::Change, "an empty, untitled translation takes the document's place", nullptr,
     [](CommandTable& t, const Snapshot&) {
         return t.m_pDoc->m_TranSegList.IsEmpty() && t.m_pDoc->m_SourceSegList.IsEmpty() &&
                t.m_pDoc->GetPathName().IsEmpty() && std::string(t.m_pDoc->GetTitle()) == "Untitled";
     }},
    {ID_FILE_OPEN, Effect::AppHandler, "File Open: EditorFileOpen tests"},
    {ID_FILE_SAVE, Effect::Change, "the document is written", Edited,
     [](CommandTable& t, const Snapshot& before) { return before.modified && !t.m_pDoc->IsModified(); }},
    {ID_FILE_SAVE_AS, Effect::Dialog, "Save As"},
    {ID_FILE_PRINT_SETUP, Effect::Dialog, "Print"},
    {ID_FILE_PRINT_PREVIEW, Effect::Dialog, "Print Preview"},
    {ID_FILE_PRINT, Effect::Dialog, "Print"},
    // No printer here: the print verb's program test prints into a file.
    {ID_FILE_PRINT_DIRECT, Effect::Box, "Failed to start print job"},
    {ID_PREVIEW_TRANSLATION, Effect::Handled, "needs the font-mapping component"},
    {ID_CREATE_TRANSLATION, Effect::Handled, "needs the font-mapping component"},
    {ID_EXPORT_TRADOS, Effect::Box, "only supported for RTF"},
    // Exporting a list: ExportTradosList tests.
    {ID_EXPORT_TRADOS_LIST, Effect::Modal, "Trados List Export", nullptr, Unchanged},
    {ID_FILE_MRU_FILE1, Effect::Change, "the recent document opens", AnotherRecentDocument,
     [](CommandTable& t, const Snapshot&) {
         CDocument* pDoc = t.m_pFrame->GetActiveDocument();
         return pDoc != nullptr && std::string(pDoc->GetPathName()) == Path("recent.duv");
     }},
    {ID_APP_EXIT, Effect::Change, "the window closes", nullptr, [](CommandTable&, const Snapshot&) { return false; }},
    // Edit
    {ID_EDIT_UNDO, Effect::Change, "the cut text comes back", Edited, TranslationIs(1, "Die Katze sitzt.")},
    {ID_EDIT_REDO, Effect::Change, "the cut text goes again",
     [](CommandTable& t) {
         Edited(t);
         t.Run(ID_EDIT_UNDO);
     },
     TranslationIs(1, "e Katze sitzt.")},
    {ID_EDIT_CUT, Effect::Change, "the selection goes to the clipboard", SelectText,
     [](CommandTable& t, const Snapshot&) { return Translation(t, 1) == "e Katze sitzt." && t.Take().clipboard == "Di"; }},
    {ID_EDIT_COPY, Effect::Change, "the selection is on the clipboard", CopiedAfresh, ClipboardHolds("Di")},
    {ID_EDIT_PASTE, Effect::Change, "the clipboard's text goes in",
     [](CommandTable& t) {
         QApplication::clipboard()->setText("Zwischen");
         t.CaretAtEndOf(1);
     },
     TranslationIs(1, "Die Katze sitzt.Zwischen")},
    {ID_COPY_MULTIBYTE, Effect::Change, "the selection is on the clipboard", CopiedAfresh, ClipboardHolds("Di")},
    {ID_PASTE_MULTIBYTE, Effect::Change, "the clipboard's text goes in, read in the translation's code page",
     [](CommandTable& t) {
         QApplication::clipboard()->setText("Zwischen");
         t.CaretAtEndOf(1);
     },
     TranslationIs(1, "Die Katze sitzt.Zwischen")},
    {ID_SPLIT_SEGMENT, Effect::Change, "the segment splits at the caret", SourceCaretInsideFirstSegment,
     [](CommandTable& t, const Snapshot&) {
         return t.m_pDoc->m_nSourceSegs == 6 && SegmentText(t.m_pDoc->m_SourceSegList, 1) == "The ";
     }},
    {ID_JOIN_SEGMENTS, Effect::Change, "the segment joins its neighbour", SourceCaretInsideFirstSegment,
     [](CommandTable& t, const Snapshot&) { return t.m_pDoc->m_nSourceSegs == 4; }},
    {ID_EDIT_FIND_TEXT, Effect::Dialog, "Find"},
    {ID_EDIT_FIND_TEXT, Effect::Modal, "Find", nullptr,
     [](CommandTable& t, const Snapshot&) { return SelectedText(t.m_pTran) == "Morgen"; },
     FindDialogPressing(IDC_FIND_NEXT, "Morgen")},
    {ID_EDIT_FIND_NEXT, Effect::Change, "the text of the last search is found",
     [](CommandTable& t) { LastSearchFor(t, u"Morgen"); },
     [](CommandTable& t, const Snapshot&) { return SelectedText(t.m_pTran) == "Morgen"; }},
    {ID_EDIT_FIND_PREV, Effect::Change, "the text of the last search is found upwards",
     [](CommandTable& t) {
         t.CaretAtEndOf(4);
         LastSearchFor(t, u"Morgen");
     },
     [](CommandTable& t, const Snapshot&) { return SelectedText(t.m_pTran) == "Morgen" && CaretSegment(t.m_pTran) == 3; }},
    {ID_EDIT_REPLACE_TEXT, Effect::Dialog, "Find"},
    {ID_EDIT_REPLACE_TEXT, Effect::Modal, "Find", nullptr, TranslationIs(1, "Die Hund sitzt."),
     FindDialogPressing(IDC_REPLACE_ALL, "Katze", "Hund")},
    {ID_EDIT_GOTO_SEGMENT, Effect::Dialog, "Go To..."},
    {ID_EDIT_GOTO_NEXT, Effect::Change, "the caret goes to the segment last asked for", GoingToSegmentFour,
     [](CommandTable& t, const Snapshot&) { return CaretSegment(t.m_pTran) == 4; }},
    {ID_EDIT_GOTO_PREV, Effect::Change, "the caret goes to the segment last asked for", GoingToSegmentFour,
     [](CommandTable& t, const Snapshot&) { return CaretSegment(t.m_pTran) == 4; }},
    {ID_EDIT_SET_MARKER, Effect::Change, "the caret's segment is marked", nullptr,
     [](CommandTable& t, const Snapshot&) { return t.m_pTran->GetSegGotoMarker() == CaretSegment(t.m_pTran); }},
    {ID_EDIT_GOTO_MARKER, Effect::Change, "the caret goes to the marked segment",
     [](CommandTable& t) {
         t.CaretAtEndOf(4);
         t.Run(ID_EDIT_SET_MARKER);
         t.CaretAtEndOf(1);
     },
     [](CommandTable& t, const Snapshot&) { return CaretSegment(t.m_pTran) == 4; }},
    {ID_CONFIRM_100, Effect::Change, "the 100% match is confirmed", [](CommandTable& t) { Scored(t, 100.0); },
     [](CommandTable& t, const Snapshot&) { return (SegmentFlags(t, 2) & SD_ACCEPTED) != 0; }},
    {ID_CONFIRM_FUZZY, Effect::Change, "the fuzzy match is confirmed", [](CommandTable& t) { Scored(t, 80.0); },
     [](CommandTable& t, const Snapshot&) { return (SegmentFlags(t, 2) & SD_ACCEPTED) != 0; }},
    {ID_CONFIRM_UNTRANSLATED, Effect::Change, "segments are confirmed", nullptr,
     [](CommandTable& t, const Snapshot&) { return SegmentsFlagged(t, SD_ACCEPTED) > 0; }},
    {ID_UNCONFIRM_ALL, Effect::Change, "no segment stays confirmed",
     [](CommandTable& t) { t.Run(ID_CONFIRM_UNTRANSLATED); },
     [](CommandTable& t, const Snapshot& before) {
         return before.document != t.Take().document && SegmentsFlagged(t, SD_ACCEPTED) == 0;
     }},
    {ID_LOCK_CURRENT, Effect::Change, "the selected segments are locked", AllSegmentsSelectedWithThePasswordGiven,
     EverySegmentLocked},
    {ID_LOCK_SEGMENTS, Effect::Modal, "Lock segments", AllSegmentsSelectedWithThePasswordGiven, Unchanged},
    {ID_LOCK_SEGMENTS, Effect::Modal, "Lock segments", AllSegmentsSelectedWithThePasswordGiven, EverySegmentLocked,
     RadioThenOK(IDC_LOCK_TRANSLATED, IDC_LOCK_ALL, IDC_LOCK_ALL)},
    {ID_UNLOCK_CURRENT, Effect::Change, "the selected segments are unlocked", AllSegmentsLocked, NoSegmentLocked},
    {ID_UNLOCK_SEGMENTS, Effect::Modal, "Unlock Segments", AllSegmentsLocked, Unchanged},
    {ID_UNLOCK_SEGMENTS, Effect::Modal, "Unlock Segments", AllSegmentsLocked, NoSegmentLocked,
     RadioThenOK(IDC_LOCK_TRANSLATED, IDC_LOCK_ALL, IDC_LOCK_ALL)},
    {ID_CHANGE_PASSWORD, Effect::Modal, "Change Password", AllSegmentsLocked,
     [](CommandTable& t, const Snapshot& before) {
         return Unchanged(t, before) && std::string(t.m_pDoc->m_strLockPassword) == "secret";
     }},
    {ID_CHANGE_PASSWORD, Effect::Modal, "Change Password", AllSegmentsLocked,
     [](CommandTable& t, const Snapshot&) { return std::string(t.m_pDoc->m_strLockPassword) == "changed"; },
     TypedThenOK({{IDC_PASSWORD_ENTERED, "secret"}, {IDC_PASSWORD_NEW, "changed"}, {IDC_PASSWORD_CONFIRM, "changed"}})},
    // Format
    {ID_FORMAT_BOLD, Effect::Change, "the selection turns bold", FirstTranslationSelected, FormattingChanges(1)},
    {ID_FORMAT_ITALIC, Effect::Change, "the selection turns italic", FirstTranslationSelected, FormattingChanges(1)},
    {ID_FORMAT_UNDERLINE, Effect::Change, "the selection is underlined", FirstTranslationSelected,
     FormattingChanges(1)},
    {ID_FORMAT_CASE_LOWER, Effect::Change, "the case of the selection changes", FirstTranslationSelected, TranslationIs(1, "die katze sitzt.")},
    {ID_FORMAT_CASE_UPPER, Effect::Change, "the case of the selection changes", FirstTranslationSelected, TranslationIs(1, "DIE KATZE SITZT.")},
    {ID_FORMAT_CASE_TITLE, Effect::Change, "the case of the selection changes", FirstTranslationSelected, TranslationIs(1, "Die Katze Sitzt.")},
    {ID_FORMAT_CASE_TOGGLE, Effect::Change, "the case of the selection changes", FirstTranslationSelected, TranslationIs(1, "dIE kATZE SITZT.")},
    {ID_FORMAT_CASE_CYCLE, Effect::Change, "the case of the selection changes", FirstTranslationSelected,
     [](CommandTable& t, const Snapshot&) {
         const std::string now = Translation(t, 1);
         return now != t.m_textBefore && QString::fromStdString(now).compare(QString::fromStdString(t.m_textBefore),
                                                                               Qt::CaseInsensitive) == 0;
     }},
    {ID_FMT_PAINT_MODE, Effect::Change, "format painting turns on",
     [](CommandTable& t) { ChecksItself(t, ID_FMT_PAINT_MODE); },
     [](CommandTable& t, const Snapshot&) { return t.m_pDoc->m_bFmtPaintMode != FALSE; }},
    {ID_NEXT_FMT_PAINT, Effect::Box, "No segments require format painting", PaintModeOn},
    {ID_PREV_FMT_PAINT, Effect::Box, "No segments require format painting", PaintModeOn},
    {ID_COPY_SOURCE_FORMAT, Effect::Change, "the translation keeps its text and takes the source's formatting",
     FirstSourceWithABoldWord, TakesTheSourcesBold(1)},
    {ID_COPY_SOURCE_FORMAT_TEXT, Effect::Change, "the translation takes the source's text",
     [](CommandTable& t) { t.CaretAtEndOf(1); },
     [](CommandTable& t, const Snapshot&) { return Translation(t, 1) == "The cat sits."; }},
    // View
    {ID_VIEW_TOOLBAR, Effect::Change, "the toolbar shows or hides",
     [](CommandTable& t) { BarShown(t, &CMainFrame::m_wndToolBar); }, BarVisibilityTurns(&CMainFrame::m_wndToolBar)},
    {ID_VIEW_TM_TOOLBAR, Effect::Change, "the memory toolbar shows or hides",
     [](CommandTable& t) { BarShown(t, &CMainFrame::m_wndTMBar); }, BarVisibilityTurns(&CMainFrame::m_wndTMBar)},
    {ID_VIEW_STATUS_BAR, Effect::Change, "the status bar shows or hides",
     [](CommandTable& t) { BarShown(t, &CMainFrame::m_wndStatusBar); },
     BarVisibilityTurns(&CMainFrame::m_wndStatusBar)},
    {ID_WINDOW_SPLIT, Effect::Change, "the bars go back to their first places",
     [](CommandTable& t) {
         t.m_pFrame->m_wndSplitter.SetRowInfo(0, 40, 1);
         t.m_pFrame->m_wndSplitter.RecalcLayout();
         t.Paint();
     },
     [](CommandTable& t, const Snapshot&) {
         int height = 0, minimum = 0;
         t.m_pFrame->m_wndSplitter.GetRowInfo(0, height, minimum);
         return height > 40;
     }},
    {ID_TM_WINDOW_HORZ, Effect::Change, "the memory pane goes below", [](CommandTable& t) { t.Run(ID_TM_WINDOW_VERT); },
     [](CommandTable& t, const Snapshot&) { return t.m_pFrame->m_bTMPaneVert == 0; }},
    {ID_TM_WINDOW_VERT, Effect::Change, "the memory pane goes beside", nullptr,
     [](CommandTable& t, const Snapshot&) { return t.m_pFrame->m_bTMPaneVert != 0; }},
    {ID_DOC_WINDOWS_HORZ, Effect::Change, "the document panes stack", nullptr,
     [](CommandTable& t, const Snapshot&) {
         return t.m_pFrame->GetSplitView()->GetOrientation() == CSplitView::kStacked;
     }},
    {ID_DOC_WINDOWS_VERT, Effect::Change, "the document panes stand side by side",
     [](CommandTable& t) { t.Run(ID_DOC_WINDOWS_HORZ); },
     [](CommandTable& t, const Snapshot&) {
         return t.m_pFrame->GetSplitView()->GetOrientation() == CSplitView::kSideBySide;
     }},
    {ID_VIEW_SCROLL_TOGETHER, Effect::Change, "scrolling together turns over",
     [](CommandTable& t) { ChecksItself(t, ID_VIEW_SCROLL_TOGETHER); }, CheckTurns(ID_VIEW_SCROLL_TOGETHER)},
    {ID_VIEW_SET_SOURCE_FONT, Effect::Dialog, "Font"},
    {ID_VIEW_SET_TRANS_FONT, Effect::Dialog, "Font"},
    {ID_VIEW_STATISTICS, Effect::Modal, "Word Count", nullptr, Unchanged},
    // Tools
    {ID_TOOLS_AUTOMATCH, Effect::Change, "the selection is matched",
     [](CommandTable& t) {
         t.CaretAtEndOf(1);
         t.SelectText(t.m_pTran, 1);
     },
     DocumentChanged},
    {ID_MT_TRANSLATE, Effect::Box, "K63MTA"},
    {ID_CHECK_SPELLING, Effect::Box, "Spell Checking is complete"},
    // Choosing colours and options: WiredCommands and options sheet tests.
    {ID_SET_COLOURS, Effect::Modal, "Select Colours", nullptr, Unchanged},
    {ID_TOOLS_OPTIONS, Effect::Modal, "Options", nullptr, Unchanged},
    // Translation Memory
    {ID_NEW_TM, Effect::Dialog, "New Translation Memory"},
    {ID_OPEN_TM, Effect::Dialog, "Open"},
    {ID_CLOSE_TM, Effect::Change, "the memory closes", nullptr,
     [](CommandTable& t, const Snapshot&) { return !t.m_pDoc->m_pTMObj->IsOpen(); }},
    {ID_UPDATE_TM, Effect::Dialog, "Zef Translation Memory"},
    {ID_APPLY_TM, Effect::Dialog, "New Translation"},
    {ID_TM_LOOKUP, Effect::Change, "the segment's ten hits are listed", SecondSegment,
     [](CommandTable& t, const Snapshot&) {
         return t.m_pDoc->m_nTMHitSeg == 2 && t.m_pDoc->m_TMHitArr.GetUpperBound() == 10;
     }},
    {ID_PASTE_HIT_1, Effect::Change, "hit 1 takes the segment's place", HitLookedUp(1), PastesHit(1)},
    {ID_PASTE_HIT_2, Effect::Change, "hit 2 takes the segment's place", HitLookedUp(2), PastesHit(2)},
    {ID_PASTE_HIT_3, Effect::Change, "hit 3 takes the segment's place", HitLookedUp(3), PastesHit(3)},
    {ID_PASTE_HIT_4, Effect::Change, "hit 4 takes the segment's place", HitLookedUp(4), PastesHit(4)},
    {ID_PASTE_HIT_5, Effect::Change, "hit 5 takes the segment's place", HitLookedUp(5), PastesHit(5)},
    {ID_PASTE_HIT_6, Effect::Change, "hit 6 takes the segment's place", HitLookedUp(6), PastesHit(6)},
    {ID_PASTE_HIT_7, Effect::Change, "hit 7 takes the segment's place", HitLookedUp(7), PastesHit(7)},
    {ID_PASTE_HIT_8, Effect::Change, "hit 8 takes the segment's place", HitLookedUp(8), PastesHit(8)},
    {ID_PASTE_HIT_9, Effect::Change, "hit 9 takes the segment's place", HitLookedUp(9), PastesHit(9)},
    {ID_PASTE_HIT_10, Effect::Change, "hit 10 takes the segment's place", HitLookedUp(10), PastesHit(10)},
    {ID_CONCORDANCE_SOURCE, Effect::Dialog, "Concordance Search", SourceActive},
    {ID_CONCORDANCE_TRAN, Effect::Dialog, "Concordance Search"},
    {ID_VIEW_SRC_DIFF, Effect::Change, "the source-difference bar shows", LookedUp,
     [](CommandTable& t, const Snapshot&) { return t.m_pFrame->m_wndSrcDiffBar.IsWindowVisible() != FALSE; }},
    // TermBase, over the suite's own termbase server
    {ID_OPEN_GLOS, Effect::Dialog, "Open"},
    // The key asks Lookup's state anew, not the one the menu showed.
    {ID_OPEN_GLOS, Effect::Modal, "Open", TermBaseClosedWithItsMenuSeen, TermsListedByTheKey, TermBaseChosen},
    {ID_ADD_TERM, Effect::Change, "the selected pair is a term the next lookup finds",
     [](CommandTable& t) {
         t.SelectText(t.m_pSource, 4);
         t.SelectText(t.m_pTran, 4);
     },
     [](CommandTable& t, const Snapshot&) {
         TermsLookedUp(t);
         for (POSITION pos = t.m_pDoc->m_GlosHitList.GetHeadPosition(); pos != NULL;)
             if (Text(t.m_pDoc->m_GlosHitList.GetNext(pos).m_strText) == "Press the start button.")
                 return true;
         return false;
     }},
    {ID_APPLY_GLOS, Effect::Dialog, "New Translation"},
    {ID_GLOS_LOOKUP, Effect::Change, "the segment's terms are listed", [](CommandTable& t) { t.CaretAtEndOf(4); },
     [](CommandTable& t, const Snapshot&) { return !t.m_pDoc->m_GlosHitList.IsEmpty(); }},
    {ID_RETRIEVE_DETAILS, Effect::Starts, "the termbase program shows the concept the entry's tag names",
     [](CommandTable& t) {
         TermsLookedUp(t);
         auto* pGlossary = dynamic_cast<CGlossaryView*>(t.m_pFrame->GetLowerPane());
         ASSERT_NE(pGlossary, nullptr);
         // A lookup's own entry tags are empty; a tag that names its
         // concept, language and term asks for the details.
         CUndoSegList& hits = t.m_pDoc->m_GlosHitList;
         pGlossary->m_posCaret = hits.GetTailPosition();
         for (POSITION pos = hits.GetTailPosition(); pos != NULL; hits.GetPrev(pos)) {
             if (hits.GetAt(pos).m_dwFlags & 0x800000) {
                 hits.WriteGetAt(pos).m_strText = CUString("<1:1:1>");
                 break;
             }
         }
     }},
    {ID_MINI_BROWSER, Effect::Starts, "the termbase program shows the term", TermsLookedUp},
    {ID_CLOSE_GLOS, Effect::Change, "the termbase closes", nullptr,
     [](CommandTable& t, const Snapshot& before) { return before.termbase && !t.Take().termbase; }},
    // WorkFlow
    {ID_WF_OPEN_SUBDOC, Effect::Handled, kWorkFlow},
    {ID_WF_SAVE_SUBDOC, Effect::Handled, kWorkFlow},
    {ID_WF_COMMENT, Effect::Handled, kWorkFlow},
    // Debug
    {ID_DEBUG_SHOW_FORMAT, Effect::Disabled, kShowFormat},
    {ID_SET_SOURCE_LANG, Effect::Modal, "Select Language", nullptr, Unchanged},
    {ID_SET_SOURCE_LANG, Effect::Modal, "Select Language", nullptr,
     [](CommandTable& t, const Snapshot&) { return std::string(t.m_pDoc->m_strSourceLang) == "FR" && t.m_pDoc->IsModified(); },
     ComboTextThenOK(IDC_LANGUAGE_LIST, "French (France)")},
    {ID_SET_TRANS_LANG, Effect::Modal, "Select Language", nullptr, Unchanged},
    {ID_SET_TRANS_LANG, Effect::Modal, "Select Language", nullptr,
     [](CommandTable& t, const Snapshot&) { return std::string(t.m_pDoc->m_strTargetLang) == "FR" && t.m_pDoc->IsModified(); },
     ComboTextThenOK(IDC_LANGUAGE_LIST, "French (France)")},
    {ID_SET_TRANS_CP, Effect::Modal, "Select Code Page", nullptr, Unchanged},
    {ID_SET_TRANS_CP, Effect::Modal, "Select Code Page", nullptr, TargetCodePageIs(1250),
     ComboItemThenOK(IDC_CODEPAGE, 1250)},
    {ID_CONV_TRANS_CP, Effect::Modal, "Select Code Page", nullptr, Unchanged},
    {ID_CONV_TRANS_CP, Effect::Modal, "Select Code Page", nullptr, TargetCodePageIs(1250),
     ComboItemThenOK(IDC_CODEPAGE, 1250)},
    {ID_FORMAT_CASE_FULLWIDTH, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_HALFWIDTH, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_HIRAGANA, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_KATAKANA, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_FULLWIDTHK, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_HALFWIDTHK, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_FULLWIDTHE, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_HALFWIDTHE, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_SIMPLIFIED, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_FORMAT_CASE_TRADITIONAL, Effect::Change, "the script of the selection changes", ScriptsSelected, ScriptChanges},
    {ID_REPLACE_SOURCE, Effect::Dialog, "Open"},
    // Extracting and merging with the dialogs filled in: WiredCommands tests.
    {ID_OPENTAG_EXTRACT, Effect::Modal, "Extract OpenTag File", nullptr, Unchanged},
    {ID_OPENTAG_MERGE, Effect::Modal, "Merge OpenTag File", nullptr, Unchanged},
    // Help
    {ID_HELP_FINDER, Effect::Box, "No help is installed"},
    {ID_HELP, Effect::Box, "No help is installed"},
    {ID_CONTEXT_HELP, Effect::Box, "No help is installed"},
    {ID_APP_ABOUT, Effect::AppHandler, "About box: EditorAbout tests"},
    // Keys only
    {ID_NEXT_PANE, Effect::Change, "the memory pane becomes active", nullptr,
     [](CommandTable& t, const Snapshot&) { return t.m_pFrame->GetActiveView() == t.m_pFrame->GetLowerPane(); }},
    {ID_PREV_PANE, Effect::Change, "the source pane becomes active", nullptr,
     [](CommandTable& t, const Snapshot&) { return t.m_pFrame->GetActiveView() == t.m_pSource; }},
};

const char* EffectName(Effect effect)
{
    switch (effect) {
    case Effect::Dialog: return "dialog";
    case Effect::Modal: return "modal dialog";
    case Effect::Box: return "message";
    case Effect::Change: return "change";
    case Effect::Starts: return "starts";
    case Effect::AppHandler: return "application";
    case Effect::Handled: return "handled";
    case Effect::Disabled: return "disabled";
    }
    return "";
}

// The ids a user can reach: the menus, the keys and both toolbars.
std::set<UINT> OfferedCommands(CMainFrame* pFrame)
{
    std::set<UINT> ids;
    // The menu bar as the frame shows it; the context menus as loaded.
    CollectMenu(pFrame->GetMenu()->GetSafeHmenu(), ids);
    HINSTANCE hInst = AfxGetResourceHandle();
    for (UINT menu : {IDR_TM_CONTEXT, IDR_EDIT_CONTEXT}) {
        HMENU hMenu = LoadMenu(hInst, MAKEINTRESOURCEA(menu));
        CollectMenu(hMenu, ids);
        DestroyMenu(hMenu);
    }
    HACCEL hAccel = LoadAccelerators(hInst, MAKEINTRESOURCEA(IDR_MAINFRAME));
    std::vector<ACCEL> keys(CopyAcceleratorTable(hAccel, NULL, 0));
    CopyAcceleratorTable(hAccel, keys.data(), static_cast<int>(keys.size()));
    for (const ACCEL& key : keys)
        ids.insert(key.cmd);
    for (CToolBar* pBar : {&pFrame->m_wndToolBar, &pFrame->m_wndTMBar})
        for (int i = 0; i < pBar->GetCount(); ++i)
            // The memory bar's combo is a control, not a command (the
            // recent-memory tests drive it).
            if (pBar->GetItemID(i) != ID_SEPARATOR && pBar->GetItemID(i) != IDC_TM_COMBO)
                ids.insert(pBar->GetItemID(i));
    return ids;
}

// The commands of the Debug popup as the menu resource holds it.
std::set<UINT> DebugPopupCommands()
{
    std::set<UINT> ids;
    HMENU hMenu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        HMENU hPopup = GetSubMenu(hMenu, i);
        if (hPopup != NULL && GetMenuItemID(hPopup, 0) == ID_DEBUG_SHOW_FORMAT)
            CollectMenu(hPopup, ids);
    }
    DestroyMenu(hMenu);
    return ids;
}

TEST_F(CommandTable, EveryOfferedCommandHasARow)
{
    OpenWithMemory();
    ASSERT_FALSE(HasFatalFailure());
    // One row a command; a second one only to answer its dialog with OK.
    std::set<std::pair<UINT, bool>> rows;
    for (const Row& row : kRows) {
        EXPECT_TRUE(rows.insert({row.id, row.answer != nullptr}).second) << "two rows for " << row.id;
        if (row.effect == Effect::Change || row.effect == Effect::Modal)
            EXPECT_TRUE(row.done != nullptr) << "the row of " << row.id << " does not say what it checks";
    }
    const std::set<UINT> offered = OfferedCommands(m_pFrame);
    for (UINT id : offered)
        EXPECT_TRUE(rows.count({id, false})) << "command " << id << " has no row";
    // What a row expects to work, the user reaches from the window (the
    // WorkFlow popup comes with workflow documents only), but for the
    // commands of the menu's Debug popup, which the frame removes: they are
    // reached by their ids.
    const std::set<UINT> debugOnly = DebugPopupCommands();
    EXPECT_TRUE(debugOnly.count(ID_SET_TRANS_CP));
    for (const Row& row : kRows)
        if (row.effect != Effect::Disabled && row.detail != kWorkFlow && !debugOnly.count(row.id))
            EXPECT_TRUE(offered.count(row.id)) << "command " << row.id << " is not on a menu, bar or key";
}

TEST_F(CommandTable, EveryCommandReachesAHandlerThatDoesWhatItsRowSays)
{
    std::vector<UINT> only;
    if (const char* pszOnly = std::getenv("K63_COMMAND_ROWS"))
        for (const char* p = pszOnly; *p != '\0';) {
            only.push_back(static_cast<UINT>(std::strtoul(p, const_cast<char**>(&p), 10)));
            if (*p == ',')
                ++p;
        }
    for (const Row& row : kRows) {
        if (!only.empty() && std::find(only.begin(), only.end(), row.id) == only.end())
            continue;
        SCOPED_TRACE(testing::Message() << "command " << row.id << " (" << EffectName(row.effect) << ": " << row.detail
                                        << (row.answer ? ", answered" : "") << ")");
        if (row.effect == Effect::AppHandler) {
            EXPECT_TRUE(AppMap::Handles(row.id));
            continue;
        }
        OpenWithMemory();
        ASSERT_FALSE(HasFatalFailure());
        if (row.prepare)
            row.prepare(*this);
        Paint();
        if (row.effect == Effect::Disabled) {
            EXPECT_FALSE(StateOf(row.id, TRUE).m_bOn);
        } else {
            m_boxes.Clear();
            if (row.effect == Effect::Handled) {
                AFX_CMDHANDLERINFO handler{};
                EXPECT_TRUE(m_pFrame->OnCmdMsg(row.id, CN_COMMAND, NULL, &handler));
                EXPECT_NE(handler.pTarget, nullptr);
                TearDownFrame();
                continue;
            }
            const Snapshot before = Take();
            std::vector<std::string> shown = Run(row.id, true, row.detail, row.answer);
            const bool ran = std::find(shown.begin(), shown.end(), row.detail) != shown.end();
            // On a busy machine the closer can miss a dialog that came and
            // went between two of its looks: the command runs once more.
            if (row.effect == Effect::Dialog && shown.empty() && ::IsWindow(m_hFrame))
                shown = Run(row.id);
            const bool closed = !::IsWindow(m_hFrame);
            std::string seen;
            for (const std::string& title : shown)
                seen += "[" + title + "] ";
            switch (row.effect) {
            case Effect::Dialog:
                // New Translation asks first, under its caption, when the
                // document holds a translation already.
                if (shown.empty() && AskedUnder(row.detail))
                    break;
                EXPECT_FALSE(shown.empty()) << AllBoxes();
                if (!shown.empty())
                    EXPECT_NE(std::string::npos, shown.front().find(row.detail)) << seen;
                // Cancelled, it changed nothing.
                EXPECT_TRUE(closed || Unchanged(*this, before)) << seen;
                break;
            case Effect::Modal:
                EXPECT_TRUE(ran) << AllBoxes() << seen;
                EXPECT_TRUE(row.done(*this, before)) << (row.answer ? "answered" : "cancelled") << AllBoxes();
                break;
            case Effect::Box:
                EXPECT_TRUE(SawBox(row.detail)) << AllBoxes() << seen;
                break;
            case Effect::Change:
                EXPECT_TRUE(closed || row.done(*this, before)) << AllBoxes() << seen;
                break;
            case Effect::Starts:
                EXPECT_TRUE(TermBaseProgramStarted()) << AllBoxes() << seen;
                break;
            default:
                break;
            }
        }
        TearDownFrame();
    }
}

} // namespace
