// The text of the file dialog's accept button ("Create" where the name is
// that of something new), for the dialogs shown while the object lives.
#pragma once

#include <string>

class CFileDialogAcceptText {
public:
    explicit CFileDialogAcceptText(const char* pszText);
    ~CFileDialogAcceptText();
    CFileDialogAcceptText(const CFileDialogAcceptText&) = delete;
    CFileDialogAcceptText& operator=(const CFileDialogAcceptText&) = delete;

    // The text in force; empty: the dialog's own.
    static const std::string& Current();

private:
    std::string m_previous;
};
