// Text helpers shared by the writers and readers: the CR LF file, the
// stored forms as XML, and entity escaping that never leaves Unicode.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "textcore/ustring.h"

// A file written as a text-mode stream writes it: every line feed becomes
// CR LF.
class CExchangeTextFile {
public:
    CExchangeTextFile() = default;
    ~CExchangeTextFile() { Close(); }
    CExchangeTextFile(const CExchangeTextFile&) = delete;
    CExchangeTextFile& operator=(const CExchangeTextFile&) = delete;

    BOOL Open(LPCSTR lpszPath);
    BOOL Write(const std::string& text);
    BOOL Close();

private:
    FILE* m_pFile = nullptr;
    std::string m_Buffer;
};

// < > & and U+00A0 as the termbase stores them: &lt; &gt; &amp; &nbsp;.
CUString EscapeStoredText(const CUString& text);
void AppendStoredText(std::u16string& out, std::u16string_view text);

// Stored texts as XML that any parser reads back to the same text. A term
// keeps its formatting tags as elements and link tags as A elements; every
// other piece that is not well-formed is escaped.
std::string TermToXml(const std::string& storedUtf8);
// A stored field or pick-list value (attribute TRUE: also quotes and line
// ends, which attribute values would lose).
std::string StoredValueToXml(const std::string& storedUtf8, bool attribute);
// A plain text (a field name) in an attribute.
std::string PlainToXmlAttribute(const std::string& utf8);

std::string ToUtf8(const CUString& text);
CUString FromUtf8(const std::string& utf8);
CString FormatNow();
CString FormatDateTime(const COleDateTime& when);
