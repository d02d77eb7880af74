// The document's command table: commands reach their handlers through the
// framework's routing, and menu states follow the document.
#include <gtest/gtest.h>

#include <memory>

#include "afx/cmdtarget.h"
#include "afxui/afxgdi.h"
#include "document_ids.h"
#include "test_doc.h"

namespace {

// Both fields start at -1, which no handler here sets, so a test can tell a state that was never
// set from one set to 0 or 1.
struct RecordingCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

// Asks for a menu state the way the framework does, by routing an update notification through
// OnCmdMsg instead of calling the handler directly. This also covers the message map entry.
RecordingCmdUI Update(CK63SubstDoc& doc, UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    doc.OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, NULL);
    return ui;
}

TEST(SubstDocCommands, CommandsAndMenuStatesRouteToTheDocument)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    EXPECT_EQ(0, Update(doc, ID_VIEW_SET_SOURCE_FONT).enabled);
    FillDocument(doc);
    EXPECT_EQ(1, Update(doc, ID_VIEW_SET_SOURCE_FONT).enabled);
    EXPECT_EQ(1, Update(doc, ID_VIEW_SET_TRANS_FONT).enabled);

    EXPECT_TRUE(doc.OnCmdMsg(ID_VIEW_SCROLL_TOGETHER, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(1, doc.m_bScrollTogether);
    EXPECT_EQ(1, Update(doc, ID_VIEW_SCROLL_TOGETHER).checked);

    // Without an editable selection the format commands are off.
    EXPECT_EQ(0, Update(doc, ID_FORMAT_BOLD).enabled);
    // The command is still routed and counts as handled although its menu item is off; only the
    // bold state must stay as it was.
    EXPECT_TRUE(doc.OnCmdMsg(ID_FORMAT_BOLD, CN_COMMAND, NULL, NULL));
    EXPECT_EQ(0, doc.m_bBold);
}

} // namespace

namespace {

TEST(SubstDocFonts, NumberFontHeightIsKeptBetweenTenAndTwelve)
{
    CMessageBoxCapture boxes;
    CTestDoc doc;
    struct Case {
        // The limits apply to the size without its sign, and the result is negative, which asks
        // GDI for a character height. So -20 has size 20, is cut to 12 and comes back as -12,
        // while 0 is raised to 10.
        long height;
        LONG expected;
    } cases[] = {{0, -10}, {5, -10}, {-11, -11}, {-20, -12}};
    for (const Case& c : cases) {
        doc.m_nNumFontHeight = c.height;
        LOGFONT lf;
        doc.GetNumFont(TRUE)->GetLogFont(&lf);
        EXPECT_EQ(c.expected, lf.lfHeight) << c.height;
        EXPECT_STREQ("Courier New", lf.lfFaceName);
        EXPECT_EQ(700, lf.lfWeight);
        EXPECT_GT(doc.m_nNumRowHeight, 0);
    }
    // Two calls must give the same pointer, so the font is kept and not built anew for each call.
    EXPECT_EQ(doc.GetNumFont(FALSE), doc.GetNumFont(FALSE));
    // The caller owns this font, hence the smart pointer.
    std::unique_ptr<CFont> courier(doc.GetCourierFont());
    EXPECT_EQ(18, doc.m_nNumRowHeight);
}

} // namespace

extern "C" int AddDLLToResourceChain();

namespace {

TEST(SharedLibraryExports, JoiningTheResourceChainTwiceIsHarmless)
{
    EXPECT_EQ(0, AddDLLToResourceChain());
    // The second call must report 0 as well, and strings must still load afterwards.
    EXPECT_EQ(0, AddDLLToResourceChain());
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_TM_DLL_FAILED));
}

} // namespace
