// frmHTMLOptions: the dialog in which a user edits the HTML validator's
// recognised tags and, for each, whether it may be opened again while open.
// The list lives in the form object, so it can be put before the dialog is
// shown and read after it closed.
#pragma once

#include <vector>

#include "afxui/afxwin.h"
#include "runtime/loaded_forms.h"
#include "runtime/zef_text.h"

class frmHTMLOptions : public CDialog {
public:
    frmHTMLOptions();

    // The validator's text form: "NAME|flag," repeated.
    void PutTags(const ZString& tags);
    ZString GetTags() const;

    // Set by the two closing buttons; the caller reads it afterwards.
    bool blnCancel = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnClickTags();
    afx_msg void OnClickOverlap();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        ZString name;
        long flag;
    };

    void FillList();
    void Select(int index);
    // Shows the selected item's flag in the check box, as a click on the list does.
    void ShowFlag();
    void ApplyOverlap(bool checked);
    bool OverlapChecked() const;

    std::vector<Item> m_items;
    int m_selected = -1;
    CZefLoadedForm m_loaded;
};
