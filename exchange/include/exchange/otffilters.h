// The outside file filters that turn a source document into an OpenTag
// file with its skeleton, and merge a translated one back.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

// The ProgID of the extraction filter for a source file, by its extension
// (case ignored); "" for an extension no filter takes.
CString GetOTFFilterProgID(const CString& sourcePath);

// Extracts the source document through its filter. An unknown extension
// and a filter that cannot be created are reported in message boxes
// captioned "Extract OpenTag File"; the filter reports its own failures.
// Leaves g_mbcp at 1252, as the filters expect.
BOOL ExtractOpenTag(const CString& sourcePath, const CString& otfPath, const CString& sklPath,
                    const CString& encoding, const CString& locale);

class COleDispatchDriver;

// Merges a translated OpenTag file back into a document of the source
// format through the filter host; FALSE, calling nothing, without a host.
// The charset is GetMergeCharset of the target code page.
BOOL MergeOpenTag(COleDispatchDriver* pFilterHost, const CString& translatedPath, const CString& otfPath,
                  const CString& sklPath, UINT targetCodePage, const CString& dataType);

// The charset name the merge filter is given: the first charset name of the
// first valid catalogue entry of the target code page; "" for none.
CString GetMergeCharset(UINT targetCodePage);
