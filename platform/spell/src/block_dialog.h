// The dialog that shows one problem of a block: the word, a field with
// its replacement and the dictionary's suggestions; Change, Ignore or
// Cancel. Texts are UTF-8.
#pragma once

#include "afxui/dialog.h"

#include <string>
#include <vector>

namespace spell {

class BlockDialog : public CDialog {
public:
    BlockDialog(CWnd* pParent, std::string word, bool bDoubled, std::vector<std::string> suggestions);

    // The replacement the user chose (valid after Change).
    const std::string& ChangeTo() const { return m_changeTo; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnChange();
    afx_msg void OnIgnore();
    afx_msg void OnSuggestionChosen();
    afx_msg void OnSuggestionDoubleClicked();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_word;
    bool m_bDoubled;
    std::vector<std::string> m_suggestions;
    std::string m_changeTo;
};

} // namespace spell
