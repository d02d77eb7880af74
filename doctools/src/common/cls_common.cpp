/*
 * Offers shared helpers to automation clients and to the other C++ classes: file names, text
 * replacement, moving files, settings, registry values and work on forms. Many of the automation
 * members only convert their BSTR and VARIANT arguments and pass them to a static function that
 * C++ code can call directly. Forms and controls are reached by late-bound calls, so they need
 * only have the members named in the call. The object itself keeps nothing between calls. Unusable
 * arguments are raised as errors, whereas a failed file move is reported to the caller's
 * collection and through the return value.
 */
#include "cls_common.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ZefTools/resource.h"
#include "afx/msgbox.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "runtime/zef_errors.h"
#include "runtime/zef_files.h"
#include "runtime/zef_latebound.h"
#include "runtime/zef_messages.h"
#include "runtime/zef_profile.h"
#include "runtime/zef_screen.h"
#include "runtime/loaded_forms.h"
#include "win/child_reaper.h"
#include "win/registry.h"

extern char** environ;

// The last argument of GetINISetting, SetINISetting and MoveFile is optional, which is why those
// methods test it with IsMissing.
BEGIN_DISPATCH_TABLE(clsCommon)
    DISP_METHOD(DISPID_COMMON_CENTREFORM, "CentreForm", CentreForm, "frmCentre")
    DISP_METHOD_RETVAL_OPTIONAL(DISPID_COMMON_GETINISETTING, "GetINISetting", GetINISetting,
                                "strSection,strItem,strDefault,varINIFile", 1)
    DISP_METHOD_OPTIONAL(DISPID_COMMON_SETINISETTING, "SetINISetting", SetINISetting,
                         "strSection,strItem,strValue,varINIFile", 1)
    DISP_METHOD(DISPID_COMMON_HIGHLIGHT, "HighLight", HighLight, "txtHighLight")
    DISP_METHOD(DISPID_COMMON_STARTSYSINFO, "StartSysInfo", StartSysInfo, NULL)
    DISP_METHOD_RETVAL_AS(DISPID_COMMON_GETKEYVALUE, "GetKeyValue", GetKeyValue, "KeyRoot,KeyName,SubKeyRef,KeyVal",
                          VT_BOOL)
    DISP_METHOD_RETVAL_AS(DISPID_COMMON_ISLOADED, "IsLoaded", IsLoaded, "strFormName", VT_BOOL)
    DISP_METHOD_RETVAL(DISPID_COMMON_SANDR, "SandR", SandRMember, "strSR,strS,strR")
    DISP_METHOD_RETVAL(DISPID_COMMON_STRPARSEFILENAME, "strParseFileName", strParseFileName,
                       "strFileName,intComponent")
    DISP_METHOD_RETVAL_OPTIONAL(DISPID_COMMON_MOVEFILE, "MoveFile", MoveFileMember,
                                "strFileFrom,strFileTo,colErrors", 1)
    DISP_METHOD_RETVAL(DISPID_COMMON_SETCAPTION, "SetCaption", SetCaption, "strCaption,frmT,lngMax")
    DISP_METHOD_RETVAL_VARARG(DISPID_COMMON_FORMATSTRING, "FormatString", FormatStringMember, "strFS,Arguments")
    DISP_METHOD(DISPID_COMMON_DELETEFILE, "DeleteFile", DeleteFileMember, "strF")
    DISP_METHOD_RETVAL_AS(DISPID_COMMON_FILEEXISTS, "FileExists", FileExistsMember, "sSource", VT_BOOL)
END_DISPATCH_TABLE()

namespace {

// Automation's True has all bits set, so that a bitwise Not turns it into False; 1 would not do.
constexpr short kTrue = -1;
constexpr short kFalse = 0;
// Positions are 16-bit signed numbers in these routines.
constexpr size_t kLastPosition = 32767;

// A null pointer reads as empty text, so the members need no test of their own.
ZString Text(BSTR* value)
{
    return value ? FromBstr(*value) : ZString();
}

// Round half to even, as the run time rounds.
long RoundHalfEven(double value)
{
    // Relies on the default rounding mode, in which 2.5 gives 2 and 3.5 gives 4.
    return static_cast<long>(std::nearbyint(value));
}

// The next occurrence of find at or after from, with the 16-bit limit.
size_t FindFrom(const ZString& text, const ZString& find, size_t from)
{
    // at counts from 0 and the limit from 1: a match at index 32766 is position 32767 and still
    // allowed, the next one raises an overflow.
    const size_t at = text.find(find, from);
    if (at != ZString::npos && at + 1 > kLastPosition)
        ZefRaise(kZefOverflow);
    return at;
}

// Without a collection nothing happens, so MoveFile can report without testing for one. The
// message variant and the call's result are both released here.
void Report(IDispatch* errors, const ZString& message)
{
    if (!errors)
        return;
    VARIANT item = VariantOfText(message);
    VARIANT ignored = LateCall(errors, u"Add", DISPATCH_METHOD, {item});
    VariantClear(&ignored);
    VariantClear(&item);
}

// A new file beside target for the replacement, created exclusively. It
// takes the target's mode, or a new file's mode when there is no target yet.
ZString NewFileBeside(const std::string& target, int& err)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    // Only a name that is already taken leads to another try, at most 100 times. Any other error
    // leaves the loop with errno still set for the conversion below.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + ".";
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            break;
        struct stat st;
        // A target that stat cannot find leaves the new file's mode alone. The mode is set here,
        // before MoveFile copies any content in.
        err = stat(target.c_str(), &st) == 0 && fchmod(fd, st.st_mode & 07777) != 0 ? ZefErrorFromErrno(errno) : 0;
        close(fd);
        if (err == 0)
            return FromAnsi(name);
        // A file whose mode could not be set is removed again, so the empty name returned means
        // that nothing is left behind.
        std::remove(name.c_str());
        return {};
    }
    err = ZefErrorFromErrno(errno);
    return {};
}

bool StartProgram(const ZString& path)
{
    // The path is used whole, with no arguments split off and no search path. True means that the
    // program was started, not that it succeeded.
    const std::string program = ToAnsi(path);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // The program may outlive this library: the platform reaps it.
    ReapChildWhenItEnds(pid);
    return true;
}

} // namespace

ZString clsCommon::ParseFileName(const ZString& name, int component)
{
    if (name.size() > kLastPosition)
        ZefRaise(kZefOverflow);
    // Folders end at a backslash, and at a slash as well on this system.
    size_t lastSeparator = ZString::npos;
    size_t lastPoint = ZString::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == u'\\' || name[i] == u'/') {
            lastSeparator = i;
            // A point in a folder's name starts no extension: for C:\my.site\page the point is
            // forgotten at the second backslash, and the extension is empty.
            lastPoint = ZString::npos;
        } else if (name[i] == u'.') {
            lastPoint = i;
        }
    }
    const size_t baseStart = lastSeparator == ZString::npos ? 0 : lastSeparator + 1;
    switch (component) {
    case 0:
        return name.substr(0, baseStart);
    case 1:
        return name.substr(baseStart, (lastPoint == ZString::npos ? name.size() : lastPoint) - baseStart);
    case 2:
        return lastPoint == ZString::npos ? ZString() : name.substr(lastPoint + 1);
    default:
        return {};
    }
}

ZString clsCommon::SandR(const ZString& text, const ZString& find, const ZString& replacement)
{
    // An empty search text would match everywhere and never advance.
    if (find.empty())
        ZefRaise(kZefInvalidCall);
    ZString out = text;
    size_t at = FindFrom(out, find, 0);
    while (at != ZString::npos) {
        out.replace(at, find.size(), replacement);
        // The search goes on behind the inserted text, so a replacement may contain the search
        // text: "a" to "aa" turns "aba" into "aabaa".
        at = FindFrom(out, find, at + replacement.size());
    }
    return out;
}

ZString clsCommon::FormatString(const ZString& format, const std::vector<ZString>& values)
{
    static const ZString kPlaceholders[] = {u"%1%", u"%2%", u"%3%", u"%4%", u"%5%", u"%6%"};
    ZString out = format;
    // The placeholders are filled in ascending order, so a value can bring in a later one: "%1%"
    // with the values "a%2%" and "b" gives "ab". A placeholder without a value becomes empty text.
    for (int i = 1; i <= 6; ++i) {
        const ZString& placeholder = kPlaceholders[i - 1];
        if (out.find(placeholder) == ZString::npos)
            continue;
        const ZString value = i <= static_cast<int>(values.size()) ? values[static_cast<size_t>(i - 1)] : ZString();
        // Replacing from the start again would never end.
        if (value.find(placeholder) != ZString::npos && out.find(placeholder) != ZString::npos)
            ZefRaise(kZefInvalidCall);
        size_t at = FindFrom(out, placeholder, 0);
        while (at != ZString::npos) {
            out.replace(at, placeholder.size(), value);
            // Starts from 0 again because a replacement can join the text around it into the same
            // placeholder: with an empty first value, "%%1%1%" becomes "%1%" and then empty text.
            at = FindFrom(out, placeholder, 0);
        }
    }
    return out;
}

// Returns 0 when the file was moved and 1 when it was not. An entry in errors alone does not mean
// failure, because clearing a read-only flag is reported as well.
short clsCommon::MoveFile(const ZString& from, const ZString& to, IDispatch* errors)
{
    const ZString crlf = u"\r\n";
    // A read-only destination cannot be replaced: its flag is cleared once.
    bool firstAttempt = true;
    // The body runs at most twice. The condition is tested again after the flag was cleared, and a
    // destination that is still read-only ends the move as permission denied.
    while (ListingFinds(to) && IsReadOnly(to)) {
        if (!firstAttempt) {
            Report(errors, ZefMessage(IDS_ZEF_ERROR_DELETING) + to + crlf + ZefErrorDescription(kZefPermissionDenied));
            return 1;
        }
        firstAttempt = false;
        ClearReadOnly(to);
        Report(errors, ZefMessage(IDS_ZEF_ERROR_DELETING) + to + crlf + ZefMessage(IDS_ZEF_UNSET_READONLY));
    }
    // The new content is complete beside the destination before it takes
    // the destination's place: a failure leaves the old file as it was.
    // A link at the destination stays a link: the file it leads to is replaced.
    const std::string target = FollowLinks(ToAnsi(to));
    int err = 0;
    const ZString temp = NewFileBeside(target, err);
    if (err == 0)
        err = CopyFileTo(from, temp);
    // The temporary file is in the target's own folder, so rename can put it in place in one step
    // without crossing file systems.
    if (err == 0 && std::rename(ToAnsi(temp).c_str(), target.c_str()) != 0)
        err = ZefErrorFromErrno(errno);
    if (err != 0) {
        // The name is empty when NewFileBeside failed, and then there is nothing to remove.
        if (!temp.empty())
            std::remove(ToAnsi(temp).c_str());
        Report(errors, ZefMessage(IDS_ZEF_ERROR_COPYING) + to + crlf + ZefErrorDescription(err));
        return 1;
    }
    // The source goes last, once the destination holds the new content; the failures above return
    // with the source still in place.
    KillFile(from);
    return 0;
}

void clsCommon::DeleteFile(const ZString& name)
{
    // The flag is cleared first, so a file marked read-only is deleted like any other.
    if (IsReadOnly(name))
        ClearReadOnly(name);
    KillFile(name);
}

bool clsCommon::FileExists(const ZString& name)
{
    return SearchFinds(name);
}

// Returns false when the key or the value cannot be read. On true, text has changed only for the
// types REG_SZ and REG_DWORD; with another type it keeps what the caller put in.
bool ReadKeyValueText(HKEY root, const ZString& key, const ZString& valueName, ZString& text)
{
    HKEY hKey = NULL;
    if (RegOpenKeyExA(root, ToAnsi(key).c_str(), 0, 0x2003F, &hKey) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    // Goes in as the buffer's size and comes back as the data's length. Data longer than 1024
    // bytes makes the query fail, so the function returns false.
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS rc =
        RegQueryValueExA(hKey, ToAnsi(valueName).c_str(), NULL, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc != ERROR_SUCCESS) {
        RegCloseKey(hKey);
        return false;
    }
    // The test below reads the byte at size - 1, so a length of 0 must not get that far. The key
    // is closed before the error is raised.
    if (size == 0) {
        RegCloseKey(hKey);
        ZefRaise(kZefInvalidCall);
    }
    size_t n = size;
    // Stored text may or may not include its closing zero: "abc" comes as 4 or as 3 bytes, and
    // both give three characters.
    if (buffer[n - 1] == '\0')
        --n;
    if (type == REG_SZ) {
        text = FromAnsi(std::string(buffer, n));
    } else if (type == REG_DWORD) {
        // Read as a signed number, so a stored 0xFFFFFFFF becomes "-1".
        int32_t number = 0;
        std::memcpy(&number, buffer, sizeof number);
        text = Decimal(number);
    }
    RegCloseKey(hKey);
    return true;
}

STDMETHODIMP clsCommon::CentreForm(VARIANT* frmCentre)
{
    IDispatch* form = ObjectOf(*frmCentre);
    VARIANT width = LateCall(form, u"Width", DISPATCH_PROPERTYGET);
    VARIANT height = LateCall(form, u"Height", DISPATCH_PROPERTYGET);
    double screenWidth = 0;
    double screenHeight = 0;
    ZefScreenSize(screenWidth, screenHeight);
    // Half of the space left over goes on each side: a screen 1920 wide and a form 800 wide give
    // 560. A form larger than the screen gets a negative position.
    VARIANT left = VariantR8((screenWidth - VariantNumber(width)) / 2);
    VARIANT top = VariantR8((screenHeight - VariantNumber(height)) / 2);
    VARIANT ignored = LateCall(form, u"Move", DISPATCH_METHOD, {left, top});
    VariantClear(&ignored);
    VariantClear(&width);
    VariantClear(&height);
    return S_OK;
}

STDMETHODIMP clsCommon::GetINISetting(BSTR* strSection, BSTR* strItem, BSTR* strDefault, VARIANT* varINIFile,
                                      BSTR* retval)
{
    ZString file = ZefMessage(IDS_ZEF_APP_TITLE) + u".ini";
    // A file argument that is present replaces the default name; one that cannot be read as text
    // is a type mismatch.
    if (varINIFile && !IsMissing(*varINIFile) && !VariantText(*varINIFile, file))
        ZefRaise(kZefTypeMismatch);
    *retval = ToBstr(GetProfileText(Text(strSection), Text(strItem), Text(strDefault), file, 1024));
    return S_OK;
}

STDMETHODIMP clsCommon::SetINISetting(BSTR* strSection, BSTR* strItem, BSTR* strValue, VARIANT* varINIFile)
{
    ZString file = ZefMessage(IDS_ZEF_APP_TITLE) + u".ini";
    if (varINIFile && !IsMissing(*varINIFile) && !VariantText(*varINIFile, file))
        ZefRaise(kZefTypeMismatch);
    WriteProfileText(Text(strSection), Text(strItem), Text(strValue), file);
    return S_OK;
}

STDMETHODIMP clsCommon::HighLight(VARIANT* txtHighLight)
{
    IDispatch* control = ObjectOf(*txtHighLight);
    VARIANT text = LateCall(control, u"Text", DISPATCH_PROPERTYGET);
    ZString value;
    VariantText(text, value);
    VariantClear(&text);
    // The start is set before the length, because a Visual Basic text box drops its selection
    // length when SelStart changes.
    LatePut(control, u"SelStart", VariantI4(0));
    LatePut(control, u"SelLength", VariantI4(static_cast<long>(value.size())));
    return S_OK;
}

// Tries the program's full path from the registry first, then a registered folder with the
// program's name added. The message appears only when neither attempt started a program, and the
// call itself still returns S_OK.
STDMETHODIMP clsCommon::StartSysInfo()
{
    try {
        ZString path;
        if (ReadKeyValueText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", u"PATH", path) &&
            StartProgram(path))
            return S_OK;
        ZString folder;
        if (ReadKeyValueText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools Location", u"MSINFO", folder)) {
            const ZString program = folder + u"\\MSINFO32.EXE";
            if (ListingFinds(program) && StartProgram(program))
                return S_OK;
        }
    } catch (CException* e) {
        // ReadKeyValueText raises on an empty value. The exception is released here, and the user
        // gets the message below instead of an error.
        e->Delete();
    }
    MessageBoxA(NULL, ToAnsi(ZefMessage(IDS_ZEF_SYSINFO_UNAVAILABLE)).c_str(),
                ToAnsi(ZefMessage(IDS_ZEF_APP_TITLE)).c_str(), MB_OK);
    return S_OK;
}

STDMETHODIMP clsCommon::GetKeyValue(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal, short* retval)
{
    // The predefined root keys are 32-bit numbers with the sign extended. HKEY_LOCAL_MACHINE,
    // 0x80000002, arrives as a negative LONG and has to become 0xFFFFFFFF80000002 where handles
    // have 64 bits.
    const HKEY root = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(*KeyRoot)));
    // Starts from the caller's text, which therefore survives when the value is neither text nor a
    // number.
    ZString text = Text(KeyVal);
    if (!ReadKeyValueText(root, Text(KeyName), Text(SubKeyRef), text)) {
        // After a failure the caller finds KeyVal empty, not with its earlier text.
        AssignBstr(KeyVal, ZString());
        *retval = kFalse;
        return S_OK;
    }
    AssignBstr(KeyVal, text);
    *retval = kTrue;
    return S_OK;
}

STDMETHODIMP clsCommon::IsLoaded(BSTR* strFormName, short* retval)
{
    *retval = ZefIsFormLoaded(Text(strFormName)) ? kTrue : kFalse;
    return S_OK;
}

STDMETHODIMP clsCommon::SandRMember(BSTR* strSR, BSTR* strS, BSTR* strR, BSTR* retval)
{
    *retval = ToBstr(SandR(Text(strSR), Text(strS), Text(strR)));
    return S_OK;
}

STDMETHODIMP clsCommon::strParseFileName(BSTR* strFileName, short* intComponent, BSTR* retval)
{
    *retval = ToBstr(ParseFileName(Text(strFileName), *intComponent));
    return S_OK;
}

STDMETHODIMP clsCommon::MoveFileMember(BSTR* strFileFrom, BSTR* strFileTo, VARIANT* colErrors, short* retval)
{
    // Without a collection the move still runs; its failure then shows only in the return value.
    IDispatch* errors = colErrors && !IsMissing(*colErrors) ? ObjectOf(*colErrors) : NULL;
    *retval = MoveFile(Text(strFileFrom), Text(strFileTo), errors);
    return S_OK;
}

// Shortens a caption in the middle until it is no wider than lngMax. The form only measures the
// text: the result is returned, and nothing is set on the form.
STDMETHODIMP clsCommon::SetCaption(BSTR* strCaption, VARIANT* frmT, LONG* lngMax, BSTR* retval)
{
    IDispatch* form = ObjectOf(*frmT);
    const ZString caption = Text(strCaption);
    // An odd length rounds to the even half: 5 characters split into 2 and 3, 7 into 4 and 3.
    const size_t half = static_cast<size_t>(RoundHalfEven(caption.size() / 2.0));
    ZString left = caption.substr(0, half);
    ZString right = caption.substr(half);
    ZString text = caption;
    for (;;) {
        VARIANT arg = VariantOfText(text);
        VARIANT width = LateCall(form, u"TextWidth", DISPATCH_METHOD, {arg});
        VariantClear(&arg);
        const double measured = VariantNumber(width);
        VariantClear(&width);
        if (measured <= static_cast<double>(*lngMax))
            break;
        // When the left half is used up and the text is still too wide, no shorter form is left,
        // so the loop ends with an error.
        if (left.empty())
            ZefRaise(kZefInvalidCall);
        // Each round takes one character from either side of the gap: "abcdefgh" becomes
        // "abc....fgh" and then "ab....gh". The right half can run out first, hence the test
        // before the erase.
        left.pop_back();
        if (!right.empty())
            right.erase(0, 1);
        text = left + u"...." + right;
    }
    *retval = ToBstr(text);
    return S_OK;
}

STDMETHODIMP clsCommon::FormatStringMember(BSTR* strFS, SAFEARRAY* Arguments, BSTR* retval)
{
    std::vector<ZString> values;
    LONG lower = 0;
    // With no array the bounds stay 0 and -1, so the loop does not run and the placeholders are
    // filled with empty text.
    LONG upper = -1;
    if (Arguments) {
        SafeArrayGetLBound(Arguments, 1, &lower);
        SafeArrayGetUBound(Arguments, 1, &upper);
    }
    // The first element fills %1% whatever the array's lower bound is. Elements after the sixth
    // are ignored, as FormatString has no placeholder for them.
    for (LONG i = lower; i <= upper && values.size() < 6; ++i) {
        VARIANT item;
        VariantInit(&item);
        SafeArrayGetElement(Arguments, &i, &item);
        ZString text;
        const bool converted = VariantText(item, text);
        // Released before the test, so the error raised for an element that has no text does not
        // leak it.
        VariantClear(&item);
        if (!converted)
            ZefRaise(kZefInvalidUseOfNull);
        values.push_back(text);
    }
    *retval = ToBstr(FormatString(Text(strFS), values));
    return S_OK;
}

STDMETHODIMP clsCommon::DeleteFileMember(BSTR* strF)
{
    DeleteFile(Text(strF));
    return S_OK;
}

STDMETHODIMP clsCommon::FileExistsMember(BSTR* sSource, short* retval)
{
    *retval = FileExists(Text(sSource)) ? kTrue : kFalse;
    return S_OK;
}
