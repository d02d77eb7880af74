/*
 * Repairs an HTML file by passing its lines through CHtmlChecker into a work file, which then
 * takes the place of the original. The file name, backup choice and tag list are set through the
 * properties before Validate runs. Messages from the run gather in one collection that clients
 * read through ErrorList. DisplayOptions lends the tag list to the dialog and takes it back unless
 * the user cancelled.
 */
#include "cls_html_validate.h"

#include <cstdio>

#include "ZefTools/resource.h"
#include "common/cls_common.h"
#include "html_checker.h"
#include "htmloptions/frm_html_options.h"
#include "retrieve/cls_retrieve_file.h"
#include "runtime/zef_errors.h"
#include "runtime/zef_files.h"
#include "runtime/zef_held.h"
#include "runtime/zef_messages.h"
#include "tempname/cls_get_temp_file_name.h"

BEGIN_DISPATCH_TABLE(clsHTMLValidate)
    DISP_METHOD_RETVAL(DISPID_HTML_HTMLVALIDATE, "HTMLValidate", HTMLValidate, NULL)
    DISP_PROPGET(DISPID_HTML_TAGS, "Tags", get_Tags)
    DISP_PROPPUT(DISPID_HTML_TAGS, "Tags", put_Tags)
    DISP_PROPGET(DISPID_HTML_FILENAME, "Filename", get_Filename)
    DISP_PROPPUT(DISPID_HTML_FILENAME, "Filename", put_Filename)
    DISP_PROPGET_AS(DISPID_HTML_BACKUP, "Backup", get_Backup, VT_BOOL)
    DISP_PROPPUT(DISPID_HTML_BACKUP, "Backup", put_Backup)
    DISP_PROPGET(DISPID_HTML_ERRORLIST, "ErrorList", get_ErrorList)
    DISP_METHOD(DISPID_HTML_DISPLAYOPTIONS, "DisplayOptions", DisplayOptions, NULL)
END_DISPATCH_TABLE()

namespace {

const ZString kCrLf = u"\r\n";

} // namespace

clsHTMLValidate::clsHTMLValidate()
    : m_errors(new CZefCollection), m_events(*this, DIID___clsHTMLValidate), m_progress(m_events, false, -1)
{
    m_tags.Put(CRecognisedTags::DefaultText());
}

clsHTMLValidate::~clsHTMLValidate()
{
    // A client may still hold the collection from get_ErrorList. It then finds it empty, and the
    // object itself lives until that reference is released too.
    m_errors->Clear();
    m_errors->Release();
}

IUnknown* clsHTMLValidate::OtherInterface(REFIID riid)
{
    return riid == IID_IConnectionPointContainer ? m_events.Container() : NULL;
}

long clsHTMLValidate::Validate()
{
    // The collection is reused, so a list fetched after an earlier run now changes to show this
    // one.
    m_errors->Clear();
    m_errors->AddText(ZefMessage(IDS_ZEF_VALIDATE) + m_filename);
    if (m_backup) {
        // The copy comes before the file is touched, and a failed copy ends the run with the
        // original unchanged.
        if (int err = CopyFileTo(m_filename, m_filename + u".bak")) {
            m_errors->AddText(ZefMessage(IDS_ZEF_ERROR_BACKING_UP) + m_filename + kCrLf + ZefErrorDescription(err));
            return 1;
        }
    }
    const ZString unableToOpen = ZefMessage(IDS_ZEF_UNABLE_TO_OPEN);
    ZefHeld<clsRetrieveFile> reader;
    reader->SetFilename(m_filename);
    if (!reader->OpenFile()) {
        m_errors->AddText(unableToOpen + m_filename + kCrLf);
        return 1;
    }
    // The result goes to a separate file because the original is still being read while repaired
    // text is written.
    ZefHeld<clsGetTempFileName> names;
    const ZString workName = names->NewName();
    CZefOutputFile work;
    if (int err = work.Open(workName)) {
        m_errors->AddText(unableToOpen + workName + kCrLf + ZefErrorDescription(err));
        reader->CloseFile();
        return 1;
    }

    long fixed = 0;
    // Keeps the first write failure. Later writes are skipped, but the checker runs on, so the
    // remaining repairs are still logged and counted.
    int writeError = 0;
    const ZString information = ZefMessage(IDS_ZEF_INFORMATION);
    CHtmlChecker checker(
        m_tags,
        [&](const ZString& text) {
            if (writeError == 0)
                writeError = work.Write(text);
        },
        [&](long line, long column, const ZString& repair) {
            m_errors->AddText(clsCommon::FormatString(information, {Decimal(line), Decimal(column), repair}));
            ++fixed;
        });
    m_progress.Reset();
    ZString line;
    while (reader->GetLine(line)) {
        m_progress.Report(reader->Progress());
        checker.CheckLine(line);
    }
    // Finish may still send closing tags and an unfinished tag to the output, so it must run
    // before work is closed.
    checker.Finish();
    // The reader has to let go of the file before MoveFile replaces it under the same name.
    reader->CloseFile();
    const int closeError = work.Close();
    // Closing can fail as well; its error counts only when no write failed earlier.
    if (writeError == 0)
        writeError = closeError;

    long errors = 0;
    if (writeError != 0) {
        // The file stays as it was rather than take a shortened text.
        m_errors->AddText(ZefMessage(IDS_ZEF_ERROR_WRITING) + workName + kCrLf + ZefErrorDescription(writeError));
        std::remove(ToAnsi(workName).c_str());
        errors = 1;
    } else {
        // MoveFile adds its own messages to the list and returns 0 or 1, which becomes the error
        // count.
        errors = clsCommon::MoveFile(workName, m_filename, m_errors);
    }
    m_errors->AddText(clsCommon::FormatString(ZefMessage(IDS_ZEF_SUMMARY), {Decimal(errors), Decimal(fixed)}));
    return errors;
}

STDMETHODIMP clsHTMLValidate::HTMLValidate(LONG* retval)
{
    *retval = Validate();
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::get_Tags(BSTR* retval)
{
    *retval = ToBstr(m_tags.Get());
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::put_Tags(BSTR value)
{
    m_tags.Put(FromBstr(value));
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::get_Filename(BSTR* retval)
{
    *retval = ToBstr(m_filename);
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::put_Filename(BSTR value)
{
    m_filename = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::get_Backup(short* retval)
{
    *retval = m_backup ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::put_Backup(short value)
{
    m_backup = value != 0;
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::get_ErrorList(IDispatch** retval)
{
    // The caller receives a reference of its own and must release it.
    m_errors->AddRef();
    *retval = m_errors;
    return S_OK;
}

STDMETHODIMP clsHTMLValidate::DisplayOptions()
{
    frmHTMLOptions form;
    form.PutTags(m_tags.Get());
    form.DoModal();
    if (!form.blnCancel)
        m_tags.Put(form.GetTags());
    return S_OK;
}
