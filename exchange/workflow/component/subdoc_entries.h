// The entries of a translation document that a sub-document keeps, and
// the container streams it keeps them in.
#pragma once

#include "storage/objidl.h"

namespace workflow {

struct SubDocEntry {
    const char* entry;      // the entry in the translation document's file
    const char16_t* stream; // the stream in the sub-document's storage
};
// Skeleton entries first: they stand in front of the document in a file.
inline constexpr SubDocEntry kSubDocEntries[] = {{"skl", u"skl"}, {"sklu", u"sklu"}, {"-", u"Contents"}};

// Writes the sub-document's streams as a translation document's file on
// target (a stream, or a disk file when target is NULL and path is given).
HRESULT WriteDocumentFile(IStorage* subDocument, const char* path, IStream* target);

// Reads the translation document's file from source back into the
// sub-document's streams; the document entry must be there.
HRESULT ReadDocumentFile(IStream* source, IStorage* subDocument);

} // namespace workflow
