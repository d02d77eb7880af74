// View > Synchronised Mode: switched on, the source pane comes to the
// segment the translation pane shows and the two scroll together from then
// on; switched off, each pane scrolls alone again.
#include <string>
#include <vector>

#include "docframe_fixture.h"

namespace {

class SynchronisedMode : public editortest::DocFrameTest {};

TEST_F(SynchronisedMode, SwitchingItOnBringsTheSourcePaneToTheTranslationPanesSegment)
{
    std::vector<std::string> sources, translations;
    for (int n = 1; n <= 40; ++n) {
        sources.push_back("Source sentence " + std::to_string(n) + ".");
        translations.push_back("Satz " + std::to_string(n) + ".");
    }
    Open(
        [&](CSubstDoc& doc) {
            std::vector<SegPair> pairs;
            for (size_t i = 0; i < sources.size(); ++i)
                pairs.push_back({sources[i].c_str(), translations[i].c_str()});
            FillPairs(doc, pairs);
        },
        "synchronised.duv");
    // A fatal failure inside Open ends just that call, so the test has to stop itself before it
    // uses the document and panes.
    ASSERT_FALSE(HasFatalFailure());
    m_pDoc->m_bScrollTogether = 0;
    for (int n = 1; n < 23; ++n)
        m_pTran->DoVScroll(SB_LINEDOWN);
    Paint();
    ASSERT_EQ(23, m_pTran->GetScrollPos(SB_VERT));
    ASSERT_EQ(1, m_pSource->GetScrollPos(SB_VERT));

    Command(ID_VIEW_SCROLL_TOGETHER);
    EXPECT_EQ(1, m_pDoc->m_bScrollTogether);
    EXPECT_EQ(23, m_pSource->GetScrollPos(SB_VERT));
    // No Paint call comes between the command and this check, so the command itself must have the
    // source pane redrawn; the scroll position alone would not show that.
    EXPECT_EQ(23, m_pSource->m_nFirstDrawn) << "the source pane was not painted again";
    EXPECT_EQ(23, m_pTran->GetScrollPos(SB_VERT));
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_synchronised_mode");
    // Scrolls the other pane this time: the translation pane has to follow from 23 to 24.
    m_pSource->DoVScroll(SB_LINEDOWN);
    Paint();
    EXPECT_EQ(24, m_pTran->GetScrollPos(SB_VERT));

    Command(ID_VIEW_SCROLL_TOGETHER);
    EXPECT_EQ(0, m_pDoc->m_bScrollTogether);
    // Both panes stand at 24, so 25 against 24 shows that they have come apart.
    m_pTran->DoVScroll(SB_LINEDOWN);
    Paint();
    EXPECT_EQ(25, m_pTran->GetScrollPos(SB_VERT));
    EXPECT_EQ(24, m_pSource->GetScrollPos(SB_VERT));
}

} // namespace
