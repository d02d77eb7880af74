// The duplicate question: each way of answering it, and the terms shown.
#include "duplicate_entry_ids.h"
#include "termbase/exchange/duplicateentrydlg.h"
#include "termbase/exchange/tbxmonitor.h"
#include "ui_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Takes the text in the system code page, at most 255 bytes of it; a longer one would be cut.
std::string Text(HWND hDlg, int id)
{
    char text[256] = "";
    ::GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

CUString Wide(const char16_t* text)
{
    return CUString(reinterpret_cast<const WCHAR*>(text));
}

// One row of the table below: how the dialog is answered, what DoModal must return and which
// choice must be left behind.
struct Answer {
    const char* name;
    std::function<void(HWND)> act;
    int result;
    int choice;
};

TEST(DuplicateEntryDialog, EachAnswerGivesItsChoiceAndEscapeKeepsTheStoredEntry)
{
    auto click = [](int id) {
        // The id is captured by value, because the returned lambda runs long after this call has
        // ended.
        return [id](HWND hDlg) {
            QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
            uitest::ProcessEvents();
        };
    };
    // Preserve has the focus once the dialog's window is active.
    auto key = [](Qt::Key k) {
        return [k](HWND hDlg) { uitest::PressKey(::GetDlgItem(hDlg, IDC_DUPLICATE_PRESERVE), k); };
    };
    // Escape differs from Preserve only in the result: it returns IDCANCEL, but the choice still
    // says preserve. A caller that reads only the choice therefore keeps the stored entry.
    const Answer answers[] = {
        {"preserve", click(IDC_DUPLICATE_PRESERVE), IDOK, TBX_DUPLICATE_PRESERVE},
        {"overwrite", click(IDC_DUPLICATE_OVERWRITE), IDOK, TBX_DUPLICATE_OVERWRITE},
        {"enter", key(Qt::Key_Return), IDOK, TBX_DUPLICATE_PRESERVE},
        {"escape", key(Qt::Key_Escape), IDCANCEL, TBX_DUPLICATE_PRESERVE},
    };
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        // A new dialog for each row, so that no choice carries over from the row before.
        CDuplicateEntryDlg dialog;
        dialog.SetTexts(Wide(u"court"), Wide(u"court \u2192 tribunal"));
        uitest::WhenWindowShows("Duplicate Response", [&](HWND hDlg) {
            EXPECT_EQ("court", Text(hDlg, IDC_DUPLICATE_EXISTING));
            // The system code page here is UTF-8: the term is shown whole.
            EXPECT_EQ("court \u2192 tribunal", Text(hDlg, IDC_DUPLICATE_NEW));
            if (answer.act == nullptr)
                return;
            if (std::string(answer.name) == "preserve")
                uitest::SaveScreenshot(hDlg, "duplicate_entry");
            answer.act(hDlg);
        });
        // DoModal has to come first: the driver acts inside it, and the choice is settled only
        // when it returns.
        EXPECT_EQ(answer.result, dialog.DoModal());
        EXPECT_EQ(answer.choice, dialog.GetChoice());
    }
}

} // namespace
