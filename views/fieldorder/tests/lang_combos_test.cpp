// The language and encoding combo boxes and the selection lists, filled and
// read as the library's dialogs do.
#include "views/langcombos.h"

#include "afxui/afxwin.h"
#include "textcore/cpcatalogue.h"
#include "ui_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test gets its own frame window with two combos and a list box as real child controls. The
// code page table is global and is shared by the tests once it is built.
class LanguageCombosTest : public testing::Test {
protected:
    // K63_TEST_DIR must be set when the table is still missing, because a std::string cannot be
    // built from a null pointer.
    void SetUp() override
    {
        // The catalogue's cache lives in the test's folder.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable((std::string(std::getenv("K63_TEST_DIR")) + "/mlang.tmp").c_str());
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(NULL, "Combos", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 300)));
        ASSERT_TRUE(m_lang.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(5, 5, 205, 200),
                                  m_pFrame, 101));
        ASSERT_TRUE(m_encoding.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                                      CRect(210, 5, 410, 200), m_pFrame, 102));
        // Extended selection lets GetSelCount return a real count, so removal takes the
        // multiple-selection path. Without LBS_SORT the rows keep the order in which they were
        // added.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL | LBS_NOTIFY, CRect(5, 40, 405, 240),
                                  m_pFrame, 103));
    }
    void TearDown() override
    {
        // In MFC a frame window deletes its own object once it is destroyed, so there is no delete
        // here. Its child controls' windows go with it.
        if (m_pFrame != NULL)
            m_pFrame->DestroyWindow();
    }

    // Gives an empty string when nothing is selected.
    static std::string Shown(CComboBox& combo)
    {
        CString text;
        if (combo.GetCurSel() != CB_ERR)
            combo.GetLBText(combo.GetCurSel(), text);
        return (LPCSTR)text;
    }
    std::vector<std::string> ListItems()
    {
        std::vector<std::string> items;
        for (int i = 0; i < m_list.GetCount(); i++) {
            CString text;
            m_list.GetText(i, text);
            items.push_back((LPCSTR)text);
        }
        return items;
    }

    CFrameWnd* m_pFrame = NULL;
    CComboBox m_lang;
    CComboBox m_encoding;
    CListBox m_list;
};

TEST_F(LanguageCombosTest, TheChosenLanguageBringsItsCodePageAndCharset)
{
    LoadAndSelectLanguage(m_lang, "DE");
    EXPECT_EQ("German (Germany)", Shown(m_lang));
    LoadAndSelectEncoding(m_encoding, 1252);
    EXPECT_EQ("Latin 1 - Windows", Shown(m_encoding));
    EXPECT_GT(m_encoding.GetCount(), 10);

    // Greek: its Windows code page comes first and shows in the encodings.
    SelectLanguageAndEncoding(&m_lang, NULL, "EL", 0);
    CString code;
    // A starting value that matches no expectation shows that the call itself wrote 1253.
    UINT codePage = 7;
    SelectLanguage(m_lang, &m_encoding, code, codePage);
    EXPECT_STREQ("EL", code);
    EXPECT_EQ(1253u, codePage);
    CString charset;
    GetEncoding(m_encoding, codePage, charset);
    EXPECT_EQ(1253u, codePage);
    EXPECT_STREQ("windows-1253", charset);

    SelectEncoding(m_encoding, 1252, charset);
    EXPECT_STREQ("windows-1252", charset);
    charset = "kept";
    // The failed search also clears the combo's selection, which is why GetEncoding reports 0
    // next.
    SelectEncoding(m_encoding, 4242, charset); // no such code page
    EXPECT_STREQ("kept", charset);
    GetEncoding(m_encoding, codePage);
    EXPECT_EQ(0u, codePage);

    // Nothing chosen: no code and no code page.
    m_lang.SetCurSel(-1);
    // The code still holds EL from above, so this shows that an old value is emptied.
    SelectLanguage(m_lang, &m_encoding, code, codePage);
    EXPECT_TRUE(code.IsEmpty());
    EXPECT_EQ(0u, codePage);
}

// Rows 0 and 2 are removed together. Were row 0 deleted first, index 2 would no longer name the
// third row, and the wrong pair could go or stay.
TEST_F(LanguageCombosTest, RemovingSelectedItemsTakesTheirElementsWithThem)
{
    CSelectedPairList pairs;
    AddToFrequencySelection(m_list, pairs, "DE", 1252);
    AddToFrequencySelection(m_list, pairs, "EL", 1253);
    AddToFrequencySelection(m_list, pairs, "EN-US", 1252);
    EXPECT_EQ("German (Germany) [Latin 1 - Windows]", ListItems().front());
    m_list.SetSel(0);
    m_list.SetSel(2);
    RemoveListSelection(m_list, pairs);
    EXPECT_EQ((std::vector<std::string>{"Greek [Greek - Windows]"}), ListItems());
    ASSERT_EQ(1, pairs.GetCount());
    EXPECT_STREQ("EL", pairs.GetHead().m_strLangCode);
    EXPECT_EQ(1253u, pairs.GetHead().m_nCodePage);

    // A string list loses its elements only when told to.
    m_list.ResetContent();
    CStringList strings;
    for (const char* name : {"one", "two"}) {
        const POSITION pos = strings.AddTail(name);
        // The item data must be the element's POSITION, since removal hands it to RemoveAt.
        m_list.SetItemData(m_list.AddString(name), reinterpret_cast<DWORD_PTR>(pos));
    }
    m_list.SetSel(0);
    RemoveListSelection(m_list, strings, FALSE);
    EXPECT_EQ(2, strings.GetCount());
    // The row "one" is gone although its element stayed, so row 0 is now "two". Removing it with
    // its element leaves just "one" in the string list.
    m_list.SetSel(0);
    RemoveListSelection(m_list, strings, TRUE);
    EXPECT_TRUE(ListItems().empty());
    ASSERT_EQ(1, strings.GetCount());
    EXPECT_STREQ("one", strings.GetHead());
}

} // namespace
