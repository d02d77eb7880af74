/*
 * Converts between DOC and RTF by driving Word through late-bound automation, and offers this to
 * COM callers through a dispatch table. Convert picks source and target from the two file name
 * members, has SaveAs write a work file and moves that to the target. While m_batch is set, the
 * connection in m_word outlives a conversion, and EndBatch lets it go.
 */
#include "cls_doc2rtf.h"

#include <cstdio>

#include "com/variant.h"
#include "common/cls_common.h"
#include "runtime/zef_files.h"
#include "runtime/zef_latebound.h"

BEGIN_DISPATCH_TABLE(clsDOC2RTF)
    DISP_PROPGET(DISPID_DOC_DOCFILE, "DOCFile", get_DOCFile)
    DISP_PROPPUT(DISPID_DOC_DOCFILE, "DOCFile", put_DOCFile)
    DISP_PROPGET(DISPID_DOC_RTFFILE, "RTFFile", get_RTFFile)
    DISP_PROPPUT(DISPID_DOC_RTFFILE, "RTFFile", put_RTFFile)
    DISP_METHOD_RETVAL(DISPID_DOC_DOC2RTF, "DOC2RTF", DOC2RTFMember, NULL)
    DISP_METHOD_RETVAL(DISPID_DOC_RTF2DOC, "RTF2DOC", RTF2DOCMember, NULL)
    DISP_METHOD(DISPID_DOC_STARTBATCH, "StartBatch", StartBatchMember, NULL)
    DISP_METHOD(DISPID_DOC_ENDBATCH, "EndBatch", EndBatchMember, NULL)
END_DISPATCH_TABLE()

namespace {

constexpr long kFormatRtf = 6;
constexpr long kFormatDocument = 0;

void Discard(VARIANT result)
{
    VariantClear(&result);
}

} // namespace

bool clsDOC2RTF::SaveAs(const ZString& source, const ZString& target, long format)
{
    IDispatch* document = nullptr;
    bool saved = false;
    try {
        IDispatch* word = m_word.Get();
        LatePut(word, u"Visible", VariantI4(-1));
        VARIANT documents = LateCall(word, u"Documents", DISPATCH_PROPERTYGET);
        VARIANT path = VariantOfText(source);
        VARIANT opened = LateCall(ObjectOf(documents), u"Open", DISPATCH_METHOD,
                                  {path, VariantI4(0), VariantI4(-1), VariantI4(0)});
        VariantClear(&path);
        VariantClear(&documents);
        document = ObjectOf(opened);
        if (!document) {
            VariantClear(&opened);
            return false;
        }
        // The variant's clear gives up the reference it holds, so document needs one of its own
        // first; the Release at the end gives that back.
        document->AddRef();
        VariantClear(&opened);
        VARIANT targetPath = VariantOfText(target);
        // Caught here so that a failed save still reaches Close and the document does not stay
        // open in Word.
        try {
            Discard(LateCall(document, u"SaveAs", DISPATCH_METHOD, {targetPath, VariantI4(format)}));
            saved = true;
        } catch (CException* e) {
            e->Delete();
        }
        VariantClear(&targetPath);
        // saved is already set: an exception from Close does not turn a good save into a failure.
        Discard(LateCall(document, u"Close", DISPATCH_METHOD, {VariantI4(0)}));
    } catch (CException* e) {
        e->Delete();
    }
    if (document)
        document->Release();
    return saved;
}

// Returns 0 once the target is in place, otherwise 1.
long clsDOC2RTF::Convert(bool toRtf)
{
    const ZString& source = toRtf ? m_docFile : m_rtfFile;
    if (source.empty() || !clsCommon::FileExists(source))
        return 1;
    // A reference to the member: a name derived below stays in the property, where the caller can
    // read it, and is used again until it is changed.
    ZString& target = toRtf ? m_rtfFile : m_docFile;
    if (target.empty()) {
        const ZString base = clsCommon::ParseFileName(source, 1);
        const ZString folder = clsCommon::ParseFileName(source, 0);
        // "a.doc" becomes "a_doc.rtf"; on the way back "_doc" is taken off in any letter case,
        // giving "a.doc" again.
        if (toRtf)
            target = folder + base + u"_doc.rtf";
        else
            target = folder + (base.size() >= 4 && UpperCase(base.substr(base.size() - 4)) == u"_DOC"
                                   ? base.substr(0, base.size() - 4)
                                   : base) +
                     u".doc";
    }
    long result = 1;
    if (m_word.Attach()) {
        // Saved beside the target first: a failed save never costs the old target.
        const ZString work = target + u".quon.tmp";
        if (SaveAs(source, work, toRtf ? kFormatRtf : kFormatDocument) && ListingFinds(work))
            result = clsCommon::MoveFile(work, target, nullptr) == 0 ? 0 : 1;
        else
            std::remove(ToAnsi(work).c_str());
    }
    if (!m_batch)
        m_word.Detach();
    return result;
}

void clsDOC2RTF::EndBatch()
{
    m_batch = false;
    m_word.Detach();
}

// The caller owns the returned string and frees it, as COM requires.
STDMETHODIMP clsDOC2RTF::get_DOCFile(BSTR* retval)
{
    *retval = ToBstr(m_docFile);
    return S_OK;
}

STDMETHODIMP clsDOC2RTF::put_DOCFile(BSTR value)
{
    m_docFile = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsDOC2RTF::get_RTFFile(BSTR* retval)
{
    *retval = ToBstr(m_rtfFile);
    return S_OK;
}

// No file is touched here; whether a source exists is tested when Convert runs.
STDMETHODIMP clsDOC2RTF::put_RTFFile(BSTR value)
{
    m_rtfFile = FromBstr(value);
    return S_OK;
}

// S_OK says only that the call ran; the outcome of the conversion is in retval.
STDMETHODIMP clsDOC2RTF::DOC2RTFMember(LONG* retval)
{
    *retval = DOC2RTF();
    return S_OK;
}

STDMETHODIMP clsDOC2RTF::RTF2DOCMember(LONG* retval)
{
    *retval = RTF2DOC();
    return S_OK;
}

STDMETHODIMP clsDOC2RTF::StartBatchMember()
{
    StartBatch();
    return S_OK;
}

STDMETHODIMP clsDOC2RTF::EndBatchMember()
{
    EndBatch();
    return S_OK;
}
