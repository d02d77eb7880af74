// Clients of the outside automation components: machine translation,
// segmentation rules, spelling, the filter host and the extraction filters,
// and the termbase server. One late-bound call per member by its fixed
// dispatch identifier; strings by reference are the caller's to allocate
// and free. The wrappers catch nothing.
#pragma once

#include "com/dispatch_driver.h"

class IK63MTAObj : public COleDispatchDriver {
public:
    void EditInterfaces();
    long TranslateSegment(BSTR* source, LPCSTR sourceLang, LPCSTR targetLang, BSTR* translation);
    void GetLastError(BSTR* text);
    long AreLanguagesSupported(LPCSTR sourceLang, LPCSTR targetLang);
    long GetMTEngineCount();
};

class IK63SSRObj : public COleDispatchDriver {
public:
    long EditRules();
    long SetRulesDirectory(BSTR* folder);
    long GetActiveRules(BSTR* name);
    long SetActiveRules(LPCSTR name);
    long SplitText(BSTR* text, LPCSTR language, LPCSTR codePageName, long nArg, VARIANT* cuts);
    long GetRulesList(VARIANT* list);
};

class IK63SPLObj : public COleDispatchDriver {
public:
    long Initialise(BSTR* language);
    void Terminate();
    void Finish();
    long CheckWord(BSTR* word, BSTR* replacement, long* result);
    long CheckText(BSTR* text, BSTR* result);
};

class IK63FLTObj : public COleDispatchDriver {
public:
    void Dispatch1(long nArg, BSTR* a, BSTR* b, BSTR* c, long* d, long* e);
    void Dispatch2(LPCSTR a, LPCSTR b, LPCSTR c, LPCSTR d, LPCSTR e, LPCSTR f);
    void Merge(LPCSTR translatedPath, LPCSTR openTagPath, LPCSTR skeletonPath, LPCSTR charset, LPCSTR dataType);
    void ShowOptions(LPCSTR fileType, long* result);
};

class IK63FLTExtract : public COleDispatchDriver {
public:
    void Extract(LPCSTR sourcePath, LPCSTR openTagPath, LPCSTR skeletonPath, LPCSTR encoding, LPCSTR locale);
    void Dispatch2(LPCSTR a, LPCSTR b, LPCSTR c, LPCSTR d);
};

// The ProgID of the extraction filter for a source file's extension (with
// the dot, case ignored), or NULL.
LPCSTR ExtractFilterProgID(LPCSTR extension);

class IK63TBase : public COleDispatchDriver {
public:
    void FindInText(BSTR* text, long nSourceIndex, long* nTargetIndex, long nArg, VARIANT* terms, long* result);
    void Open(long* result);
    void Close();
    void IsGlossaryOpen(long* result);
    void GetLCIDFromLangCode(BSTR* code, long* index, long* value);
    void ViewConcept(long* a, long* b, long* c);
    void Add(BSTR* source, BSTR* target, long* a, long* b, long* c);
    void ViewMiniBrowser(long* a, long* b, long* c);
};
