// Dialog data exchange: members to controls and back, validation that
// tells the user and keeps the old values, and notifications that the
// exchange itself causes not reaching the handlers.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(IDD_SAMPLE) {}

    CString m_strName;
    int m_nCount = 0;
    int m_nEnabled = 0;
    int m_nChoice = -1;
    int m_nKind = -1;
    CString m_strKind;
    int m_nItem = -1;
    int m_nNameChanges = 0;
    CEdit m_editName;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_NAME, m_editName);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, 8);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxInt(pDX, m_nCount, 1, 10);
        DDX_Check(pDX, IDC_ENABLED, m_nEnabled);
        DDX_Radio(pDX, IDC_CHOICE_A, m_nChoice);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
        DDX_CBString(pDX, IDC_KIND, m_strKind);
        DDX_LBIndex(pDX, IDC_ITEMS, m_nItem);
    }

    BOOL OnInitDialog() override
    {
        // The lists are filled before the members go in.
        for (const char* kind : {"Verb", "Noun", "Adjective"})
            SendDlgItemMessage(IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
        for (const char* item : {"first", "second", "third"})
            SendDlgItemMessage(IDC_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return CDialog::OnInitDialog();
    }

    afx_msg void OnNameChange() { m_nNameChanges++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ExchangeDialog, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

class DataExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.m_strName = "Grace";
        m_dialog.m_nCount = 4;
        m_dialog.m_nEnabled = 1;
        m_dialog.m_nChoice = 2;
        m_dialog.m_nKind = 1; // sorted: Adjective, Noun, Verb
        m_dialog.m_strKind = "Noun";
        m_dialog.m_nItem = 1;
        ASSERT_TRUE(m_dialog.Create(IDD_SAMPLE));
    }
    void TearDown() override { m_dialog.DestroyWindow(); }

    std::string Text(int id)
    {
        char text[64] = "";
        m_dialog.GetDlgItemText(id, text, sizeof text);
        return text;
    }

    ExchangeDialog m_dialog;
    CMessageBoxCapture m_boxes;
};

TEST_F(DataExchangeTest, MembersGoIntoTheControls)
{
    EXPECT_EQ("Grace", Text(IDC_NAME));
    EXPECT_EQ("4", Text(IDC_COUNT));
    EXPECT_EQ(BST_CHECKED, m_dialog.IsDlgButtonChecked(IDC_ENABLED));
    EXPECT_EQ(0u, m_dialog.IsDlgButtonChecked(IDC_CHOICE_A));
    EXPECT_EQ(BST_CHECKED, m_dialog.IsDlgButtonChecked(IDC_CHOICE_C));
    EXPECT_EQ(1, m_dialog.SendDlgItemMessage(IDC_KIND, CB_GETCURSEL));
    EXPECT_EQ("Noun", Text(IDC_KIND));
    EXPECT_EQ(1, m_dialog.SendDlgItemMessage(IDC_ITEMS, LB_GETCURSEL));
    // The control was subclassed by DDX_Control.
    EXPECT_EQ(&m_dialog.m_editName, CWnd::FromHandlePermanent(::GetDlgItem(m_dialog.m_hWnd, IDC_NAME)));
    // The exchange's own text change did not reach the handler.
    EXPECT_EQ(0, m_dialog.m_nNameChanges);
    // DDV_MaxChars limits the edit when values go in.
    EXPECT_EQ(8, m_dialog.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT));
}

TEST_F(DataExchangeTest, WhatTheUserChangesComesBack)
{
    m_dialog.ShowWindow(SW_SHOW);
    uitest::ProcessEvents(20);
    auto* name = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(m_dialog.m_hWnd, IDC_NAME));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Ada");
    EXPECT_EQ(3, m_dialog.m_nNameChanges); // the user's typing does
    m_dialog.SetDlgItemText(IDC_COUNT, " 9 ");
    QTest::mouseClick(uitest::DialogItemWidget(m_dialog.m_hWnd, IDC_ENABLED), Qt::LeftButton);
    QTest::mouseClick(uitest::DialogItemWidget(m_dialog.m_hWnd, IDC_CHOICE_A), Qt::LeftButton);
    m_dialog.SendDlgItemMessage(IDC_KIND, CB_SETCURSEL, 2);
    m_dialog.SendDlgItemMessage(IDC_ITEMS, LB_SETCURSEL, 0);

    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_STREQ("Ada", m_dialog.m_strName);
    EXPECT_EQ(9, m_dialog.m_nCount);
    EXPECT_EQ(0, m_dialog.m_nEnabled);
    EXPECT_EQ(0, m_dialog.m_nChoice);
    EXPECT_EQ(BST_UNCHECKED, m_dialog.IsDlgButtonChecked(IDC_CHOICE_C)); // one radio of the group at a time
    EXPECT_EQ(2, m_dialog.m_nKind);
    EXPECT_STREQ("Verb", m_dialog.m_strKind);
    EXPECT_EQ(0, m_dialog.m_nItem);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DataExchangeTest, ValidationFailureTellsTheUserAndStops)
{
    struct Case {
        const char* count;
        const char* expectedText;
    };
    const Case cases[] = {
        {"11", "Please enter an integer between 1 and 10."},
        {"x3", "Please enter an integer."},
        {"", "Please enter an integer."},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        m_dialog.m_nChoice = 2;
        m_dialog.SetDlgItemText(IDC_COUNT, c.count);
        m_dialog.CheckRadioButton(IDC_CHOICE_A, IDC_CHOICE_C, IDC_CHOICE_B);
        EXPECT_FALSE(m_dialog.UpdateData(TRUE)) << c.count;
        ASSERT_EQ(1u, m_boxes.Boxes().size()) << c.count;
        EXPECT_EQ(c.expectedText, m_boxes.Boxes()[0].text);
        EXPECT_EQ((UINT)MB_ICONEXCLAMATION, m_boxes.Boxes()[0].type & MB_ICONMASK);
        // The exchange stopped there: later members kept their values.
        EXPECT_EQ(2, m_dialog.m_nChoice);
    }
}

TEST_F(DataExchangeTest, TooLongTextIsRefused)
{
    m_dialog.SendDlgItemMessage(IDC_NAME, EM_LIMITTEXT, 0); // lift the limit to type past it
    m_dialog.SetDlgItemText(IDC_NAME, "far too long");
    m_dialog.m_nCount = 5;
    EXPECT_FALSE(m_dialog.UpdateData(TRUE));
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ("Please enter no more than 8 characters.", m_boxes.Boxes()[0].text);
    // The text was taken before it was checked, as the framework does; the
    // exchange stopped before the count.
    EXPECT_STREQ("far too long", m_dialog.m_strName);
    EXPECT_EQ(5, m_dialog.m_nCount);
}

} // namespace
