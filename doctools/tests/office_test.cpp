// The Office conversions against applications of the test's own,
// registered under the Office class names: which application is used,
// what it is asked to do, when it is ended, and what the caller gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "com/active_object.h"
#include "com/com.h"
#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "win/registry.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// {0F5D6C1E-5B0A-4B63-9D4A-7C2E1A9B3F10}
const CLSID CLSID_FakeOffice = {0x0F5D6C1E, 0x5B0A, 0x4B63, {0x9D, 0x4A, 0x7C, 0x2E, 0x1A, 0x9B, 0x3F, 0x10}};
const IID IID_FakeOffice = CLSID_FakeOffice;

// Applications are created by the factory, out of the tests' reach, so they record their calls
// globally. SetUp empties the list.
std::vector<std::string> g_calls; // what the applications were asked, in order
// True plays a macro that finishes, by deleting the marker file beside the document; false plays
// one that never does.
bool g_macroRemovesMarker = true;
// Holds the cookie of the started application's registration, with 0 meaning none. There is room
// for one started application at a time.
DWORD g_running = 0; // a started application is running until it quits

std::string Narrow(BSTR text)
{
    return ToAnsi(FromBstr(text));
}

// One object plays the application, its document collection and a document.
class FakeOffice : public CAutomationObject<FakeOffice, IDispatch, &IID_FakeOffice> {
public:
    STDMETHODIMP put_Visible(long) { return S_OK; }
    STDMETHODIMP get_Collection(IDispatch** retval)
    {
        // The caller receives an interface pointer it will release, so handing out the same object
        // again needs a reference of its own.
        AddRef();
        *retval = this;
        return S_OK;
    }
    STDMETHODIMP Open(VARIANT path, VARIANT flag1, VARIANT flag2, VARIANT flag3, IDispatch** retval)
    {
        ZString text;
        VariantText(path, text);
        // The path is kept because SaveAs reads the document from it and Run derives the marker's
        // name from it. The log gets the file name alone, so expected lists do not depend on the
        // test folder.
        m_path = ToAnsi(text);
        g_calls.push_back("Open " + std::filesystem::path(m_path).filename().string());
        AddRef();
        *retval = this;
        return S_OK;
    }
    STDMETHODIMP SaveAs(BSTR target, long format)
    {
        g_calls.push_back("SaveAs " + std::to_string(format));
        // The output is made from the source's bytes, so a test can tell a fresh conversion from
        // an old target and see which document it came from.
        WriteBytes(Narrow(target), "converted " + ReadBytes(m_path));
        return S_OK;
    }
    STDMETHODIMP Save() { return S_OK; }
    STDMETHODIMP put_Saved(long) { return S_OK; }
    STDMETHODIMP Close(VARIANT) { return S_OK; }
    STDMETHODIMP Run(BSTR macro)
    {
        g_calls.push_back("Run " + Narrow(macro));
        if (g_macroRemovesMarker)
            std::filesystem::remove(m_path + ".quon");
        return S_OK;
    }
    // Quitting withdraws the registration, so later lookups no longer find this application
    // running. Setting the cookie to 0 keeps TearDown from revoking it a second time. An
    // application that a test registered itself leaves g_running at 0 and is not revoked here.
    STDMETHODIMP Quit(VARIANT)
    {
        g_calls.push_back("Quit");
        if (g_running)
            RevokeActiveObject(g_running, NULL);
        g_running = 0;
        return S_OK;
    }
    DECLARE_DISPATCH_TABLE()

private:
    std::string m_path;
};

// The three collection names share one dispatch ID because the same object answers for Word,
// PowerPoint and Excel. The three flags of Open and the argument of Close and Quit are optional,
// so callers may leave them out.
BEGIN_DISPATCH_TABLE(FakeOffice)
    DISP_PROPPUT(1, "Visible", put_Visible)
    DISP_PROPGET(2, "Documents", get_Collection)
    DISP_PROPGET(2, "Presentations", get_Collection)
    DISP_PROPGET(2, "Workbooks", get_Collection)
    com::WithOptional(com::MakeDispatchMember<ThisClass, &ThisClass::Open, true>(3, "Open", DISPATCH_METHOD,
                                                                                "path,a,b,c"), 3),
    DISP_METHOD(4, "SaveAs", SaveAs, "target,format")
    DISP_METHOD(5, "Save", Save, NULL)
    DISP_PROPPUT(6, "Saved", put_Saved)
    DISP_METHOD_OPTIONAL(7, "Close", Close, "how", 1)
    DISP_METHOD(8, "Run", Run, "macro")
    DISP_METHOD_OPTIONAL(9, "Quit", Quit, "how", 1)
END_DISPATCH_TABLE()

class FakeFactory : public IClassFactory {
public:
    // The factory is a member of the fixture and not counted: it hands itself out for whatever
    // interface is asked, and the constant results of AddRef and Release never let it be deleted.
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override
    {
        // This entry is how the tests see that an application was started and not found running.
        g_calls.push_back("Start");
        FakeOffice* app = new FakeOffice;
        // A started application announces itself as running, as the real ones do.
        RegisterActiveObject(app, CLSID_FakeOffice, ACTIVEOBJECT_WEAK, &g_running);
        // The caller's reference is taken before the creating one is dropped; the other way round
        // the object could be gone already. The weak registration does not keep it alive, so its
        // life depends on its clients.
        const HRESULT hr = app->QueryInterface(riid, ppv);
        app->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

class OfficeTest : public testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(NULL);
        g_calls.clear();
        g_macroRemovesMarker = true;
        folder = TestFolder() + "/office" + std::to_string(++counter) + "/";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Cleans up after a test whose application was never asked to quit, so the next test does
        // not find it running.
        if (g_running)
            RevokeActiveObject(g_running, NULL);
        g_running = 0;
        // The class object points to the factory inside this fixture, so it has to be revoked
        // before the fixture is destroyed, and before COM is shut down.
        if (cookie)
            CoRevokeClassObject(cookie);
        CoUninitialize();
    }
    // The application can be started under this class name.
    void Install(const char* progId)
    {
        // Maps the class name to the fake's class ID, which must spell the same value as
        // CLSID_FakeOffice. The length of 39 is the 38 characters of the text plus its terminating
        // null.
        HKEY key = NULL;
        const std::string path = std::string(progId) + "\\CLSID";
        RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
        const char* clsid = "{0F5D6C1E-5B0A-4B63-9D4A-7C2E1A9B3F10}";
        RegSetValueExA(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), 39);
        RegCloseKey(key);
        // Several names may be installed in one test, but the class object behind them is
        // registered once; a second cookie would overwrite the first and leave that registration
        // behind.
        if (!cookie)
            CoRegisterClassObject(CLSID_FakeOffice, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    }
    static inline int counter = 0;
    std::string folder;
    FakeFactory factory;
    DWORD cookie = 0;
};

TEST_F(OfficeTest, AConversionStartsTheWordProcessorAndEndsItAfterwards)
{
    Install("Word.Application");
    WriteBytes(folder + "report.doc", "doc text");
    // An existing target must not stop the conversion; its content is replaced.
    WriteBytes(folder + "report_doc.rtf", "old target");
    Held<clsDOC2RTF> convert;
    convert->SetDOCFile(U(folder + "report.doc"));
    EXPECT_EQ(convert->DOC2RTF(), 0);
    EXPECT_EQ(convert->RTFFile(), U(folder + "report_doc.rtf"));
    EXPECT_EQ(ReadBytes(folder + "report_doc.rtf"), "converted doc text");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start", "Open report.doc", "SaveAs 6", "Quit"}));

    Held<clsDOC2RTF> back;
    // The way back recognises the _DOC ending in capitals too, and keeps the case of the rest:
    // Report_DOC.rtf gives Report.doc.
    std::filesystem::rename(folder + "report_doc.rtf", folder + "Report_DOC.rtf");
    back->SetRTFFile(U(folder + "Report_DOC.rtf"));
    EXPECT_EQ(back->RTF2DOC(), 0);
    EXPECT_EQ(back->DOCFile(), U(folder + "Report.doc"));
}

TEST_F(OfficeTest, ABatchKeepsOneWordProcessorUntilItEnds)
{
    Install("Word.Application");
    WriteBytes(folder + "a.doc", "a");
    WriteBytes(folder + "b.doc", "b");
    Held<clsDOC2RTF> convert;
    convert->StartBatch();
    convert->SetDOCFile(U(folder + "a.doc"));
    EXPECT_EQ(convert->DOC2RTF(), 0);
    convert->SetDOCFile(U(folder + "b.doc"));
    // No target was set in the test above either, and the name was derived from the document.
    // Emptying it asks for the same here, now for b.doc.
    convert->SetRTFFile(u"");
    EXPECT_EQ(convert->DOC2RTF(), 0);
    convert->EndBatch();
    // A single Start and a single Quit enclose both conversions, with the Quit coming from
    // EndBatch.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Start", "Open a.doc", "SaveAs 6", "Open b.doc", "SaveAs 6", "Quit"}));
}

TEST_F(OfficeTest, ARunningWordProcessorIsUsedAndLeftRunning)
{
    // Created directly and not by the factory, so no Start is logged and g_running stays 0.
    FakeOffice* running = new FakeOffice;
    DWORD registration = 0;
    Install("Word.Application");
    RegisterActiveObject(running, CLSID_FakeOffice, ACTIVEOBJECT_STRONG, &registration);
    WriteBytes(folder + "a.doc", "a");
    {
        // The converter's holder is gone before the calls are compared, so a Quit sent while it
        // was being destroyed would show in the list.
        Held<clsDOC2RTF> convert;
        convert->SetDOCFile(U(folder + "a.doc"));
        EXPECT_EQ(convert->DOC2RTF(), 0);
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Open a.doc", "SaveAs 6"}));
    // The strong registration holds a reference of its own, so it is revoked as well as the test's
    // reference released.
    RevokeActiveObject(registration, NULL);
    running->Release();
}

TEST_F(OfficeTest, WithoutTheApplicationConversionsFailAndTouchNothing)
{
    WriteBytes(folder + "a.doc", "a");
    WriteBytes(folder + "a_doc.rtf", "old");
    Held<clsDOC2RTF> convert;
    // Install is not called in this test, so the fake's class object is not registered and cannot
    // be used to create an application.
    convert->SetDOCFile(U(folder + "a.doc"));
    EXPECT_EQ(convert->DOC2RTF(), 1);
    EXPECT_EQ(ReadBytes(folder + "a_doc.rtf"), "old") << "the target stays until a replacement exists";
    convert->SetDOCFile(U(folder + "missing.doc"));
    EXPECT_EQ(convert->DOC2RTF(), 1);

    Held<clsPPTUtil> slides;
    WriteBytes(folder + "deck.ppt", "p");
    slides->Converter().SetDocumentFile(U(folder + "deck.ppt"));
    EXPECT_EQ(slides->Converter().Export(), 1);
}

TEST_F(OfficeTest, DocumentAndXmlNamesFollowEachOther)
{
    Held<clsPPTUtil> slides;
    CZefOfficeXmlConverter& c = slides->Converter();
    // These are names only and no such files exist. The point before the extension becomes an
    // underscore and .xml is added; the way back undoes both.
    c.SetDocumentFile(u"C:\\work\\deck.ppt");
    EXPECT_EQ(c.XmlFile(), u"C:\\work\\deck_ppt.xml");
    c.SetXmlFile(u"D:\\out\\deck_ppt.xml");
    EXPECT_EQ(c.DocumentFile(), u"D:\\out\\deck.ppt");
    // Without an extension the underscore is still added, giving deck_.xml.
    c.SetDocumentFile(u"C:\\work\\deck");
    EXPECT_EQ(c.XmlFile(), u"C:\\work\\deck_.xml");
    c.SetXmlFile(u"a.xml");
    EXPECT_EQ(c.DocumentFile(), u"a") << "a name too short is taken as it is";
    Held<clsXLSUtil> book;
    book->Converter().SetDocumentFile(u"C:\\work\\book.xls");
    EXPECT_EQ(book->Converter().XmlFile(), u"C:\\work\\book_xls.xml");
}

TEST_F(OfficeTest, ExportRunsTheMacroAndWaitsForItsMarker)
{
    Install("PowerPoint.Application");
    WriteBytes(folder + "deck.ppt", "p");
    WriteBytes(folder + "deck_ppt.xml", "old xml");
    Held<clsPPTUtil> slides;
    slides->Converter().SetDocumentFile(U(folder + "deck.ppt"));
    EXPECT_EQ(slides->Converter().Export(), 0);
    // The fake macro writes no XML, so the missing file shows that the converter itself deleted
    // the old one.
    EXPECT_FALSE(Exists(folder + "deck_ppt.xml")) << "the old XML is removed before the macro writes anew";
    EXPECT_FALSE(Exists(folder + "deck.ppt.quon"));
    EXPECT_EQ(g_calls[0], "Start");
    // The macro is searched for anywhere in the list, so other calls around it do not matter to
    // this test.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "Run QUON.PPT!ExportPresentation"), g_calls.end());

    // A macro that never finishes: the wait ends and the call fails.
    g_macroRemovesMarker = false;
    // With the marker left in place the wait can end only by running out, so it is shortened
    // first. It is set through a free function and not on the object, and is therefore raised
    // again for the tests that follow.
    ZefSetMacroTimeout(100);
    EXPECT_EQ(slides->Converter().Export(), 1);
    ZefSetMacroTimeout(10 * 60 * 1000);
}

TEST_F(OfficeTest, AnApplicationTwoObjectsUseIsEndedByTheLastOfThem)
{
    Install("Excel.Application");
    // Plain pointers let the test choose the order of release. The object that started the
    // application goes first, which must not end it while the other still uses it.
    clsXLSUtil* first = new clsXLSUtil;   // starts the application
    clsXLSUtil* second = new clsXLSUtil;  // finds it running
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Start"), 1);
    first->Release();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Quit"), 0) << "the second object still uses it";
    second->Release();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Quit"), 1);
}

} // namespace
