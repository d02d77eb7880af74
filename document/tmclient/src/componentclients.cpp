// The outside components' members by their dispatch identifiers.
#include <strings.h>

#include "document/mtclient.h"

namespace {

// In/out parameters of the long kind: components read and write 32-bit
// LONGs, so the caller's value goes in and the component's comes back.
struct LongOut {
    // A long may be 64 bits wide, so the cast keeps its low 32 bits: 5 goes in as 5, but
    // 0x100000001 goes in as 1. A null pointer is accepted and sends 0 to the component.
    explicit LongOut(long* p) : value(p != nullptr ? (LONG)*p : 0), target(p) {}
    ~LongOut()
    {
        // The copy-back runs when the object goes out of scope, after InvokeHelper has filled
        // value. It also runs if the call throws, and then the caller receives whatever value
        // holds at that moment. With a null target the component's answer is dropped. The
        // assignment widens with the sign, so -1 stays -1.
        if (target != nullptr)
            *target = value;
    }
    // Its address is what the methods below pass for a VTS_PI4 parameter, so it has to stay a
    // 32-bit LONG.
    LONG value;
    long* target;
};

long CallLong(COleDispatchDriver& driver, DISPID id)
{
    // VT_I4 makes InvokeHelper store four bytes through the pointer, so the receiving variable
    // must be a LONG. In a wider long the remaining bytes would not be set. The return statement
    // then widens the value.
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, NULL);
    return result;
}

void CallVoid(COleDispatchDriver& driver, DISPID id)
{
    // VT_EMPTY goes with a null result pointer: whatever the member might return is not collected,
    // and the second NULL says that it takes no arguments.
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

} // namespace

void IK63MTAObj::EditInterfaces()
{
    CallVoid(*this, 1);
}

long IK63MTAObj::TranslateSegment(BSTR* source, LPCSTR sourceLang, LPCSTR targetLang, BSTR* translation)
{
    // There is one code for each argument, in argument order, and adjacent codes join into a
    // single zero-terminated string. InvokeHelper is variadic and reads its arguments by these
    // codes, so a code that does not fit still compiles but makes the call misread its arguments.
    // VTS_PBSTR passes the address of the caller's BSTR, which the component can replace; VTS_BSTR
    // takes a plain character string.
    static const BYTE params[] = VTS_PBSTR VTS_BSTR VTS_BSTR VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(2, DISPATCH_METHOD, VT_I4, &result, params, source, sourceLang, targetLang, translation);
    return result;
}

void IK63MTAObj::GetLastError(BSTR* text)
{
    static const BYTE params[] = VTS_PBSTR;
    InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, NULL, params, text);
}

long IK63MTAObj::AreLanguagesSupported(LPCSTR sourceLang, LPCSTR targetLang)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR;
    LONG result = 0;
    InvokeHelper(4, DISPATCH_METHOD, VT_I4, &result, params, sourceLang, targetLang);
    return result;
}

long IK63MTAObj::GetMTEngineCount()
{
    return CallLong(*this, 5);
}

long IK63SSRObj::EditRules()
{
    return CallLong(*this, 1);
}

// The folder travels as a BSTR by address, while SetActiveRules takes a plain string. The two
// setters are not interchangeable in how the caller prepares the argument.
long IK63SSRObj::SetRulesDirectory(BSTR* folder)
{
    static const BYTE params[] = VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(2, DISPATCH_METHOD, VT_I4, &result, params, folder);
    return result;
}

long IK63SSRObj::GetActiveRules(BSTR* name)
{
    static const BYTE params[] = VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(3, DISPATCH_METHOD, VT_I4, &result, params, name);
    return result;
}

long IK63SSRObj::SetActiveRules(LPCSTR name)
{
    static const BYTE params[] = VTS_BSTR;
    LONG result = 0;
    InvokeHelper(4, DISPATCH_METHOD, VT_I4, &result, params, name);
    return result;
}

long IK63SSRObj::SplitText(BSTR* text, LPCSTR language, LPCSTR codePageName, long nArg, VARIANT* cuts)
{
    static const BYTE params[] = VTS_PBSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_PVARIANT;
    LONG result = 0;
    // A variadic call does not convert nArg to the type its code names, so the cast supplies the
    // 32 bits that VTS_I4 expects. The cuts come back through the VARIANT, separately from the
    // returned long.
    InvokeHelper(5, DISPATCH_METHOD, VT_I4, &result, params, text, language, codePageName, static_cast<LONG>(nArg),
                 cuts);
    return result;
}

long IK63SSRObj::GetRulesList(VARIANT* list)
{
    static const BYTE params[] = VTS_PVARIANT;
    LONG result = 0;
    InvokeHelper(6, DISPATCH_METHOD, VT_I4, &result, params, list);
    return result;
}

long IK63SPLObj::Initialise(BSTR* language)
{
    static const BYTE params[] = VTS_PBSTR;
    LONG result = 0;
    // This interface's identifiers run on from 0x6003000C here to 0x60030010 in CheckText, in the
    // order of the methods. They are part of the contract with the component and cannot be
    // renumbered from 1 like those of the other classes.
    InvokeHelper(0x6003000C, DISPATCH_METHOD, VT_I4, &result, params, language);
    return result;
}

void IK63SPLObj::Terminate()
{
    CallVoid(*this, 0x6003000D);
}

void IK63SPLObj::Finish()
{
    CallVoid(*this, 0x6003000E);
}

long IK63SPLObj::CheckWord(BSTR* word, BSTR* replacement, long* result)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4;
    LONG value = 0;
    // Two numbers come back: value is the member's return value, and out carries the separate
    // by-reference result. The destructor of out runs before the caller resumes, so *result is
    // already up to date when the returned value is used.
    LongOut out(result);
    InvokeHelper(0x6003000F, DISPATCH_METHOD, VT_I4, &value, params, word, replacement, &out.value);
    return value;
}

long IK63SPLObj::CheckText(BSTR* text, BSTR* result)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR;
    LONG value = 0;
    InvokeHelper(0x60030010, DISPATCH_METHOD, VT_I4, &value, params, text, result);
    return value;
}

void IK63FLTObj::Dispatch1(long nArg, BSTR* a, BSTR* b, BSTR* c, long* d, long* e)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PI4 VTS_PI4;
    // Locals are destroyed in reverse order, so e is written back before d. If a caller passed the
    // same long for both, the component's value for d would be the one left in it.
    LongOut outD(d);
    LongOut outE(e);
    InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, NULL, params, static_cast<LONG>(nArg), a, b, c, &outD.value,
                 &outE.value);
}

void IK63FLTObj::Dispatch2(LPCSTR a, LPCSTR b, LPCSTR c, LPCSTR d, LPCSTR e, LPCSTR f)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, NULL, params, a, b, c, d, e, f);
}

void IK63FLTObj::Merge(LPCSTR translatedPath, LPCSTR openTagPath, LPCSTR skeletonPath, LPCSTR charset,
                       LPCSTR dataType)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, NULL, params, translatedPath, openTagPath, skeletonPath, charset,
                 dataType);
}

void IK63FLTObj::ShowOptions(LPCSTR fileType, long* result)
{
    static const BYTE params[] = VTS_BSTR VTS_PI4;
    LongOut out(result);
    InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, NULL, params, fileType, &out.value);
}

// Identifiers 1 and 2 also exist in IK63FLTObj, with other parameter lists. They have meaning
// within one interface, so this object must be attached to a component that offers the extraction
// interface.
void IK63FLTExtract::Extract(LPCSTR sourcePath, LPCSTR openTagPath, LPCSTR skeletonPath, LPCSTR encoding,
                             LPCSTR locale)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, NULL, params, sourcePath, openTagPath, skeletonPath, encoding,
                 locale);
}

void IK63FLTExtract::Dispatch2(LPCSTR a, LPCSTR b, LPCSTR c, LPCSTR d)
{
    static const BYTE params[] = VTS_BSTR VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, NULL, params, a, b, c, d);
}

// Expects the extension with its dot and compares the whole string without regard to case: ".HTM"
// gives "K63HTMObj.K63HTMObj.1", while "htm" and ".sgm" give NULL. The result points to a string
// literal, so the caller must not free it.
LPCSTR ExtractFilterProgID(LPCSTR extension)
{
    struct Filter {
        const char* extension;
        const char* progID;
    };
    static const Filter filters[] = {
        {".rtf", "K63RTFObj.K63RTFObj.1"}, {".src", "K63RTFObj.K63RTFObj.1"}, {".htm", "K63HTMObj.K63HTMObj.1"},
        {".html", "K63HTMObj.K63HTMObj.1"}, {".mif", "K63MIFObj.K63MIFObj.1"}, {".txt", "K63TXTObj.K63TXTObj.1"},
        {".xml", "K63QXML.QXMLObj.1"},     {".sgml", "K63QXML.QXMLObj.1"},
    };
    // strcasecmp must not be given a null pointer, so a missing extension is answered like an
    // unknown one.
    if (extension == NULL)
        return NULL;
    for (const Filter& filter : filters) {
        if (strcasecmp(extension, filter.extension) == 0)
            return filter.progID;
    }
    return NULL;
}

void IK63TBase::FindInText(BSTR* text, long nSourceIndex, long* nTargetIndex, long nArg, VARIANT* terms,
                           long* result)
{
    static const BYTE params[] = VTS_PBSTR VTS_I4 VTS_PI4 VTS_I4 VTS_PVARIANT VTS_PI4;
    // The caller's current target index is sent to the component as well as replaced by it, so it
    // should be set before the call.
    LongOut target(nTargetIndex);
    LongOut out(result);
    InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, NULL, params, text, static_cast<LONG>(nSourceIndex), &target.value,
                 static_cast<LONG>(nArg), terms, &out.value);
}

void IK63TBase::Open(long* result)
{
    static const BYTE params[] = VTS_PI4;
    LongOut out(result);
    InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, NULL, params, &out.value);
}

void IK63TBase::Close()
{
    CallVoid(*this, 3);
}

void IK63TBase::IsGlossaryOpen(long* result)
{
    static const BYTE params[] = VTS_PI4;
    LongOut out(result);
    InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, NULL, params, &out.value);
}

void IK63TBase::GetLCIDFromLangCode(BSTR* code, long* index, long* value)
{
    static const BYTE params[] = VTS_PBSTR VTS_PI4 VTS_PI4;
    LongOut outIndex(index);
    LongOut outValue(value);
    InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, NULL, params, code, &outIndex.value, &outValue.value);
}

void IK63TBase::ViewConcept(long* a, long* b, long* c)
{
    static const BYTE params[] = VTS_PI4 VTS_PI4 VTS_PI4;
    LongOut outA(a), outB(b), outC(c);
    InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, NULL, params, &outA.value, &outB.value, &outC.value);
}

void IK63TBase::Add(BSTR* source, BSTR* target, long* a, long* b, long* c)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4 VTS_PI4 VTS_PI4;
    // The three numbers go in as well as out; a null pointer sends 0 and discards the answer. The
    // member returns nothing, so what it reports has to come through these arguments.
    LongOut outA(a), outB(b), outC(c);
    InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, NULL, params, source, target, &outA.value, &outB.value, &outC.value);
}

void IK63TBase::ViewMiniBrowser(long* a, long* b, long* c)
{
    static const BYTE params[] = VTS_PI4 VTS_PI4 VTS_PI4;
    LongOut outA(a), outB(b), outC(c);
    InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, NULL, params, &outA.value, &outB.value, &outC.value);
}
