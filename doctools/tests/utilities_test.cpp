// The utility classes: temporary names, network names over a provider of
// the test's own, and the language lists of an outside component.
#include <gtest/gtest.h>

#include <set>

#include "languages/cls_languages.h"
#include "languages/language_list.h"
#include "tempname/cls_get_temp_file_name.h"
#include "unc/cls_unc_name.h"
#include "unc/network_provider.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

TEST(TempFileNameTest, NamesAreNewFilesOfTheTemporaryFolderAndNeverRepeat)
{
    Held<clsGetTempFileName> names;
    // The folder is expected to end with its separator, so a full name below is simply the folder
    // followed by the file name.
    EXPECT_EQ(names->Folder(), U(TestFolder() + "/"));
    std::set<std::u16string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::u16string name = GetText(names.dispatch(), DISPID_TEMPNAME_FILENAME);
        // "Zef" and ".TMP" take 7 of the 11 characters, which leaves four for the part that
        // varies.
        ASSERT_EQ(name.size(), names->Folder().size() + 11) << ToAnsi(name);
        EXPECT_TRUE(StartsWith(name, names->Folder() + u"Zef"));
        EXPECT_TRUE(EndsWith(name, u".TMP"));
        EXPECT_TRUE(Exists(ToAnsi(name))) << "claimed when handed out";
        EXPECT_TRUE(seen.insert(name).second) << "handed out twice";
    }
}

// The network as a test wants it: drive X: is \\SERVER\share, the local
// shares are listed, and the machine is PC.
class FakeNetwork : public IZefNetworkProvider {
public:
    // Accepts the drive letter in either case. For any other drive it reports no connection and
    // leaves remote untouched.
    DWORD GetConnection(const ZString& drive, ZString& remote) override
    {
        if (UpperCase(drive) != u"X:")
            return kNetNotConnected;
        remote = u"\\\\SERVER\\share";
        return 0;
    }
    DWORD GetUniversalName(const ZString& path, ZString& universal) override
    {
        const ZString drive = UpperCase(path.substr(0, 2));
        // This code differs from kNetNotConnected on purpose of the cases below: a Q: name is
        // expected to come out empty, while a C: name, merely not connected, is kept or matched
        // with a share.
        if (drive == u"Q:")
            return 1200; // no such drive
        if (drive != u"X:")
            return kNetNotConnected;
        // The part after the drive is kept as written, so x:\Docs\A.doc becomes
        // \\SERVER\share\Docs\A.doc.
        universal = u"\\\\SERVER\\share" + path.substr(2);
        return 0;
    }
    // Level 2 lists the shares with their folders unless denyFolders is set. Level 1 still answers
    // then, but with the folders blanked, so a caller learns the names of the shares and not where
    // they lie.
    DWORD EnumShares(int level, std::vector<ZefShare>& result) override
    {
        if (denyFolders && level == 2)
            return kNetAccessDenied;
        result = shares;
        if (level == 1)
            for (ZefShare& share : result)
                share.folder.clear();
        return 0;
    }
    bool GetComputerName(ZString& name) override
    {
        name = u"PC";
        return true;
    }
    DWORD PlatformId() override { return platform; }
    DWORD MinorVersion() override { return 0; }

    // Handed out in this order, which decides the outcome when several shares cover the same path.
    std::vector<ZefShare> shares;
    bool denyFolders = false;
    DWORD platform = kPlatformNT;
};

class UncNameTest : public testing::Test {
protected:
    // What ZefSetNetworkProvider returns is put back in TearDown; otherwise the provider set here
    // would dangle once the fixture and its network are destroyed.
    void SetUp() override { previous = ZefSetNetworkProvider(&network); }
    void TearDown() override { ZefSetNetworkProvider(previous); }

    // Makes a new object for each name, so nothing kept from one lookup can influence the next.
    std::u16string Unc(const std::u16string& name, bool useShare)
    {
        Held<clsUNCName> unc;
        Put(unc.dispatch(), DISPID_UNC_FILENAME, Text(name));
        Put(unc.dispatch(), DISPID_UNC_USESHARE, Bool(useShare));
        return GetText(unc.dispatch(), DISPID_UNC_GETUNCNAME);
    }

    FakeNetwork network;
    IZefNetworkProvider* previous = nullptr;
};

TEST_F(UncNameTest, NamesTurnIntoTheirNetworkForm)
{
    // ROOT covers the whole drive, so C:\work\a.doc is expected as \\PC\ROOT\work\a.doc: the
    // machine, the share, then what follows the share's folder. PRINT has the same folder but a
    // different type, and comes later.
    network.shares = {{u"ROOT", 0, u"C:\\"}, {u"DATA", 0, u"C:\\DATA"}, {u"PRINT", 1, u"C:\\"}};
    struct Case {
        const char16_t* name;
        bool useShare;
        const char16_t* expected;
    } cases[] = {
        {u"\\\\SERVER\\share\\a.txt", true, u"\\\\SERVER\\share\\a.txt"},
        {u"", true, u""},
        {u"x:\\Docs\\A.doc", false, u"\\\\SERVER\\share\\Docs\\A.doc"},
        {u"C:\\work\\a.doc", false, u"C:\\work\\a.doc"},
        {u"C:\\work\\a.doc", true, u"\\\\PC\\ROOT\\work\\a.doc"},
        {u"Q:\\a.doc", true, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unc(c.name, c.useShare), c.expected) << ToAnsi(c.name);

    // The share enumerated first wins; a folder holds only whole names.
    network.shares = {{u"DATA", 0, u"C:\\DATA"}, {u"ROOT", 0, u"C:\\"}};
    // Both shares cover this path. The next name shows that case is ignored and that the folder
    // itself leaves nothing after the share; the last begins with the text C:\DATA but is another
    // folder, so it goes to ROOT.
    EXPECT_EQ(Unc(u"C:\\DATA\\a.doc", true), u"\\\\PC\\DATA\\a.doc");
    EXPECT_EQ(Unc(u"c:\\data", true), u"\\\\PC\\DATA");
    EXPECT_EQ(Unc(u"C:\\DATABASE\\a.doc", true), u"\\\\PC\\ROOT\\DATABASE\\a.doc");
}

TEST_F(UncNameTest, SharesWithoutTheirFoldersAskForAdministratorRights)
{
    network.shares = {{u"ROOT", 0, u"C:\\"}};
    network.denyFolders = true;
    Held<clsUNCName> unc;
    Put(unc.dispatch(), DISPID_UNC_FILENAME, Text(u"C:\\a.doc"));
    Put(unc.dispatch(), DISPID_UNC_USESHARE, Bool(true));
    EXPECT_EQ(GetText(unc.dispatch(), DISPID_UNC_GETUNCNAME), u"C:\\a.doc");
    EXPECT_EQ(GetLong(unc.dispatch(), DISPID_UNC_NEEDADMINPRIVS), -1);
}

TEST_F(UncNameTest, TheSystemFamilyAndMachineName)
{
    Held<clsUNCName> nt;
    EXPECT_EQ(GetLong(nt.dispatch(), DISPID_UNC_ISWINNT), -1);
    EXPECT_EQ(GetLong(nt.dispatch(), DISPID_UNC_ISWIN95), 0);
    EXPECT_EQ(GetText(nt.dispatch(), DISPID_UNC_CURRENTMACHINENAME), u"PC");
    // A second object is made after the change, so the test holds whether the platform is read at
    // creation or on each request.
    network.platform = kPlatformWin9x;
    Held<clsUNCName> old;
    EXPECT_EQ(GetLong(old.dispatch(), DISPID_UNC_ISWIN95), -1);
    Put(old.dispatch(), DISPID_UNC_FILENAME, Text(u"X:\\a.doc"));
    EXPECT_EQ(GetText(old.dispatch(), DISPID_UNC_GETUNCNAME), u"\\\\SERVER\\share\\a.doc");
}

// Uses TEST and not the UncNameTest fixture, so no FakeNetwork is installed and the provider
// already in place answers.
TEST(UncSystemTest, ThisSystemHasNoNetworkDrivesSoNamesStayAsTheyAre)
{
    Held<clsUNCName> unc;
    unc->put_Filename(TempBstr(u"C:\\work\\a.doc"));
    EXPECT_EQ(unc->UNCName(), u"C:\\work\\a.doc");
    EXPECT_FALSE(unc->MachineName().empty());
}

// A language-list component with three languages that refuses entry
// `refuse`, and code pages 1252, 1250, 1252.
class FakeLanguageList : public IZefLanguageList {
public:
    // Indexes start at 0, so a refuse of -1 matches none of them and the whole list is given out.
    explicit FakeLanguageList(LONG refuse) : m_refuse(refuse) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IZefLanguageList) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Only counts and does not delete, because the object is a local of a test or a member of the
    // factory.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    ZEF_LANGUAGE_LIST_OTHER_MEMBERS(ZEF_LANGUAGE_LIST_NOT_OFFERED)
    STDMETHODIMP GetLanguageCount(LONG* count) override { *count = 3; return S_OK; }
    // The index must lie from 0 to 2, since the tables are read without a range check. A refusal
    // is told by 1 in result while the HRESULT stays S_OK, and the record is filled even then. The
    // strings are newly allocated and pass to the caller.
    STDMETHODIMP GetLanguage(LONG index, ZefLanguageRecord* record, LONG* result) override
    {
        static const char16_t* names[] = {u"German", u"French", u"Polish"};
        static const LONG pages[] = {1252, 1252, 1250};
        record->description = SysAllocString(names[index]);
        record->code = SysAllocString(u"xx");
        record->encoding = pages[index];
        *result = index == m_refuse ? 1 : 0;
        return S_OK;
    }
    STDMETHODIMP GetCodePageCount(LONG* count) override { *count = 3; return S_OK; }
    STDMETHODIMP GetCodePage(LONG index, ZefCodePageRecord* record, LONG* result) override
    {
        // 1252 stands at both 0 and 2, which lets a test see which of two equal numbers a search
        // picks.
        static const LONG numbers[] = {1252, 1250, 1252};
        record->description = SysAllocString(u"page");
        record->code = SysAllocString(u"cp");
        record->number = numbers[index];
        *result = 0;
        return S_OK;
    }

private:
    LONG m_refuse;
    ULONG m_refs = 1;
};

// Serves the fake component under its class identifier for a test.
class FakeLanguageFactory : public IClassFactory {
public:
    explicit FakeLanguageFactory(LONG refuse) : m_list(refuse) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The counts are fixed, as the factory is a local of the test and its lifetime does not depend
    // on references. That is also why QueryInterface above does not call AddRef.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Hands out the same list object on each request, with a reference added by its
    // QueryInterface.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override { return m_list.QueryInterface(riid, ppv); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    FakeLanguageList m_list;
};

// Callers compiled against the component find its four operations as the
// 37th to 40th functions after IDispatch's seven, whatever names they use.
TEST(LanguagesTest, TheComponentsOperationsSitInThe37thTo40thPlaces)
{
    FakeLanguageList list(-1);
    // The cast comes first so that the table read is the one belonging to IZefLanguageList.
    void** functions = *reinterpret_cast<void***>(static_cast<IZefLanguageList*>(&list));
    // Seven functions of IDispatch and 36 others come before, so the 37th has the zero-based entry
    // 43, and the four operations take entries 43 to 46.
    const size_t first = 7 + 36;
    using Count = HRESULT (*)(IZefLanguageList*, LONG*);
    using Entry = HRESULT (*)(IZefLanguageList*, LONG, void*, LONG*);

    LONG languages = 0, pages = 0, result = -1;
    ASSERT_EQ(reinterpret_cast<Count>(functions[first])(&list, &languages), S_OK);
    EXPECT_EQ(languages, 3);
    ZefLanguageRecord language = {1, NULL, NULL, 0, 0};
    ASSERT_EQ(reinterpret_cast<Entry>(functions[first + 1])(&list, 2, &language, &result), S_OK);
    EXPECT_EQ(FromBstr(language.description), u"Polish");
    EXPECT_EQ(language.encoding, 1250);
    ASSERT_EQ(reinterpret_cast<Count>(functions[first + 2])(&list, &pages), S_OK);
    EXPECT_EQ(pages, 3);
    ZefCodePageRecord page = {1, NULL, NULL, 0};
    ASSERT_EQ(reinterpret_cast<Entry>(functions[first + 3])(&list, 1, &page, &result), S_OK);
    EXPECT_EQ(page.number, 1250);
    // The records received newly allocated strings from the fake, so the test frees them.
    for (BSTR text : {language.description, language.code, page.description, page.code})
        SysFreeString(text);
}

// The HRESULT is dropped, so a failed call shows only as an unexpected number.
long CallIndexed(IDispatch* object, DISPID dispid, long index)
{
    Var result;
    Call(object, dispid, DISPATCH_METHOD, {Long(index)}, &result);
    return result.lVal;
}

TEST(LanguagesTest, WithoutTheComponentTheListsAreEmpty)
{
    Held<clsLanguages> languages;
    // The count properties give the highest index, not the number of entries: -1 for an empty
    // list, 0 for one entry.
    EXPECT_EQ(GetLong(languages.dispatch(), DISPID_LANG_LANGUAGECOUNT), -1);
    EXPECT_EQ(GetLong(languages.dispatch(), DISPID_LANG_CODEPAGECOUNT), -1);
    EXPECT_EQ(CallIndexed(languages.dispatch(), DISPID_LANG_LANGUAGECODEPAGE, 0), -1);
    EXPECT_EQ(CallIndexed(languages.dispatch(), DISPID_LANG_LANGUAGEENCODING, 0), 0);
}

TEST(LanguagesTest, ARefusedEntryEndsTheListAndCodePagesMatchTheFirstNumber)
{
    CoInitialize(NULL);
    // Entry 1, French, is refused. The list must end there, with German alone, although Polish at
    // 2 would be given.
    FakeLanguageFactory factory(1);
    DWORD cookie = 0;
    // The fake has to be registered before clsLanguages is created, so that a request for the
    // component's class identifier reaches this factory.
    ASSERT_EQ(CoRegisterClassObject(CLSID_ZefLanguageList, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    {
        // The inner block ends the life of the object under test before the class is revoked and
        // COM is closed.
        Held<clsLanguages> languages;
        EXPECT_EQ(GetLong(languages.dispatch(), DISPID_LANG_LANGUAGECOUNT), 0);
        // All three code pages are accepted, so the highest index is 2.
        EXPECT_EQ(GetLong(languages.dispatch(), DISPID_LANG_CODEPAGECOUNT), 2);
        Var name;
        Call(languages.dispatch(), DISPID_LANG_LANGUAGEDESCRIPTION, DISPATCH_METHOD, {Long(0)}, &name);
        EXPECT_EQ(FromBstr(name.bstrVal), u"German");
        Var none;
        Call(languages.dispatch(), DISPID_LANG_LANGUAGEDESCRIPTION, DISPATCH_METHOD, {Long(-1)}, &none);
        EXPECT_EQ(FromBstr(none.bstrVal), u"");
        // German has the encoding 1252, found at 0 and again at 2 among the code pages; the first
        // position is the answer.
        EXPECT_EQ(CallIndexed(languages.dispatch(), DISPID_LANG_LANGUAGECODEPAGE, 0), 0);
        EXPECT_EQ(CallIndexed(languages.dispatch(), DISPID_LANG_CODEPAGENUMBER, 1), 1250);
    }
    CoRevokeClassObject(cookie);
    CoUninitialize();
}

} // namespace
