// The file selectors: the type list and its options, files added by a
// wildcard search or dropped from the file manager, undone with Ctrl+Z,
// removed and cleared, and the chosen files handed back after OK.
#include "views/fileselectdlg.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_editor.h"
#include "dialogs_files.h"
#include "com/variant.h"
#include "document/mtclient.h"
#include "textcore/cmnsettings.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;
using dialogtest::Type;

// Empties the folder left by an earlier run, so that counts start from nothing; each test passes
// its own name. K63_TEST_DIR has to be set, because a std::string cannot be built from a null
// pointer.
std::string TestFolder(const char* name)
{
    const std::string folder = std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Touch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

CFilterTypeList& Types()
{
    // One list serves all the tests and is filled on the first call only. The dialogs get its
    // address, so it has to outlive them.
    static CFilterTypeList types;
    if (types.IsEmpty()) {
        // A type's place in this list is the number kept in the settings and in m_nType: 0 is
        // Word, 1 is HTML, while the built-in types have negative numbers. The third field is the
        // name handed to the filter object, and the last one tells whether the type has options.
        FilterTypes word{1, "Word documents", "Word", "Word Files (*.doc;*.rtf)|*.doc;*.rtf|All Files (*.*)|*.*||", 1};
        FilterTypes html{2, "HTML pages", "HTML", "HTML Files (*.htm)|*.htm|All Files (*.*)|*.*||", 0};
        types.AddTail(word);
        types.AddTail(html);
    }
    return types;
}

std::vector<std::string> ComboItems(HWND hDlg, int id)
{
    std::vector<std::string> items;
    CComboBox* pCombo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(hDlg, id)));
    for (int i = 0; i < pCombo->GetCount(); i++) {
        CString text;
        pCombo->GetLBText(i, text);
        items.push_back((LPCSTR)text);
    }
    return items;
}

std::string ItemText(HWND hDlg, int id)
{
    char text[256] = "";
    ::GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

// CB_SETCURSEL changes the selection without telling the dialog, so the CBN_SELCHANGE that a
// user's choice would cause is sent by hand. Without it the options button would keep its old
// state.
void ChooseType(HWND hDlg, int index)
{
    ::SendDlgItemMessageA(hDlg, IDC_FILE_TYPE, CB_SETCURSEL, (WPARAM)index, 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_TYPE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_FILE_TYPE)));
}

// Plays a drop from the file manager through Qt: the paths travel as local file URLs, and the drag
// enter goes first, as it would with a real mouse. sendEvent delivers at once, so the data may
// live on the stack.
void DropFiles(HWND hDlg, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    QWidget* widget = uitest::Widget(hDlg);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    uitest::ProcessEvents(10);
}

TEST(FileTypeSelectorTest, TheTypeListOffersTheBuiltInTypesFirstAndRemembersTheChoice)
{
    WriteCmnSettingsInt("DefFilterType", 1);
    {
        CFileTypeSelectorDlg dialog(NULL, &Types(), 0);
        // The steps are registered before DoModal, which blocks until the dialog closes. They run
        // when the window shows and have to end with a click that closes it, or DoModal would not
        // return.
        uitest::WhenWindowShows("File Type Selection", [&](HWND hDlg) {
            EXPECT_EQ((std::vector<std::string>{"OpenTag", "Word documents", "HTML pages"}),
                      ComboItems(hDlg, IDC_FILE_TYPE));
            EXPECT_EQ("HTML pages", ItemText(hDlg, IDC_FILE_TYPE)); // the stored type
            EXPECT_FALSE(Enabled(hDlg, IDC_FILE_OPTIONS));          // it has no options
            // Index 1 is Word, since OpenTag takes index 0 ahead of the types from the list.
            ChooseType(hDlg, 1);
            EXPECT_TRUE(Enabled(hDlg, IDC_FILE_OPTIONS));
            ChooseType(hDlg, 0);
            EXPECT_FALSE(Enabled(hDlg, IDC_FILE_OPTIONS));
            uitest::SaveScreenshot(hDlg, "file_type_selector");
            Click(hDlg, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(-1, dialog.m_nType);
    }
    // The default 7 is not a type of this dialog, so the check cannot pass if the choice was not
    // stored.
    EXPECT_EQ(-1, GetCmnSettingsInt("DefFilterType", 7));

    // With translation documents, they come first and have their own setting.
    WriteCmnSettingsInt("AltDefFilterType", -2);
    CFileTypeSelectorDlg dialog(NULL, &Types(), FSF_TRANSLATION_FILES);
    uitest::WhenWindowShows("File Type Selection", [&](HWND hDlg) {
        EXPECT_EQ("Quon Translation Files (duv)", ItemText(hDlg, IDC_FILE_TYPE));
        // Translation documents and OpenTag now take the indexes 0 and 1, so index 2 is Word,
        // which is number 0 in the list.
        ChooseType(hDlg, 2);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0, dialog.m_nType);
}

TEST(FileSelectorTest, FilesComeByWildcardAndDropAndGoBackAfterOk)
{
    const std::string root = TestFolder("selector");
    for (const char* name : {"a.doc", "b.rtf", "c.htm", "sub/d.doc", "notes.txt"})
        Touch(root + "/" + name);
    WriteCmnSettingsInt("DefFilterType", 0); // Word documents
    CFileSelectorDlg dialog(NULL, &Types(), 0);
    uitest::WhenWindowShows("File Selection", [&](HWND hDlg) {
        EXPECT_EQ("Word documents", ItemText(hDlg, IDC_FILE_TYPE));
        EXPECT_TRUE(Enabled(hDlg, IDC_FILE_OPTIONS));
        // The group box keeps its title without the mnemonic.
        EXPECT_EQ("File List - 0 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));

        // The wildcard dialog opens with the type's patterns.
        uitest::WhenWindowShows("Add With Wildcard", [&](HWND hWild) {
            // These are the patterns of the first entry in Word's filter string, the text between
            // its first two bars.
            EXPECT_EQ("*.doc;*.rtf", ItemText(hWild, IDC_WILD_SEARCH));
            Type(hWild, IDC_WILD_LOOK_IN, root.c_str());
            Click(hWild, IDC_WILD_SUBFOLDERS);
            Click(hWild, IDOK);
        });
        Click(hDlg, IDC_FILES_ADD_WILD);
        // a.doc, b.rtf and sub/d.doc match, c.htm and notes.txt do not. Without the click on the
        // subfolders box the count would be 2.
        EXPECT_EQ("File List - 3 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));

        // Ctrl+Z takes the search back, and again brings it back.
        uitest::DialogItemWidget(hDlg, IDC_FILES_TREE)->setFocus();
        uitest::PressKey(::GetDlgItem(hDlg, IDC_FILES_TREE), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ("File List - 0 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        uitest::PressKey(::GetDlgItem(hDlg, IDC_FILES_TREE), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ("File List - 3 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));

        // Dropped files come in; a dropped folder adds nothing.
        DropFiles(hDlg, {root + "/c.htm", root + "/sub"});
        // c.htm counts although the type is Word, so a drop is not held to the patterns of the
        // type: 3 + 1 gives 4.
        EXPECT_EQ("File List - 4 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        uitest::SaveScreenshot(hDlg, "file_selector");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    std::vector<std::string> files;
    for (POSITION pos = dialog.m_fileList.GetHeadPosition(); pos != NULL;)
        files.push_back((LPCSTR)dialog.m_fileList.GetNext(pos));
    // c.htm was added last but is expected third: the files come back in sorted order, not in the
    // order of their arrival.
    EXPECT_EQ((std::vector<std::string>{root + "/a.doc", root + "/b.rtf", root + "/c.htm", root + "/sub/d.doc"}),
              files);
}

TEST(FileSelectorTest, RemoveAndClearEmptyTheTreeAndCancelHandsNothingBack)
{
    const std::string root = TestFolder("selector2");
    Touch(root + "/one.otf");
    Touch(root + "/two.otf");
    WriteCmnSettingsInt("DefFilterType", -1); // OpenTag
    CFileSelectorDlg dialog(NULL, &Types(), 0);
    uitest::WhenWindowShows("File Selection", [&](HWND hDlg) {
        DropFiles(hDlg, {root + "/one.otf", root + "/two.otf"});
        EXPECT_EQ("File List - 2 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        CTreeCtrl* pTree = static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, IDC_FILES_TREE)));
        HTREEITEM hFile = pTree->GetRootItem();
        // The top item is a folder of the root, so the walk follows the first children down until
        // it meets an item without any, which is a file.
        while (pTree->GetChildItem(hFile) != NULL)
            hFile = pTree->GetChildItem(hFile);
        pTree->SelectItem(hFile);
        Click(hDlg, IDC_FILES_REMOVE);
        EXPECT_EQ("File List - 1 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        Click(hDlg, IDC_FILES_CLEAR);
        EXPECT_EQ("File List - 0 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(dialog.m_fileList.IsEmpty());
}

TEST(FileSelectorTest, AddSelectionTakesTheChosenFilesAndRemembersTheirFolder)
{
    const std::string root = TestFolder("selector3");
    for (const char* name : {"first.duv", "second.duv"})
        Touch(root + "/" + name);
    // With FSF_TRANSLATION_FILES the type comes from AltDefFilterType, so a DefFilterType left by
    // another test has no effect here.
    WriteCmnSettingsInt("AltDefFilterType", -2); // translation documents
    WriteCmnSettingsString("DefSourceFileDir", root.c_str());
    CFileSelectorDlg dialog(NULL, &Types(), FSF_TRANSLATION_FILES);
    uitest::WhenWindowShows("File Selection", [&](HWND hDlg) {
        EXPECT_EQ("Quon Translation Files (duv)", ItemText(hDlg, IDC_FILE_TYPE));
        uitest::WhenDisplayDialogShows("QFileDialog", [&](QWidget* widget) {
            auto* fileDialog = static_cast<QFileDialog*>(widget);
            EXPECT_EQ(QFileDialog::ExistingFiles, fileDialog->fileMode());
            EXPECT_EQ(QString::fromStdString(root), fileDialog->directory().absolutePath());
            // Several names go into the box in quotes with spaces between them, the form
            // QFileDialog reads as a choice of many files; they are looked up in the folder
            // checked above.
            fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"first.duv\" \"second.duv\"");
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(fileDialog)->accept();
        });
        Click(hDlg, IDC_FILES_ADD_SELECTION);
        EXPECT_EQ("File List - 2 Files(s) added", ItemText(hDlg, IDC_FILES_GROUP));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(2, dialog.m_fileList.GetCount());
    EXPECT_EQ(root, std::string(GetCmnSettingsString("DefSourceFileDir", "")));
}

// A filter object that only records the options it was asked to show.
class FakeFilter : public IDispatch {
public:
    std::vector<std::string> m_shown; // the file types, in order

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The object lives on the test's stack, so the counts are fixed numbers and Release deletes
    // nothing.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names are not resolved, so a caller has to use the member number itself, the 4 that Invoke
    // expects.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // Records a call only if it is for member 4 and has two arguments, the first of them a string.
    // Any other call gets an error and leaves m_shown alone, so a wrong call shows up as a missing
    // entry.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        enum { kShowOptions = 4 };
        if (result != NULL)
            VariantInit(result);
        if (id != kShowOptions || params == NULL || params->cArgs != 2 || V_VT(&params->rgvarg[1]) != VT_BSTR)
            return DISP_E_MEMBERNOTFOUND;
        // Arguments come last first: the file type, then the result.
        m_shown.push_back((LPCSTR)CString(static_cast<LPCWSTR>(V_BSTR(&params->rgvarg[1]))));
        return S_OK;
    }
};

TEST(FileTypeSelectorTest, OptionsAskTheFilterForTheChosenTypeOnly)
{
    FakeFilter filter;
    IK63FLTObj filterObj;
    // FALSE leaves the ownership with the test: the wrapper does not release the filter when it
    // goes.
    filterObj.AttachDispatch(&filter, FALSE);
    WriteCmnSettingsInt("DefFilterType", 0); // Word documents, which have options
    CFileSelectorDlg dialog(&filterObj, &Types(), 0);
    uitest::WhenWindowShows("File Selection", [&](HWND hDlg) {
        Click(hDlg, IDC_FILE_OPTIONS);
        EXPECT_EQ((std::vector<std::string>{"Word"}), filter.m_shown);
        // A built-in type has no record to name: the filter is not called.
        ChooseType(hDlg, 0);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILE_OPTIONS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_FILE_OPTIONS)));
        // Sent as a message, the command reaches the dialog whatever the state of the button, so
        // an unchanged count shows that the handler itself holds back.
        EXPECT_EQ(1u, filter.m_shown.size());
        Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());

    // The file-type selector hands the same name to the filter.
    CFileTypeSelectorDlg typeDialog(&filterObj, &Types(), 0);
    // Cancelling left DefFilterType at 0, so this dialog opens with Word as well and needs no
    // ChooseType.
    uitest::WhenWindowShows("File Type Selection", [&](HWND hDlg) {
        Click(hDlg, IDC_FILE_OPTIONS);
        Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, typeDialog.DoModal());
    // m_shown still holds the entry from the first dialog, and the click in the second one adds
    // another.
    EXPECT_EQ((std::vector<std::string>{"Word", "Word"}), filter.m_shown);
}

} // namespace
