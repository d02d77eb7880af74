/*
 * Turns a file name on a drive into its \\machine\share form. UNCName first asks the network
 * provider about the drive's connection, by a call that depends on the system family, and turns to
 * the machine's own shares only when the drive is not connected and UseShare is set. The share
 * search also records whether the system withheld the shared folders, which clients read as
 * uncNeedAdminPrivs after GetUNCName. The system family is kept per object after its first use,
 * while connections, shares and the machine's name are asked for anew.
 */
#include "cls_unc_name.h"

#include "network_provider.h"

BEGIN_DISPATCH_TABLE(clsUNCName)
    DISP_PROPGET_AS(DISPID_UNC_NEEDADMINPRIVS, "uncNeedAdminPrivs", get_uncNeedAdminPrivs, VT_BOOL)
    DISP_PROPPUT(DISPID_UNC_NEEDADMINPRIVS, "uncNeedAdminPrivs", put_uncNeedAdminPrivs)
    DISP_METHOD_RETVAL(DISPID_UNC_GETUNCNAME, "GetUNCName", GetUNCName, NULL)
    DISP_METHOD_RETVAL_AS(DISPID_UNC_ISWINNT, "IsWinNT", IsWinNTMember, NULL, VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_UNC_ISWIN95, "IsWin95", IsWin95Member, NULL, VT_BOOL)
    DISP_METHOD_RETVAL(DISPID_UNC_CURRENTMACHINENAME, "CurrentMachineName", CurrentMachineName, NULL)
    DISP_PROPGET(DISPID_UNC_FILENAME, "Filename", get_Filename)
    DISP_PROPPUT(DISPID_UNC_FILENAME, "Filename", put_Filename)
    DISP_PROPGET_AS(DISPID_UNC_USESHARE, "UseShare", get_UseShare, VT_BOOL)
    DISP_PROPPUT(DISPID_UNC_USESHARE, "UseShare", put_UseShare)
END_DISPATCH_TABLE()

namespace {

bool IsDriveName(const ZString& name)
{
    // Only the first two characters count, so "C:" and "C:notes.txt" pass as well as
    // "c:\notes.txt".
    if (name.size() < 2 || name[1] != u':')
        return false;
    const char16_t letter = name[0] >= u'a' && name[0] <= u'z' ? static_cast<char16_t>(name[0] - 32) : name[0];
    return letter >= u'A' && letter <= u'Z';
}

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// The folder holds the name: the name starts with it (case aside) and goes
// on with a separator or ends there, or the folder itself ends with one.
bool FolderHolds(const ZString& folder, const ZString& name)
{
    if (folder.empty() || name.size() < folder.size())
        return false;
    if (UpperCase(name.substr(0, folder.size())) != UpperCase(folder))
        return false;
    // The character after the prefix keeps "C:\data" from holding "C:\database\x": name[7] is 'b',
    // not a separator. It is read only when name is longer than folder.
    return IsSeparator(folder.back()) || name.size() == folder.size() || IsSeparator(name[folder.size()]);
}

} // namespace

ZString clsUNCName::UNCName()
{
    // Names without a drive, among them \\machine\share names and the empty string, come back
    // unchanged.
    if (!IsDriveName(m_filename))
        return m_filename;
    IZefNetworkProvider& net = ZefNetworkProvider();
    ZString remote;
    DWORD code;
    if (IsWin95()) {
        // This call takes the drive alone, so the rest is put back: "Z:\a.txt" on \\srv\docs
        // becomes \\srv\docs\a.txt. The other branch passes the whole path and gets a whole name.
        code = net.GetConnection(m_filename.substr(0, 2), remote);
        if (code == 0)
            return remote + m_filename.substr(2);
    } else {
        code = net.GetUniversalName(m_filename, remote);
        if (code == 0)
            return remote;
    }
    if (code == kNetMoreData)
        return m_filename;
    if (code == kNetNotConnected)
        return m_useShare ? FromShares(m_filename) : m_filename;
    // Any other answer is a failure and gives an empty name, unlike the cases above, which fall
    // back to the name as it was.
    return {};
}

ZString clsUNCName::FromShares(const ZString& name)
{
    IZefNetworkProvider& net = ZefNetworkProvider();
    std::vector<ZefShare> shares;
    bool foldersWithheld = false;
    if (IsWinNT()) {
        DWORD code = net.EnumShares(2, shares);
        if (code == kNetAccessDenied) {
            // Level 1 lists shares without their folders. It cannot place the name, but a
            // non-empty list shows that shares exist and only their folders were refused.
            code = net.EnumShares(1, shares);
            foldersWithheld = code == 0 && !shares.empty();
        }
        if (code != 0)
            shares.clear();
        // Every search on NT overwrites the flag, including a value the client has put; the other
        // branch leaves it alone.
        m_needAdminPrivs = foldersWithheld;
        if (foldersWithheld)
            return name;
    } else if (net.EnumShares(50, shares) != 0) {
        shares.clear();
    }
    // The first disk share that holds the name wins, in the order the provider lists them.
    for (const ZefShare& share : shares) {
        if (share.type != 0 || !FolderHolds(share.folder, name))
            continue;
        ZString rest = name.substr(share.folder.size());
        // A folder such as "C:\" takes the separator with it: "C:\a.txt" leaves "a.txt", and the
        // "\" must be put back. back() has a character to read because FolderHolds refuses empty
        // folders.
        if (IsSeparator(share.folder.back()))
            rest = u"\\" + rest;
        return u"\\\\" + MachineName() + u"\\" + share.name + rest;
    }
    return name;
}

bool clsUNCName::IsWinNT()
{
    if (!m_platformForNT)
        m_platformForNT = ZefNetworkProvider().PlatformId();
    return *m_platformForNT == kPlatformNT;
}

bool clsUNCName::IsWin95()
{
    if (!m_versionFor95)
        m_versionFor95 = {ZefNetworkProvider().PlatformId(), ZefNetworkProvider().MinorVersion()};
    // Windows 98 has the same platform number but minor version 10, so the platform alone would
    // not do.
    return m_versionFor95->first == kPlatformWin9x && m_versionFor95->second < 10;
}

ZString clsUNCName::MachineName()
{
    ZString name;
    if (!ZefNetworkProvider().GetComputerName(name))
        return {};
    // The system's answer fits a buffer of 16 characters.
    if (name.size() > 15)
        name.resize(15);
    return name;
}

STDMETHODIMP clsUNCName::get_uncNeedAdminPrivs(short* retval)
{
    *retval = m_needAdminPrivs ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsUNCName::put_uncNeedAdminPrivs(short value)
{
    m_needAdminPrivs = value != 0;
    return S_OK;
}

STDMETHODIMP clsUNCName::GetUNCName(BSTR* retval)
{
    *retval = ToBstr(UNCName());
    return S_OK;
}

STDMETHODIMP clsUNCName::IsWinNTMember(short* retval)
{
    *retval = IsWinNT() ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsUNCName::IsWin95Member(short* retval)
{
    *retval = IsWin95() ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsUNCName::CurrentMachineName(BSTR* retval)
{
    *retval = ToBstr(MachineName());
    return S_OK;
}

STDMETHODIMP clsUNCName::get_Filename(BSTR* retval)
{
    *retval = ToBstr(m_filename);
    return S_OK;
}

STDMETHODIMP clsUNCName::put_Filename(BSTR value)
{
    // The text is copied, so the caller keeps its BSTR.
    m_filename = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsUNCName::get_UseShare(short* retval)
{
    *retval = m_useShare ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsUNCName::put_UseShare(short value)
{
    m_useShare = value != 0;
    return S_OK;
}
