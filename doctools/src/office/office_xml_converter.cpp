/*
 * Drives PowerPoint or Excel through late-bound calls to turn a document into XML and back. The
 * constructor attaches to the application and opens the add-in from the library's folder. Export
 * and Import then open the document, have RunMacro start the add-in's macro and wait for it, and
 * close the document again. What differs between the two applications is held in an OfficeXmlKind.
 * A file name must be set first, and both conversions return 0 for success and 1 for failure.
 */
#include "office_xml_converter.h"

#include <chrono>
#include <cstdio>

#include "afx/exceptions.h"
#include "afx/resources.h"
#include "com/variant.h"
#include "common/cls_common.h"
#include "runtime/zef_files.h"
#include "runtime/zef_latebound.h"
#include "runtime/zef_progress.h"
#include "win/system.h"

const OfficeXmlKind kPresentationKind = {u"PowerPoint.Application", u"Presentations", u"quon.ppt", false, true,
                                         u"QUON.PPT!ExportPresentation", u"QUON.PPT!ImportPresentation"};
const OfficeXmlKind kWorkbookKind = {u"Excel.Application", u"Workbooks", u"quon.xls", true, false,
                                     u"QUON.XLS!ExportWorkbook", u"QUON.XLS!ImportWorkbook"};

namespace {

// The COM form of a left-out optional argument: an error variant holding DISP_E_PARAMNOTFOUND. It
// fills the second place in Open so that the flag lands third.
VARIANT Omitted()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

void Discard(VARIANT result)
{
    VariantClear(&result);
}

// The folder the library was loaded from.
ZString LibraryFolder()
{
    char path[4096] = {};
    GetModuleFileNameA(AfxThisModule(), path, sizeof path);
    const ZString name = FromAnsi(path);
    const size_t slash = name.find_last_of(u"/\\");
    // The slash is kept so that a file name can be added directly: C:\lib\tools.dll gives C:\lib\,
    // and a path without a slash gives an empty folder.
    return slash == ZString::npos ? ZString() : name.substr(0, slash + 1);
}

bool CreateEmptyFile(const ZString& name)
{
    FILE* f = std::fopen(ToAnsi(name).c_str(), "wb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

// The constructor reports no failure. When Attach fails, Get() stays null, and Export and Import
// test for that and return 1.
CZefOfficeXmlConverter::CZefOfficeXmlConverter(const OfficeXmlKind& kind) : m_kind(kind), m_application(kind.progId)
{
    if (!m_application.Attach())
        return;
    VARIANT collection, path;
    VariantInit(&collection);
    VariantInit(&path);
    try {
        IDispatch* app = m_application.Get();
        LatePut(app, u"Visible", VariantI4(-1));
        collection = LateCall(app, m_kind.collection, DISPATCH_PROPERTYGET);
        path = VariantOfText(LibraryFolder() + m_kind.addInFile);
        VARIANT addIn = m_kind.openTakesFormatArgument
                            ? LateCall(ObjectOf(collection), u"Open", DISPATCH_METHOD, {path, Omitted(), VariantI4(-1)})
                            : LateCall(ObjectOf(collection), u"Open", DISPATCH_METHOD, {path, VariantI4(-1)});
        // Clearing addIn drops its reference, so m_addIn takes one of its own, which the
        // destructor releases.
        m_addIn = ObjectOf(addIn);
        if (m_addIn)
            m_addIn->AddRef();
        VariantClear(&addIn);
    } catch (CException* e) {
        e->Delete(); // the application runs on without the add-in
    }
    VariantClear(&path);
    VariantClear(&collection);
}

// The add-in is closed before Detach, because Detach may end the application. The second Detach,
// from m_application's own destructor, finds nothing attached and returns.
CZefOfficeXmlConverter::~CZefOfficeXmlConverter()
{
    if (m_addIn) {
        try {
            Discard(LateCall(m_addIn, u"Close", DISPATCH_METHOD));
        } catch (CException* e) {
            e->Delete();
        }
        m_addIn->Release();
    }
    m_application.Detach();
}

void CZefOfficeXmlConverter::SetDocumentFile(const ZString& name)
{
    m_documentFile = name;
    m_xmlFile = clsCommon::ParseFileName(name, 0) + clsCommon::ParseFileName(name, 1) + u"_" +
                clsCommon::ParseFileName(name, 2) + u".xml";
}

void CZefOfficeXmlConverter::SetXmlFile(const ZString& name)
{
    m_xmlFile = name;
    // deck_ppt gives deck.ppt; a name too short for that is taken as it is.
    ZString document = clsCommon::ParseFileName(name, 0) + clsCommon::ParseFileName(name, 1);
    // In deck_ppt, eight characters long, index 8 - 4 = 4 is the underscore, which becomes the
    // dot.
    if (document.size() >= 4)
        document[document.size() - 4] = u'.';
    m_documentFile = document;
}

// Returns the document with a reference the caller must release, or null when the call gave no
// object. A CException from the application passes through to the caller.
IDispatch* CZefOfficeXmlConverter::Open(const ZString& path, bool withReadOnlyFlag)
{
    VARIANT collection = LateCall(m_application.Get(), m_kind.collection, DISPATCH_PROPERTYGET);
    VARIANT name = VariantOfText(path);
    VARIANT opened;
    if (!withReadOnlyFlag)
        opened = LateCall(ObjectOf(collection), u"Open", DISPATCH_METHOD, {name});
    else if (m_kind.openTakesFormatArgument)
        opened = LateCall(ObjectOf(collection), u"Open", DISPATCH_METHOD, {name, Omitted(), VariantI4(0)});
    else
        opened = LateCall(ObjectOf(collection), u"Open", DISPATCH_METHOD, {name, VariantI4(0)});
    VariantClear(&name);
    VariantClear(&collection);
    IDispatch* document = ObjectOf(opened);
    if (document)
        document->AddRef();
    VariantClear(&opened);
    return document;
}

bool CZefOfficeXmlConverter::RunMacro(const char16_t* macro)
{
    // For deck.ppt the marker is deck.ppt.quon. It has to exist before the macro starts, or its
    // absence would at once be taken for a finished macro.
    const ZString marker = m_documentFile + u".quon";
    if (!CreateEmptyFile(marker))
        return false;
    VARIANT name = VariantOfText(macro);
    try {
        Discard(LateCall(m_application.Get(), u"Run", DISPATCH_METHOD, {name}));
    } catch (CException* e) {
        e->Delete();
        VariantClear(&name);
        return false; // the macro never started: nothing to wait for
    }
    VariantClear(&name);
    // A macro that never finishes must not hold the caller for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ZefMacroTimeout());
    // The deadline was set after Run returned, so time spent inside that call does not count. With
    // a timeout of 0 the marker is still looked for once.
    while (SearchFinds(marker)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ZefProcessPendingMessages();
        Sleep(20);
    }
    return true;
}

long CZefOfficeXmlConverter::Export()
{
    if (m_documentFile.empty() || !clsCommon::FileExists(m_documentFile))
        return 1;
    if (clsCommon::FileExists(m_xmlFile))
        clsCommon::DeleteFile(m_xmlFile);
    if (!m_application.Get())
        return 1;
    IDispatch* document = nullptr;
    try {
        document = Open(m_documentFile, true);
        if (document) {
            // Setting Saved to 0 marks the document as changed, so that Save has something to
            // write.
            LatePut(document, u"Saved", VariantI4(0));
            Discard(LateCall(document, u"Save", DISPATCH_METHOD));
            if (m_kind.reopensAfterSaving) {
                Discard(LateCall(document, u"Close", DISPATCH_METHOD));
                document->Release();
                document = Open(m_documentFile, true);
            }
        }
    } catch (CException* e) {
        e->Delete(); // the macro may still manage without the saved copy
    }
    bool done = RunMacro(m_kind.exportMacro);
    try {
        if (document)
            Discard(LateCall(document, u"Close", DISPATCH_METHOD));
    } catch (CException* e) {
        // A document that fails to close turns even a finished macro into a failure.
        e->Delete();
        done = false;
    }
    if (document)
        document->Release();
    return done ? 0 : 1;
}

long CZefOfficeXmlConverter::Import()
{
    // Both files must be on disk, since the document is opened here and not created.
    if (m_xmlFile.empty() || !clsCommon::FileExists(m_xmlFile) || m_documentFile.empty() ||
        !clsCommon::FileExists(m_documentFile))
        return 1;
    if (!m_application.Get())
        return 1;
    bool done = false;
    IDispatch* document = nullptr;
    try {
        document = Open(m_documentFile, false);
        done = document && RunMacro(m_kind.importMacro);
        if (document) {
            Discard(LateCall(document, u"Save", DISPATCH_METHOD));
            Discard(LateCall(document, u"Close", DISPATCH_METHOD));
        }
    } catch (CException* e) {
        e->Delete();
        done = false;
    }
    if (document)
        document->Release();
    return done ? 0 : 1;
}
