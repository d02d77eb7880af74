// Stopping a long run: the progress window's Cancel asks the run to stop,
// the run asks the user, and Yes ends it with one undo level for what it
// did.
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "../../views/editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "afxui/qt.h"
#include "docframe_fixture.h"

using editortest::Path;

namespace {

constexpr int kSegments = 1000;

std::string Sentence(int n)
{
    return "Sentence number " + std::to_string(n) + ".";
}

std::string Translated(int n)
{
    return "Satz Nummer " + std::to_string(n) + ".";
}

std::string TranslationText(CUndoSegList& list)
{
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        text += std::to_string(item.m_nSegNum) + ":" + Text(item.m_strText) + "|";
    }
    return text;
}

class StopRequest : public editortest::DocFrameTest {};

TEST_F(StopRequest, CancelDuringAWholeDocumentApplyStopsItAndOneUndoRestoresTheDocument)
{
    std::vector<std::string> sources, kept;
    std::vector<SegPair> pairs, units;
    for (int n = 1; n <= kSegments; ++n) {
        sources.push_back(Sentence(n));
        kept.push_back(n % 10 == 0 ? "Alt " + std::to_string(n) : "");
    }
    for (int n = 0; n < kSegments; ++n)
        pairs.push_back({sources[n].c_str(), kept[n].c_str()});
    Open([&pairs](CSubstDoc& doc) { FillPairs(doc, pairs); }, "stoprequest.duv");
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> translations;
    for (int n = 1; n <= kSegments; ++n)
        translations.push_back(Translated(n));
    for (int n = 0; n < kSegments; ++n)
        units.push_back({sources[n].c_str(), translations[n].c_str()});
    CreateMemoryWith(*m_pDoc->m_pTMObj, Path("stoprequest.mdb"), units);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = TranslationText(m_pDoc->m_TranSegList);

    m_boxes.QueueAnswer(IDNO);  // keep the existing translation
    m_boxes.QueueAnswer(IDYES); // stop the run
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) { dialogtest::Click(hDlg, IDOK); });
    // The progress window is the one with the bar; its Cancel is clicked
    // once the run has done some of the work.
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            HWND hWnd = AfxHandleFromWidget(widget);
            if (cancelled || hWnd == NULL || !widget->isVisible() || ::GetDlgItem(hWnd, IDC_PROGRESS_BAR) == NULL)
                continue;
            uitest::SaveScreenshot(hWnd, "editor_progress_cancel");
            dialogtest::Click(hWnd, IDCANCEL);
            cancelled = true;
        }
    });
    poll.start(20);
    Command(ID_APPLY_TM);
    poll.stop();

    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(SawBox("Are you sure you want to terminate")) << AllBoxes();
    int fromMemory = 0;
    for (int n = 1; n <= kSegments; ++n)
        fromMemory += TranslationOf(*m_pDoc, n) == Translated(n) ? 1 : 0;
    EXPECT_LT(fromMemory, kSegments - kSegments / 10) << "the run went on to the end";
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(before, TranslationText(m_pDoc->m_TranSegList));
}

} // namespace
