// The translation's code page: the OpenTag header follows it, and converting
// re-reads the text and ends the undo history.
#include <gtest/gtest.h>

#include <cstring>

#include "../../substdoc/tests/test_doc.h"
#include "afxui/commdlg.h"
#include "textcore/cmnsettings.h"

namespace {

class TransCodePage : public ::testing::Test {
protected:
    TransCodePage() { FillDocument(doc); }

    // Declared before doc, so it is in place before the document is built and outlives it.
    CMessageBoxCapture boxes;
    CTestDoc doc;
};

TEST_F(TransCodePage, SettingTheCodePageRewritesTheHeaderCharset)
{
    POSITION header = doc.m_TranSegList.GetHeadPosition();
    doc.m_TranSegList.WriteGetAt(header).m_strText = CUString("<file cs=\"windows-1252\" tl=\"DE\">");
    // RewriteCharsetHeader returns after the first header item it rewrites, so the cs value of
    // this later one must stay "x".
    AddItem(doc.m_TranSegList, 0, "<other cs=\"x\">", SEG_FILE);
    doc.SetTransCp(65001);
    EXPECT_EQ(65001, doc.m_nTargetCP);
    EXPECT_EQ("<file cs=\"utf-8\" tl=\"DE\">", Text(doc.m_TranSegList.GetHead().m_strText));
    EXPECT_EQ("<other cs=\"x\">", Text(doc.m_TranSegList.GetTail().m_strText));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TransCodePage, HeaderWithoutCharsetIsLeftAlone)
{
    const std::string before = ListText(doc.m_TranSegList);
    doc.SetTransCp(65001);
    EXPECT_EQ(before, ListText(doc.m_TranSegList));
}

TEST_F(TransCodePage, ConvertingRestoresTextReadUnderTheWrongCodePageAndEndsTheHistory)
{
    // "Łódź" in code page 1250, read as 1252.
    const WCHAR garbled[] = {0xA3, 0xF3, 0x64, 0x178, 0};
    // Code page 1252 turns this text back into the bytes A3 F3 64 9F, U+0178 being 9F there; read
    // as 1250 they give U+0141, U+00F3, U+0064 and U+017A.
    doc.m_TranSegList.WriteGetAt(doc.m_TranSegList.FindIndex(1)).m_strText = CUString(garbled);
    doc.MarkUndoLevel();
    ASSERT_TRUE(doc.CanUndo());
    // Set directly, because ConvTransCp takes this field as the code page the text was read under.
    doc.m_nTargetCP = 1252;
    doc.ConvTransCp(1250);
    const WCHAR restored[] = {0x141, 0xF3, 0x64, 0x17A, 0};
    EXPECT_TRUE(doc.m_TranSegList.GetAt(doc.m_TranSegList.FindIndex(1)).m_strText == restored);
    EXPECT_EQ("Two translated.", Text(doc.m_TranSegList.GetTail().m_strText));
    EXPECT_EQ(1250, doc.m_nTargetCP);
    // An older edit must not be replayed against the re-read text.
    EXPECT_FALSE(doc.CanUndo());

    const std::string once = ListText(doc.m_TranSegList);
    // The target is 1250 by now, so the text goes to bytes and back through one code page and must
    // come out unchanged.
    doc.ConvTransCp(1250);
    EXPECT_EQ(once, ListText(doc.m_TranSegList));
}

TEST_F(TransCodePage, FontIsRememberedForTheLanguage)
{
    LOGFONT font;
    std::memset(&font, 0, sizeof(font));
    std::strcpy(font.lfFaceName, "Liberation Sans");
    font.lfHeight = -13;
    doc.SetTransFont(font);
    CTestDoc other;
    EXPECT_EQ(0, other.m_lfTran.lfHeight); // no language yet: setting "DefTranFont_"
    other.m_strTargetLang = "DE";
    other.LoadTranFont();
    EXPECT_STREQ("Liberation Sans", other.m_lfTran.lfFaceName);
    EXPECT_EQ(-13, other.m_lfTran.lfHeight);
}

TEST_F(TransCodePage, FontSettingOfTheWrongSizeLeavesTheFont)
{
    BYTE bytes[59] = {};
    // 59 bytes are one short of a LOGFONT. Such a setting is expected to be ignored and the font
    // kept at -20, while a language with no setting, as FR below, resets the font.
    WriteCmnSettingsBinary("DefSourceFont_EN-US", bytes, sizeof(bytes));
    doc.m_lfSource.lfHeight = -20;
    doc.LoadSourceFont();
    EXPECT_EQ(-20, doc.m_lfSource.lfHeight);
    doc.m_strSourceLang = "FR";
    doc.LoadSourceFont();
    EXPECT_EQ(0, doc.m_lfSource.lfHeight);
}

} // namespace

namespace {

// The font dialog answers with what the test says, and tells what it was
// opened with.
class CFontPickDoc : public CTestDoc {
public:
    LOGFONT offered{};
    DWORD flags = 0;
    LOGFONT answer{};
    BOOL PickFont(LOGFONT& font, DWORD dwFlags) override
    {
        // font is both input and output, so what was offered is copied before the answer
        // overwrites it.
        offered = font;
        flags = dwFlags;
        font = answer;
        return TRUE;
    }
};

TEST(SourceFont, FontOfAnotherCharacterSetIsNotOfferedAndTheChoiceIsRemembered)
{
    CMessageBoxCapture boxes;
    CFontPickDoc doc;
    FillDocument(doc);
    doc.m_nSourceCP = 1250;
    std::strcpy(doc.m_lfSource.lfFaceName, "Liberation Sans");
    // Character set 0 does not match the 238 of code page 1250, so InitialFont falls back to the
    // default font with its set changed to 238.
    doc.m_lfSource.lfCharSet = 0;
    std::strcpy(doc.answer.lfFaceName, "Chosen");
    doc.answer.lfCharSet = 238;
    doc.OnSetSourceFont();
    EXPECT_STREQ("Microsoft Sans Serif", doc.offered.lfFaceName);
    EXPECT_EQ(238, doc.offered.lfCharSet);
    EXPECT_TRUE(doc.flags & CF_SELECTSCRIPT);
    EXPECT_STREQ("Chosen", doc.m_lfSource.lfFaceName);
    EXPECT_TRUE(doc.IsModified());

    // The previous answer had set 238, so it is offered now; the new answer "Xhosen" then replaces
    // it in the setting for EN-US, which the other document loads.
    doc.answer.lfFaceName[0] = 'X';
    doc.OnSetSourceFont();
    EXPECT_STREQ("Chosen", doc.offered.lfFaceName); // now it suits the code page
    CTestDoc other;
    other.m_strSourceLang = "EN-US";
    other.LoadSourceFont();
    EXPECT_STREQ("Xhosen", other.m_lfSource.lfFaceName);
}

} // namespace
