// What the field manager and filter dialog tests share: the main window on
// the sample termbase with two fields, and helpers that act as a user.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "tbframe.h"
#include "termbase/tbsession.h"

namespace structure_test {

// The sample termbase and, in it, the text field "Note" (1) and the
// pick-list field "Status" (2) with "approved" (1) and "R&amp;D" (2);
// concept 1's English term is "approved", concept 3's is "R&D".
class MainWindow : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CTermBaseView& View() { return m_pFrame->m_wndView; }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // The first column of every row, each followed by ";".
    std::string Rows(const char* sql);
    std::vector<std::string> Messages() const;

    std::string m_path;
    CTermBaseSession m_session;
    CMainFrame* m_pFrame = nullptr; // deletes itself
    CMessageBoxCapture m_boxes;
};

void Click(HWND hDlg, int id);
void SelectListEntry(HWND hDlg, int id, const char* text);
void SelectComboEntry(HWND hDlg, int id, const char* text);
std::vector<std::string> ListEntries(HWND hList);
std::vector<std::string> ComboEntries(HWND hCombo);
bool Enabled(HWND hDlg, int id);
bool Visible(HWND hDlg, int id);
void Pause();

} // namespace structure_test
