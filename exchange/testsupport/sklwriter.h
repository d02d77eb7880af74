// Skeleton files for the rendering tests: a header and paragraph records
// with every entry array given.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "otftest.h"
#include "win/types.h"

// Collects the file in memory: the constructor writes the header, each Para call appends one
// record, and Save writes out what has been gathered so far. Integers go low byte first, whatever
// the host.
class SklFile {
public:
    typedef std::vector<std::vector<std::string>> Entries;

    explicit SklFile(const char* signature, double version = 1.02)
    {
        // The signature is cut to 6 characters and padded with zeros, so its 7 bytes always end in
        // a zero.
        char sig[7] = {0};
        std::strncpy(sig, signature, 6);
        m_bytes.append(sig, 7);
        char raw[8];
        std::memcpy(raw, &version, 8);
        m_bytes.append(raw, 8);
        Dword(0);
    }
    // Entries hold lines; an entry that is the single line "-" is absent.
    SklFile& Para(DWORD number, const Entries& generics, const Entries& genericEnds = {},
                  const Entries& footnotes = {}, const Entries& footnoteEnds = {}, const Entries& places = {})
    {
        Dword(number);
        List({"{\\pard "});
        List({});
        // The order of the five arrays is fixed, and an omitted one still writes its zero count,
        // so the later ones keep their place.
        Array(generics);
        Array(genericEnds);
        Array(footnotes);
        Array(footnoteEnds);
        return Array(places);
    }
    std::string Save(const std::string& name) const
    {
        const std::string path = TestPath(name);
        WriteBytes(path, m_bytes);
        return path;
    }

private:
    void Dword(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void Word(WORD v)
    {
        m_bytes += static_cast<char>(v & 0xFF);
        m_bytes += static_cast<char>(v >> 8);
    }
    void String(const std::string& s)
    {
        // Lengths up to 254 take one byte. From 255 on, 0xFF announces a two-byte length, so 300
        // is written as FF 2C 01.
        if (s.size() < 255) {
            m_bytes += static_cast<char>(s.size());
        } else {
            m_bytes += static_cast<char>(0xFF);
            Word(static_cast<WORD>(s.size()));
        }
        m_bytes += s;
    }
    void List(const std::vector<std::string>& strings)
    {
        Word(static_cast<WORD>(strings.size()));
        for (const std::string& s : strings)
            String(s);
    }
    SklFile& Array(const Entries& entries)
    {
        Word(static_cast<WORD>(entries.size()));
        for (const auto& e : entries) {
            // An absent entry is just a zero Dword, whereas an empty entry is present: a 1
            // followed by a list count of 0.
            if (e.size() == 1 && e[0] == "-") {
                Dword(0);
            } else {
                Dword(1);
                List(e);
            }
        }
        return *this;
    }

    std::string m_bytes;
};
