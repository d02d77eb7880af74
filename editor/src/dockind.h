// Which kind of document a path is, by its extension.
#pragma once

#include "win/types.h"

// Bits of the document flags word beside the kind (low four bits).
constexpr DWORD DOCF_WF_OPEN_CONTAINER = 0x10; // open the container through the workflow component
constexpr DWORD DOCF_WF_CHOOSE_SUBDOC = 0x20;  // let the user choose the sub-document
constexpr DWORD DOCF_WF_FETCH_STREAM = 0x40;   // fetch the chosen sub-document's stream
constexpr DWORD DOCF_WF_LOADED = 0x80;         // the document came out of a container

// The flags word for opening path: the template's extension (".duv") and
// any unknown extension give a translation document, ".iad" an alignment
// document, ".ttd" a workflow container (with the bits that open it, the
// other bits of previousFlags kept). Extensions compare ignoring case.
DWORD DocumentFlagsForPath(const char* pszPath, const char* pszTemplateExt, DWORD previousFlags);
