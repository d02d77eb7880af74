// The memory server's members for walking and copying a memory: frequent
// units, selections, duplicates, filters, export and import. The editor
// itself calls none of them; programs that drive the library do.
#include "tmserver_calls.h"

using namespace tmcalls;

namespace {

// GetSelectedTranslation and GetSelectedDuplicate: two levels in, one
// unit's details out.
long CallSelectedUnit(COleDispatchDriver& driver, DISPID id, long nFirst, long nSecond, long* entryID,
                      long* sourceCodePage, BSTR* source, long* targetCodePage, BSTR* translation, long* uses,
                      DATE* created, BSTR* createdBy, DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy,
                      BSTR* sourceFile)
{
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_PI4 VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PR8
        VTS_PBSTR VTS_PR8 VTS_PR8 VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    // The four long outputs go through 32-bit holders because the server writes LONGs. The strings
    // and dates already have the width the server uses, so the caller's own pointers are passed
    // for them.
    LongOut unit(entryID);
    LongOut sourcePage(sourceCodePage);
    LongOut targetPage(targetCodePage);
    LongOut useCount(uses);
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nFirst),
                        static_cast<LONG>(nSecond), &unit.value, &sourcePage.value, source, &targetPage.value,
                        translation, &useCount.value, created, createdBy, lastUsed, lastModified, modifiedBy,
                        sourceFile);
    return result;
}

// AddFilter and UpdateFilter: a filter's six texts.
long CallFilterTexts(COleDispatchDriver& driver, DISPID id, BSTR* name, BSTR* sourceText, BSTR* sourceLang,
                     BSTR* targetText, BSTR* targetLang, BSTR* conditions)
{
    // The order is name, source text, source language, target text, target language, conditions.
    // With six identical codes nothing but the argument order tells the server which text is
    // which.
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    driver.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, params, name, sourceText, sourceLang, targetText,
                        targetLang, conditions);
    return result;
}

} // namespace

long CTMServerCalls::GetFirstFRUSegment(BSTR* language, long nMinFrequency, long* entryID, long* codePage,
                                        BSTR* text)
{
    static const BYTE params[] = VTS_PBSTR VTS_I4 VTS_PI4 VTS_PI4 VTS_PBSTR;
    LONG result = 0;
    LongOut unit(entryID);
    LongOut page(codePage);
    // The identifier comes from the object and is not a constant here, because the two server
    // classes construct their base with different starting identifiers. This one method therefore
    // serves both.
    InvokeHelper(m_dispidFirstFRU, DISPATCH_METHOD, VT_I4, &result, params, language,
                 static_cast<LONG>(nMinFrequency), &unit.value, &page.value, text);
    return result;
}

// The minimum frequency is not passed again, so it has to be settled by GetFirstFRUSegment before
// this is called. The argument order also differs: here the entry comes before the language, there
// the language comes first.
long CTMServerCalls::GetNextFRUSegment(long* entryID, BSTR* language, long* codePage, BSTR* text)
{
    static const BYTE params[] = VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PBSTR;
    LONG result = 0;
    LongOut unit(entryID);
    LongOut page(codePage);
    // The second of three consecutive identifiers. With a first identifier of 40, this call would
    // send 41 and GetSourcesInOrderOfFOU 42.
    InvokeHelper(m_dispidFirstFRU + 1, DISPATCH_METHOD, VT_I4, &result, params, &unit.value, language,
                 &page.value, text);
    return result;
}

// All three results are strings, so the lists of entries, totals and word counts each arrive
// packed in one BSTR, and the caller has to take them apart.
long CTMServerCalls::GetSourcesInOrderOfFOU(BSTR* sourceIDs, BSTR* totals, BSTR* wordCounts)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(m_dispidFirstFRU + 2, DISPATCH_METHOD, VT_I4, &result, params, sourceIDs, totals, wordCounts);
    return result;
}

// Languages come first here and the texts after them, whereas the filter calls alternate text and
// language. Strings read with GetFilter must be reordered before they are passed on, since the
// compiler accepts either order.
long CTMServerCalls::SelectTranslations(BSTR* sourceLang, BSTR* targetLang, BSTR* sourceText, BSTR* targetText,
                                        BSTR* conditions)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_SELECTTRANSLATIONS, DISPATCH_METHOD, VT_I4, &result, params, sourceLang, targetLang,
                 sourceText, targetText, conditions);
    return result;
}

// Reads from the selection made by SelectTranslations, which must come first as no languages or
// conditions are passed here. nFlags and nMove take the helper's two leading number positions, in
// that order.
long CTMServerCalls::GetSelectedTranslation(long nFlags, long nMove, long* entryID, long* sourceCodePage,
                                            BSTR* source, long* targetCodePage, BSTR* translation, long* uses,
                                            DATE* created, BSTR* createdBy, DATE* lastUsed, DATE* lastModified,
                                            BSTR* modifiedBy, BSTR* sourceFile)
{
    return CallSelectedUnit(*this, DISPID_GETSELECTEDTRANSLATION, nFlags, nMove, entryID, sourceCodePage, source,
                            targetCodePage, translation, uses, created, createdBy, lastUsed, lastModified,
                            modifiedBy, sourceFile);
}

long CTMServerCalls::SelectDuplicates(BSTR* sourceLang, BSTR* targetLang)
{
    return CallTwoStringsLong(*this, DISPID_SELECTDUPLICATES, sourceLang, targetLang);
}

// The two levels take the places that nFlags and nMove have in GetSelectedTranslation, and the
// remaining arguments are the same. The selection is the one made by SelectDuplicates, so the
// language pair is not repeated.
long CTMServerCalls::GetSelectedDuplicate(long nGroupLevel, long nMemberLevel, long* entryID,
                                          long* sourceCodePage, BSTR* source, long* targetCodePage,
                                          BSTR* translation, long* uses, DATE* created, BSTR* createdBy,
                                          DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy, BSTR* sourceFile)
{
    return CallSelectedUnit(*this, DISPID_GETSELECTEDDUPLICATE, nGroupLevel, nMemberLevel, entryID,
                            sourceCodePage, source, targetCodePage, translation, uses, created, createdBy,
                            lastUsed, lastModified, modifiedBy, sourceFile);
}

// Shares its argument layout with UpdateFilter through CallFilterTexts, so a change to the layout
// affects both, and GetFilter's own code list has to follow it.
long CTMServerCalls::AddFilter(BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText, BSTR* targetLang,
                               BSTR* conditions)
{
    return CallFilterTexts(*this, DISPID_ADDFILTER, name, sourceText, sourceLang, targetText, targetLang,
                           conditions);
}

long CTMServerCalls::DeleteFilter(BSTR* name)
{
    return CallStringLong(*this, DISPID_DELETEFILTER, name);
}

long CTMServerCalls::IsExistingFilter(BSTR* name)
{
    return CallStringLong(*this, DISPID_ISEXISTINGFILTER, name);
}

// The name is a BSTR pointer like the other texts, so the server can return it together with the
// filter's contents. nMoveFlags goes in front, and the six strings then keep the order used by
// AddFilter, so a filter that was read can be handed to UpdateFilter unchanged.
long CTMServerCalls::GetFilter(long nMoveFlags, BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText,
                               BSTR* targetLang, BSTR* conditions)
{
    static const BYTE params[] = VTS_I4 VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_GETFILTER, DISPATCH_METHOD, VT_I4, &result, params, static_cast<LONG>(nMoveFlags), name,
                 sourceText, sourceLang, targetText, targetLang, conditions);
    return result;
}

long CTMServerCalls::UpdateFilter(BSTR* name, BSTR* sourceText, BSTR* sourceLang, BSTR* targetText,
                                  BSTR* targetLang, BSTR* conditions)
{
    return CallFilterTexts(*this, DISPID_UPDATEFILTER, name, sourceText, sourceLang, targetText, targetLang,
                           conditions);
}

// Sets the target memory, languages and conditions for the export. ExportCopy, Export and
// ExportSimple have no parameters for choosing units, so this call has to come before them.
long CTMServerCalls::PrepareExport(BSTR* targetMemory, BSTR* sourceLang, BSTR* targetLang, BSTR* conditions)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    InvokeHelper(DISPID_PREPAREEXPORT, DISPATCH_METHOD, VT_I4, &result, params, targetMemory, sourceLang,
                 targetLang, conditions);
    return result;
}

// nInterval is the one value sent, and the server's long is returned as it is, so the caller has
// to interpret it.
long CTMServerCalls::ExportCopy(long nInterval)
{
    return CallLongLong(*this, DISPID_EXPORTCOPY, nInterval);
}

long CTMServerCalls::Export(long* entryID, BSTR* sourceLang, long* sourceCodePage, BSTR* source, BSTR* targetLang,
                            long* targetCodePage, BSTR* translation, long* uses, DATE* created, BSTR* createdBy,
                            DATE* lastUsed, DATE* lastModified, BSTR* modifiedBy, BSTR* sourceFile, BSTR* project)
{
    // Fifteen codes for fifteen arguments. The layout is not that of CallSelectedUnit: both
    // languages are included, there are no leading level numbers and the project comes last, so
    // that helper cannot be used here.
    static const BYTE params[] = VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PBSTR VTS_PBSTR VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PR8
        VTS_PBSTR VTS_PR8 VTS_PR8 VTS_PBSTR VTS_PBSTR VTS_PBSTR;
    LONG result = 0;
    LongOut unit(entryID);
    LongOut sourcePage(sourceCodePage);
    LongOut targetPage(targetCodePage);
    LongOut useCount(uses);
    InvokeHelper(DISPID_EXPORT, DISPATCH_METHOD, VT_I4, &result, params, &unit.value, sourceLang, &sourcePage.value,
                 source, targetLang, &targetPage.value, translation, &useCount.value, created, createdBy, lastUsed,
                 lastModified, modifiedBy, sourceFile, project);
    return result;
}

// Its seven arguments are the first seven of Export in the same order, leaving out the use count,
// dates, users, source file and project.
long CTMServerCalls::ExportSimple(long* entryID, BSTR* sourceLang, long* sourceCodePage, BSTR* source,
                                  BSTR* targetLang, long* targetCodePage, BSTR* translation)
{
    static const BYTE params[] = VTS_PI4 VTS_PBSTR VTS_PI4 VTS_PBSTR VTS_PBSTR VTS_PI4 VTS_PBSTR;
    LONG result = 0;
    LongOut unit(entryID);
    LongOut sourcePage(sourceCodePage);
    LongOut targetPage(targetCodePage);
    InvokeHelper(DISPID_EXPORTSIMPLE, DISPATCH_METHOD, VT_I4, &result, params, &unit.value, sourceLang,
                 &sourcePage.value, source, targetLang, &targetPage.value, translation);
    return result;
}

// Names the source memory and language pair once, before the copying starts; ImportCopy takes
// nothing but an interval and depends on this preparation. The flags are cut to 32 bits for
// VTS_I4.
long CTMServerCalls::PrepareImport(BSTR* sourceMemory, BSTR* sourceLang, BSTR* targetLang, long nImportFlags)
{
    static const BYTE params[] = VTS_PBSTR VTS_PBSTR VTS_PBSTR VTS_I4;
    LONG result = 0;
    InvokeHelper(DISPID_PREPAREIMPORT, DISPATCH_METHOD, VT_I4, &result, params, sourceMemory, sourceLang,
                 targetLang, static_cast<LONG>(nImportFlags));
    return result;
}

// Does no counting itself. IK63TMObj::ImportCopy raises its count and then calls this method, so
// calling the base version directly on such an object would leave the count unchanged.
long CTMServerCalls::ImportCopy(long nInterval)
{
    return CallLongLong(*this, DISPID_IMPORTCOPY, nInterval);
}
