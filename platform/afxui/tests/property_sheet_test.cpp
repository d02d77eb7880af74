// Property sheets as a user works them: tabs that make pages when first
// shown and refuse to leave a page whose values are wrong, OK, Apply and
// Cancel, and wizards with Back, Next and Finish.
#include "fixtures/property_pages.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "afxui/propsheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What happened to the pages, in order.
std::vector<std::string> g_events;

// The page with a rule: its exchange takes whole numbers from 1 to 10 and complains about others.
// It stands first in these sheets, so its value decides whether the user gets to another page.
class NumberPage : public CPropertyPage {
public:
    // No caption string is given here, unlike in FlagPage, so the tab takes its text from the
    // dialog template; the tab test expects "Number".
    NumberPage() : CPropertyPage(IDD_PAGE_NUMBER) {}
    // Starts inside 1 to 10, so a page nobody has typed in passes its check.
    int m_nNumber = 5;
    // The answer OnWizardNext gives: 0 goes on to the following page, -1 stays, and a template ID
    // jumps to the page made from that template.
    LRESULT m_nNext = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber);
        // Must come right after the DDX_Text of the same field: it checks the value just read and
        // reports against the control last exchanged. 1 and 10 themselves pass; 0 and 11 raise the
        // message.
        DDV_MinMaxInt(pDX, m_nNumber, 1, 10);
    }
    BOOL OnApply() override
    {
        // Recorded before the base class runs, so the log shows the order in which the sheet asked
        // the pages.
        g_events.push_back("apply number");
        return CPropertyPage::OnApply();
    }
    // Only leaves a record. It does not touch m_nNumber, so a value already taken by Apply
    // outlives a later Cancel.
    void OnReset() override { g_events.push_back("reset number"); }
    BOOL OnSetActive() override
    {
        // The page serves tabbed sheets and wizards alike, and only a wizard has these buttons to
        // set. As the first page it offers Next without Back.
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    // Does no check of its own. A wrong number is caught by the exchange when the page is left, so
    // even an answer of 0 does not get a bad value past the page.
    LRESULT OnWizardNext() override { return m_nNext; }
};

class FlagPage : public CPropertyPage {
public:
    FlagPage() : CPropertyPage(IDD_PAGE_FLAG, IDS_PAGE_FLAG_TITLE) {}
    // An int, not a bool, because DDX_Check stores the button's check state: 0 for clear, 1 for
    // checked.
    int m_bFlag = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Check(pDX, IDC_PAGE_FLAG, m_bFlag);
    }
    BOOL OnInitDialog() override
    {
        // Runs when the page's window is made, so this entry in the log dates the making of the
        // page.
        g_events.push_back("make flag");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnApply() override
    {
        g_events.push_back("apply flag");
        return CPropertyPage::OnApply();
    }
    BOOL OnSetActive() override
    {
        // The middle page of the wizard can go both ways.
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
};

class LastPage : public CPropertyPage {
public:
    LastPage() : CPropertyPage(IDD_PAGE_LAST) {}
    CString m_strNote;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_PAGE_NOTE, m_strNote);
    }
    BOOL OnSetActive() override
    {
        // Needs no IsWizard test, as this page is added to a wizard and to no tabbed sheet here.
        // Finish takes the place of Next.
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
};

// Replaces a field's text with real key presses, so the edit sees changes as a user makes them.
// With 5 in the field, typing "11" gives 11 and not 511.
void Type(HWND hEdit, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::Widget(hEdit));
    // ASSERT leaves this helper alone, not the test that called it.
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void Click(HWND hWnd)
{
    QTest::mouseClick(uitest::Widget(hWnd), Qt::LeftButton);
    // Handles what the click has posted, so callers can check its effect on the next line.
    uitest::ProcessEvents();
}

QWidget* Tabs(HWND hSheet)
{
    // Found by object name. A wizard has no such child and gives null, which the wizard test
    // relies on.
    return uitest::Widget(hSheet)->findChild<QWidget*>("propertySheetTabs");
}

QStringList TabTexts(HWND hSheet)
{
    // Needs a sheet with tabs, so callers make sure first that Tabs is not null.
    return Tabs(hSheet)->property("tabTexts").toStringList();
}

void ClickTab(HWND hSheet, int index)
{
    QWidget* tabs = Tabs(hSheet);
    ASSERT_NE(nullptr, tabs);
    // Read afresh for each click, since choosing a tab may move the rows. The index must be that
    // of an existing tab.
    const QRect rect = tabs->property("tabRects").toList().at(index).toRect();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, rect.center());
    uitest::ProcessEvents();
}

bool Shown(HWND hWnd)
{
    // A page that was never made has a NULL handle and counts as not shown.
    return hWnd != NULL && IsWindowVisible(hWnd);
}

TEST(PropertySheet, TabsMakePagesWhenFirstShownAndRefuseToLeaveAWrongValue)
{
    g_events.clear();
    CMessageBoxCapture capture;
    NumberPage number;
    FlagPage flag;
    CPropertySheet sheet("Settings");
    sheet.AddPage(&number);
    sheet.AddPage(&flag);
    // Set up before DoModal, which does not return until this callback has closed the sheet. The
    // checks inside therefore run within the modal loop.
    uitest::WhenWindowShows("Settings", [&](HWND hSheet) {
        ASSERT_NE(nullptr, Tabs(hSheet));
        ASSERT_EQ(2, TabTexts(hSheet).size());
        EXPECT_EQ("Number", TabTexts(hSheet).at(0).toStdString());
        EXPECT_EQ("Flag", TabTexts(hSheet).at(1).toStdString()); // the caption string, not the template's
        // No window exists for the second page until its tab is chosen.
        EXPECT_EQ(NULL, flag.m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hSheet, ID_APPLY_NOW)));

        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "11");
        ClickTab(hSheet, 1);
        // 11 is over the limit of 10, so the tab click brings one message. The assertion also
        // guards the Boxes()[0] below.
        ASSERT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ("Please enter an integer between 1 and 10.", capture.Boxes()[0].text);
        EXPECT_EQ(0, sheet.GetActiveIndex());
        // The tab strip must stay on the old tab as well, not just the sheet's own index.
        EXPECT_EQ(0, Tabs(hSheet)->property("currentTab").toInt());
        EXPECT_EQ(NULL, flag.m_hWnd);

        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "7");
        ClickTab(hSheet, 1);
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_TRUE(Shown(flag.m_hWnd));
        EXPECT_FALSE(Shown(number.m_hWnd));
        Click(::GetDlgItem(flag.m_hWnd, IDC_PAGE_FLAG));
        uitest::SaveScreenshot(hSheet, "property_sheet_tabs");
        Click(GetDlgItem(hSheet, IDOK));
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(7, number.m_nNumber);
    EXPECT_EQ(1, flag.m_bFlag);
    // The flag page was made at the tab change. OK then applied both pages in the order they were
    // added, though the first was hidden by then.
    EXPECT_EQ((std::vector<std::string>{"make flag", "apply number", "apply flag"}), g_events);
}

TEST(PropertySheet, CancelResetsOnlyMadePagesAndApplyTakesValuesWithoutClosing)
{
    g_events.clear();
    NumberPage number;
    FlagPage flag;
    CPropertySheet sheet("Settings", NULL, 0);
    sheet.AddPage(&number);
    sheet.AddPage(&flag);
    uitest::WhenWindowShows("Settings", [&](HWND hSheet) {
        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "3");
        Click(GetDlgItem(hSheet, IDCANCEL));
    });
    ASSERT_EQ(IDCANCEL, sheet.DoModal());
    // Cancel makes no exchange, so the typed 3 never reaches the member.
    EXPECT_EQ(5, number.m_nNumber);
    EXPECT_EQ((std::vector<std::string>{"reset number"}), g_events);

    // Apply comes on with a change, takes every value and keeps the sheet.
    g_events.clear();
    // The same sheet and page objects run a second time, which makes their windows anew.
    uitest::WhenWindowShows("Settings", [&](HWND hSheet) {
        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "9");
        // Apply is turned on by the page reporting a change.
        number.SetModified();
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(hSheet, ID_APPLY_NOW)));
        Click(GetDlgItem(hSheet, ID_APPLY_NOW));
        // The value is in the member while the sheet is still up.
        EXPECT_EQ(9, number.m_nNumber);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hSheet, ID_APPLY_NOW)));
        EXPECT_TRUE(IsWindow(hSheet) && IsWindowVisible(hSheet));
        // Escape in a page cancels the sheet.
        uitest::PressKey(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), Qt::Key_Escape);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // Cancelling after Apply does not take back the 9.
    EXPECT_EQ(9, number.m_nNumber);
    EXPECT_EQ((std::vector<std::string>{"apply number", "reset number"}), g_events);
}

TEST(PropertySheet, TabRunsFromThePageToTheButtonsAndBackAndCtrlTabChoosesTheNextPage)
{
    NumberPage number;
    FlagPage flag;
    CPropertySheet sheet("Keys");
    sheet.AddPage(&number);
    sheet.AddPage(&flag);
    uitest::WhenWindowShows("Keys", [&](HWND hSheet) {
        auto press = [](int key, Qt::KeyboardModifiers modifiers) {
            // Sent to whichever widget has the focus at that moment, because each press may have
            // moved it.
            QTest::keyClick(QApplication::focusWidget(), (Qt::Key)key, modifiers);
            uitest::ProcessEvents();
        };
        const HWND edit = ::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER);
        ::SetFocus(edit);
        // The first key needs a focused widget, so wait until the focus has arrived.
        ASSERT_TRUE(uitest::FocusComesTo(edit, "the page's field"));
        press(Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(GetDlgItem(hSheet, IDOK), ::GetFocus());
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(edit, ::GetFocus());
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(GetDlgItem(hSheet, IDCANCEL), ::GetFocus()); // Apply is off: Cancel is the last
        press(Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(edit, ::GetFocus());
        // Ctrl+Tab goes from page 0 to 1; Ctrl+PageDown goes on from the last page round to 0.
        press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(1, sheet.GetActiveIndex());
        press(Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(0, sheet.GetActiveIndex());
        Click(GetDlgItem(hSheet, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST(PropertySheet, TabsThatDoNotFitWrapIntoRowsAndTheChosenRowMovesNextToThePage)
{
    // The sheet is given plain pointers, so the pages must keep their addresses while the vector
    // grows. Declared before the sheet, they also outlive it.
    std::vector<std::unique_ptr<NumberPage>> pages;
    CPropertySheet sheet("Many");
    for (int i = 0; i < 7; i++) {
        pages.push_back(std::make_unique<NumberPage>());
        sheet.AddPage(pages.back().get());
    }
    uitest::WhenWindowShows("Many", [&](HWND hSheet) {
        auto rowOf = [&](int index) { return Tabs(hSheet)->property("tabRects").toList().at(index).toRect().top(); };
        // The largest top edge found, that is, the row nearest the page. It stays 0 if all tabs
        // fit in one row.
        int lowest = 0;
        for (int i = 0; i < 7; i++)
            lowest = std::max(lowest, rowOf(i));
        ASSERT_GT(lowest, 0); // more than one row
        EXPECT_EQ(lowest, rowOf(0)); // the first tab is chosen: its row is next to the page
        EXPECT_NE(lowest, rowOf(6));
        ClickTab(hSheet, 6);
        EXPECT_EQ(6, sheet.GetActiveIndex());
        // Compared with the position measured before the click: the rows' places stay, and the
        // tabs change places between them.
        EXPECT_EQ(lowest, rowOf(6));
        EXPECT_NE(lowest, rowOf(0));
        uitest::SaveScreenshot(hSheet, "property_sheet_rows");
        Click(GetDlgItem(hSheet, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST(PropertySheet, WizardWalksWithBackNextAndFinish)
{
    g_events.clear();
    CMessageBoxCapture capture;
    NumberPage number;
    FlagPage flag;
    LastPage last;
    CPropertySheet sheet("Wizard");
    sheet.AddPage(&number);
    sheet.AddPage(&flag);
    sheet.AddPage(&last);
    // Must be set before DoModal, which then builds the sheet without tabs.
    sheet.SetWizardMode();
    uitest::WhenWindowShows("Wizard", [&](HWND hSheet) {
        EXPECT_EQ(nullptr, Tabs(hSheet));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hSheet, ID_WIZBACK)));
        EXPECT_TRUE(Shown(GetDlgItem(hSheet, ID_WIZNEXT)));
        EXPECT_FALSE(Shown(GetDlgItem(hSheet, ID_WIZFINISH)));

        // A page may keep the wizard where it is, and a wrong value does too.
        number.m_nNext = -1;
        Click(GetDlgItem(hSheet, ID_WIZNEXT));
        EXPECT_EQ(0, sheet.GetActiveIndex());
        number.m_nNext = 0;
        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "0");
        Click(GetDlgItem(hSheet, ID_WIZNEXT));
        EXPECT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ(0, sheet.GetActiveIndex());

        // A page may jump to another by its template.
        Type(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER), "2");
        // Skips page 1 altogether, so the flag page still has no window.
        number.m_nNext = IDD_PAGE_LAST;
        Click(GetDlgItem(hSheet, ID_WIZNEXT));
        EXPECT_EQ(2, sheet.GetActiveIndex());
        EXPECT_EQ(NULL, flag.m_hWnd);
        EXPECT_FALSE(Shown(GetDlgItem(hSheet, ID_WIZNEXT)));
        EXPECT_TRUE(Shown(GetDlgItem(hSheet, ID_WIZFINISH)));

        Click(GetDlgItem(hSheet, ID_WIZBACK));
        // Back goes by page order, from 2 to 1, not to page 0 where the jump began. This is when
        // the flag page is made.
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hSheet, ID_WIZBACK)));
        Click(GetDlgItem(hSheet, ID_WIZNEXT));
        EXPECT_EQ(2, sheet.GetActiveIndex());
        Type(::GetDlgItem(last.m_hWnd, IDC_PAGE_NOTE), "done");
        uitest::SaveScreenshot(hSheet, "property_sheet_wizard");
        sheet.PressButton(PSBTN_FINISH); // once this message is done, as if the user pressed it
    });
    ASSERT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ(2, number.m_nNumber);
    EXPECT_EQ("done", std::string(last.m_strNote)); // the last page's typing is taken
    // No "apply" entries: Finish takes the values without calling the pages' OnApply.
    EXPECT_TRUE(g_events == std::vector<std::string>{"make flag"});
}

} // namespace
