// The library's type library "ZefTools" 3.1: the thirteen classes with their
// dual interfaces in type-library order, the aliases of the three interfaces
// that had an earlier version, the three event interfaces and the two
// enumerations of cRegistry. Loadable from the library's file while it is
// loaded; registration records it with the classes.
#include "asp2html/cls_asp2html.h"
#include "com/com.h"
#include "common/cls_common.h"
#include "doctools/zeftools.h"
#include "htmlvalidate/cls_html_validate.h"
#include "languages/cls_languages.h"
#include "mif/cls_mif_utilities.h"
#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "registry/c_registry.h"
#include "retrieve/cls_retrieve_file.h"
#include "rtf/cls_rtf_util.h"
#include "tempname/cls_get_temp_file_name.h"
#include "unc/cls_unc_name.h"

namespace {

// Progress(iProgress) of the HTML classes passes the percentage by value;
// Progress(intProgress) of clsMIFUtilities by reference.
const VARTYPE kShortByValue[] = {VT_I2};
const VARTYPE kShortByReference[] = {VT_I2 | VT_BYREF};
const com::DispatchMember kProgressByValue[] = {
    {DISPID_ZEF_PROGRESS, "Progress", DISPATCH_METHOD, "iProgress", 1, kShortByValue, VT_EMPTY, VT_EMPTY, nullptr},
};
const com::DispatchMember kProgressByReference[] = {
    {DISPID_ZEF_PROGRESS, "Progress", DISPATCH_METHOD, "intProgress", 1, kShortByReference, VT_EMPTY, VT_EMPTY,
     nullptr},
};
const CDispatchTable kHtmlProgress(kProgressByValue, 1);
const CDispatchTable kMifProgress(kProgressByReference, 1);

const com::TypeLibEvents kASP2HTMLEvents = {"__clsASP2HTML", &DIID___clsASP2HTML, &kHtmlProgress};
const com::TypeLibEvents kHTMLValidateEvents = {"__clsHTMLValidate", &DIID___clsHTMLValidate, &kHtmlProgress};
const com::TypeLibEvents kMIFUtilitiesEvents = {"__clsMIFUtilities", &DIID___clsMIFUtilities, &kMifProgress};

#define ZEF_TYPE(cls, minor, previous, events)                                                                 \
    {                                                                                                          \
        #cls, &CLSID_##cls, &IID__##cls, &cls::GetDispatchTable, 1, minor, previous, events                    \
    }

const com::TypeLibClass kClasses[] = {
    ZEF_TYPE(clsASP2HTML, 0, nullptr, &kASP2HTMLEvents),
    ZEF_TYPE(clsHTMLValidate, 0, nullptr, &kHTMLValidateEvents),
    ZEF_TYPE(clsMIFUtilities, 0, nullptr, &kMIFUtilitiesEvents),
    ZEF_TYPE(clsCommon, 1, &IID__clsCommon_v0, nullptr),
    ZEF_TYPE(clsGetTempFileName, 0, nullptr, nullptr),
    ZEF_TYPE(clsRetrieveFile, 1, &IID__clsRetrieveFile_v0, nullptr),
    ZEF_TYPE(clsUNCName, 0, nullptr, nullptr),
    ZEF_TYPE(clsLanguages, 0, nullptr, nullptr),
    ZEF_TYPE(cRegistry, 0, nullptr, nullptr),
    ZEF_TYPE(clsRTFUtil, 0, nullptr, nullptr),
    ZEF_TYPE(clsDOC2RTF, 1, &IID__clsDOC2RTF_v0, nullptr),
    ZEF_TYPE(clsPPTUtil, 0, nullptr, nullptr),
    ZEF_TYPE(clsXLSUtil, 0, nullptr, nullptr),
};

const com::EnumerationType* const kEnumerations[] = {
    &cRegistry::ClassEnumeration(),
    &cRegistry::ValueTypeEnumeration(),
};

const com::TypeLibDescription kLibrary = {&LIBID_ZefTools,
                                          ZEFTOOLS_TYPELIB_NAME,
                                          ZEFTOOLS_TYPELIB_MAJOR,
                                          ZEFTOOLS_TYPELIB_MINOR,
                                          ZEFTOOLS_TYPELIB_LCID,
                                          kClasses,
                                          sizeof kClasses / sizeof kClasses[0],
                                          kEnumerations,
                                          sizeof kEnumerations / sizeof kEnumerations[0]};

const com::CEmbeddedTypeLib g_typeLibrary(kLibrary);

} // namespace
