// A client that knows only the ProgIDs and the dispatch identifiers: the
// registered library creates each class and answers its members late-bound,
// and the conversions raise their Progress events to a connected sink.
#include <gtest/gtest.h>

#include "com/ocidl.h"
#include "doctools/zeftools.h"
#include "runtime/zef_text.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Registers the library, creates its objects by ProgID and calls them through IDispatch alone.
// Create and IdOf do the two lookups of a late-bound client, from ProgID to object and from member
// name to identifier. The registration has to be in place before an object is created. TearDown
// undoes it after the unused libraries are unloaded and COM is closed, so a test must release its
// objects before it ends. ProgressSink is the receiving end of the events and keeps what it is
// sent for comparison.
class LateBoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RunZefRegsvr(""), 0);
        CoInitialize(NULL);
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        CoUninitialize();
        RunZefRegsvr("/u");
    }

    // Returns null when the ProgID is not registered or the object cannot be created. Otherwise
    // the caller owns the reference and must release it.
    static IDispatch* Create(const char* progId)
    {
        CLSID clsid;
        const std::u16string name = U(progId);
        if (FAILED(CLSIDFromProgID(name.c_str(), &clsid)))
            return nullptr;
        IDispatch* object = nullptr;
        CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
        return object;
    }

    static DISPID IdOf(IDispatch* object, const char16_t* name)
    {
        // GetIDsOfNames takes a pointer to writable text, so the name is copied first.
        std::u16string text(name);
        LPOLESTR names = text.data();
        // Stays DISPID_UNKNOWN if the name is not found, and the comparison with the expected
        // identifier then fails.
        DISPID dispid = DISPID_UNKNOWN;
        object->GetIDsOfNames(IID_NULL, &names, 1, 0, &dispid);
        return dispid;
    }
};

TEST_F(LateBoundTest, EveryClassIsCreatedByItsProgIdAndNamesItsMembers)
{
    // One member for each class is enough to show that the ProgID leads to the right class.
    // XML2PPT and XLSFile belong to different classes but resolve to identifiers from the shared
    // DISPID_OFFICE set.
    const struct {
        const char* progId;
        const char16_t* member;
        DISPID dispid;
    } classes[] = {
        {ZEFTOOLS_PROGID(clsASP2HTML), u"GetError", DISPID_ASP_GETERROR},
        {ZEFTOOLS_PROGID(clsHTMLValidate), u"DisplayOptions", DISPID_HTML_DISPLAYOPTIONS},
        {ZEFTOOLS_PROGID(clsCommon), u"strParseFileName", DISPID_COMMON_STRPARSEFILENAME},
        {ZEFTOOLS_PROGID(clsGetTempFileName), u"Filename", DISPID_TEMPNAME_FILENAME},
        {ZEFTOOLS_PROGID(clsRetrieveFile), u"GetLineFromFile", DISPID_RETRIEVE_GETLINEFROMFILE},
        {ZEFTOOLS_PROGID(clsUNCName), u"uncNeedAdminPrivs", DISPID_UNC_NEEDADMINPRIVS},
        {ZEFTOOLS_PROGID(clsLanguages), u"CodePageCount", DISPID_LANG_CODEPAGECOUNT},
        {ZEFTOOLS_PROGID(cRegistry), u"CreateAdditionalEXEAssociations",
         DISPID_REG_CREATEADDITIONALEXEASSOCIATIONS},
        {ZEFTOOLS_PROGID(clsMIFUtilities), u"ClearErrors", DISPID_MIF_CLEARERRORS},
        {ZEFTOOLS_PROGID(clsRTFUtil), u"InsertObjects", DISPID_RTF_INSERTOBJECTS},
        {ZEFTOOLS_PROGID(clsDOC2RTF), u"RTF2DOC", DISPID_DOC_RTF2DOC},
        {ZEFTOOLS_PROGID(clsPPTUtil), u"XML2PPT", DISPID_OFFICE_IMPORT},
        {ZEFTOOLS_PROGID(clsXLSUtil), u"XLSFile", DISPID_OFFICE_DOCUMENTFILE},
    };
    for (const auto& c : classes) {
        IDispatch* object = Create(c.progId);
        // This has to stop the test, since the calls below would use a null object; a wrong
        // identifier is merely noted and the loop goes on.
        ASSERT_NE(object, nullptr) << c.progId;
        EXPECT_EQ(IdOf(object, c.member), c.dispid) << c.progId;
        object->Release();
    }

    IDispatch* common = Create(ZEFTOOLS_PROGID(clsCommon));
    Var part;
    ASSERT_EQ(Call(common, DISPID_COMMON_STRPARSEFILENAME, DISPATCH_METHOD, {Text(u"C:\\a\\b.txt"), Short(1)}, &part),
              S_OK);
    EXPECT_EQ(FromBstr(part.bstrVal), u"b");
    // Clients built against the first version of the interface are answered.
    IUnknown* older = nullptr;
    EXPECT_EQ(common->QueryInterface(IID__clsCommon_v0, reinterpret_cast<void**>(&older)), S_OK);
    if (older)
        older->Release();
    // A run-time failure reaches the client as an automation error with its number.
    Var none;
    // Starts zeroed, so the three strings can be freed below even if the call leaves one unset;
    // SysFreeString accepts null.
    EXCEPINFO info = {};
    EXPECT_EQ(Call(common, DISPID_COMMON_SANDR, DISPATCH_METHOD, {Text(u"abc"), Text(u""), Text(u"x")}, &none, &info),
              DISP_E_EXCEPTION);
    // The same number that direct callers of SandR find in the exception.
    EXPECT_EQ(info.wCode, 5);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    common->Release();
}

// Records the Progress events it is sent.
class ProgressSink : public IDispatch {
public:
    // Answers for IUnknown and IDispatch alone. A request for the event interface by its own
    // identifier is turned down, so the events have to come through IDispatch.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Never deletes, because the sink lives on the test's stack. The count just shows whether
    // references were given back.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // The percentage is read as a 16-bit integer. Other events are accepted and ignored.
        if (dispid == DISPID_ZEF_PROGRESS && params->cArgs == 1)
            values.push_back(params->rgvarg[0].iVal);
        return S_OK;
    }
    std::vector<short> values;
    ULONG refs = 1;
};

// The percentages are rounded, not cut: of 15000 bytes, 4096 are 27.3 percent, 8192 are 54.6 and
// become 55, 12288 are 81.9 and become 82, and the last read ends at 100.
TEST_F(LateBoundTest, ConversionsRaiseProgressToConnectedSinks)
{
    const std::string page = FreshPath("progress.asp");
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "<p><%=i%></p>\r\n"; // 15 bytes a line
    WriteBytes(page, text);

    IDispatch* asp = Create(ZEFTOOLS_PROGID(clsASP2HTML));
    ASSERT_NE(asp, nullptr);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(asp->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(DIID___clsASP2HTML, &point), S_OK);
    ProgressSink sink;
    DWORD cookie = 0;
    // The sink must be connected before the conversion starts, or the first percentages would be
    // missed. The cookie is what Unadvise needs to end the connection.
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    Put(asp, DISPID_ASP_ASPFILE, Text(U(page)));
    Var result;
    ASSERT_EQ(Call(asp, DISPID_ASP_ASP2HTML, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 0);
    // 15000 bytes in chunks of 4096: each new percentage once, rising.
    EXPECT_EQ(sink.values, (std::vector<short>{27, 55, 82, 100}));

    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    // Back to the test's own reference: the connection point has let go of the sink, which may now
    // go out of scope.
    EXPECT_EQ(sink.refs, 1u);
    point->Release();
    container->Release();
    asp->Release();
}

} // namespace
