// Helpers of the exchange tests: files in the test's private folder, item
// lists described as text, and reading a snippet of OpenTag.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afx/collections.h"
#include "exchange/otfparser.h"
#include "exchange/ssexception.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"

inline std::string TestPath(const std::string& name)
{
    const char* dir = std::getenv("K63_TEST_DIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// UTF-16 as UTF-8 for messages; units outside ASCII as \uXXXX.
inline std::string Shown(const CUString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned ch = text.GetAt(i);
        if (ch >= 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", ch);
            out += buf;
        }
    }
    return out;
}

// "flags number tag segment text" per item.
inline std::string Describe(const CSegment& seg)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08X %ld %ld %ld ", static_cast<unsigned>(seg.m_dwFlags),
                  static_cast<long>(seg.m_nPara), static_cast<long>(seg.m_nTagId), static_cast<long>(seg.m_nSegNum));
    return buf + Shown(seg.m_strText);
}

inline std::vector<std::string> Describe(CList<CSegment, CSegment&>& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        out.push_back(Describe(list.GetNext(pos)));
    return out;
}

// Reads bytes as an OpenTag file without building segments; the error text
// is empty when the parse succeeded.
struct ParsedSnippet {
    std::vector<std::string> items;
    std::string error;
};

inline ParsedSnippet ParseSnippet(const std::string& bytes, COTFParser** keep = nullptr,
                                  CList<CSegment, CSegment&>* target = nullptr)
{
    const std::string path = TestPath("snippet.otf");
    WriteBytes(path, bytes);
    g_mbcp = 0;
    CList<CSegment, CSegment&> own;
    CList<CSegment, CSegment&>& list = target != nullptr ? *target : own;
    auto* parser = new COTFParser(path.c_str(), &list);
    parser->m_bBuildAtEnd = 0;
    ParsedSnippet result;
    try {
        parser->parse();
    } catch (const SSException& e) {
        result.error = static_cast<const char*>(e.GetText());
    }
    result.items = Describe(list);
    if (keep != nullptr)
        *keep = parser;
    else
        delete parser;
    return result;
}
