// Where the translation view's caret stands after the commands that
// rewrite a segment (pasting a memory hit, copying the source, the memory
// apply, undo and redo of a paste, the automatic apply), on segments with
// tags around and inside their text: on text of that segment, so that a
// letter typed next goes into the segment's text and Home and End keep to
// the segment.
#include <string>
#include <tuple>
#include <vector>

#include "../../document/applytm/tests/memory_fixture.h"
#include "../../views/editordlg/tests/dialog_driver.h"
#include "afxui/afxwin.h"
#include "dialogs_editor.h"
#include "docframe_fixture.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "resource.h"
#include "splitview.h"
#include "substdoc.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "ui_environment.h"
#include "views/tranview.h"

using editortest::Path;

namespace {

enum class CaretCmd { PasteHit1, PasteHit2, CopySource, CopySourceFormat, Apply, UndoPaste, RedoPaste, AutoApply };

struct CaretCommand {
    CaretCmd cmd;
    const char* name;
};

const CaretCommand kCaretCommands[] = {
    {CaretCmd::PasteHit1, "PasteHit1"},       {CaretCmd::PasteHit2, "PasteHit2"},
    {CaretCmd::CopySource, "CopySource"},     {CaretCmd::CopySourceFormat, "CopySourceFormat"},
    {CaretCmd::Apply, "Apply"},               {CaretCmd::UndoPaste, "UndoPaste"},
    {CaretCmd::RedoPaste, "RedoPaste"},       {CaretCmd::AutoApply, "AutoApply"},
};

// Segments of the sample: bold all through, plain, with an italic word
// inside, and the last.
struct CaretSegment {
    long n;
    const char* name;
};

const CaretSegment kCaretSegments[] = {{4, "Bold"}, {2, "Plain"}, {6, "InlineTag"}, {13, "Last"}};

// An exact and a fuzzy unit for each of those segments.
const std::vector<SegPair> kCaretUnits = {
    {"Filling the water tank", "Wassertank fuellen"},
    {"Filling the water tanks", "Wassertanks fuellen"},
    {"Thank you for choosing the Aroma 300 coffee maker.", "Danke fuer die Aroma 300."},
    {"Thank you for choosing the Aroma 200 coffee maker.", "Danke fuer die Aroma 200."},
    {"Fill the tank with fresh, cold water up to the MAX mark.", "Tank bis MAX mit kaltem Wasser fuellen."},
    {"Fill the tank with fresh, warm water up to the MAX mark.", "Tank bis MAX mit warmem Wasser fuellen."},
    {"Never put the machine in the dishwasher.", "Nie in die Spuelmaschine."},
    {"Never put the machine in the oven.", "Nie in den Ofen."},
};

// Rows by their names in the test's listing.
void PrintTo(const CaretCommand& row, std::ostream* os)
{
    *os << row.name;
}

void PrintTo(const CaretSegment& seg, std::ostream* os)
{
    *os << seg.name;
}

// One item of the translation, as it can be compared before and after.
struct TranItem {
    long seg;
    DWORD flags;
    std::string text;
    bool operator==(const TranItem&) const = default;
};

class CaretAfterCommands : public editortest::DocFrameTest,
                           public testing::WithParamInterface<std::tuple<CaretCommand, CaretSegment>> {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable(Path("mlang.tmp").c_str());
    }

    // The sample's source with its copy as the translation, every segment
    // still to translate, in the frame with a memory of kCaretUnits.
    void OpenSample()
    {
        Open(
            [](CSubstDoc& doc) {
                CString error;
                ASSERT_EQ(doc.OpenOTFSourceFile(K63_SAMPLE_SOURCE, NULL, 0, error), 1) << static_cast<LPCSTR>(error);
                doc.m_strTargetLang = "DE";
                doc.m_nTargetCP = 1252;
                doc.CopySource(1, "K63Subst");
            },
            "caret.duv");
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_pDoc->m_pTMObj, nullptr);
        CreateMemoryWith(*m_pDoc->m_pTMObj, Path("caret.mdb"), kCaretUnits);
        if (HasFatalFailure())
            return;
        m_pDoc->m_dDefAccept = 50.0;
        m_pDoc->m_nDefClosestMatches = 5;
        m_pDoc->m_bAutoTMLookupEnabled = 0;
        m_pFrame->SetActiveView(m_pTran);
        m_pTran->SetFocus();
        Paint();
        m_boxes.Clear();
    }

    POSITION FirstText(long nSeg)
    {
        CUndoSegList& list = m_pDoc->m_TranSegList;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
            if (list.GetAt(pos).m_nSegNum == nSeg && IsVisibleText(list.GetAt(pos).m_dwFlags))
                return pos;
        return NULL;
    }

    // The caret one character into the segment's first text.
    void CaretInto(long nSeg)
    {
        m_pTran->m_posCaret = FirstText(nSeg);
        ASSERT_NE(m_pTran->m_posCaret, nullptr) << "segment " << nSeg << " has no translation text";
        m_pTran->m_nCaretOffset = 1;
        m_pTran->OnSetCaret(0);
        Paint();
    }

    // A click one character into the segment's first text.
    void ClickInto(long nSeg)
    {
        const POSITION pos = FirstText(nSeg);
        ASSERT_NE(pos, nullptr);
        const CPoint pt = m_pTran->GetTextPos(pos, 1, 0) + CPoint(0, 4);
        m_pTran->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pTran->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        Paint();
    }

    void LookUpAndPaste(long nSeg, UINT nID)
    {
        CaretInto(nSeg);
        Command(ID_TM_LOOKUP);
        ASSERT_GE(m_pDoc->m_TMHitArr.GetUpperBound(), 2) << "segment " << nSeg << ": " << AllBoxes();
        Command(nID);
    }

    // Runs the command on segment nSeg; the segment the caret is to stand
    // in afterwards (for the apply, the one it went to).
    long Run(CaretCmd cmd, long nSeg)
    {
        switch (cmd) {
        case CaretCmd::PasteHit1:
            LookUpAndPaste(nSeg, ID_PASTE_HIT_1);
            break;
        case CaretCmd::PasteHit2:
            LookUpAndPaste(nSeg, ID_PASTE_HIT_2);
            break;
        case CaretCmd::CopySource:
            CaretInto(nSeg);
            Command(ID_COPY_SOURCE_FORMAT_TEXT);
            break;
        case CaretCmd::CopySourceFormat:
            CaretInto(nSeg);
            Command(ID_COPY_SOURCE_FORMAT);
            break;
        case CaretCmd::Apply:
            CaretInto(nSeg);
            m_boxes.QueueAnswer(IDNO); // keep the existing translation
            uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
                dialogtest::Click(hDlg, IDOK);
                if (IsWindowVisible(hDlg)) {
                    ADD_FAILURE() << "the dialog refused OK";
                    dialogtest::Click(hDlg, IDCANCEL);
                }
            });
            Command(ID_APPLY_TM);
            // The caret goes to the segment the view shows at its top.
            return m_pTran->m_posCaret != NULL ? m_pDoc->m_TranSegList.GetAt(m_pTran->m_posCaret).m_nSegNum : -1;
        case CaretCmd::UndoPaste:
            LookUpAndPaste(nSeg, ID_PASTE_HIT_1);
            Command(ID_EDIT_UNDO);
            break;
        case CaretCmd::RedoPaste:
            LookUpAndPaste(nSeg, ID_PASTE_HIT_1);
            Command(ID_EDIT_UNDO);
            Command(ID_EDIT_REDO);
            break;
        case CaretCmd::AutoApply:
            m_pDoc->m_bAutoTMLookupEnabled = 1;
            m_pDoc->m_bAutoTMLookupApplyEnabled = 1;
            m_pDoc->m_nAutoTMLookupDelay = 0;
            ClickInto(nSeg);
            EXPECT_EQ(nSeg, m_pDoc->m_nTMHitSeg);
            break;
        }
        return nSeg;
    }

    std::vector<TranItem> Items()
    {
        std::vector<TranItem> items;
        CUndoSegList& list = m_pDoc->m_TranSegList;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const CSegment& item = list.GetNext(pos);
            items.push_back({item.m_nSegNum, item.m_dwFlags, Text(item.m_strText)});
        }
        return items;
    }

    // The caret's segment, or -1 when the caret is not on text.
    long CaretTextSegment()
    {
        if (m_pTran->m_posCaret == NULL)
            return -1;
        const CSegment& item = m_pDoc->m_TranSegList.GetAt(m_pTran->m_posCaret);
        return IsVisibleText(item.m_dwFlags) ? item.m_nSegNum : -1;
    }

};

TEST_P(CaretAfterCommands, TheCaretStandsOnTheSegmentsTextWhereTypingAndHomeAndEndStay)
{
    const auto& [row, seg] = GetParam();
    OpenSample();
    if (HasFatalFailure())
        return;
    const long nSeg = Run(row.cmd, seg.n);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(m_pDoc->IsModified()) << "the command changed nothing: " << AllBoxes();

    ASSERT_EQ(nSeg, CaretTextSegment()) << "the caret is not on text of segment " << nSeg;

    // One letter goes into a text of the segment and nowhere else.
    const std::vector<TranItem> before = Items();
    m_pTran->SendMessage(WM_CHAR, 'Q', 1);
    Paint();
    const std::vector<TranItem> after = Items();
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (size_t i = 0; i < before.size(); i++) {
        if (before[i] == after[i])
            continue;
        changed++;
        EXPECT_EQ(nSeg, after[i].seg) << "item " << i << " of another segment changed: " << after[i].text;
        EXPECT_TRUE(IsVisibleText(after[i].flags)) << "a tag took the letter: " << after[i].text;
        EXPECT_EQ(before[i].text.size() + 1, after[i].text.size()) << after[i].text;
    }
    EXPECT_EQ(1, changed);

    for (UINT key : {VK_HOME, VK_END}) {
        m_pTran->SendMessage(WM_KEYDOWN, key, 1);
        Paint();
        EXPECT_EQ(nSeg, CaretTextSegment()) << (key == VK_HOME ? "Home" : "End") << " left the segment";
    }
}

std::string CaretCaseName(const testing::TestParamInfo<std::tuple<CaretCommand, CaretSegment>>& info)
{
    return std::string(std::get<0>(info.param).name) + "On" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EditorCommands, CaretAfterCommands,
                         testing::Combine(testing::ValuesIn(kCaretCommands), testing::ValuesIn(kCaretSegments)), CaretCaseName);

} // namespace
