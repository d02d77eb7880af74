// Writing a translation back as OpenTag: the items of the translation list
// in list order, relocated runs back where their markers stand, text
// escaped for XML and optionally wrapped in "updated" marks by match state.
// The whole file is UTF-8, as its declaration says.
#pragma once

#include <string>

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"
#include "win/types.h"

struct COTFDocument;

// The bytes of an output file, each line feed written as CR LF.
class COTFSink {
public:
    void Write(const char* bytes, size_t n);
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The highlight colour names by index (0 "None" to 16 "Lt_Gray"); NULL for
// an index out of range.
const char* OTFColourName(int index);

// Colours are indexes into the colour table; 0 leaves a category unmarked.
int DoFileSaveTran(COTFDocument& doc, CString path, int colourUntranslated, int colourFuzzy, int colour100,
                   int colourConfirmed, CString& error);
int DoOldFileSaveTran(COTFDocument& doc, CString path, int markAny, int reserved, int markConfirmed, int mark100,
                      int markFuzzy, int markUntranslated, CString colourName, CString& error);
int WriteMovedSegs(COTFDocument& doc, CList<CSegment, CSegment&>& list, POSITION& marker, COTFSink* file,
                   int colourUntranslated, int colourFuzzy, int colour100, int colourConfirmed, WORD level,
                   int renderMode, CString* out);
int SGMLPuts2W(COTFDocument& doc, const WCHAR* text, COTFSink* file, UINT codePage, int between);
int SGMLPuts2A(const char* text, COTFSink* file, UINT codePage);
void UpdateOpenTagHeader(COTFDocument& doc);
// Writes the text unescaped in the code page (65001 for this writer).
int PutsWideAsMultiByte(const WCHAR* text, COTFSink* file, UINT codePage);

// UTF-16 as UTF-8, surrogate pairs as one four-byte sequence and a lone
// surrogate as U+FFFD.
void AppendUtf8(std::string& out, const WCHAR* text, int length);
