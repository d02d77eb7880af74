/*
 * Answers the calls clients make to an Office application by running outside programs on the files
 * themselves. Open checks the path, remembers it in the application and hands out a document
 * object, which holds a reference to its application. SaveAs converts that document's file with
 * soffice in a private folder. Run starts a Python script on the path opened last, so an Open has
 * to come before it. Save, Close and Quit have nothing to do and just succeed.
 */
#include "office_host.h"

#include <cstdio>
#include <filesystem>

#include "afx/resources.h"
#include "com/variant.h"
#include "office_process.h"
#include "win/system.h"

// The three collection names share one getter, so Documents.Open and Workbooks.Open both end in
// Open. The number closing an optional entry counts the trailing arguments that may be left out:
// Open needs only FileName.
BEGIN_DISPATCH_TABLE(COfficeHostApplication)
    DISP_PROPGET(1, "Visible", get_Visible)
    DISP_PROPPUT(1, "Visible", put_Visible)
    DISP_PROPGET(2, "Documents", get_Collection)
    DISP_PROPGET(3, "Presentations", get_Collection)
    DISP_PROPGET(4, "Workbooks", get_Collection)
    DISP_METHOD_RETVAL_OPTIONAL(5, "Open", Open, "FileName,Arg2,Arg3,Arg4", 3)
    DISP_METHOD(6, "Run", Run, "Macro")
    DISP_PROPGET(7, "Version", get_Version)
    DISP_METHOD_OPTIONAL(8, "Quit", Quit, "SaveChanges", 1)
END_DISPATCH_TABLE()

BEGIN_DISPATCH_TABLE(COfficeHostDocument)
    DISP_METHOD_OPTIONAL(1, "SaveAs", SaveAs, "FileName,FileFormat", 1)
    DISP_METHOD(2, "Save", Save, NULL)
    DISP_PROPPUT(3, "Saved", put_Saved)
    DISP_METHOD_OPTIONAL(4, "Close", Close, "SaveChanges", 1)
    DISP_PROPGET(5, "Application", get_Application)
END_DISPATCH_TABLE()

namespace {

constexpr int kConvertSeconds = 120;
constexpr int kMacroSeconds = 300;

// The suite's scripting bridge is built for the system's own interpreter.
std::string ScriptInterpreter()
{
    // Without the system's interpreter the bare name is used, which leaves finding it to the
    // search path.
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

std::string LibraryFolder()
{
    // The path is that of this library, not of the program that loaded it, because quon_macro.py
    // is looked for beside the library.
    char path[4096] = {};
    GetModuleFileNameA(AfxThisModule(), path, sizeof path);
    return std::filesystem::path(path).parent_path().string();
}

// The XML file the macros read and write: beside the document, its base
// name, an underscore and its extension.
std::string XmlFileFor(const std::string& document)
{
    // For /d/QUON.PPT the stem is QUON and the extension, without its dot, PPT, which gives
    // /d/QUON_PPT.xml. Without an extension the underscore stays: /d/QUON_.xml.
    const std::filesystem::path p(document);
    std::string extension = p.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return (p.parent_path() / (p.stem().string() + "_" + extension + ".xml")).string();
}

} // namespace

STDMETHODIMP COfficeHostApplication::get_Visible(long* retval)
{
    *retval = m_visible;
    return S_OK;
}

STDMETHODIMP COfficeHostApplication::put_Visible(long value)
{
    m_visible = value; // a headless suite shows nothing
    return S_OK;
}

STDMETHODIMP COfficeHostApplication::get_Collection(IDispatch** retval)
{
    // The application is its own collection; the extra reference is the one the caller releases.
    AddRef();
    *retval = this;
    return S_OK;
}

STDMETHODIMP COfficeHostApplication::Open(VARIANT path, VARIANT, VARIANT, VARIANT, IDispatch** retval)
{
    ZString name;
    if (!VariantText(path, name) || !std::filesystem::exists(ToAnsi(name)))
        return DISP_E_EXCEPTION;
    // Set only after the checks, so a failed Open leaves the earlier path in place for Run.
    m_lastOpened = name;
    *retval = new COfficeHostDocument(this, name);
    return S_OK;
}

STDMETHODIMP COfficeHostApplication::Run(BSTR macro)
{
    // "QUON.PPT!ExportPresentation": the part after the "!" names the macro.
    const std::string name = ToAnsi(FromBstr(macro));
    // In the example the "!" is at 8, so the macro name starts at 9. The part before it is
    // ignored; the file is the one opened last.
    const size_t bang = name.find('!');
    const std::string document = ToAnsi(m_lastOpened);
    if (bang == std::string::npos || document.empty())
        return DISP_E_EXCEPTION;
    const int status = RunProgram({ScriptInterpreter(), LibraryFolder() + "/quon_macro.py", name.substr(bang + 1), PathArgument(document),
                                   PathArgument(XmlFileFor(document)), PathArgument(document + ".quon")},
                                  kMacroSeconds);
    return status == 0 ? S_OK : DISP_E_EXCEPTION;
}

STDMETHODIMP COfficeHostApplication::get_Version(BSTR* retval)
{
    *retval = SysAllocString(u"7.4");
    return S_OK;
}

STDMETHODIMP COfficeHostApplication::Quit(VARIANT)
{
    return S_OK; // each conversion ran a suite of its own, already ended
}

COfficeHostDocument::COfficeHostDocument(COfficeHostApplication* application, ZString path)
    : m_application(application), m_path(std::move(path))
{
    // Keeps the application alive while a document exists, even if the client lets go of it first;
    // the destructor gives the reference back.
    m_application->AddRef();
}

COfficeHostDocument::~COfficeHostDocument()
{
    m_application->Release();
}

STDMETHODIMP COfficeHostDocument::SaveAs(BSTR target, VARIANT format)
{
    // The word processor's formats: 6 is RTF, 0 its own document format.
    VARIANT number;
    // VariantChangeType needs an initialized target. A missing or unconvertible format leaves
    // formatNumber at 0, the document format.
    VariantInit(&number);
    long formatNumber = 0;
    if (!IsMissing(format) && SUCCEEDED(VariantChangeType(&number, &format, 0, VT_I4)))
        formatNumber = number.lVal;
    const char* filter = formatNumber == 6 ? "rtf" : "doc:MS Word 97";
    const std::string folder = MakePrivateFolder("k63convert-");
    if (folder.empty())
        return DISP_E_EXCEPTION;
    const std::filesystem::path output(folder);
    // A profile of its own keeps this run apart from a suite already running, which would
    // otherwise take over the request or hold the lock.
    const std::filesystem::path profile = output / "profile";
    std::error_code ec;
    std::filesystem::create_directories(profile, ec);
    const int status = RunProgram({"soffice", "--headless", "--norestore", "--nologo",
                                   "-env:UserInstallation=file://" + profile.string(), "--convert-to", filter,
                                   "--outdir", output.string(), PathArgument(ToAnsi(m_path))},
                                  kConvertSeconds);
    const std::filesystem::path source(ToAnsi(m_path));
    // soffice names its output after the source: QUON.DOC with format 6 becomes QUON.rtf.
    const std::filesystem::path converted = output / (source.stem().string() + (formatNumber == 6 ? ".rtf" : ".doc"));
    // Exit status 0 isn't enough by itself; the expected file must be there too.
    bool done = status == 0 && std::filesystem::exists(converted, ec);
    if (done) {
        std::filesystem::copy_file(converted, ToAnsi(FromBstr(target)),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // Taken now, because remove_all below reuses ec.
        done = !ec;
    }
    // Runs after success and failure alike and removes the profile along with the output.
    std::filesystem::remove_all(output, ec);
    return done ? S_OK : DISP_E_EXCEPTION;
}

STDMETHODIMP COfficeHostDocument::Save()
{
    return S_OK; // the file on disk is the document
}

STDMETHODIMP COfficeHostDocument::put_Saved(long)
{
    return S_OK;
}

STDMETHODIMP COfficeHostDocument::Close(VARIANT)
{
    return S_OK;
}

STDMETHODIMP COfficeHostDocument::get_Application(IDispatch** retval)
{
    // The caller gets a reference of its own, separate from the one this document holds.
    m_application->AddRef();
    *retval = m_application;
    return S_OK;
}
