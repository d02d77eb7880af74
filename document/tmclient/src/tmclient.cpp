// The memory server's members that the document calls, and the counting
// of the calls that change the memory.
#include "tmserver_calls.h"

using namespace tmcalls;

// The file name is passed as a BSTR pointer, and the server's long is returned without being
// interpreted here. IK63TMObj::Open adds its count before coming to this method.
long CTMServerCalls::Open(BSTR* file)
{
    return CallStringLong(*this, DISPID_OPEN, file);
}

long CTMServerCalls::Create(BSTR* file)
{
    return CallStringLong(*this, DISPID_CREATE, file);
}

void CTMServerCalls::Close()
{
    InvokeHelper(DISPID_CLOSE, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
}

long CTMServerCalls::Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang,
                       BSTR* sourceFile, BSTR* project, long nFlags, long nEntryID)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_I4 VTS_I4;
    LONG result = 0;
    // Six strings come first and then two numbers, matching the six VTS_PBSTR and two VTS_I4
    // codes. The strings all have the same type, so swapping a text with its language would
    // compile without complaint. The casts are needed because a variadic call would otherwise pass
    // a long where 32 bits are read.
    InvokeHelper(DISPID_UPDATE, DISPATCH_METHOD, VT_I4, &result, params, source, sourceLang, translation,
                 translationLang, sourceFile, project, static_cast<LONG>(nFlags), static_cast<LONG>(nEntryID));
    return result;
}

long CTMServerCalls::SetUsed(long nEntryID, BSTR* language)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_SETUSED, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nEntryID), language);
    return result;
}

long CTMServerCalls::Delete(long nEntryID, BSTR* language)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_DELETE, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nEntryID), language);
    return result;
}

long CTMServerCalls::IsOpen()
{
    return CallLong(*this, DISPID_ISOPEN);
}

long CTMServerCalls::IsEmpty()
{
    return CallLong(*this, DISPID_ISEMPTY);
}

long CTMServerCalls::DoRecordsExist(BSTR* language)
{
    return CallStringLong(*this, DISPID_DORECORDSEXIST, language);
}

long CTMServerCalls::IsReadOnly()
{
    return CallLong(*this, DISPID_ISREADONLY);
}

long CTMServerCalls::IsLanguageIndexed(BSTR* language)
{
    return CallStringLong(*this, DISPID_ISLANGUAGEINDEXED, language);
}

long CTMServerCalls::GetFirstLanguage(BSTR* language, BSTR* description, long* indexed)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4;
    LONG result = 0;
    // The server fills out.value, a 32-bit LONG, instead of writing straight to the caller's long,
    // which may be wider. The returned long is a separate answer from the indexed value.
    LongOut out(indexed);
    InvokeHelper(DISPID_GETFIRSTLANGUAGE, DISPATCH_METHOD, VT_I4, &result, params, language, description,
                 &out.value);
    return result;
}

// Takes the same arguments in the same order as GetFirstLanguage and differs in the identifier it
// sends, so a change to one parameter list has to be made in both.
long CTMServerCalls::GetNextLanguage(BSTR* language, BSTR* description, long* indexed)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PI4;
    LONG result = 0;
    LongOut out(indexed);
    InvokeHelper(DISPID_GETNEXTLANGUAGE, DISPATCH_METHOD, VT_I4, &result, params, language, description,
                 &out.value);
    return result;
}

long CTMServerCalls::CreateIndex(BSTR* language, long nFlags)
{
    static const BYTE params[] = VTS_PBSTR VTS_I4;
    LONG result = 0;
    InvokeHelper(DISPID_CREATEINDEX, DISPATCH_METHOD, VT_I4, &result, params, language, static_cast<LONG>(nFlags));
    return result;
}

long CTMServerCalls::DeleteIndex(BSTR* language)
{
    return CallStringLong(*this, DISPID_DELETEINDEX, language);
}

// Starts a search for stored sources that resemble the text. The call has no return value, so the
// caller has to judge the outcome from entryID, wordCount and storedSource. dAcceptance needs no
// cast, since a double passes through a variadic call unchanged and matches VTS_R8.
void CTMServerCalls::GetFirstIndexMatch(BSTR* source, BSTR* sourceLang, BSTR* targetLang, double dAcceptance,
                                   long* entryID, long* wordCount, BSTR* storedSource)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_R8 VTS_PI4 VTS_PI4 VTS_PBSTR;
    LongOut id(entryID);
    LongOut words(wordCount);
    InvokeHelper(DISPID_GETFIRSTINDEXMATCH, DISPATCH_METHOD, VT_EMPTY, NULL, params, source, sourceLang, targetLang,
                 dAcceptance, &id.value, &words.value, storedSource);
}

// Neither the text nor the languages are passed again: the search continues from state that the
// server keeps, so GetFirstIndexMatch has to come first on the same object.
void CTMServerCalls::GetNextIndexMatch(long* entryID, long* wordCount, BSTR* storedSource)
{
    static const BYTE params[] = VTS_PI4 VTS_PI4 VTS_PBSTR;
    LongOut id(entryID);
    LongOut words(wordCount);
    InvokeHelper(DISPID_GETNEXTINDEXMATCH, DISPATCH_METHOD, VT_EMPTY, NULL, params, &id.value, &words.value,
                 storedSource);
}

// No entry is named in the arguments, so the match meant is the one the server currently holds.
// Fetch the translation before moving on with GetNextIndexMatch.
void CTMServerCalls::GetIndexMatchTranslation(BSTR* storedTranslation)
{
    static const BYTE params[] = VTS_PBSTR;
    InvokeHelper(DISPID_GETINDEXMATCHTRANSLATION, DISPATCH_METHOD, VT_EMPTY, NULL, params, storedTranslation);
}

void CTMServerCalls::GetTranslationStringByID(long nEntryID, BSTR* language, BSTR* text)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR VTS_PBSTR;
    InvokeHelper(DISPID_GETTRANSLATIONSTRINGBYID, DISPATCH_METHOD, VT_EMPTY, NULL, params,
                 static_cast<LONG>(nEntryID), language, text);
}

long CTMServerCalls::GetPassword()
{
    return CallLong(*this, DISPID_GETPASSWORD);
}

long CTMServerCalls::SetPassword(long nPassword)
{
    return CallLongLong(*this, DISPID_SETPASSWORD, nPassword);
}

// Getting and setting use the same helper and both pass BSTR pointers. The identifier alone
// decides whether the server fills the two strings or reads them.
long CTMServerCalls::GetDefaultLanguages(BSTR* source, BSTR* target)
{
    return CallTwoStringsLong(*this, DISPID_GETDEFAULTLANGUAGES, source, target);
}

long CTMServerCalls::SetDefaultLanguages(BSTR* source, BSTR* target)
{
    return CallTwoStringsLong(*this, DISPID_SETDEFAULTLANGUAGES, source, target);
}

// The server gives no answer to this call; GetOptions is the way to read the value back. The cast
// limits the options to 32 bits.
void CTMServerCalls::SetOptions(long nOptions)
{
    static const BYTE params[] = VTS_I4;
    InvokeHelper(DISPID_SETOPTIONS, DISPATCH_METHOD, VT_EMPTY, NULL, params, static_cast<LONG>(nOptions));
}

long CTMServerCalls::GetOptions()
{
    return CallLong(*this, DISPID_GETOPTIONS);
}

// Text and code both come back through the arguments, so this call has no result of its own to
// test.
void CTMServerCalls::GetLastError(BSTR* text, long* code)
{
    static const BYTE params[] = VTS_PBSTR VTS_PI4;
    LongOut out(code);
    InvokeHelper(DISPID_GETLASTERROR, DISPATCH_METHOD, VT_EMPTY, NULL, params, text, &out.value);
}

void CTMServerCalls::ReleaseUpdateControl(BSTR* language)
{
    static const BYTE params[] = VTS_PBSTR;
    InvokeHelper(DISPID_RELEASEUPDATECONTROL, DISPATCH_METHOD, VT_EMPTY, NULL, params, language);
}

long CTMServerCalls::ChangeLanguage(BSTR* oldLanguage, BSTR* newLanguage)
{
    return CallTwoStringsLong(*this, DISPID_CHANGELANGUAGE, oldLanguage, newLanguage);
}

// The base is given the identifier of the first frequent-unit call. The second and third calls are
// reached by adding 1 and 2 to it, so the server's three identifiers must be consecutive.
IK63TMObj::IK63TMObj() : CTMServerCalls(DISPID_GETFIRSTFRUSEGMENT)
{
}

long IK63TMObj::Open(BSTR* file)
{
    // The count goes up before the server is called, so an Open that fails or throws is counted
    // too: from 4 it goes to 5 whatever the outcome. A changed count therefore means that a change
    // was attempted, not that it succeeded.
    ++m_nChanges;
    // The class name in front is essential: a plain Open(file) would call this method again and
    // recurse without end.
    return CTMServerCalls::Open(file);
}

long IK63TMObj::Create(BSTR* file)
{
    ++m_nChanges;
    return CTMServerCalls::Create(file);
}

void IK63TMObj::Close()
{
    // Closing counts as well, so anything remembered under the earlier count can be recognised as
    // belonging to the memory before it was closed.
    ++m_nChanges;
    CTMServerCalls::Close();
}

long IK63TMObj::Update(BSTR* source, BSTR* sourceLang, BSTR* translation, BSTR* translationLang,
                       BSTR* sourceFile, BSTR* project, long nFlags, long nEntryID)
{
    ++m_nChanges;
    return CTMServerCalls::Update(source, sourceLang, translation, translationLang, sourceFile, project, nFlags,
                                  nEntryID);
}

long IK63TMObj::Delete(long nEntryID, BSTR* language)
{
    ++m_nChanges;
    return CTMServerCalls::Delete(nEntryID, language);
}

long IK63TMObj::CreateIndex(BSTR* language, long nFlags)
{
    ++m_nChanges;
    return CTMServerCalls::CreateIndex(language, nFlags);
}

long IK63TMObj::DeleteIndex(BSTR* language)
{
    ++m_nChanges;
    return CTMServerCalls::DeleteIndex(language);
}

long IK63TMObj::ChangeLanguage(BSTR* oldLanguage, BSTR* newLanguage)
{
    ++m_nChanges;
    return CTMServerCalls::ChangeLanguage(oldLanguage, newLanguage);
}

long IK63TMObj::ImportCopy(long nInterval)
{
    // The count rises once per call, not once per import: an import carried out in three
    // ImportCopy calls adds three.
    ++m_nChanges;
    return CTMServerCalls::ImportCopy(nInterval);
}

long IK63TMObj::CompactDatabase(BSTR* oldFile, BSTR* newFile)
{
    ++m_nChanges;
    // Unlike the counting methods above, this one sends its identifier itself instead of
    // forwarding to a method of the base. The old file comes first and the new one second, and as
    // both are BSTR pointers the compiler cannot catch a swap.
    return CallTwoStringsLong(*this, DISPID_COMPACTDATABASE, oldFile, newFile);
}

// Shares the base's calls but starts the frequent-unit identifiers elsewhere. Its base is
// CTMServerCalls and not IK63TMObj, so the counting in IK63TMObj's methods does not apply to this
// class.
IK63TMOObj::IK63TMOObj() : CTMServerCalls(DISPID_ODBC_GETFIRSTFRUSEGMENT)
{
}
